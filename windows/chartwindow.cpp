// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/chartwindow.h"

#include "core/errors.h"
#include "core/files.h"
#include "core/formats.h"
#include "core/usersettings.h"
#include "data/export.h"
#include "widgets/channelplot.h"
#include "widgets/colourbutton.h"
#include "widgets/fonts.h"
#include "widgets/gradientbackground.h"
#include "widgets/placement.h"
#include "windows/chartlook.h"
#include "windows/printpreview.h"

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPdfWriter>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QToolTip>

namespace {
// The buttons are children of the chart, at y = 8 and 60 x 23 pixels, with the same caption in
// both states and a bold font.
ColourButton *chartButton(QWidget *chart, const char *name, const QString &caption, int left)
{
    auto *b = place(new ColourButton(chart), name, left, 8, 60, 23);
    b->setCaptions(caption, caption);
    b->setCentred(true);
    b->setFont(sansSerifFont(11, true));
    b->setFaceColors(QColor(240, 240, 240), QColor(105, 105, 105));
    return b;
}
} // namespace

ChartWindow::ChartWindow(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("chartWindow"));
    setWindowTitle(QStringLiteral("GRAFICO DE LOS VALORES DESCARGADOS"));
    resize(722, 492);
    setFont(sansSerifFont(11));
    background = new GradientBackground(QColor(143, 143, 143), QColor(226, 226, 226), this);
    background->setObjectName(QStringLiteral("background"));

    // The chart starts at y = 44, just below the second row of check boxes (top 25, height 17, so
    // down to 42). It grows with the window both ways.
    chart = place(new ChannelPlot(this), "chart", 3, 44, 714, 441);
    followWindowGrowth(chart, Qt::Horizontal | Qt::Vertical);
    styleChart(chart, QStringLiteral("MILIVOLTIOS VERSUS TIEMPO"), QStringLiteral("Muestra número: (tiempo)"),
               QStringLiteral("° C"));

    for (int k = 1; k <= kChannelCount; ++k) {
        // Lines are added in channel order, so line k - 1 is channel k, as everything below
        // assumes.
        chart->addLine(channelLineColour(k));
        QCheckBox *box = addChannelCheck(this, k);
        // A click or the space bar: the tick has already changed.
        connect(box, &QCheckBox::toggled, this, [this, k](bool shown) { onChannelToggled(k, shown); });
        channelChecks[size_t(k - 1)] = box;
    }

    copyButton = chartButton(chart, "copyButton", QStringLiteral("Copiar"), 64);
    zoomHelpButton = chartButton(chart, "zoomHelpButton", QStringLiteral("Zoom"), 484);
    scrollHelpButton = chartButton(chart, "scrollHelpButton", QStringLiteral("Mover"), 556);
    printButton = chartButton(chart, "printButton", QStringLiteral("Imprimir"), 632);
    // Those right of the title stay clear of it as the chart grows.
    for (QWidget *b : {zoomHelpButton, scrollHelpButton, printButton})
        followWindowGrowth(b, {}, Qt::Horizontal);
    // Each button and save handler is wrapped so that it runs through runGuarded, not directly
    // from the signal.
    auto guarded = [](auto handler) { return [handler] { runGuarded(handler); }; };
    connect(copyButton, &ColourButton::clicked, this, guarded([this] { onCopyClicked(); }));
    connect(zoomHelpButton, &ColourButton::clicked, this, guarded([this] { onZoomHelpClicked(); }));
    connect(scrollHelpButton, &ColourButton::clicked, this, guarded([this] { onScrollHelpClicked(); }));
    connect(printButton, &ColourButton::clicked, this, guarded([this] { onPrintClicked(); }));

    // Beside the specified buttons: the picture and the chart into files,
    // from a context menu (a right click without a drag) and the keyboard.
    savePictureAction = addWindowAction(this, QStringLiteral("Guardar imagen PNG..."), "savePictureAction", QKeySequence::Save);
    savePdfAction = addWindowAction(this, QStringLiteral("Guardar gráfico en PDF..."), "savePdfAction",
                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QAction *channelsAction = addWindowAction(this, QStringLiteral("Canales..."), "channelsAction", QKeySequence(Qt::CTRL | Qt::Key_K));
    QAction *statisticsAction = addWindowAction(this, QStringLiteral("Estadísticas..."), "statisticsAction");
    QAction *reportAction = addWindowAction(this, QStringLiteral("Informe de ensayo..."), "reportAction",
                                            QKeySequence(Qt::CTRL | Qt::Key_I));
    m_dateAxisAction = addWindowAction(this, QStringLiteral("Eje de fecha y hora"), "dateAxisAction");
    m_unitsAction = addWindowAction(this, QStringLiteral("Unidades convertidas"), "convertedUnitsAction");
    for (QAction *a : {m_dateAxisAction, m_unitsAction})
        a->setCheckable(true);
    {
        // Both views start as last remembered, off by default, and the actions' ticks are set to
        // match.
        m_dateAxis = rememberedValue(QStringLiteral("grafico/eje_fecha_hora"), false).toBool();
        m_convertedUnits = rememberedValue(QStringLiteral("grafico/unidades_convertidas"), false).toBool();
        m_dateAxisAction->setChecked(m_dateAxis);
        m_unitsAction->setChecked(m_convertedUnits);
    }
    // triggered comes only from the user. setChecked in setDateAxis and setConvertedUnits emits
    // toggled, not triggered, so it cannot call back here.
    connect(m_dateAxisAction, &QAction::triggered, this, [this](bool on) { setDateAxis(on); });
    connect(m_unitsAction, &QAction::triggered, this, [this](bool on) { setConvertedUnits(on); });
    // A negative line means nothing is under the pointer. Otherwise line and sample count from 0,
    // so the readout gets channel line + 1.
    connect(chart, &ChannelPlot::pointHovered, this, [this](int line, int sample, const QPoint &at) {
        if (line < 0)
            QToolTip::hideText();
        else
            QToolTip::showText(at, readoutText(line + 1, sample), chart);
    });
    connect(channelsAction, &QAction::triggered, this, &ChartWindow::channelsRequested);
    // Statistics and report are asked for the rows that the visible key range covers, see
    // shownRows.
    connect(statisticsAction, &QAction::triggered, this, [this] {
        const auto [first, last] = shownRows();
        emit statisticsRequested(first, last);
    });
    connect(reportAction, &QAction::triggered, this, [this] {
        const auto [first, last] = shownRows();
        emit reportRequested(first, last);
    });
    // A right click on the window shows all its actions. The chart asks for the same menu through
    // menuWanted, at the point it gives.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(savePictureAction, &QAction::triggered, this, guarded([this] { onSavePictureClicked(); }));
    connect(savePdfAction, &QAction::triggered, this, guarded([this] { onSavePdfClicked(); }));
    connect(chart, &ChannelPlot::menuWanted, this, [this](const QPoint &at) { QMenu::exec(actions(), at, nullptr, this); });
    centreOnDesktop(this);
}

