// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The chart: its refill from the grid and how far a bad cell lets it get,
// showing and hiding channels, the mouse zoom and scroll, the copied picture,
// the instruction messages and printing to a PDF file.

#include "scripteddialogs.h"
#include "testsupport/parts.h"
#include "workbookreader.h"
#include "appfixture.h"
#include "dumpbuilder.h"
#include "data/chartdata.h"
#include "data/xlsxexport.h"
#include "widgets/channelplot.h"
#include "widgets/colourbutton.h"
#include "pdfcheck.h"
#include "testfiles.h"
#include "windows/printpreview.h"
#include "windows/trendwindow.h"
#include "windows/windowset.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

namespace {
// A grid of `rows` data rows whose channel k reads value(k, row), and the
// row after them that a dump fills but nobody shows.
struct Grid {
    // Tests the chart window and the windows and exports around it, from the cells it reads to
    // what it draws, copies and prints. Grid, ramp() and rampPoints() build a cell reader and the
    // points a correct chart would take from it. open() and openDownload() set a source, show the
    // window and replot, so ranges and pixel positions are current before a test reads them. Tests
    // then drive the plot with mouse events, channel check boxes and actions, and check points,
    // axis ranges, clipboard images and the written PDF, workbook and CSV files. init() sets the
    // fixture up before each test, and cleanup() hides the chart and tears the fixture down.
    int rows;
    // Cell text rather than a number, so tests can put non-numbers anywhere in the grid.
    std::function<QString(int channel, int row)> value;
    CellReader cells() const
    {
        // Copied so the returned reader does not refer to this Grid, which may be gone by the time
        // the chart reads it.
        const auto v = value;
        const int n = rows;
        return [v, n](int column, int row) {
            // Grid columns 1 and 2 are not channels, so column 3 is channel 1, as in the refill
            // row "row 1 of column 3".
            const int channel = column - 2;
            // Row rows + 1 still answers, so a chart that read one row too many would get a number
            // rather than an empty cell; past that, and outside the channels, cells are empty.
            if (channel < 1 || channel > kChannelCount || row < 1 || row > n + 1)
                return QString();
            return v(channel, row);
        };
    }
};

// A recording of `rows` samples that carry no time: the chart reads the grid.
Recording rowsOnly(int rows)
{
    // Only the row count is set, so the recording carries no sample times.
    Recording r;
    r.rowCount = rows;
    return r;
}

Grid ramp(int rows, int base)
{
    // Channel k, row r reads base + 100k + r: with base 0, channel 3 at row 2 reads 302.
    return {rows, [base](int k, int r) { return QString::number(base + k * 100 + r); }};
}

QList<double> rampPoints(int rows, int base, int channel)
{
    QList<double> p;
    // For rows of 0 or less the loop never runs and the list is empty, which the refill test uses
    // for a bad first row.
    for (int r = 1; r <= rows; ++r)
        p << base + channel * 100 + r;
    return p;
}

int pixelsOf(const QImage &image, const QColor &colour)
{
    int n = 0;
    // Compared as opaque RGB, so callers convert images to RGB32 first, whose pixels carry a full
    // alpha.
    const QRgb wanted = colour.rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) == wanted) ? 1 : 0;
    return n;
}

// Answers the next modal window from inside its own event loop.
void answerNextModal(std::function<void(QWidget *)> answer)
{
    // A zero timer fires once an event loop runs: when the caller then opens a modal window, that
    // is inside its exec() loop; if no modal window is active by then, the answer is dropped.
    QTimer::singleShot(0, [answer] {
        if (QWidget *w = QApplication::activeModalWidget())
            answer(w);
    });
}
} // namespace

class TestChart : public QObject {
    Q_OBJECT
    AppFixture app;

    ChartWindow *chart() const { return app.chart; }
    // The plot is found by its object name "chart" inside the chart window.
    ChannelPlot *plot() const { return part<ChannelPlot>(app.chart, "chart"); }

    // One opening of the chart window on this grid.
    void open(const Grid &grid)
    {
        // The source is read when set; later changes to the grid reach the chart only through
        // another setSource().
        chart()->setSource(grid.cells(), rowsOnly(grid.rows));
        chart()->show();
        // Replotting lays the axes out, so ranges and pixel conversions are current for the checks
        // that follow.
        plot()->replot();
    }
    void close() { chart()->hide(); }

    // The chart of a download of `samples` samples from `header`, shown.
    void openDownload(int samples, const QString &header, const ChannelSettings &channels = defaultChannelSettings())
    {
        // Channel k, sample r reads 100k + r; the header sets when the samples start and how far
        // apart they are.
        app.current->setDump(dumpOf(samples, [](int k, int r) { return 100 * k + r; }, header));
        app.data->rebuild();
        // The channel settings are set before the source is read.
        chart()->setChannelSettings(channels);
        chart()->setSource(app.data->cells(), app.data->recording());
        chart()->show();
        plot()->replot();
    }

    // 30 samples ten minutes apart in the data window; channel 1 an oven's
    // pressure, 0.5 × reading + 10 bar, with a high alarm at 900.
    void openOvenDownload()
    {
        // The fields as text, in ChannelFields order, as the "Canales" window would pass them.
        ChannelFields oven{QStringLiteral("Horno"), QStringLiteral("lineal"), QStringLiteral("0.5"),
                           QStringLiteral("10"), QStringLiteral("bar"), {}, {}, QStringLiteral("900"), {}, {}, {}, {}};
        ChannelSettings channels = defaultChannelSettings();
        channels[0] = channelSettingOf(1, oven, nullptr);
        // Accepted as if from the "Canales" window, so the data window, chart and exports all use
        // the oven's conversion.
        app.windows->session().acceptChannelSettings(channels);
        // Channel 1 reads 101 to 130, which the oven's 0.5 × reading + 10 turns into 60.5 to 75
        // bar.
        app.current->setDump(dumpOf(30, [](int k, int r) { return 100 * k + r; }, QStringLiteral(" 26/03/05 00:15:10  3")));
        app.data->rebuild();
    }

private slots:
    void init() { app.setUp(); }
    void cleanup()
    {
        // Hidden first so each test starts with the chart window closed before the fixture goes.
        close();
        app.tearDown();
    }

