// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/trendwindow.h"

#include "core/formats.h"
#include "core/usersettings.h"
#include "data/savedfiledata.h"
#include "data/xlsxexport.h"
#include "widgets/channelplot.h"
#include "widgets/fonts.h"
#include "widgets/gradientbackground.h"
#include "widgets/placement.h"
#include "windows/chartlook.h"
#include "windows/dialogs.h"
#include "windows/rememberedplace.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {
// The span choice is remembered as its index in kSpans, so the order of kSpans must stay that of
// Span.
const QString kSpanKey = QStringLiteral("tendencia/lapso");

struct SpanChoice {
    const char *text;
    qint64 ms; // 0: all
};
// In the order of Span (TenMinutes, Hour, EightHours, Day, All): span(), setSpan() and refresh()
// all turn the combo box's index into one of these entries.
const SpanChoice kSpans[] = {
    {"10 min", 10 * 60 * 1000LL}, {"1 h", 3600 * 1000LL}, {"8 h", 8 * 3600 * 1000LL}, {"24 h", 24 * 3600 * 1000LL}, {"Todo", 0},
};

QString pcTimeText(qint64 ms)
{
    // Read in local time from milliseconds since the epoch, then written with the application's
    // own date and time formats.
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms);
    return formatDate(t.date()) + QLatin1Char(' ') + formatTime(t.time());
}
} // namespace