// Only stores the source. The lines change at the next opening (showEvent), or when a report
// refills them.
void ChartWindow::setSource(CellReader cells, const Recording &recording)
{
    m_cells = std::move(cells);
    m_recording = recording;
}

void ChartWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Once per opening, not when the window comes back from being minimised.
    if (!e->spontaneous())
        rebuild();
}

void ChartWindow::rebuild()
{
    if (const Problem p = refill())
        reportError(p);
}

// The separators are set before any cell is read. Without a cell reader, every cell reads as an
// empty string. Show's destructor runs after refillChannels has returned or thrown, so the lines
// are redrawn with whatever was filled.
Problem ChartWindow::refill()
{
    applyNumberSeparators();
    const CellReader noGrid = [](int, int) { return QString(); };
    // However far the refill got is what the lines show.
    struct Show {
        ChartWindow *window;
        ~Show() { window->showLines(); }
    } show{this};
    return refillChannels(m_readings, m_cells ? m_cells : noGrid, m_recording.rowCount);
}

void ChartWindow::showLines()
{
    const bool anyConverted = std::any_of(m_channels.cbegin(), m_channels.cend(),
                                          [](const ChannelSetting &s) { return s.conversion.converts(); });
    // Plain readings in millivolts when the converted view is off, or when no channel converts.
    if (!m_convertedUnits || !anyConverted) {
        for (int k = 0; k < kChannelCount; ++k)
            chart->setLinePoints(k, m_readings[size_t(k)]);
        showAxes();
        return;
    }
    // Sample by sample: a thermocouple needs its reference junction's value
    // of the same sample.
    const ChannelSeries values = seriesValues(m_channels, m_readings);
    for (int k = 0; k < kChannelCount; ++k)
        chart->setLinePoints(k, m_channels[size_t(k)].conversion.converts() ? values[size_t(k)] : m_readings[size_t(k)]);
    showAxes();
}