    // The chart takes each channel cell as its text reads, whether or not
    // the grid holds it as a number: readings beyond four digits are shown
    // with four significant digits, and charted so.
    void chartTakesTheCellsAsTheyRead()
    {
        // Readings both within four digits and beyond them, up to 65535.
        const QList<int> readings{0, 12, 4095, 9999, 10000, 12345, 65535};
        // (k + r) cycles through the list, so every channel meets every reading at some row.
        const auto reading = [&](int k, int r) { return readings[(k + r) % readings.size()]; };
        app.current->setDump(dumpOf(int(readings.size()), reading, QStringLiteral(" 05/03/05 00:00:10  4")));
        app.data->rebuild();
        chart()->setSource(app.data->cells(), app.data->recording());
        chart()->show();
        const CellReader cells = app.data->cells();
        for (int k = 1; k <= kChannelCount; ++k)
            for (int r = 1; r <= int(readings.size()); ++r) {
                const QString text = cells(chartColumn(k), r);
                // Each point equals realValue() of the cell's text, so the chart converts text
                // exactly as realValue() does.
                QCOMPARE(plot()->linePoints(k - 1).at(r - 1), *realValue(text));
                if (reading(k, r) == 12345)
                    QCOMPARE(*realValue(text), 12340.0); // "1,234E4", not the reading
            }
    }

    // --- the views beside the specified one -----------------------------
    // Resting the pointer on a point gives its channel, sample, time, reading
    // and converted value; away from every line, nothing.
    void hoverReadout()
    {
#ifdef Q_OS_WIN
        // On Windows runs the readout stays empty, so the test is skipped there.
        QSKIP("under wine the hover readout (a tool tip) stays empty; not yet looked into");
#endif
        ChannelSettings channels = defaultChannelSettings();
        // Channel 3 named "horno" and converted by LM35, so the readout shows both the name and a
        // converted value.
        channels[2].name = QStringLiteral("horno");
        channels[2].conversion.kind = ChannelConversion::Kind::Lm35;
        openDownload(20, QStringLiteral(" 04/12/31 07:55:23  2"), channels);
        // Only channel 3 is shown, so the hover can land only on its line.
        for (int k = 1; k <= kChannelCount; ++k)
            chart()->channelCheck(k)->setChecked(k == 3);
        // An immediate refresh so coordToPixel below uses the current layout.
        plot()->replot(QCustomPlot::rpImmediateRefresh);
        QString shown;
        // pointHovered gives the line from 0, or a negative line when the pointer is on none;
        // readoutText takes the channel from 1.
        QObject::connect(plot(), &ChannelPlot::pointHovered, chart(), [&](int line, int sample, const QPoint &) {
            shown = line < 0 ? QString() : chart()->readoutText(line + 1, sample);
        });
        // Sample 5 (from 0) of channel 3 reads 300 + 6.
        const QPoint at(int(plot()->xAxis->coordToPixel(5)), int(plot()->yAxis->coordToPixel(306)));
        QTest::mouseMove(plot(), at);
        // Sample 5 from 0 is shown as "Muestra 6", and 306 mV through the LM35 conversion is 30,6
        // °C.
        QCOMPARE(shown, QStringLiteral("horno\nMuestra 6\n01/01/2005 00:25:07\nLectura: 306\nValor: 30,6 °C"));
        // 40 pixels below the point is off every line, so the readout is cleared.
        QTest::mouseMove(plot(), at + QPoint(0, 40));
        QCOMPARE(shown, QString());
    }