TrendWindow::TrendWindow(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
{
    m_repaint = new QTimer(this);
    m_repaint->setObjectName(QStringLiteral("repaintTimer"));
    // Single-shot and started only when idle (see historyGrew), so every frame arriving before it
    // fires is drawn by the same refresh(true).
    m_repaint->setSingleShot(true);
    // The timer gathers the frames of a second: their drawing is done at once.
    connect(m_repaint, &QTimer::timeout, this, [this] { refresh(true); });
    setObjectName(QStringLiteral("trendWindow"));
    setWindowTitle(QStringLiteral("Tendencia en vivo"));
    resize(722, 522);
    setFont(sansSerifFont(11));
    new GradientBackground(QColor(143, 143, 143), QColor(226, 226, 226), this);

    // As the chart window draws its channels, against the PC's clock.
    m_chart = place(new ChannelPlot(this), "chart", 3, 44, 714, 441);
    followWindowGrowth(m_chart, Qt::Horizontal | Qt::Vertical);
    styleChart(m_chart, QStringLiteral("LECTURAS EN VIVO"), QStringLiteral("Fecha y hora del PC"), QStringLiteral("mV"));
    // Because keys are seconds, every millisecond time from the source is divided by 1000 before
    // it reaches the plot, and multiplied back in fillColumns.
    m_chart->showDateTimes(QDateTime::fromSecsSinceEpoch(0), 1); // keys are seconds since the epoch
    // Plot line k - 1 is channel k; toggling its box hides the line, and refresh() recomputes the
    // value range over the channels left shown.
    for (int k = 1; k <= kChannelCount; ++k) {
        m_chart->addLine(channelLineColour(k));
        QCheckBox *box = addChannelCheck(this, k);
        connect(box, &QCheckBox::toggled, this, [this, k](bool shown) {
            m_chart->setLineVisible(k - 1, shown);
            refresh();
        });
        m_checks[size_t(k - 1)] = box;
    }
    // The plot asks for one summary per pixel column instead of holding every frame, so the cost
    // of drawing follows the chart's width, not the span.
    m_chart->setColumnSource([this](double from, double step, int count, ColumnSummaries &out) { fillColumns(from, step, count, out); });

    m_spanChoice = place(new QComboBox(this), "spanChoice", 8, 490, 80, 24);
    for (const SpanChoice &s : kSpans)
        m_spanChoice->addItem(QString::fromUtf8(s.text));
    m_spanChoice->setToolTip(QStringLiteral("Lapso que se muestra"));
    // A stored index outside kSpans is bounded into it, so the lookup in refresh() cannot leave
    // the array; with nothing stored, the hour is chosen.
    m_spanChoice->setCurrentIndex(
        qBound(0, rememberedValue(kSpanKey, int(Span::Hour)).toInt(), int(std::size(kSpans)) - 1));
    m_pauseButton = place(new QPushButton(QStringLiteral("Pausa"), this), "pauseButton", 96, 490, 90, 24);
    m_followButton = place(new QPushButton(QStringLiteral("Seguir"), this), "followButton", 192, 490, 90, 24);
    m_followButton->setToolTip(QStringLiteral("Volver a seguir las lecturas nuevas"));
    m_status = place(new QLabel(this), "statusLabel", 292, 490, 420, 24);
    // The row under the chart stays under it.
    for (QWidget *w : std::initializer_list<QWidget *>{m_spanChoice, m_pauseButton, m_followButton})
        followWindowGrowth(w, {}, Qt::Vertical);
    followWindowGrowth(m_status, Qt::Horizontal, Qt::Vertical);
    for (QPushButton *b : {m_pauseButton, m_followButton})
        b->setAutoDefault(false);
    // activated comes only from the user, so the programmatic choice of All in showWhole is not
    // remembered, and a file trend never stores its choice.
    connect(m_spanChoice, &QComboBox::activated, this, [this](int index) {
        if (!m_fromFile)
            remember(kSpanKey, index);
        follow();
    });

    // The same from the keyboard and a context menu.
    m_pauseAction = addWindowAction(this, QStringLiteral("Pausa"), "pauseAction", QKeySequence(Qt::Key_Space));
    QAction *followAction = addWindowAction(this, QStringLiteral("Seguir"), "followAction", QKeySequence(Qt::Key_End));
    QAction *openAction =
        addWindowAction(this, QStringLiteral("Abrir grabación en vivo..."), "openRecordingAction", QKeySequence::Open);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_pauseAction, &QAction::triggered, this, [this] { setPaused(!m_paused); });
    connect(m_pauseButton, &QPushButton::clicked, this, [this] { setPaused(!m_paused); });
    connect(followAction, &QAction::triggered, this, &TrendWindow::follow);
    connect(m_followButton, &QPushButton::clicked, this, &TrendWindow::follow);
    connect(openAction, &QAction::triggered, this, &TrendWindow::openRecordingRequested);
    connect(m_chart, &ChannelPlot::menuWanted, this, [this](const QPoint &at) { QMenu::exec(actions(), at, nullptr, this); });
    // Follow is enabled only while zoomed; when the zoom ends the span is drawn anew up to the
    // newest frame.
    connect(m_chart, &ChannelPlot::zoomChanged, this, [this](bool zoomed) {
        m_followButton->setEnabled(zoomed);
        if (!zoomed)
            refresh();
    });
    // A negative line means nothing is hovered; the key in seconds becomes milliseconds, clamped
    // to stay within qint64 (1.7e9 s gives 1.7e12 ms).
    connect(m_chart, &ChannelPlot::columnHovered, this, [this](int line, double key, const QPoint &at) {
        if (line < 0)
            QToolTip::hideText();
        else
            QToolTip::showText(at, readoutText(line + 1, qint64(std::clamp(key * 1000, -4e18, 4e18))), m_chart);
    });

    m_followButton->setEnabled(false);
    rememberPlace(this);
    showStatus();
}

void TrendWindow::showHistory(TrendHistory *history)
{
    // A null history falls back to the window's own; m_source follows it, so drawing and the
    // status read the same history.
    m_history = history ? history : &m_own;
    m_source = m_history;
    refresh();
}

void TrendWindow::historyGrew()
{
    // A file trend does not draw live frames, a paused one only keeps them, a hidden one draws
    // when shown (showEvent), and a running timer already has a draw pending.
    if (!m_fromFile && !m_paused && isVisible() && !m_repaint->isActive())
        m_repaint->start(kRepaintMs);
}

void TrendWindow::addFrame(qint64 ms, const ChannelReadings &readings)
{
    // Once a file is shown, live frames are dropped rather than mixed into it.
    if (m_fromFile)
        return;
    m_history->add(ms, readings);
    historyGrew();
}