void ChartWindow::showAxes()
{
    // The specified titles, unless a view beside them is on.
    const QDateTime first = m_recording.hasTimes() ? m_recording.times.constFirst().dateTime() : QDateTime();
    // The date axis needs times, a valid first time and a positive interval. The step is in
    // seconds, so an interval of 5 minutes gives 300 seconds per sample.
    if (m_dateAxis && first.isValid() && m_recording.intervalMinutes > 0) {
        chart->showDateTimes(first, 60 * m_recording.intervalMinutes); // sample 0 is row 1
        chart->xAxis->setLabel(QStringLiteral("Fecha y hora"));
    } else {
        chart->showSampleNumbers();
        chart->xAxis->setLabel(QStringLiteral("Muestra número: (tiempo)"));
    }
    QStringList titles{QStringLiteral("° C")};
    // By default every line is on axis 0, under "° C".
    std::vector<int> axisOf(size_t(kChannelCount), 0);
    QString heading = QStringLiteral("MILIVOLTIOS VERSUS TIEMPO");
    if (m_convertedUnits) {
        // One value axis per unit among the lines shown, in channel order;
        // a hidden line goes with its unit, else on the first.
        auto shown = shownChannels(chart);
        // With no line shown, all count as shown, so that the units come from every channel.
        if (std::find(shown.cbegin(), shown.cend(), true) == shown.cend())
            shown.fill(true);
        titles = plottedUnits(m_channels, shown);
        for (int k = 0; k < kChannelCount; ++k)
            axisOf[size_t(k)] = qMax(0, int(titles.indexOf(plottedUnit(m_channels[size_t(k)]))));
        // What the lines shown are in: millivolts, one unit, or several.
        if (titles.size() > 1)
            heading = QStringLiteral("VALORES VERSUS TIEMPO");
        else if (titles.first() != QLatin1String("mV"))
            heading = QStringLiteral("VALORES EN %1 VERSUS TIEMPO").arg(titles.first());
    }
    chart->setLineAxes(axisOf, titles);
    chart->setTitleText(heading);
    // A queued replot draws once for all the changes made before the event loop runs again.
    chart->replot(QCustomPlot::rpQueuedReplot);
}

void ChartWindow::setChannelSettings(const ChannelSettings &channels)
{
    // Each check box's tooltip becomes its channel's heading. A hidden window does not redraw; it
    // refills and redraws when next opened.
    m_channels = channels;
    for (int k = 1; k <= kChannelCount; ++k)
        channelCheck(k)->setToolTip(channelHeading(channels[size_t(k - 1)]));
    if (isVisible())
        showLines();
}

void ChartWindow::setDateAxis(bool on)
{
    // Only the key axis changes, so the points are not set again.
    m_dateAxis = on;
    m_dateAxisAction->setChecked(on);
    remember(QStringLiteral("grafico/eje_fecha_hora"), on);
    showAxes();
}

void ChartWindow::setConvertedUnits(bool on)
{
    // The choice is remembered for the next start. The lines are set again, since converted and
    // raw points differ.
    m_convertedUnits = on;
    m_unitsAction->setChecked(on);
    remember(QStringLiteral("grafico/unidades_convertidas"), on);
    showLines();
    // A zoom keeps its samples; its values were of the other units.
    if (chart->isZoomed())
        chart->fitValuesToSamples();
}