    // With the date axis, ticks fall on round dates and times whatever the span.
    void dateAxisTicksSuitTheSpan_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("samples");
        QTest::addColumn<QString>("pattern");
        // The rows differ in start time, interval and sample count; the expected label form
        // follows the span, adding the date once the span crosses midnight or runs to days.
        QTest::newRow("15 minutes, a sample a minute") << " 26/03/01 00:00:10  1" << 15 << "^\\d\\d:\\d\\d$";
        QTest::newRow("8 hours, every 5 minutes") << " 26/03/01 00:00:10  2" << 96 << "^\\d\\d:\\d\\d$";
        QTest::newRow("8 hours across midnight") << " 26/03/01 00:00:20  2" << 96 << "^\\d\\d/\\d\\d \\d\\d:\\d\\d$";
        QTest::newRow("3 days, every 15 minutes") << " 26/03/01 00:00:10  4" << 288 << "^\\d\\d/\\d\\d(/\\d{4}| \\d\\d:\\d\\d)$";
        QTest::newRow("90 days, every hour") << " 26/03/01 00:00:10  6" << 2160 << "^\\d\\d/\\d\\d/\\d{4}$";
    }
    void dateAxisTicksSuitTheSpan()
    {
        QFETCH(QString, header);
        QFETCH(int, samples);
        QFETCH(QString, pattern);
        openDownload(samples, header);
        chart()->setDateAxis(true);
        plot()->replot(QCustomPlot::rpImmediateRefresh);
        // The labels are read after an immediate replot, once the ticks for the span have been
        // chosen.
        const QVector<QString> labels = plot()->xAxis->tickVectorLabels();
        // Between two and eight labels, whatever the span.
        QVERIFY2(labels.size() >= 2 && labels.size() <= 8, qPrintable(QStringList(labels.begin(), labels.end()).join(QLatin1Char(' '))));
        const QRegularExpression form(pattern);
        for (const QString &label : labels)
            QVERIFY2(form.match(label).hasMatch(), qPrintable(label));
        QCOMPARE(plot()->xAxis->label(), QStringLiteral("Fecha y hora"));
        chart()->setDateAxis(false);
        plot()->replot(QCustomPlot::rpImmediateRefresh);
        // Without the date axis, the axis goes back to sample numbers and its own title.
        QCOMPARE(plot()->xAxis->label(), QStringLiteral("Muestra número: (tiempo)"));
    }

    // Converted units: a value axis per unit among the channels shown, each
    // titled with it and fitted to its lines; off, the one specified axis.
    void convertedUnitsTitle()
    {
        ChannelSettings channels = defaultChannelSettings();
        // Channel 1 converted to °C; the other fifteen stay in mV, so two units are shown at once.
        channels[0].conversion.kind = ChannelConversion::Kind::Lm35;
        openDownload(10, QStringLiteral(" 04/12/31 07:55:23  2"), channels);
        chart()->setConvertedUnits(true);
        QCOMPARE(plot()->yAxis->label(), QStringLiteral("°C"));
        QVERIFY(plot()->valueAxis(1)->visible());
        QCOMPARE(plot()->valueAxis(1)->label(), QStringLiteral("mV"));
        QCOMPARE(plot()->axisOfLine(0), 0);
        QCOMPARE(plot()->axisOfLine(15), 1);
        // Channel 1 reads 101 to 110 mV: 10.1 to 11 °C on its own axis;
        // the others, 201 to 1610 mV, on theirs.
        QVERIFY2(plot()->valueRange().lower == 10.1 && plot()->valueRange().upper == 11.0,
                 qPrintable(QStringLiteral("%1 %2").arg(plot()->valueRange().lower).arg(plot()->valueRange().upper)));
        const QCPRange mv = plot()->valueAxis(1)->range();
        // The mV axis holds the other lines, 201 to 1610, with a margin on each side.
        QVERIFY2(mv.lower < 201 && mv.lower > 100 && mv.upper > 1610 && mv.upper < 1700,
                 qPrintable(QStringLiteral("%1 %2").arg(mv.lower).arg(mv.upper)));
        // With two units shown, the title names no unit.
        QCOMPARE(plot()->titleText(), QStringLiteral("VALORES VERSUS TIEMPO"));
        // With only channel 1 left, the second axis goes and the title names °C.
        for (int k = 2; k <= kChannelCount; ++k)
            chart()->channelCheck(k)->setChecked(false);
        QCOMPARE(plot()->yAxis->label(), QStringLiteral("°C"));
        QVERIFY(!plot()->valueAxis(1)->visible());
        QCOMPARE(plot()->titleText(), QStringLiteral("VALORES EN °C VERSUS TIEMPO"));
        QCOMPARE(plot()->linePoints(0).first(), 10.1); // 101 mV
        chart()->channelCheck(2)->setChecked(true);
        chart()->channelCheck(1)->setChecked(false);
        // With only the unconverted channel 2 shown, the title names millivolts.
        QCOMPARE(plot()->titleText(), QStringLiteral("MILIVOLTIOS VERSUS TIEMPO"));
        chart()->setConvertedUnits(false);
        // Converted units off: the original axis title, and points back to raw readings.
        QCOMPARE(plot()->yAxis->label(), QStringLiteral("° C"));
        QCOMPARE(plot()->titleText(), QStringLiteral("MILIVOLTIOS VERSUS TIEMPO"));
        QCOMPARE(plot()->linePoints(0).first(), 101.0);
    }

    // Zoomed, a saved chart names the span it shows; switching to converted
    // units keeps the samples and fits the values to them.
    void zoomedChartKeepsItsSamplesAndSaysItsSpan()
    {
        ChannelSettings channels = defaultChannelSettings();
        channels[0].conversion.kind = ChannelConversion::Kind::Lm35; // a tenth of the reading
        openDownload(30, QStringLiteral(" 26/03/05 00:15:10  3"), channels);
        for (int k = 2; k <= kChannelCount; ++k)
            chart()->channelCheck(k)->setChecked(false);
        // A zoom to samples 10 to 20 on the sample axis.
        plot()->zoomTo(QCPRange(10, 20), QCPRange(105, 125));
        chart()->setConvertedUnits(true);
        // Turning converted units on keeps the zoomed samples and refits only the values.
        QCOMPARE(plot()->sampleRange(), QCPRange(10, 20));
        // Samples 10 to 20 read 111 to 121.
        QVERIFY2(qAbs(plot()->valueRange().lower - 11.1) < 1e-9 && qAbs(plot()->valueRange().upper - 12.1) < 1e-9,
                 qPrintable(QStringLiteral("%1 %2").arg(plot()->valueRange().lower).arg(plot()->valueRange().upper)));

        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("zoom.png"));
        // The next file question is answered with this path, so saving asks no one.
        app.dialogs().answerFile(png);
        part<QAction>(chart(), "savePictureAction")->trigger();
        // The saved image's Title text names the zoomed span, not the whole recording.
        QCOMPARE(QImage(png).text(QStringLiteral("Title")),
                 QStringLiteral("VIRDELO: 05/03/2026 12:05:00 - 05/03/2026 13:45:00"));
        chart()->setConvertedUnits(false);
    }

    // --- refill from the grid --------------------------------------------
    void refill_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("badChannel"); // 0: none
        QTest::addColumn<int>("badRow");
        QTest::addColumn<QString>("error");
        // Zero rows leave every channel empty, so its "before" points are replaced too.
        QTest::newRow("no rows: every line empty") << 0 << 0 << 0 << QString();
        QTest::newRow("one row: one point each") << 1 << 0 << 0 << QString();
        // 2000 rows, the size of a full memory.
        QTest::newRow("full memory") << 2000 << 0 << 0 << QString();
        // A bad cell ends the refill: its message, channels before it filled, its own channel
        // filled up to the row before it, and later channels untouched.
        QTest::newRow("row 1 of column 3 not a number") << 5 << 1 << 1 << "'x' is not a valid floating point value";
        QTest::newRow("channel 5, row 3 not a number") << 5 << 5 << 3 << "'x' is not a valid floating point value";
        QTest::newRow("last channel, last row") << 5 << 16 << 5 << "'x' is not a valid floating point value";
    }
    void refill()
    {
        QFETCH(int, rows);
        QFETCH(int, badChannel);
        QFETCH(int, badRow);
        QFETCH(QString, error);
        // Points set beforehand, so the test can tell which channels a refill reached.
        ChannelSeries series;
        const QList<double> before{7, 8, 9};
        series.fill(before);
        Grid grid = ramp(rows, 0);
        // Every cell reads k × 100 + r, except the bad one, which reads "x".
        grid.value = [badChannel, badRow](int k, int r) {
            return (k == badChannel && r == badRow) ? QStringLiteral("x") : QString::number(k * 100 + r);
        };
        // refillChannels() returns what to tell the user; an empty message means every cell was
        // read.
        const QString told = refillChannels(series, grid.cells(), grid.rows).message;
        QCOMPARE(told, error);
        for (int k = 1; k <= kChannelCount; ++k) {
            const QList<double> &got = series[size_t(k - 1)];
            // With channel 5, row 3 bad: channels 1 to 4 get 5 points, channel 5 gets 501 and 502,
            // and channels 6 to 16 keep 7, 8, 9.
            if (badChannel && k > badChannel)
                QCOMPARE(got, before);
            else if (k == badChannel)
                QCOMPARE(got, rampPoints(badRow - 1, 0, k));
            else
                QCOMPARE(got, rampPoints(qMax(0, rows), 0, k));
        }
    }

    void openingChartsTheGridAndKeepsHiddenChannelsHidden()
    {
        open(ramp(4, 0));
        QCOMPARE(plot()->linePoints(0), rampPoints(4, 0, 1));
        chart()->channelCheck(5)->click();
        QVERIFY(!plot()->isLineVisible(4));
        close();

        // Reopened on a new grid: the new points are read, and the hidden channel stays hidden and
        // unchecked.
        open(ramp(6, 1000));
        QCOMPARE(plot()->linePoints(4), rampPoints(6, 1000, 5));
        QVERIFY(!plot()->isLineVisible(4));
        QVERIFY(!chart()->channelCheck(5)->isChecked());
        chart()->channelCheck(5)->click();
        QVERIFY(plot()->isLineVisible(4));
        QVERIFY(app.errors.isEmpty());
    }

    void badCellIsShownOnceAndLaterChannelsKeepTheirPoints()
    {
        // A first opening charts a good grid of 3 rows.
        open(ramp(3, 0));
        close();
        Grid bad = ramp(5, 500);
        // Channel 1's first cell is a date, not a number.
        bad.value = [](int k, int r) { return (k == 1 && r == 1) ? QStringLiteral("05/11/2007") : QString::number(k + r); };
        open(bad);
        // Shown once, with the cell's text, while the window still opens.
        QCOMPARE(app.errors, QStringList{"'05/11/2007' is not a valid floating point value"});
        QVERIFY(chart()->isVisible());
        // The bad cell is channel 1's first, so channel 1 gets no points, and channels 2 to 16
        // keep the points of the previous opening: 3 rows of the base-0 ramp, not this grid's
        // values.
        QVERIFY(plot()->linePoints(0).isEmpty());
        for (int k = 2; k <= kChannelCount; ++k)
            QCOMPARE(plot()->linePoints(k - 1), rampPoints(3, 0, k));
    }

    void thePointsComeFromTheDataWindowsGrid()
    {
        // The real way in: a download, its data window, "GRAFICAR".
        app.current->setDump(QStringLiteral(" 04/12/31 07:55:23  2\r\n") + QString(16, QChar('0')).repeated(6)
                             + QStringLiteral("\r\n") + QStringLiteral("000005").repeated(16)
                             + QStringLiteral("\r\n") + QStringLiteral("001000").repeated(16) + QStringLiteral("\r\nA"));
        QList<double> charted;
        bool chartShown = false;
        // The data window's exec() runs first; inside it this answer queues the chart's answer
        // before clicking "GRAFICAR", so that answer fires inside the chart's own modal loop.
        answerNextModal([&](QWidget *data) {
            answerNextModal([&](QWidget *chartWindow) {
                chartShown = chartWindow == chart();
                charted = plot()->linePoints(2);
                chartWindow->close();
            });
            part<QToolButton>(app.data, "chartButton")->click();
            // Reached only after the chart window has closed; closing the data window ends its
            // exec() and the test goes on.
            data->close();
        });
        app.data->exec();
        QVERIFY(chartShown);
        // Four lines before the marker's: rows 1 and 2 are charted, row 3 is not.
        QCOMPARE(charted, (QList<double>{0, 5}));
    }

    // --- show and hide ----------------------------------------------------
    void hidingRescalesToTheShownLines()
    {
        open(ramp(10, 0));
        // Ten rows: values from 101 (channel 1, row 1) to 1610 (channel 16, row 10), samples 0 to
        // 9.
        QCOMPARE(plot()->valueRange(), QCPRange(101, 1610));
        QCOMPARE(plot()->sampleRange(), QCPRange(0, 9));
        // Every channel but 3 and 7 hidden: the value range fits just those two, 301 to 710.
        for (int k = 1; k <= kChannelCount; ++k)
            if (k != 3 && k != 7)
                chart()->channelCheck(k)->click();
        QCOMPARE(plot()->valueRange(), QCPRange(301, 710));
        // With every channel hidden, the range falls back to all sixteen's.
        chart()->channelCheck(3)->click();
        chart()->channelCheck(7)->click();
        // Nothing shown: the range of all sixteen.
        QCOMPARE(plot()->valueRange(), QCPRange(101, 1610));
    }

    void valueAxisRunsFrom2To97PerCent()
    {
        open(ramp(10, 0));
        const QRect area = plot()->axisRect()->rect();
        // Within the pixel that the axis's own rounding may take.
        QVERIFY(qAbs(plot()->yAxis->coordToPixel(1610) - (area.top() + 0.02 * area.height())) <= 1);
        QVERIFY(qAbs(plot()->yAxis->coordToPixel(101) - (area.top() + 0.97 * area.height())) <= 1);
    }

    // --- mouse ------------------------------------------------------------
    void zoomGestures_data()
    {
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<int>("gesture");
        // Pressed at (100, 100): both moves must be more than 16 pixels; right and down zooms in,
        // and any other direction undoes.
        const int none = int(ZoomGesture::None), in = int(ZoomGesture::ZoomIn), undo = int(ZoomGesture::Undo);
        QTest::newRow("right and down") << QPoint(117, 117) << in;
        QTest::newRow("16 wide") << QPoint(116, 200) << none;
        QTest::newRow("16 high") << QPoint(200, 116) << none;
        QTest::newRow("no move") << QPoint(100, 100) << none;
        QTest::newRow("left and up") << QPoint(50, 50) << undo;
        QTest::newRow("right and up") << QPoint(150, 50) << undo;
        QTest::newRow("left and down") << QPoint(50, 150) << undo;
        // 100 up but only 16 left: too small across, so nothing happens.
        QTest::newRow("16 left, far up") << QPoint(84, 0) << none;
    }
    void zoomGestures()
    {
        QFETCH(QPoint, release);
        QFETCH(int, gesture);
        // zoomGesture() judges only the press and release points.
        QCOMPARE(int(zoomGesture(QPoint(100, 100), release)), gesture);
    }

    void dragsZoomInAndUndo()
    {
        open(ramp(100, 0));
        const QCPRange samples = plot()->sampleRange();
        const QCPRange values = plot()->valueRange();
        // A press up and left of the plot area's centre, leaving room to drag right and down.
        const QPoint from = plot()->axisRect()->rect().center() - QPoint(100, 80);
        auto drag = [this, from](QPoint to) {
            QTest::mousePress(plot(), Qt::LeftButton, {}, from);
            // A move halfway before the release, as a real drag makes.
            QTest::mouseMove(plot(), (from + to) / 2);
            QTest::mouseMove(plot(), to);
            QTest::mouseRelease(plot(), Qt::LeftButton, {}, to);
        };
        // 16 pixels across is too small, so the chart stays unzoomed.
        drag(from + QPoint(16, 120));
        QVERIFY(!plot()->isZoomed());
        // The zoom starts at the sample under the press.
        const double pressedSample = plot()->xAxis->pixelToCoord(from.x());
        drag(from + QPoint(200, 160));
        QVERIFY(plot()->isZoomed());
        QCOMPARE(plot()->sampleRange().lower, pressedSample);
        QVERIFY(plot()->sampleRange().size() < samples.size() / 2);
        QVERIFY(plot()->valueRange().size() < values.size() / 2);

        // Kept across openings and rebuilds.
        const QCPRange zoomed = plot()->sampleRange();
        close();
        open(ramp(100, 0));
        QCOMPARE(plot()->sampleRange(), zoomed);

        // Dragging up and left undoes the zoom, back to the full ranges.
        drag(from - QPoint(40, 40));
        QVERIFY(!plot()->isZoomed());
        QCOMPARE(plot()->sampleRange(), samples);
        QCOMPARE(plot()->valueRange(), values);
    }

    void rightDragScrollsWithThePointer()
    {
        open(ramp(100, 0));
        const QCPRange samples = plot()->sampleRange();
        const QCPRange values = plot()->valueRange();
        const QPoint from = plot()->axisRect()->rect().center();
        // Data units per pixel; on the value axis this is negative, since pixels grow downwards.
        const double perPixelX = plot()->xAxis->pixelToCoord(1) - plot()->xAxis->pixelToCoord(0);
        const double perPixelY = plot()->yAxis->pixelToCoord(1) - plot()->yAxis->pixelToCoord(0);
        // A right-button drag 30 right and 20 down scrolls by that many pixels.
        QTest::mousePress(plot(), Qt::RightButton, {}, from);
        QTest::mouseMove(plot(), from + QPoint(30, 20));
        QTest::mouseRelease(plot(), Qt::RightButton, {}, from + QPoint(30, 20));
        QVERIFY(plot()->isZoomed());
        // The ranges move opposite to the drag, so the content follows the pointer.
        QVERIFY(qAbs(plot()->sampleRange().lower - (samples.lower - 30 * perPixelX)) < 1e-9);
        QVERIFY(qAbs(plot()->valueRange().lower - (values.lower - 20 * perPixelY)) < 1e-6);
        // Scrolling changes no range's size, only its position.
        QCOMPARE(plot()->sampleRange().size(), samples.size());
    }

    // --- buttons ----------------------------------------------------------
    void copyIsTheChartWithoutButtonsOrHiddenLines()
    {
        open(ramp(200, 0));
        // The colour picks out channel 7's line from everything else in the picture.
        const QColor fuchsia(255, 0, 255); // channel 7's line, nothing else's
        part<ColourButton>(chart(), "copyButton")->click();
        QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        // The copy is the plot alone, 714 by 441, without the window around it.
        QCOMPARE(copied.size(), QSize(714, 441));
        QVERIFY(pixelsOf(copied, fuchsia) > 50);

        // Where the buttons lie, the copy shows the chart beneath them.
        for (ColourButton *b : {part<ColourButton>(chart(), "copyButton"), part<ColourButton>(chart(), "zoomHelpButton"), part<ColourButton>(chart(), "scrollHelpButton"), part<ColourButton>(chart(), "printButton")})
            b->hide();
        const QImage beneath = plot()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (ColourButton *b : {part<ColourButton>(chart(), "copyButton"), part<ColourButton>(chart(), "zoomHelpButton"), part<ColourButton>(chart(), "scrollHelpButton"), part<ColourButton>(chart(), "printButton")})
            QCOMPARE(copied.copy(b->geometry()), beneath.copy(b->geometry()));

        // With channel 7 hidden, its colour is gone from the next copy while other lines still
        // show in red.
        chart()->channelCheck(7)->click();
        part<ColourButton>(chart(), "copyButton")->click();
        copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(pixelsOf(copied, fuchsia), 0);
        QVERIFY(pixelsOf(copied, QColor(255, 0, 0)) > 50);
    }

    void instructionsChangeNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("Zoom") << "zoomHelpButton"
                              << "Haga un rectángulo con el mouse de izquierda a derecha y de arriba hacia abajo, "
                                 "sobre el lugar deseado.";
        QTest::newRow("Mover") << "scrollHelpButton" << "Botón derecho del mouse sobre el gráfico.";
    }
    void instructionsChangeNothing()
    {
        QFETCH(QString, button);
        QFETCH(QString, text);
        open(ramp(20, 0));
        const QCPRange samples = plot()->sampleRange();
        // The grid changes meanwhile: only the next opening reads it.
        chart()->setSource(ramp(5, 3000).cells(), rowsOnly(5));
        QString shownText, title;
        // The box's answer is queued before the click, runs inside its modal loop, and closes it
        // with its first button.
        answerNextModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box)
                return;
            shownText = box->text();
            title = box->windowTitle();
            box->buttons().constFirst()->click();
        });
        // Buttons are found by object name, as given by the data row.
        chart()->findChild<ColourButton *>(button)->click();
        QCOMPARE(shownText, text);
        QCOMPARE(title, QStringLiteral("VIRDELO"));
        QCOMPARE(plot()->linePoints(0), rampPoints(20, 0, 1));
        QCOMPARE(plot()->sampleRange(), samples);
    }

    void layoutStandsAsDesigned()
    {
        // Fixed sizes and positions, as laid out for the window.
        QCOMPARE(chart()->size(), QSize(722, 492));
        QCOMPARE(chart()->windowTitle(), QStringLiteral("GRAFICO DE LOS VALORES DESCARGADOS"));
        QCOMPARE(plot()->geometry(), QRect(3, 44, 714, 441));
        // Four of the first row's check boxes, by channel, with their places.
        const QRect firstRow[] = {QRect(11, 5, 67, 17), QRect(100, 5, 70, 17), QRect(370, 5, 71, 17), QRect(640, 5, 70, 17)};
        const int firstRowChannels[] = {1, 2, 5, 8};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(chart()->channelCheck(firstRowChannels[i])->geometry(), firstRow[i]);
        QCOMPARE(chart()->channelCheck(16)->geometry(), QRect(639, 25, 67, 17));
        for (int k = 1; k <= kChannelCount; ++k) {
            QCheckBox *box = chart()->channelCheck(k);
            QCOMPARE(box->text(), QStringLiteral("CANAL%1").arg(k));
            QVERIFY(box->isChecked());
            // The whole caption fits the box's width.
            QStyleOptionButton option;
            option.initFrom(box);
            const QRect caption = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) <= caption.width(), qPrintable(box->text()));
        }
        // Each channel's caption has its line's colour.
        QCOMPARE(chart()->channelCheck(8)->palette().color(QPalette::WindowText), QColor(0, 255, 255));
        QCOMPARE(chart()->channelCheck(9)->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QCOMPARE(part<ColourButton>(chart(), "copyButton")->geometry(), QRect(64, 8, 60, 23));
        QCOMPARE(part<ColourButton>(chart(), "printButton")->geometry(), QRect(632, 8, 60, 23));
        QCOMPARE(part<ColourButton>(chart(), "printButton")->captionOff(), QStringLiteral("Imprimir"));
        // No legend; the coloured captions name the lines.
        QVERIFY(!plot()->legend->visible());
    }

    // Made larger by the user, the grid and the charts fill their windows and
    // what stands under a chart stays under it; back at the size they open
    // with, or smaller, everything is where it was designed.
    void gridAndChartsFillALargerWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("designed");
        QTest::addColumn<QRect>("grown"); // the window 300 wider, 200 higher
        // The grid grows by the window's growth in both directions, while the data window's button
        // keeps its place.
        QTest::newRow("data grid") << "dataWindow" << "grid" << QRect(4, 99, 677, 286) << QRect(4, 99, 977, 486);
        QTest::newRow("data button") << "dataWindow" << "saveButton" << QRect(507, 39, 49, 52) << QRect(507, 39, 49, 52);
        QTest::newRow("chart") << "chartWindow" << "chart" << QRect(3, 44, 714, 441) << QRect(3, 44, 1014, 641);
        // The chart's print button moves right with the window's right edge.
        QTest::newRow("chart button") << "chartWindow" << "printButton" << QRect(632, 8, 60, 23) << QRect(932, 8, 60, 23);
        QTest::newRow("trend") << "trendWindow" << "chart" << QRect(3, 44, 714, 441) << QRect(3, 44, 1014, 641);
        // Below the trend chart, the controls move down by the window's growth and the status
        // label also widens.
        QTest::newRow("trend pause") << "trendWindow" << "pauseButton" << QRect(96, 490, 90, 24) << QRect(96, 690, 90, 24);
        QTest::newRow("trend status") << "trendWindow" << "statusLabel" << QRect(292, 490, 420, 24)
                                      << QRect(292, 690, 720, 24);
    }
    void gridAndChartsFillALargerWindow()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QRect, designed);
        QFETCH(QRect, grown);
        QWidget *windows[] = {app.data, chart(), app.windows->trendWindow()};
        // The window is found among the three by the object name in the data row.
        QWidget *w = *std::find_if(std::begin(windows), std::end(windows),
                                   [&](QWidget *each) { return each->objectName() == window; });
        // The size it was made with, taken before showing.
        const QSize made = w->size();
        w->show();
        // Waiting until the window is exposed, so its layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *c = w->findChild<QWidget *>(control);
        QVERIFY(c);
        QCOMPARE(c->geometry(), designed);
        w->resize(made + QSize(300, 200));
        QCOMPARE(c->geometry(), grown);
        // Smaller than designed, the controls keep their designed places and sizes.
        w->resize(made - QSize(100, 50));
        QCOMPARE(c->geometry(), designed);
        w->resize(made);
        QCOMPARE(c->geometry(), designed);
        w->hide();
    }

    // --- printing ---------------------------------------------------------
    void chartArea_data()
    {
        QTest::addColumn<QMarginsF>("margins");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QRectF>("area");
        const QRectF page(0, 0, 1000, 800);
        // Margins are per cent of the page: 10 % of 1000 wide is 100, 10 % of 800 high is 80,
        // leaving 800 by 640.
        QTest::newRow("stretched") << QMarginsF(10, 10, 10, 10) << false << QRectF(100, 80, 800, 640);
        // 25 % of 800 is the top 200, 50 % of 1000 the right 500: 500 by 600 from (0, 200).
        QTest::newRow("uneven margins") << QMarginsF(0, 25, 50, 0) << false << QRectF(0, 200, 500, 600);
        // 714 x 441 into 800 x 640: the width limits, centred across.
        QTest::newRow("proportions kept") << QMarginsF(10, 10, 10, 10) << true << QRectF(100, 80, 800, 800 * 441.0 / 714);
        // 50 % on both sides leaves no width, so the area is empty.
        QTest::newRow("margins leave nothing") << QMarginsF(50, 0, 50, 0) << false << QRectF();
    }
    void chartArea()
    {
        QFETCH(QMarginsF, margins);
        QFETCH(bool, keep);
        QFETCH(QRectF, area);
        QCOMPARE(PrintPreview::chartArea(QRectF(0, 0, 1000, 800), margins, QSizeF(714, 441), keep), area);
    }

    // "Exportar a Excel...": the workbook read back by a spreadsheet library:
    // every date a date, every number a number, in every sheet; headings
    // with names and units; the heading row kept in view.
    void excelWorkbookHoldsValues()
    {
        if (!xlsxAvailable())
            QSKIP("this build writes no workbooks");
        openOvenDownload();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("datos.xlsx"));
        app.dialogs().answerFile(path);
        part<QAction>(app.data, "excelAction")->trigger();
        // Any failure of the export would show up here as a message.
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));

        // Per sheet: its heading, the frozen cell, and per column the kinds
        // of value its other rows hold.
        static const char *script = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = {}
