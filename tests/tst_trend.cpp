// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The live trend: its history summarised per column exactly as the frames
// say, bounded over days; the window following, pausing, zooming, drawing
// at most ten times a second, and reading a live log back.

#include "appfixture.h"
#include "framebuilder.h"
#include "testfiles.h"
#include "testsupport/falldue.h"
#include "testsupport/parts.h"
#include "data/livelog.h"
#include "data/recordingstore.h"
#include "data/savedfile.h"
#include "data/xlsxexport.h"
#include "testsupport/outcomes.h"
#include "data/storetrend.h"
#include "data/trendhistory.h"
#include "widgets/channelplot.h"
#include "windows/stepdialog.h"
#include "windows/statisticswindow.h"
#include "windows/stringgrid.h"
#include "windows/trendwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {
ChannelReadings readingsOf(int base)
{
    ChannelReadings r{};
    for (int k = 0; k < kChannelCount; ++k)
        r[size_t(k)] = base + k;
    return r;
}

struct Frame {
    qint64 ms;
    ChannelReadings readings;
};

// Columns as a reader would work them out from the frames one by one.
std::vector<ColumnSummary> columnsByHand(const std::vector<Frame> &frames, double fromMs, double msPerColumn, int count)
{
    std::vector<ColumnSummary> out(static_cast<size_t>(count));
    for (const Frame &f : frames) {
        if (f.ms < std::ceil(fromMs) || f.ms >= std::ceil(fromMs + count * msPerColumn))
            continue;
        const int c = std::clamp(int(std::floor((f.ms - fromMs) / msPerColumn)), 0, count - 1);
        ColumnSummary &col = out[size_t(c)];
        for (int k = 0; k < kChannelCount; ++k) {
            const auto v = quint16(f.readings[size_t(k)]);
            if (col.link == ColumnSummary::Link::Empty) {
                col.low[size_t(k)] = col.high[size_t(k)] = col.first[size_t(k)] = v;
            } else {
                col.low[size_t(k)] = std::min(col.low[size_t(k)], v);
                col.high[size_t(k)] = std::max(col.high[size_t(k)], v);
            }
            col.last[size_t(k)] = v;
        }
        if (col.link == ColumnSummary::Link::Empty)
            col.firstMs = f.ms;
        col.link = ColumnSummary::Link::AfterGap;
        col.lastMs = f.ms;
    }
    qint64 previous = -1;
    for (ColumnSummary &c : out) {
        if (c.link == ColumnSummary::Link::Empty)
            continue;
        if (previous >= 0 && c.firstMs - previous <= TrendHistory::kGapMs)
            c.link = ColumnSummary::Link::Joined;
        previous = c.lastMs;
    }
    return out;
}

QByteArray liveFileOf(int rows, const QDateTime &start)
{
    QByteArray bytes = liveLogHeading() + "\r\n";
    for (int i = 0; i < rows; ++i) {
        LiveRow r;
        r.pcTime = start.addSecs(i);
        r.loggerTime = SampleTime{26, 12, 11, 14, 30, i % 60};
        r.readings = readingsOf(100 + i);
        bytes += liveRowText(r);
    }
    return bytes;
}
} // namespace

class TestTrend : public QObject {
    Q_OBJECT
    AppFixture app;

    TrendWindow *trend() const { return app.windows->trendWindow(); }
    ChannelPlot *plot() const { return part<ChannelPlot>(trend(), "chart"); }

private slots:
    void cleanup() { app.tearDown(); }