// channel counts from 1 and sample from 0. A sample past this channel's readings gives an empty
// text. Every channel's reading of the same sample, NaN where a channel has fewer, goes to
// channelValues. A channel that depends on another then uses that channel's same sample.
QString ChartWindow::readoutText(int channel, int sample) const
{
    const ChannelSetting &s = m_channels[size_t(channel - 1)];
    const QList<double> &readings = m_readings[size_t(channel - 1)];
    if (sample < 0 || sample >= readings.size())
        return QString();
    QStringList lines{s.name, QStringLiteral("Muestra %1").arg(sample + 1)};
    if (m_recording.hasTimes() && sample < m_recording.times.size()) {
        const SampleTime &t = m_recording.times.at(sample);
        lines << t.dateText() + QLatin1Char(' ') + t.timeText();
    }
    ChannelValues sampleReadings;
    for (size_t k = 0; k < size_t(kChannelCount); ++k)
        sampleReadings[k] = sample < m_readings[k].size() ? m_readings[k].at(sample) : qQNaN();
    lines << readingReadout(s, readings.at(sample), channelValues(m_channels, sampleReadings)[size_t(channel - 1)]);
    return lines.join(QLatin1Char('\n'));
}

// The legend lists only the visible lines, with the sample span that the view shows.
void ChartWindow::updateLegend()
{
    QList<ChannelPlot::LegendEntry> entries;
    for (int k = 1; k <= kChannelCount; ++k)
        if (chart->isLineVisible(k - 1))
            entries << ChannelPlot::LegendEntry{k - 1, channelHeading(m_channels[size_t(k - 1)])};
    chart->setLegend(shownSpanText(), entries);
}

// Rows count from 1, so X = 0 is row 1. With 10 samples and a range of 2.3 to 7.8, first is
// ceil(2.3) + 1 = 4 and last is floor(7.8) + 1 = 8. With no samples, the result is (1, 0).
std::pair<int, int> ChartWindow::shownRows() const
{
    // The samples whose X (from 0) lies in the visible range.
    const QCPRange range = chart->sampleRange();
    const int last = m_recording.sampleCount();
    return {qBound(1, int(std::ceil(range.lower)) + 1, qMax(1, last)), qBound(0, int(std::floor(range.upper)) + 1, last)};
}

QString ChartWindow::shownSpanText() const
{
    // What a zoom or a scroll leaves of the samples.
    const QCPRange shown = chart->sampleRange();
    // Sample indices from 0, clamped to the recording. With 10 samples, a range of -1 to 12 gives
    // 0 to 9.
    const int first = int(std::ceil(qMax(0.0, shown.lower)));
    const int last = int(std::floor(qMin(double(m_recording.sampleCount() - 1), shown.upper)));
    return timeSpanText(m_recording, first, last);
}

void ChartWindow::onChannelToggled(int channel, bool shown)
{
    // In the converted view, a shown or hidden line can change which units get axes.
    chart->setLineVisible(channel - 1, shown);
    if (m_convertedUnits)
        showAxes(); // the shown channels' unit
}

void ChartWindow::onCopyClicked()
{
    QGuiApplication::clipboard()->setImage(chart->picture());
}

void ChartWindow::showInstructions(const char *name, const QString &text)
{
    // Modal: the window waits until OK is pressed.
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, this);
    box.setObjectName(QLatin1String(name));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK")); // as quoted, whatever Qt's language
    box.exec();
}

void ChartWindow::onZoomHelpClicked()
{
    showInstructions("zoomInstructions", QStringLiteral("Haga un rectángulo con el mouse de izquierda a derecha y de "
                                                        "arriba hacia abajo, sobre el lugar deseado."));
}

void ChartWindow::onScrollHelpClicked()
{
    showInstructions("scrollInstructions", QStringLiteral("Botón derecho del mouse sobre el gráfico."));
}

namespace {
// The title a saved chart carries: what it shows, and when.
QString fileTitle(const QString &span)
{
    // Just the program title when the span text is empty.
    return span.isEmpty() ? applicationTitle() : applicationTitle() + QStringLiteral(": ") + span;
}

Problem refusedSave(const QString &path, const QString &why, int systemError = 0)
{
    return Problem::onFile(QStringLiteral("No se pudo guardar"), path, why, systemError, u"");
}

// Through the one atomic writer: the old file stays until all was written.
void saveFile(const QString &path, const QByteArray &bytes)
{
    // A failed write is reported with its reason and the system error; nothing else is done.
    if (const Problem failed = writeFileReplacing(path, bytes))
        reportError(refusedSave(path, failed.why + QLatin1Char('.'), failed.systemError));
}
} // namespace