for ws in book.worksheets:
    rows = list(ws.iter_rows(values_only=True))
    kinds = {}
    for row in rows[1:]:
        for c, v in enumerate(row):
            if v is not None:
                kinds.setdefault(str(c), set()).add(type(v).__name__)
    out[ws.title] = {"heading": [str(v) for v in rows[0]], "freeze": ws.freeze_panes, "rows": len(rows) - 1,
                     "kinds": {c: sorted(k) for c, k in kinds.items()}, "first": [str(v) for v in rows[1]],
                     "width": ws.column_dimensions["A"].width}
print(json.dumps(out))
)";
        // After this macro book holds the printed JSON, keyed by sheet title.
        READ_WORKBOOK(book, script, path);
        QCOMPARE(book.keys(), (QStringList{QStringLiteral("Canales"), QStringLiteral("Datos"), QStringLiteral("Estadísticas")}));
        // The sorted type names of one column, joined by commas, e.g. "float,int".
        const auto kinds = [&](const char *sheet, int column) {
            QStringList k;
            for (const QJsonValue &v : book[QString::fromUtf8(sheet)][QLatin1String("kinds")][QString::number(column)].toArray())
                k << v.toString();
            return k.join(QLatin1Char(','));
        };
        const QJsonObject data = book[QLatin1String("Datos")].toObject();
        QCOMPARE(data[QLatin1String("rows")].toInt(), 30);
        // Freezing at A2 keeps the heading row in view.
        QCOMPARE(data[QLatin1String("freeze")].toString(), QStringLiteral("A2"));
        // Column A is wide enough to show a full date and time.
        QVERIFY(data[QLatin1String("width")].toDouble() >= 19);
        const QJsonArray heading = data[QLatin1String("heading")].toArray();
        // The date, sixteen raw readings, and one added column for the converted channel 1.
        QCOMPARE(heading.size(), 1 + kChannelCount + 1);
        QCOMPARE(heading[0].toString(), QStringLiteral("Fecha y hora"));
        QCOMPARE(heading[1].toString(), QStringLiteral("Horno (lectura)"));
        QCOMPARE(heading[16].toString(), QStringLiteral("CANAL16 (lectura)"));
        QCOMPARE(heading[17].toString(), QStringLiteral("Horno (bar)"));
        QCOMPARE(kinds("Datos", 0), QStringLiteral("datetime"));
        for (int c = 1; c <= kChannelCount; ++c)
            QCOMPARE(kinds("Datos", c), QStringLiteral("int"));
        // 0.5 × 101 + 10 = 60.5 is a float, while 0.5 × 102 + 10 = 61 is stored as an int.
        QCOMPARE(kinds("Datos", 17), QStringLiteral("float,int")); // 60.5, 61 ...
        // The first sample at the date and time the grid gives it; channel 1
        // reads 101, so the oven 0.5 × 101 + 10 bar.
        const QJsonArray first = data[QLatin1String("first")].toArray();
        // Grid columns 1 and 2 hold the first sample's date and time.
        const QDateTime stamped = QDateTime::fromString(app.data->cells()(1, 1) + QLatin1Char(' ') + app.data->cells()(2, 1),
                                                        QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        QVERIFY(stamped.isValid());
        QCOMPARE(first[0].toString(), stamped.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QCOMPARE(first[1].toString(), QStringLiteral("101"));
        QCOMPARE(first[17].toString(), QStringLiteral("60.5"));
        // The set-up and the statistics: counts, limits and values as numbers,
        // the times of the minimum and maximum as dates.
        QCOMPARE(kinds("Canales", 0), QStringLiteral("int"));
        QCOMPARE(kinds("Canales", 3), QStringLiteral("float"));
        QCOMPARE(kinds("Canales", 8), QStringLiteral("int"));
        // Only the channel names are text; the statistics are numbers and dates.
        QCOMPARE(kinds("Estadísticas", 0), QStringLiteral("str"));
        for (int c : {1, 2, 4})
            QCOMPARE(kinds("Estadísticas", c), QStringLiteral("int"));
        for (int c : {3, 5})
            QCOMPARE(kinds("Estadísticas", c), QStringLiteral("datetime"));
        QCOMPARE(kinds("Estadísticas", 6), QStringLiteral("float")); // the means
    }

    // "Exportar CSV para Excel (español)...": what a spreadsheet set to
    // Spanish needs to open it with a double click (a byte-order mark, ";",
    // decimal commas, CR LF, dates as it writes them), names quoted where
    // they hold a ";" and defused where they would run.
    void spanishCsvOpensInASpanishSpreadsheet()
    {
        openOvenDownload();
        ChannelSettings channels = app.windows->channelSettings();
        // Channel 2 named with a leading '=' and a ';', converted by LM35.
        channels[1] = channelSettingOf(2, {QStringLiteral("=zona; 2"), QStringLiteral("lm35"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}}, nullptr);
        app.windows->session().acceptChannelSettings(channels);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("datos.csv"));
        app.dialogs().answerFile(path);
        part<QAction>(app.data, "spanishCsvAction")->trigger();
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));

        const QByteArray csv = readFile(path);
        // A byte-order mark, then headings separated by ';'.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF" "fecha_hora;canal1;canal2;"));
        QVERIFY(csv.endsWith("\r\n"));
        // A heading and 30 rows, every '\n' preceded by '\r'.
        QCOMPARE(csv.count("\r\n"), 31);
        QCOMPARE(csv.count('\n'), 31);
        const QList<QByteArray> lines = csv.split('\n');
        // The name is defused with an apostrophe and, holding the ';', quoted.
        QVERIFY(lines.first().endsWith(";canal16;Horno (bar);\"'=zona; 2 (°C)\"\r"));
        // Channel 1 reads 101 and the oven 0.5 × 101 + 10 bar; channel 2
        // reads 201 mV, 20.1 °C from an LM35.
        QByteArray first = (app.data->cells()(1, 1) + QLatin1Char(' ') + app.data->cells()(2, 1)).toLatin1();
        QVERIFY(QDateTime::fromString(QString::fromLatin1(first), QStringLiteral("dd/MM/yyyy HH:mm:ss")).isValid());
        for (int k = 1; k <= kChannelCount; ++k)
            first += ';' + QByteArray::number(100 * k + 1);
        // The oven's 60.5 and channel 2's 201 mV / 10 = 20.1 °C, with decimal commas.
        QCOMPARE(lines.at(1), first + ";60,5;20,1\r");
        QCOMPARE(lines.at(2).split(';').mid(17), (QList<QByteArray>{"61", "20,2\r"}));
    }

    // The text of a report's chart page.
    static QString chartPage(const QString &report)
    {
        // pdftotext separates pages with form feeds; the chart page is the one whose text starts
        // with "Gráfico".
        for (const QString &page : report.split(QLatin1Char('\f')))
            if (page.startsWith(QStringLiteral("Gráfico")))
                return page;
        return QString();
    }

    // "Informe de ensayo": one A4 PDF of the data window's download with what
    // the operator typed, every channel's set-up, the chart and the
    // statistics, every page numbered; the details offered again next time.
    void testReportDocumentsTheDownload()
    {
        openOvenDownload();

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("informe.pdf"));
        // Starts as "-" so that an empty operator name at 1174 can only come from the program.
        ReportDetails offered{QStringLiteral("-"), {}, {}};
        // The dialog callback keeps what was offered, then fills the details and returns true to
        // go ahead.
        app.dialogs().report = [&](ReportDetails &details) {
            offered = details;
            details = {QStringLiteral("Ana Pérez"), QStringLiteral("Probeta 7"),
                       QStringLiteral("Rampa hasta 850 °C.\nSegunda línea & <nota>")};
            return true;
        };
        app.dialogs().answerFile(path);
        part<QAction>(app.data, "reportAction")->trigger();
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));
        QCOMPARE(offered.operatorName, QString()); // nothing remembered yet
        QVERIFY(pdfBytes(path).startsWith("%PDF"));

        // Both tools return empty output when they cannot run, and the test is skipped then.
        const QString info = popplerOutput(QStringLiteral("pdfinfo"), path);
        const QString text = popplerOutput(QStringLiteral("pdftotext"), path);
        if (info.isEmpty() || text.isEmpty())
            QSKIP("the poppler tools are not installed");
        // 842 by 595 points is A4 landscape.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts \\(A4\\)"))), qPrintable(info));
        const int pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        QVERIFY(pages >= 4);
        QStringList expected{QStringLiteral("Ana Pérez"), QStringLiteral("Probeta 7"), QStringLiteral("Rampa hasta 850 °C."),
                             QStringLiteral("Segunda línea & <nota>"), QStringLiteral("CADA 10 MINUTOS"),
                             QStringLiteral("Horno"), QStringLiteral("Lineal"), QStringLiteral("Estadísticas"),
                             QStringLiteral("Gráfico"), QStringLiteral("Página 1 de %1").arg(pages),
                             QStringLiteral("Página %1 de %1").arg(pages)};
        for (int k = 2; k <= kChannelCount; ++k)
            expected << QStringLiteral("CANAL%1").arg(k);
        // Channel 16's readings run from 1601 to 1630: its minimum and maximum.
        expected << QStringLiteral("1601") << QStringLiteral("1630");
        for (const QString &e : expected)
            QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" not in:\n") + text));

        // A second report offers the details given in the first.
        part<QAction>(app.data, "reportAction")->trigger();
        QCOMPARE(offered.operatorName, QStringLiteral("Ana Pérez"));
        QCOMPARE(offered.notes, QStringLiteral("Rampa hasta 850 °C.\nSegunda línea & <nota>"));

        // From the chart window, of the chart as zoomed: its span, and the
        // statistics of the samples it shows.
        chart()->setSource(app.data->cells(), app.data->recording());
        chart()->show();
        // Zoomed to samples 10 to 20 from 0, which the report shows as "Muestras 11 a 21".
        plot()->zoomTo(QCPRange(10, 20), QCPRange(0, 2000));
        part<QAction>(chart(), "reportAction")->trigger();
        const QString zoomed = popplerOutput(QStringLiteral("pdftotext"), path);
        const QString zoomedSpan = QStringLiteral("Muestras 11 a 21 de 30 (05/03/2026 12:05:00 - 05/03/2026 13:45:00)");
        // The span is printed over both the chart and the statistics.
        QCOMPARE(zoomed.count(zoomedSpan), 2); // over the chart and the statistics
        const QString zoomedChart = chartPage(zoomed);

        // From the data window, whatever the chart window shows: every
        // sample, in the chart as in the statistics; the chart window keeps
        // its zoom.
        part<QAction>(app.data, "reportAction")->trigger();
        const QString whole = popplerOutput(QStringLiteral("pdftotext"), path);
        QCOMPARE(whole.count(QStringLiteral("Muestras 1 a 30 de 30 (05/03/2026 10:25:00 - 05/03/2026 15:15:00)")), 2);
        // The sample axis: 10 to 20 zoomed, up to 25 whole.
        QVERIFY2(zoomedChart.contains(QStringLiteral("\n20\n")) && !zoomedChart.contains(QStringLiteral("\n25\n")),
                 qPrintable(zoomedChart));
        QVERIFY2(chartPage(whole).contains(QStringLiteral("\n25\n")), qPrintable(chartPage(whole)));
        // Making the report leaves the chart window's zoom as it was.
        QVERIFY(plot()->isZoomed());
        QCOMPARE(plot()->sampleRange(), QCPRange(10, 20));
        QVERIFY(app.errors.isEmpty());
    }

    void printsOnePdfPageHoldingTheChart()
    {
        // 2000 rows, a full memory's worth of points on one page.
        open(ramp(2000, 0));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grafico.pdf"));
        // Shared with the preview, which asks it where to save the PDF.
        auto dialogs = std::make_shared<ScriptedDialogs>();
        dialogs->answerFile(path);
        PrintPreview preview(plot(), chart(), dialogs);
        // The PDF entry in the printer choice sends the print to a file instead of a printer.
        part<QComboBox>(&preview, "printerChoice")->setCurrentText(PrintPreview::pdfEntry());
        QVERIFY(preview.onPrintClicked());
        const QByteArray bytes = pdfBytes(path);
        QVERIFY(bytes.startsWith("%PDF"));
        // Exactly one page object in the PDF.
        QCOMPARE(pdfPageObjects(bytes), 1);
        const QString content = popplerOutput(QStringLiteral("pdftotext"), path);
        if (content.isEmpty())
            QSKIP("pdftotext is not installed");
        // The page holds the chart's title and its sample axis title as text.
        QVERIFY2(content.contains(QLatin1String("MILIVOLTIOS VERSUS TIEMPO")), qPrintable(content));
        QVERIFY(content.contains(QStringLiteral("Muestra número: (tiempo)")));
    }
};

// QTEST_MAIN supplies main(), creating the application object before running the slots.
QTEST_MAIN(TestChart)
#include "tst_chart.moc"