    // Any view of the frames kept whole: the same columns as counted by hand,
    // across the blocks and chunks the history keeps its extents in.
    void columnsMatchTheFrames_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("stepMs");  // between frames
        QTest::addColumn<double>("fromMs"); // of the view, from the first frame
        QTest::addColumn<double>("msPerColumn");
        QTest::addColumn<int>("count");
        QTest::newRow("ten minutes at 1/s, fewer frames than columns") << 600 << 1000 << 0.0 << 857.1 << 700;
        QTest::newRow("one hour at 18/s, frames in blocks") << 64800 << 55 << 0.0 << 5142.9 << 700;
        QTest::newRow("a view that starts and ends mid-chunk") << 20000 << 55 << 33333.3 << 1234.5 << 500;
        QTest::newRow("a view wider than the frames") << 5000 << 1000 << -200000.0 << 20000.0 << 700;
        QTest::newRow("gaps: every 500th frame joined, every 700th not") << 3000 << 1000 << 0.0 << 5000.0 << 700;
        QTest::newRow("one column") << 9000 << 55 << 100.0 << 400000.0 << 1;
    }
    void columnsMatchTheFrames()
    {
        QFETCH(int, frames);
        QFETCH(int, stepMs);
        QFETCH(double, fromMs);
        QFETCH(double, msPerColumn);
        QFETCH(int, count);
        const qint64 start = 1'780'000'000'000LL;
        QRandomGenerator random(7);
        std::vector<Frame> kept;
        TrendHistory history;
        qint64 ms = start;
        for (int i = 0; i < frames; ++i) {
            ChannelReadings r{};
            for (int &v : r)
                v = int(random.bounded(4096));
            ms += stepMs;
            // Gaps just short of a break, and just past it.
            if (QByteArray(QTest::currentDataTag()).startsWith("gaps"))
                ms += i % 500 == 499 ? TrendHistory::kGapMs - stepMs : i % 700 == 699 ? TrendHistory::kGapMs - stepMs + 1 : 0;
            kept.push_back({ms, r});
            history.add(ms, r);
        }
        // The same frames in a store, read as a trend reads it.
        QTemporaryDir dir;
        {
            RecordingStore writer;
            QVERIFY(!writer.open(dir.filePath(QStringLiteral("r.sqlite")), true));
            for (const Frame &f : kept) {
                StoredFrame stored;
                stored.pcMs = f.ms;
                stored.readings = f.readings;
                QVERIFY(!writer.append(stored));
            }
        }
        StoreTrend store;
        QVERIFY(!store.open(dir.filePath(QStringLiteral("r.sqlite"))));
        QCOMPARE(store.framesAdded(), qint64(frames));
        const std::vector<ColumnSummary> want = columnsByHand(kept, start + fromMs, msPerColumn, count);
        // Zoomed in past the store's finest summaries, it draws the frames.
        const bool storeExact = RecordingStore::levelFor(msPerColumn) < 0;
        for (const TrendSource *source : {static_cast<const TrendSource *>(&history), static_cast<const TrendSource *>(&store)}) {
            std::vector<ColumnSummary> got;
            source->columns(start + fromMs, msPerColumn, count, got);
            QCOMPARE(int(got.size()), count);
            TrendReadings low = kNoLow, high{}, wantLow = kNoLow, wantHigh{};
            for (int c = 0; c < count; ++c) {
                const ColumnSummary &g = got[size_t(c)], &w = want[size_t(c)];
                if (g.link != ColumnSummary::Link::Empty)
                    widenRange(low, high, g.low, g.high);
                if (w.link != ColumnSummary::Link::Empty)
                    widenRange(wantLow, wantHigh, w.low, w.high);
                if (source == &store && !storeExact)
                    continue;
                QCOMPARE(int(g.link), int(w.link));
                if (w.link == ColumnSummary::Link::Empty)
                    continue;
                QCOMPARE(g.firstMs, w.firstMs);
                QCOMPARE(g.lastMs, w.lastMs);
                QVERIFY2(g.low == w.low && g.high == w.high && g.first == w.first && g.last == w.last,
                         qPrintable(QStringLiteral("column %1").arg(c)));
            }
            // Summarised or not, no extreme of the frames in view is lost
            // (the whole frames are in view where the view starts before them).
            if (fromMs <= 0 && start + fromMs + count * msPerColumn > ms) {
                QCOMPARE(low, wantLow);
                QCOMPARE(high, wantHigh);
            }
            QVERIFY(source->extent(start, ms + 1, low, high));
            for (int k = 0; k < kChannelCount; ++k) {
                int lo = 65535, hi = 0;
                for (const Frame &f : kept) {
                    lo = std::min(lo, f.readings[size_t(k)]);
                    hi = std::max(hi, f.readings[size_t(k)]);
                }
                QCOMPARE(int(low[size_t(k)]), lo);
                QCOMPARE(int(high[size_t(k)]), hi);
            }
        }
        qint64 at = 0;
        TrendReadings readings;
        QVERIFY(store.nearest(kept[10].ms + 3, 1000, at, readings));
        QCOMPARE(at, kept[10].ms);
        QCOMPARE(int(readings[5]), kept[10].readings[5]);
    }

    // Days of frames at the wire's rate: the last day kept whole, the rest
    // summarised, and the memory bounded whatever the length.
    void daysOfFramesStayBounded()
    {
        TrendHistory history;
        const qint64 start = 1'780'000'000'000LL;
        const qint64 step = 54; // about 18.5 frames a second
        qint64 ms = start;
        size_t afterOneDay = 0;
        for (qint64 i = 0; ms < start + 3 * TrendHistory::kWholeSpanMs; ++i) {
            ms = start + i * step;
            history.add(ms, readingsOf(int(i % 1000)));
            if (afterOneDay == 0 && ms >= start + TrendHistory::kWholeSpanMs)
                afterOneDay = history.bytesHeld();
        }
        // The whole frames of one day, and summaries of two days more that
        // are halved before they pass about 9 MB.
        QVERIFY2(history.bytesHeld() < afterOneDay + 12 * 1024 * 1024,
                 qPrintable(QStringLiteral("%1 bytes after one day, %2 after three").arg(afterOneDay).arg(history.bytesHeld())));
        QVERIFY(history.bytesHeld() < 100 * 1024 * 1024);
        // The frame an hour ago is there as it came; three days ago, only its extent.
        qint64 at = 0;
        TrendReadings r;
        QVERIFY(history.nearest(ms - 3600 * 1000, 100, at, r));
        QCOMPARE(int(r[0]), int(((at - start) / step) % 1000));
        QVERIFY(!history.nearest(start + 1000, 100, at, r));
        TrendReadings low, high;
        QVERIFY(history.extent(start, start + 3600 * 1000, low, high));
        QCOMPARE(int(low[0]), 0);
        QCOMPARE(int(high[0]), 999);
        // All of it in columns: the summarised past and the day kept whole, joined.
        std::vector<ColumnSummary> columns;
        history.columns(double(start), double(ms - start + 1) / 700, 700, columns);
        QVERIFY(std::all_of(columns.begin(), columns.end(), [](const ColumnSummary &c) { return c.link != ColumnSummary::Link::Empty; }));
        QVERIFY(std::count_if(columns.begin(), columns.end(), [](const ColumnSummary &c) { return c.link == ColumnSummary::Link::AfterGap; }) == 1);
    }

    // The PC's clock set back, or readings beyond two bytes: kept in order, clamped.
    void oddFramesKeepTheHistoryInOrder()
    {
        TrendHistory history;
        ChannelReadings r = readingsOf(10);
        r[0] = -5;
        r[1] = 70000;
        history.add(10'000, r);
        history.add(5'000, readingsOf(20));
        QCOMPARE(history.lastMs(), qint64(10'000));
        qint64 at = 0;
        TrendReadings got;
        QVERIFY(history.nearest(10'000, 0, at, got));
        std::vector<ColumnSummary> columns;
        history.columns(9'000, 2'000, 1, columns);
        QCOMPARE(int(columns[0].low[0]), 0);
        QCOMPARE(int(columns[0].high[1]), 65535);
        QCOMPARE(int(columns[0].last[2]), 22);
    }

    // Drawn from columns: a line crosses empty columns to a joined one, not
    // to one after a gap; each column's span runs from its lowest to highest.
    void columnsDrawJoinedAndBrokenLines()
    {
        ChannelPlot plot;
        plot.resize(400, 300);
        plot.addLine(QColor(255, 0, 0));
        int count = 0;
        plot.setColumnSource([&count](double, double, int n, ColumnSummaries &out) {
            count = n;
            auto put = [&](int column, ColumnSummaries::Link link, float low, float high) {
                out.link[size_t(column)] = link;
                out.low[size_t(column)] = out.first[size_t(column)] = low;
                out.high[size_t(column)] = out.last[size_t(column)] = high;
            };
            put(n / 10, ColumnSummaries::Link::AfterGap, 0.2f, 0.2f);
            put(n / 2, ColumnSummaries::Link::Joined, 0.2f, 0.8f);
            put(9 * n / 10, ColumnSummaries::Link::AfterGap, 0.5f, 0.5f);
        });
        plot.showRanges(QCPRange(0, 10), QCPRange(0, 1));
        const QImage image = plot.picture();
        QVERIFY(count > 0);
        const QRect area = plot.axisRect()->rect();
        auto redIn = [&](int column) {
            int rows = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                rows += image.pixelColor(area.left() + column, y) == QColor(255, 0, 0);
            return rows;
        };
        QVERIFY(redIn(3 * count / 10) > 0);  // joined across the empty columns
        QCOMPARE(redIn(7 * count / 10), 0);   // a gap: no line
        const int spanRows = redIn(count / 2);
        QVERIFY2(spanRows >= int(0.6 * area.height() * 0.9), qPrintable(QString::number(spanRows)));
    }

    void openedFromTheMainWindowAndPausedBySpace()
    {
        app.setUp();
        app.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.main));
        QTest::keyClick(app.main, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(trend()->isVisible());
        QCOMPARE(trend()->span(), TrendWindow::Span::Hour);
        QVERIFY(QTest::qWaitForWindowExposed(trend()));
        trend()->activateWindow();
        QTest::keyClick(trend(), Qt::Key_Space);
        QVERIFY(trend()->isPaused());
        QCOMPARE(part<QPushButton>(trend(), "pauseButton")->text(), QStringLiteral("Reanudar"));
        part<QPushButton>(trend(), "pauseButton")->click();
        QVERIFY(!trend()->isPaused());
    }

    // Live frames through the link reach the trend, whole ones only.
    void decodedFramesReachTheTrend()
    {
        app.setUp();
        app.link->toggleConnection();
        app.port->feed(FrameBuilder().channel(1, 1234).build());
        QByteArray partial = FrameBuilder().channel(1, 999).build();
        partial[20] = 'Z'; // stops the decoding before the channels
        app.port->feed(partial);
        QCOMPARE(trend()->history().framesAdded(), qint64(1));
        qint64 at = 0;
        TrendReadings r;
        QVERIFY(trend()->history().nearest(trend()->history().lastMs(), 0, at, r));
        QCOMPARE(int(r[0]), 1234);
    }

    // Each span shows its length back from the newest frame, following it.
    void spansFollowTheNewestFrame_data()
    {
        QTest::addColumn<int>("span");
        QTest::addColumn<double>("seconds");
        QTest::newRow("10 min") << int(TrendWindow::Span::TenMinutes) << 600.0;
        QTest::newRow("1 h") << int(TrendWindow::Span::Hour) << 3600.0;
        QTest::newRow("8 h") << int(TrendWindow::Span::EightHours) << 8 * 3600.0;
        QTest::newRow("24 h") << int(TrendWindow::Span::Day) << 24 * 3600.0;
        QTest::newRow("Todo: all the frames") << int(TrendWindow::Span::All) << 2 * 3600.0;
    }
    void spansFollowTheNewestFrame()
    {
        QFETCH(int, span);
        QFETCH(double, seconds);
        app.setUp();
        const qint64 start = 1'780'000'000'000LL;
        for (int s = 0; s <= 2 * 3600; s += 2)
            trend()->addFrame(start + s * 1000LL, readingsOf(s % 700));
        trend()->show();
        trend()->setSpan(TrendWindow::Span(span));
        QCOMPARE(plot()->sampleRange().upper, (start + 2 * 3600 * 1000LL) / 1000.0);
        QCOMPARE(plot()->sampleRange().size(), seconds);
        QCOMPARE(part<QComboBox>(trend(), "spanChoice")->currentText(),
                 QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(':'), 0, 0));
    }

    // Paused, zoomed or scrolled: frames are kept, the view stays; resumed
    // or "Seguir": it catches up with the newest.
    void pauseAndZoomStopFollowingUntilResumed()
    {
        app.setUp();
        const qint64 start = 1'780'000'000'000LL;
        trend()->addFrame(start, readingsOf(100));
        trend()->show();
        QVERIFY(QTest::qWaitForWindowExposed(trend()));
        auto upper = [this] { return plot()->sampleRange().upper; };
        QCOMPARE(upper(), start / 1000.0);

        trend()->setPaused(true);
        trend()->addFrame(start + 5000, readingsOf(200));
        fallDue(trend(), "repaintTimer"); // whatever drawing was due, done
        QCOMPARE(upper(), start / 1000.0);
        QCOMPARE(trend()->history().framesAdded(), qint64(2));
        trend()->setPaused(false);
        QCOMPARE(upper(), (start + 5000) / 1000.0);

        plot()->zoomTo(QCPRange(start / 1000.0 - 100, start / 1000.0), QCPRange(0, 500));
        QVERIFY(!trend()->isFollowing());
        QVERIFY(part<QPushButton>(trend(), "followButton")->isEnabled());
        trend()->addFrame(start + 9000, readingsOf(300));
        fallDue(trend(), "repaintTimer");
        QCOMPARE(upper(), start / 1000.0);
        part<QPushButton>(trend(), "followButton")->click();
        QVERIFY(trend()->isFollowing());
        QCOMPARE(upper(), (start + 9000) / 1000.0);
        QVERIFY(!part<QPushButton>(trend(), "followButton")->isEnabled());
    }

    // Zoomed into a minute, the axis names its seconds.
    void zoomIntoAMinuteShowsSeconds()
    {
        app.setUp();
        const qint64 start = QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0)).toMSecsSinceEpoch();
        for (int s = 0; s < 600; ++s)
            trend()->addFrame(start + s * 1000LL, readingsOf(s));
        trend()->show();
        plot()->zoomTo(QCPRange(start / 1000.0 + 60, start / 1000.0 + 120), QCPRange(0, 1000));
        plot()->replot(QCustomPlot::rpImmediateRefresh);
        const QVector<QString> labels = plot()->xAxis->tickVectorLabels();
        QVERIFY2(labels.size() >= 2 && labels.size() <= 8, qPrintable(QStringList(labels.begin(), labels.end()).join(' ')));
        QCOMPARE(labels.first(), QStringLiteral("10:01:00"));
    }

    // However fast frames come, the trend draws at most once in its repaint time.
    void drawingIsPacedHoweverFastFramesCome()
    {
        app.setUp();
        trend()->show();
        QVERIFY(QTest::qWaitForWindowExposed(trend()));
        // By name: the chart library's signal, as a Windows build links it too.
        QSignalSpy drawn(plot(), SIGNAL(afterReplot()));
        auto *pace = trend()->findChild<QTimer *>(QStringLiteral("repaintTimer"));
        QVERIFY(pace);
        qint64 ms = 1'780'000'000'000LL;
        // Frames as fast as they come, the event loop turning between them:
        // none is drawn on its own, one drawing waits a second for them all.
        for (int frame = 0; frame < 200; ++frame) {
            trend()->addFrame(ms += 5, readingsOf(frame % 500));
            QCoreApplication::processEvents();
        }
        QCOMPARE(drawn.size(), 0);
        QVERIFY(pace->isActive());
        QCOMPARE(pace->interval(), TrendWindow::kRepaintMs);
        pace->start(0); // the second is over
        QTRY_COMPARE(drawn.size(), 1);
        QVERIFY(!pace->isActive());
        // The next frame waits for the next second.
        trend()->addFrame(ms += 5, readingsOf(7));
        QCoreApplication::processEvents();
        QCOMPARE(drawn.size(), 1);
        QCOMPARE(pace->interval(), TrendWindow::kRepaintMs);
        QVERIFY(pace->isActive());
    }

    // The readout: the channel's name, the frame's time, the reading and its value.
    void readoutNamesTheFrameAndItsValue()
    {
        app.setUp();
        ChannelSettings channels = defaultChannelSettings();
        channels[2].name = QStringLiteral("horno");
        channels[2].conversion.kind = ChannelConversion::Kind::Lm35;
        trend()->setChannelSettings(channels);
        const QDateTime at(QDate(2026, 12, 12), QTime(10, 30, 15));
        trend()->addFrame(at.toMSecsSinceEpoch(), readingsOf(250));
        QCOMPARE(trend()->readoutText(3, at.toMSecsSinceEpoch() + 400),
                 QStringLiteral("horno\n12/12/2026 10:30:15\nLectura: 252\nValor: 25,2 °C"));
        QCOMPARE(trend()->readoutText(3, at.toMSecsSinceEpoch() + 90'000), QString());
    }

    // A live log read back into a trend of its own; anything else refused.
    void liveRecordingOpensInATrend()
    {
        app.setUp();
        const QDateTime start(QDate(2026, 12, 12), QTime(9, 0, 0));
        const QString path = app.archive->filePath(QStringLiteral("en-vivo-2026-12-12-090000.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(liveFileOf(500, start) + "2026-12-12T09:08:20,2026-12"); // torn by a kill
        f.close();
        // "Abrir grabación en vivo..." in the live trend, starting in the archive folder.
        QStringList asked;
        app.dialogs().file = [&](const FileQuestion &q) {
            asked << QString::fromLatin1(q.name) + QLatin1Char(' ') + q.folder;
            return path;
        };
        part<QAction>(trend(), "openRecordingAction")->trigger();
        QCOMPARE(asked, QStringList{QStringLiteral("openRecordingDialog ") + app.windows->archiveFolder()});
        const QList<TrendWindow *> trends = app.main->findChildren<TrendWindow *>();
        QCOMPARE(trends.size(), 1);
        TrendWindow *opened = trends.first();
        QVERIFY(opened != trend());
        QVERIFY(opened->isVisible());
        QCOMPARE(opened->windowTitle(), QStringLiteral("Tendencia: en-vivo-2026-12-12-090000.csv"));
        QCOMPARE(opened->history().framesAdded(), qint64(500));
        QCOMPARE(opened->history().firstMs(), start.toMSecsSinceEpoch());
        QCOMPARE(opened->history().lastMs(), start.addSecs(499).toMSecsSinceEpoch());
        QCOMPARE(opened->span(), TrendWindow::Span::All);
        QVERIFY(!part<QPushButton>(opened, "pauseButton")->isEnabled());
        QVERIFY(app.errors.isEmpty());
        // Its readings for a spreadsheet set to Spanish, at the logger's times.
        QTemporaryDir dir;
        const QString csvPath = dir.filePath(QStringLiteral("grabacion.csv"));
        app.dialogs().answerFile(csvPath);
        part<QAction>(opened, "spanishCsvAction")->trigger();
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));
        const QList<QByteArray> lines = readFile(csvPath).split('\n');
        QCOMPARE(lines.size(), 1 + 500 + 1);
        QVERIFY(lines.first().startsWith("\xEF\xBB\xBF" "fecha_hora;canal1;"));
        QVERIFY2(lines.at(2).startsWith("11/12/2026 14:30:01;101;102;"), lines.at(2).constData());
        app.dialogs().answerFile(path);
        // From the recording's own trend, another one.
        part<QAction>(opened, "openRecordingAction")->trigger();
        QCOMPARE(app.main->findChildren<TrendWindow *>().size(), 2);
        for (TrendWindow *t : app.main->findChildren<TrendWindow *>())
            t->close();
        QTRY_COMPARE(app.main->findChildren<TrendWindow *>().size(), 0); // gone when closed

        const QString other = app.archive->filePath(QStringLiteral("otro.csv"));
        QFile o(other);
        QVERIFY(o.open(QIODevice::WriteOnly));
        QByteArray csv = "fecha_hora";
        for (int k = 1; k <= kChannelCount; ++k)
            csv += ",canal" + QByteArray::number(k);
        o.write(csv + "\r\n2026-12-11T14:30:00" + QByteArray(",5").repeated(kChannelCount) + "\r\n");
        o.close();
        QVERIFY(!app.windows->openTrendFile(other));
        QCOMPARE(app.errors.size(), 1);
        QVERIFY(app.errors.first().contains(QStringLiteral("no es una grabación en vivo")));
    }

    // A logger's store opened in a trend while another writer (a recorder)
    // goes on adding to it: drawn whole, then followed as it grows.
    void storeOpensInATrendAndIsFollowed()
    {
        app.setUp();
        const QString path = app.archive->filePath(LoggerSession::storeFileName(QStringLiteral("/dev/ttyUSB0")));
        const qint64 start = QDateTime(QDate(2026, 11, 12), QTime(9, 0)).toMSecsSinceEpoch();
        RecordingStore writer;
        QVERIFY(!writer.open(path, true));
        auto add = [&writer](qint64 ms, int base) {
            StoredFrame f;
            f.pcMs = ms;
            f.readings = readingsOf(base);
            QVERIFY(!writer.append(f));
        };
        // Two days at one a second, one spike on the first.
        for (qint64 i = 0; i < 2 * 86'400; ++i)
            add(start + i * 1000, i == 40'000 ? 3000 : 100 + int(i % 50));
        QVERIFY(!writer.commit());
        TrendWindow *opened = app.windows->openTrendFile(path);
        QVERIFY2(opened, qPrintable(app.errors.join(QLatin1Char('\n'))));
        QCOMPARE(opened->windowTitle(), QStringLiteral("Tendencia: registrador-ttyUSB0.sqlite"));
        QCOMPARE(opened->span(), TrendWindow::Span::All);
        QCOMPARE(opened->source().framesAdded(), qint64(2 * 86'400));
        auto *chart = part<ChannelPlot>(opened, "chart");
        QCOMPARE(chart->xAxis->range().lower, start / 1000.0);
        QCOMPARE(chart->xAxis->range().upper, (start + (2 * 86'400 - 1) * 1000) / 1000.0);
        QVERIFY2(chart->yAxis->range().upper >= 3000, qPrintable(QString::number(chart->yAxis->range().upper))); // the spike
        QVERIFY(opened->readoutText(1, start + 40'000'000).contains(QStringLiteral("3000")));

        for (qint64 i = 2 * 86'400; i < 2 * 86'400 + 60; ++i)
            add(start + i * 1000, 120);
        QVERIFY(!writer.commit());
        QVERIFY(fallDue(opened, "storeLookTimer"));
        QCOMPARE(opened->source().framesAdded(), qint64(2 * 86'400 + 60));
        QCOMPARE(chart->xAxis->range().upper, (start + (2 * 86'400 + 59) * 1000) / 1000.0);
        QVERIFY2(part<QLabel>(opened, "statusLabel")->text().startsWith(QStringLiteral("172860 lecturas")),
                 qPrintable(part<QLabel>(opened, "statusLabel")->text()));
        QVERIFY(app.errors.isEmpty());

        // The last hour shown, exported as a live log behind a progress bar:
        // its frames, the newest too, and it opens again.
        opened->setSpan(TrendWindow::Span::Hour);
        const QString csv = app.archive->filePath(QStringLiteral("hora.csv"));
        app.dialogs().answerFile(csv);
        part<QAction>(opened, "csvAction")->trigger();
        QVERIFY(opened->findChild<StepDialog *>(QStringLiteral("exportDialog")));
        QTRY_VERIFY(!opened->findChild<StepDialog *>(QStringLiteral("exportDialog")));
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));
        const SavedFile hour = mustHave(readSavedFile(csv));
        QCOMPARE(hour.recording.sampleCount(), 3601);
        QCOMPARE(hour.pcTimesMs.back(), start + (2 * 86'400 + 59) * 1000);
        QCOMPARE(hour.recording.readings.back(), readingsOf(120));
        // The same hour in the data window; the whole store is more than it holds.
        QTimer::singleShot(0, this, [this] { app.data->close(); });
        part<QAction>(opened, "tableAction")->trigger();
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));
        QCOMPARE(part<StringGrid>(app.data, "grid")->rowCountShown(), 3601 + 1);
        QCOMPARE(app.session->current().shown().sampleCount(), 3601);
        opened->setSpan(TrendWindow::Span::All);
        part<QAction>(opened, "tableAction")->trigger();
        QCOMPARE(app.errors.size(), 1);
        QVERIFY2(app.errors.first().contains(QStringLiteral("172860 lecturas y la tabla admite 129000")),
                 qPrintable(app.errors.first()));
        app.errors.clear();
        // The statistics of all of it, from its summaries: the spike is the
        // maximum.
        QTimer::singleShot(0, this, [this] { app.windows->statisticsWindow()->close(); });
        part<QAction>(opened, "statisticsAction")->trigger();
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));
        auto *table = app.windows->statisticsWindow()->findChild<QTableWidget *>();
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("172860"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("100"));
        QCOMPARE(table->item(0, 4)->text(), QStringLiteral("3000"));
        QCOMPARE(table->item(0, 3)->text(), QString()); // no time of the minimum
        for (const char *offered : {"spanishCsvAction", "excelAction"})
            QVERIFY(opened->findChild<QAction *>(QLatin1String(offered)) || (qstrcmp(offered, "excelAction") == 0 && !xlsxAvailable()));
    }

    // A recording past what the data window holds, opened as users open
    // files: read into its store with a progress bar, cancelled, opened
    // again going on from there, in a trend titled with the file; the third
    // time at once.
    void largeRecordingIsReadIntoItsStoreAndDrawn()
    {
        app.setUp();
        const QString path = app.archive->filePath(QStringLiteral("en-vivo-2026-11-01-080000.csv"));
        const QDateTime start(QDate(2026, 11, 1), QTime(8, 0));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(liveLogHeading() + "\r\n");
        LiveRow row;
        row.loggerTime = SampleTime{26, 11, 1, 8, 0, 0};
        qint64 rows = 0;
        while (f.size() <= kLiveLogLimit) {
            row.pcTime = start.addSecs(rows);
            row.readings = readingsOf(100 + int(rows % 1000));
            f.write(liveRowText(row));
            ++rows;
        }
        f.close();
        auto trends = [this] { return app.main->findChildren<TrendWindow *>(); };

        app.windows->openFile(path);
        auto *dialog = app.main->findChild<StepDialog *>(QStringLiteral("importDialog"));
        QVERIFY(dialog);
        QVERIFY(fallDue(dialog, "importStepTimer")); // one block read
        QCOMPARE(dialog->labelText(), QStringLiteral("Leyendo \"en-vivo-2026-11-01-080000.csv\" por primera vez..."));
        QVERIFY(dialog->value() > 0 && dialog->value() < dialog->maximum());
        QPushButton *cancel = dialog->findChild<QPushButton *>();
        QCOMPARE(cancel->text(), QStringLiteral("Cancelar"));
        cancel->click();
        QTRY_VERIFY(!app.main->findChild<StepDialog *>(QStringLiteral("importDialog")));
        QVERIFY(trends().isEmpty());
        QVERIFY(app.errors.isEmpty());

        app.windows->openTrendFile(path);
        QTRY_COMPARE(trends().size(), 1);
        TrendWindow *opened = trends().first();
        QCOMPARE(opened->windowTitle(), QStringLiteral("Tendencia: en-vivo-2026-11-01-080000.csv"));
        QCOMPARE(opened->source().framesAdded(), rows);
        QCOMPARE(opened->source().firstMs(), start.toMSecsSinceEpoch());
        QCOMPARE(opened->source().lastMs(), start.addSecs(rows - 1).toMSecsSinceEpoch());
        QVERIFY(!app.main->findChild<StepDialog *>(QStringLiteral("importDialog")));
        opened->close();
        QTRY_VERIFY(trends().isEmpty());

        // Read before: opened at the first turn of the event loop, with no bar shown.
        app.windows->openTrendFile(path);
        dialog = app.main->findChild<StepDialog *>(QStringLiteral("importDialog"));
        QVERIFY(dialog && !dialog->isVisible());
        QVERIFY(fallDue(dialog, "importStepTimer"));
        QTRY_COMPARE(trends().size(), 1);
        QCOMPARE(trends().first()->source().framesAdded(), rows);
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestTrend)
#include "tst_trend.moc"