void ChartWindow::onSavePictureClicked()
{
    // An empty path means the question was cancelled.
    const QString path = m_dialogs->askFile(this, {FileQuestion::Kind::Save, "pictureDialog", QStringLiteral("Guardar imagen"),
                                                   {QStringLiteral("PNG (*.png)")}, QStringLiteral("png"), {}, {}});
    if (path.isEmpty())
        return;
    // The PNG is encoded in memory first. A failed encoding reports "PNG" and writes no file.
    // Otherwise the bytes go to the file in one write.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The legend is brought up to date before the picture that includes it is taken.
    updateLegend();
    QImage picture = chart->pictureWithLegend();
    // The title is stored as text inside the PNG file.
    picture.setText(QStringLiteral("Title"), fileTitle(shownSpanText()));
    if (!picture.save(&buffer, "PNG"))
        return reportError(refusedSave(path, QStringLiteral("PNG")));
    saveFile(path, png);
}

void ChartWindow::onSavePdfClicked()
{
    const QString path = m_dialogs->askFile(this, {FileQuestion::Kind::Save, "pdfDialog", QStringLiteral("Guardar gráfico en PDF"),
                                                   {QStringLiteral("PDF (*.pdf)")}, QStringLiteral("pdf"), {}, {}});
    if (path.isEmpty())
        return;
    QByteArray pdfBytes;
    QBuffer buffer(&pdfBytes);
    buffer.open(QIODevice::WriteOnly);
    // The block ends the painter and destroys the PDF writer before the bytes are saved. Only then
    // is the document complete in pdfBytes.
    bool drawn = false;
    {
        // One page the chart's size, in points: the chart as vectors.
        updateLegend();
        QPdfWriter pdf(&buffer);
        // At 72 dots per inch one pixel is one point, so a 714 x 441 chart gives a 714 x 441 point
        // page.
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(QSizeF(chart->size()), QPageSize::Point));
        pdf.setPageMargins(QMarginsF());
        pdf.setCreator(applicationTitle());
        pdf.setTitle(fileTitle(shownSpanText()));
        QCPPainter painter(&pdf);
        // If the painter cannot begin on the PDF, nothing is drawn and the save is refused.
        drawn = painter.isActive();
        if (drawn)
            chart->paintInto(painter, QRectF(QPointF(0, 0), QSizeF(chart->size())), chart->size());
    }
    if (!drawn)
        return reportError(refusedSave(path, QStringLiteral("PDF")));
    saveFile(path, pdfBytes);
}

void ChartWindow::paintForReport(QCPPainter &painter, const QRectF &target, bool asShown)
{
    // Not as shown: every sample, whatever zoom the window has, which it
    // gets back afterwards.
    const bool zoomed = !asShown && chart->isZoomed();
    const QCPRange samples = chart->sampleRange();
    const QCPRange values = chart->valueRange();
    if (!asShown) {
        // A cell that is no number stops the report (told by who asked for it).
        if (const Problem p = refill())
            throw AppError(p);
        if (zoomed)
            chart->undoZoom();
    }
    updateLegend();
    const QSize layout = chart->size();
    // The chart is laid out at its own size and scaled to fit the target, keeping its shape. E.g.
    // 714 x 441 into 500 x 500 gives about 500 x 309, at the target's top left.
    chart->paintInto(painter, QRectF(target.topLeft(), QSizeF(layout).scaled(target.size(), Qt::KeepAspectRatio)), layout);
    if (zoomed)
        chart->zoomTo(samples, values);
}

void ChartWindow::onPrintClicked()
{
    updateLegend();
    // The preview is modal and the chart is redrawn once it closes.
    PrintPreview preview(chart, this, m_dialogs);
    preview.exec();
    chart->replot();
}