void TrendWindow::addFileActions(bool store)
{
    // Called before m_fromFile is set, so only the first file shown adds these actions; a later
    // call finds it set and adds no duplicates.
    if (!m_fromFile && store) {
        QAction *table = addWindowAction(this, QStringLiteral("Ver el lapso en la tabla"), "tableAction",
                                         QKeySequence(Qt::CTRL | Qt::Key_T));
        connect(table, &QAction::triggered, this, &TrendWindow::tableRequested);
        QAction *statistics = addWindowAction(this, QStringLiteral("Estadísticas del lapso..."), "statisticsAction");
        connect(statistics, &QAction::triggered, this, &TrendWindow::statisticsRequested);
        QAction *csv = addWindowAction(this, QStringLiteral("Exportar CSV..."), "csvAction", QKeySequence(Qt::CTRL | Qt::Key_E));
        connect(csv, &QAction::triggered, this, &TrendWindow::csvRequested);
    }
    // Offered for stores and live logs alike, but only when xlsxAvailable() says the export can be
    // made.
    if (!m_fromFile && xlsxAvailable()) {
        QAction *excel = addWindowAction(this, QStringLiteral("Exportar a Excel..."), "excelAction",
                                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
        connect(excel, &QAction::triggered, this, &TrendWindow::excelRequested);
    }
    if (!m_fromFile) {
        QAction *csv = addWindowAction(this, spanishCsvActionText(), "spanishCsvAction");
        connect(csv, &QAction::triggered, this, &TrendWindow::spanishCsvRequested);
    }
}

Problem TrendWindow::showStore(const QString &path, const QString &name)
{
    // Opened into a local first: on failure the problem is returned before any member changes, and
    // the window keeps what it showed.
    auto store = std::make_unique<StoreTrend>();
    if (const Problem failed = store->open(path))
        return failed;
    addFileActions(true);
    m_fromFile = true;
    m_store = std::move(store);
    m_source = m_store.get();
    // Created with the first store only; each tick redraws only when the store's refresh() reports
    // something new.
    if (!m_storeLook) {
        m_storeLook = new QTimer(this);
        m_storeLook->setObjectName(QStringLiteral("storeLookTimer"));
        m_storeLook->setInterval(kStoreLookMs);
        connect(m_storeLook, &QTimer::timeout, this, [this] {
            if (m_store && m_store->refresh())
                refresh();
            // takeFailure is asked after refresh, so a failure met while refreshing is reported on
            // the same tick.
            if (const Problem failed = m_store ? m_store->takeFailure() : Problem()) {
                m_storeLook->stop(); // told once
                emit storeFailed(failed);
            }
        });
    }
    m_storeLook->start();
    showWhole(name.isEmpty() ? path : name);
    return {};
}

QPair<qint64, qint64> TrendWindow::shownSpanMs() const
{
    const QCPRange shown = m_chart->xAxis->range();
    // Example: newest frame at 5000 ms, so end is 5001; an upper edge at 5.0 s gives 5000 >= 5000,
    // and the span ends at 5001 with the newest frame inside it.
    const qint64 first = m_source->firstMs(), end = m_source->lastMs() + 1;
    // Axis seconds become milliseconds, floored, then held within [first frame, newest frame + 1].
    const auto within = [&](double seconds) { return std::clamp(qint64(std::floor(seconds * 1000)), first, end); };
    // Up to the newest frame, that one too.
    return {within(shown.lower), shown.upper * 1000 >= double(end - 1) ? end : within(shown.upper)};
}

void TrendWindow::showWhole(const QString &name)
{
    setWindowTitle(QStringLiteral("Tendencia: %1").arg(QFileInfo(name).fileName()));
    // Pausing means nothing for a file, which setPaused also refuses.
    m_pauseButton->setEnabled(false);
    m_pauseAction->setEnabled(false);
    // setCurrentIndex does not emit activated, so the remembered live span is left as it was.
    m_spanChoice->setCurrentIndex(int(Span::All));
    follow();
}

void TrendWindow::showLiveLog(const SavedFile &file, const QString &name)
{
    addFileActions(false);
    m_fromFile = true;
    // The session's live history is left alone: the window switches to its own history and empties
    // it before filling it with the log.
    m_history = &m_own;
    m_source = m_history;
    m_history->clear();
    const QList<ChannelReadings> &readings = file.recording.readings;
    // Readings and PC times are paired by index only as far as both lists go; the rest of the
    // longer list is not shown.
    for (qsizetype i = 0; i < readings.size() && i < qsizetype(file.pcTimesMs.size()); ++i)
        m_history->add(file.pcTimesMs[size_t(i)], readings[i]);
    showWhole(name);
}

void TrendWindow::setChannelSettings(const ChannelSettings &channels)
{
    m_channels = channels;
    for (int k = 1; k <= kChannelCount; ++k)
        channelCheck(k)->setToolTip(channelHeading(channels[size_t(k - 1)]));
    showLimits();
    refresh();
}

void TrendWindow::showLimits()
{
    // The old limit lines are removed from the plot first, so new settings never stack a second
    // set.
    for (const auto &[channel, item] : m_limits)
        m_chart->removeItem(item);
    m_limits.clear();
    for (int k = 1; k <= kChannelCount; ++k) {
        const ChannelAlarm &a = m_channels[size_t(k - 1)].alarm;
        for (const std::optional<double> &limit : {a.high, a.low}) {
            if (!limit)
                continue;
            auto *line = new QCPItemStraightLine(m_chart);
            line->setClipToAxisRect(true);
            line->setPen(QPen(channelLineColour(k), 1, Qt::DashLine));
            // Two points at the same value with different keys make a horizontal line across the
            // whole axis rect, whatever span is shown.
            line->point1->setCoords(0, *limit);
            line->point2->setCoords(1, *limit);
            line->setSelectable(false);
            m_limits.emplace_back(k, line);
        }
    }
}

void TrendWindow::showAlarmChange(const AlarmChange &change)
{
    if (m_fromFile)
        return;
    const double at = change.ms / 1000.0;
    // Searched from the newest end; a NaN end marks a span still open, and a channel has at most
    // one open span, since a new one is made only when none is open.
    auto open = std::find_if(m_spans.rbegin(), m_spans.rend(),
                             [&](const AlarmSpan &s) { return s.channel == change.channel && std::isnan(s.to); });
    // A clear without an open span is ignored, and a further alarm state while one is open leaves
    // that span as it is.
    if (change.state == AlarmState::Clear) {
        if (open != m_spans.rend())
            open->to = at;
    } else if (open == m_spans.rend()) {
        // At kAlarmSpanLimit spans the oldest, open or closed, is dropped with its plot item
        // before the new one is added.
        if (m_spans.size() >= size_t(kAlarmSpanLimit)) {
            m_chart->removeItem(m_spans.front().mark);
            m_spans.erase(m_spans.begin());
        }
        auto *mark = new QCPItemRect(m_chart);
        mark->setClipToAxisRect(true);
        mark->setLayer(QStringLiteral("background")); // behind the lines
        QColor fill = channelLineColour(change.channel);
        fill.setAlpha(50);
        mark->setPen(Qt::NoPen);
        mark->setBrush(fill);
        mark->setSelectable(false);
        // Y in axis-rect ratio, set to 0 and 1 in placeAlarmMarks, makes the band fill the chart's
        // height whatever the value range; X stays in seconds.
        mark->topLeft->setTypeY(QCPItemPosition::ptAxisRectRatio);
        mark->bottomRight->setTypeY(QCPItemPosition::ptAxisRectRatio);
        m_spans.push_back(AlarmSpan{change.channel, at, qQNaN(), mark});
    }
    // Redraws through the repaint timer, under the same conditions as a new frame.
    historyGrew();
}

void TrendWindow::placeAlarmMarks(const std::array<bool, kChannelCount> &shown)
{
    const bool anyShown = std::find(shown.cbegin(), shown.cend(), true) != shown.cend();
    // With no channel checked, every limit and band is shown, as refresh() then ranges over all
    // channels.
    auto visible = [&](int channel) { return !anyShown || shown[size_t(channel - 1)]; };
    for (const auto &[channel, item] : m_limits)
        item->setVisible(visible(channel));
    const double newest = m_source->isEmpty() ? 0 : m_source->lastMs() / 1000.0;
    for (const AlarmSpan &s : m_spans) {
        s.mark->setVisible(visible(s.channel));
        s.mark->topLeft->setCoords(s.from, 0);
        // An open band reaches the newest frame, but never ends before its own start when the
        // alarm came after the last frame.
        s.mark->bottomRight->setCoords(std::isnan(s.to) ? std::max(newest, s.from) : s.to, 1);
    }
}

TrendWindow::Span TrendWindow::span() const
{
    return Span(m_spanChoice->currentIndex());
}

void TrendWindow::setSpan(Span span)
{
    m_spanChoice->setCurrentIndex(int(span));
    follow();
}

void TrendWindow::setPaused(bool paused)
{
    if (m_fromFile)
        return;
    m_paused = paused;
    m_pauseButton->setText(paused ? QStringLiteral("Reanudar") : QStringLiteral("Pausa"));
    m_pauseAction->setText(paused ? QStringLiteral("Reanudar") : QStringLiteral("Pausa"));
    // Unpausing draws everything that came meanwhile; pausing only updates the status, since
    // refresh() stops there while paused.
    refresh(); // catching up on what came while paused
}

bool TrendWindow::isFollowing() const
{
    return !m_chart->isZoomed();
}

void TrendWindow::follow()
{
    // Undoing the zoom draws anew by itself, so refresh() is only needed when there is no zoom.
    if (m_chart->isZoomed())
        m_chart->undoZoom(); // draws anew
    else
        refresh();
}

namespace {
ChannelValues valuesOf(const ChannelSettings &channels, const TrendReadings &readings)
{
    // The readings go into a ChannelValues array, which channelValues turns into each channel's
    // units; callers treat a NaN value as missing.
    ChannelValues r;
    std::copy(readings.cbegin(), readings.cend(), r.begin());
    return channelValues(channels, r);
}
} // namespace

void TrendWindow::refresh(bool drawNow)
{
    // Ordinary calls queue a replot; the timer's call draws immediately.
    const auto when = drawNow ? QCustomPlot::rpImmediateRefresh : QCustomPlot::rpQueuedReplot;
    m_repaint->stop();
    showStatus();
    // Live and paused: only the status is updated, while frames keep arriving in the history.
    if (m_paused && !m_fromFile)
        return;
    const std::array<bool, kChannelCount> shown = shownChannels(m_chart);
    m_chart->yAxis->setLabel(unitsAxisTitle(m_channels, shown));
    placeAlarmMarks(shown);
    // With nothing to draw, the chart shows the last hour up to the PC's clock and a 0 to 1 value
    // range.
    if (m_source->isEmpty()) {
        const double now = double(QDateTime::currentSecsSinceEpoch());
        m_chart->showRanges(QCPRange(now - 3600, now), QCPRange(0, 1), when);
        return;
    }
    const qint64 spanMs = kSpans[m_spanChoice->currentIndex()].ms;
    const qint64 toMs = m_source->lastMs();
    // The span ends at the newest frame, not at the clock: one hour with toMs 10,000,000 gives
    // fromMs 6,400,000; All starts at the first frame.
    const qint64 fromMs = spanMs > 0 ? toMs - spanMs : m_source->firstMs();
    // The values of the shown channels over the span, in their units.
    TrendReadings low, high;
    QCPRange values;
    bool any = false;
    // toMs + 1 so that the range passed to extent includes the newest frame.
    if (m_source->extent(fromMs, toMs + 1, low, high)) {
        const bool anyShown = std::find(shown.cbegin(), shown.cend(), true) != shown.cend();
        const ChannelValues lows = valuesOf(m_channels, low), highs = valuesOf(m_channels, high);
        for (int k = 1; k <= kChannelCount; ++k) {
            const double a = lows[size_t(k - 1)], b = highs[size_t(k - 1)];
            // Hidden channels (when any is checked) and those with no value are left out; min and
            // max are taken because a conversion may turn the low reading into the high value.
            if ((anyShown && !shown[size_t(k - 1)]) || std::isnan(a) || std::isnan(b))
                continue;
            const QCPRange r(std::min(a, b), std::max(a, b));
            if (any)
                values.expand(r);
            else
                values = r;
            any = true;
        }
    }
    // Without a usable value the range stays 0 to 1, so the axis is never empty.
    m_chart->showRanges(QCPRange(fromMs / 1000.0, toMs / 1000.0), any ? values : QCPRange(0, 1), when);
}

namespace {
// A value as the plot keeps it; a conversion may give more than a float holds.
float plotValue(double v)
{
    if (std::isnan(v))
        return std::numeric_limits<float>::quiet_NaN(); // out of range: a gap
    // Beyond the float range the value is held at ±3e38, so 1e40 is drawn as 3e38 rather than as
    // infinity.
    return float(std::clamp(v, -3e38, 3e38));
}
} // namespace

void TrendWindow::fillColumns(double from, double step, int count, ColumnSummaries &out)
{
    // The plot speaks seconds and the source milliseconds; m_columns receives count summaries.
    m_source->columns(from * 1000, step * 1000, count, m_columns);
    for (int i = 0; i < count; ++i) {
        const ColumnSummary &c = m_columns[size_t(i)];
        out.link[size_t(i)] = c.link;
        // The link is copied even for an empty column; its values are then left untouched.
        if (c.link == ColumnSummary::Link::Empty)
            continue;
        // The first and the last come each from one frame. The lowest and
        // highest of a thermocouple are taken with its reference junction's
        // lowest and highest in the column, which bounds what it showed.
        const ChannelValues low = valuesOf(m_channels, c.low), high = valuesOf(m_channels, c.high),
                            first = valuesOf(m_channels, c.first), last = valuesOf(m_channels, c.last);
        for (size_t ch = 0; ch < size_t(kChannelCount); ++ch) {
            // Channel-major: all columns of one channel lie together, so with count 700, channel
            // index 2 and column 5 go to 1405.
            const size_t at = ch * size_t(count) + size_t(i);
            // A negative gain turns the lowest reading into the highest value.
            out.low[at] = plotValue(std::min(low[ch], high[ch]));
            out.high[at] = plotValue(std::max(low[ch], high[ch]));
            out.first[at] = plotValue(first[ch]);
            out.last[at] = plotValue(last[ch]);
        }
    }
}

QString TrendWindow::readoutText(int channel, qint64 ms) const
{
    const ChannelSetting &s = m_channels[size_t(channel - 1)];
    const size_t ch = size_t(channel - 1);
    qint64 at = 0;
    TrendReadings readings;
    // The nearest frame within the second either side, as it came.
    if (m_source->nearest(ms, 1000, at, readings))
        return (QStringList{s.name, pcTimeText(at)} + readingReadout(s, readings[ch], valuesOf(m_channels, readings)[ch]))
            .join(QLatin1Char('\n'));
    // Older ones only as their extent.
    TrendReadings low, high;
    // Fallback: the lowest and highest raw readings within 30 s either side; with none, an empty
    // text, which hides the tooltip.
    if (!m_source->extent(ms - 30 * 1000, ms + 30 * 1000, low, high))
        return QString();
    return QStringList{s.name, pcTimeText(ms),
                       QStringLiteral("Lecturas entre %1 y %2").arg(formatGeneral(low[ch]), formatGeneral(high[ch]))}
        .join(QLatin1Char('\n'));
}

void TrendWindow::showStatus()
{
    // Rebuilt on every refresh, paused or not, so the count goes on while the chart is held.
    QString text = QStringLiteral("%1 lecturas").arg(m_source->framesAdded());
    if (!m_source->isEmpty())
        text += QStringLiteral(", la última a las %1").arg(pcTimeText(m_source->lastMs()));
    if (m_paused)
        text += QStringLiteral(" (en pausa)");
    m_status->setText(text);
}

void TrendWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Needed because historyGrew skips hidden windows: whatever came while hidden is drawn here.
    refresh();
}
