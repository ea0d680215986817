// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/channelplot.h"

#include "core/formats.h"
#include "widgets/bevel.h"
#include "widgets/fonts.h"

#include <QMouseEvent>
#include <QRubberBand>

#include <algorithm>
#include <cmath>

namespace {
// A drag counts as a zoom gesture only when it moves more than this many pixels along both axes
// (zoomGesture); a drag of 20 right and 10 down is no gesture.
constexpr int kDragThreshold = 16;
// Both fractions feed valueAxisRange, which widens the value range, and ChartFrame, which draws
// the axis line over the same stretch.
constexpr double kAxisTop = 0.02;    // the left axis starts 2 % below the plot's top
constexpr double kAxisBottom = 0.97; // and ends 3 % above its bottom
// The plot layout's margins are set to this width so that the frame drawn by ChartFrame never
// covers the axis rect.
constexpr int kFrameWidth = 6;       // single line, 2 pixels of border, 3-pixel bevel

// Sample numbers: whole, at least one apart, in the "##.##.##" pattern.
class SampleTicker : public QCPAxisTicker {
protected:
    // A step below one sample is raised to one. The base ticker picks such steps when only a few
    // samples are in view.
    double getTickStep(const QCPRange &range) override { return std::max(1.0, QCPAxisTicker::getTickStep(range)); }
    // Locale, format character and precision are ignored. Every label goes through the same
    // picture pattern.
    QString getTickLabel(double tick, const QLocale &, QChar, int) override
    {
        return formatPicture(tick, u"##.##.##");
    }
};

// Sample numbers as the dates and times they were taken at: ticks on round
// times (seconds, minutes, hours, days, months) that suit the span shown.
class DateTicker : public QCPAxisTicker {
public:
    // The time of sample zero: key k stands for first plus k times interval seconds.
    QDateTime first;
    // showDateTimes keeps this at least one, so the division back into keys always has a non-zero
    // divisor.
    int interval = 60; // seconds between samples

protected:
    // Ticks are built here from scratch. The shown key range becomes epoch seconds, a step is
    // picked, the start is aligned to a round time, and each time is walked forward and turned
    // back into a key.
    void generate(const QCPRange &range, const QLocale &, QChar, int, QVector<double> &ticks,
                  QVector<double> *subTicks, QVector<QString> *tickLabels) override
    {
        // The vectors may hold earlier results. No sub-ticks are ever produced.
        ticks.clear();
        if (subTicks)
            subTicks->clear();
        if (tickLabels)
            tickLabels->clear();
        // Example: first at 12:00:00, interval 60, range 0.5 to 10.2 gives from = first + 30 s and
        // to = first + 612 s (ceil of 612), so span = 582.
        const qint64 from = first.toSecsSinceEpoch() + qint64(std::floor(range.lower * interval));
        const qint64 to = first.toSecsSinceEpoch() + qint64(std::ceil(range.upper * interval));
        const qint64 span = qMax<qint64>(1, to - from);
        // About six ticks, on the first step that gives no more.
        static const qint64 steps[] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 2 * 3600, 3 * 3600, 6 * 3600, 12 * 3600,
                                       86400, 2 * 86400, 7 * 86400, 14 * 86400, 30 * 86400, 91 * 86400, 365 * 86400};
        // When even yearly ticks would give more than six, the largest step is kept.
        qint64 step = steps[std::size(steps) - 1];
        // With span 582: 582/60 is 9, more than six; 582/120 is 4, so the step is two minutes.
        for (qint64 s : steps) {
            if (span / s <= 6) {
                step = s;
                break;
            }
        }
        // All conversions use the zone of the first sample, so labels read in that zone's clock.
        const QTimeZone zone = first.timeZone();
        // Times alone only while the span stays within one day.
        const bool days = span > 86400
            || QDateTime::fromSecsSinceEpoch(from, zone).date() != QDateTime::fromSecsSinceEpoch(to, zone).date();
        // Steps of a day or more show the date alone. Steps under a minute add seconds. The day
        // and month prefix appears only when the view crosses a date.
        const QString pattern = step >= 86400 ? QStringLiteral("dd/MM/yyyy")
                                : step < 60   ? (days ? QStringLiteral("dd/MM hh:mm:ss") : QStringLiteral("hh:mm:ss"))
                                : days        ? QStringLiteral("dd/MM hh:mm")
                                              : QStringLiteral("hh:mm");
        // The start is then aligned. An aligned time before `from` gives keys below range.lower,
        // which the filter below drops.
        QDateTime at = QDateTime::fromSecsSinceEpoch(from, zone);
        // Month-sized steps start at midnight on the first of the month, so they fall on month
        // boundaries.
        if (step >= 30 * 86400) {
            at = QDateTime(QDate(at.date().year(), at.date().month(), 1), QTime(0, 0), zone);
        } else if (step >= 86400) {
            // Day-sized steps start at midnight of the first day.
            at = QDateTime(at.date(), QTime(0, 0), zone);
        } else {
            // Round in local time, so that ticks fall on the clock's round figures.
            const qint64 local = at.toSecsSinceEpoch() + at.offsetFromUtc();
            at = QDateTime::fromSecsSinceEpoch(local - local % step - at.offsetFromUtc(), zone);
        }
        // The guard caps the walk at 100 times, even if a step somehow produced more.
        for (int guard = 0; guard < 100 && at.toSecsSinceEpoch() <= to; ++guard) {
            // Example: 12:02:00 with first at 12:00:00 and interval 60 gives key 2.
            const double key = double(at.toSecsSinceEpoch() - first.toSecsSinceEpoch()) / interval;
            // Only ticks inside the shown range are kept. A label is added only when the caller
            // asked for labels.
            if (key >= range.lower && key <= range.upper) {
                ticks << key;
                if (tickLabels)
                    *tickLabels << at.toString(pattern);
            }
            // Month steps advance by calendar months, using integer division: 30 days gives 1
            // month, 91 days gives 3, 365 days gives 12. Shorter steps add plain seconds.
            at = step >= 30 * 86400 ? at.addMonths(int(step / (30 * 86400))) : at.addSecs(step);
        }
    }
};

// Values: ticks only where the axis runs, written as plain numbers.
class ValueTicker : public QCPAxisTicker {
public:
    // The value range the axis line actually covers, set by applyRanges. The axis range itself is
    // wider (valueAxisRange), and ticks in the margin are removed.
    QCPRange shown;

protected:
    void generate(const QCPRange &range, const QLocale &locale, QChar formatChar, int precision,
                  QVector<double> &ticks, QVector<double> *subTicks, QVector<QString> *tickLabels) override
    {
        // The base ticker works over the whole axis range; its output is then filtered to `shown`.
        QCPAxisTicker::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
        // The tolerance scales with the span so that a tick at an end, off by rounding, survives.
        // A span of 0 to 100 allows 1e-7.
        const double slack = shown.size() * 1e-9;
        auto outside = [this, slack](double v) { return v < shown.lower - slack || v > shown.upper + slack; };
        // Ticks and labels are rebuilt side by side so each label stays at its tick's index.
        QVector<double> keptTicks;
        QVector<QString> keptLabels;
        for (int i = 0; i < ticks.size(); ++i) {
            if (outside(ticks[i]))
                continue;
            keptTicks << ticks[i];
            if (tickLabels)
                keptLabels << tickLabels->at(i);
        }
        ticks = keptTicks;
        if (tickLabels)
            *tickLabels = keptLabels;
        if (subTicks)
            subTicks->erase(std::remove_if(subTicks->begin(), subTicks->end(), outside), subTicks->end());
    }
    // Locale and precision are ignored here as well.
    QString getTickLabel(double tick, const QLocale &, QChar, int) override { return formatGeneral(tick); }
};

// Cuts segment a-b to `box`; false when nothing of it is inside.
bool clipSegment(QPointF &a, QPointF &b, const QRectF &box)
{
    // t0 and t1 are the fractions of the segment, from a towards b, still inside the box. Each
    // edge can only narrow them.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    // For each edge (left, right, top, bottom) the point at fraction t is inside when p times t is
    // at most q.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to an edge lies wholly outside when its start is outside that edge.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this edge, raising t0. A positive p means
        // it leaves, lowering t1.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The start is copied because `a` is overwritten before `b` is computed from it. Example: a
    // (-10,5), b (10,5) in a box from 0 to 20 by 0 to 10 gives t0 = 0.5, so a becomes (0,5) and b
    // stays (10,5).
    const QPointF from = a;
    a = from + QPointF(dx, dy) * t0;
    b = from + QPointF(dx, dy) * t1;
    return true;
}

// On a screen, the whole pixels the rasterizer would cover for each rectangle
// (a pixel is in when its centre is): integer rectangles take the painter's
// fast fill instead of a path each.
QVector<QRect> pixelRects(const QVector<QRectF> &rects)
{
    QVector<QRect> pixels;
    pixels.reserve(rects.size());
    for (const QRectF &r : rects) {
        // Each edge is rounded half up. A span from x 9.4 to 11.4 gives left 9 and right 11, which
        // are pixels 9 and 10, whose centres 9.5 and 10.5 lie inside.
        const int left = int(std::floor(r.left() + 0.5)), right = int(std::floor(r.right() + 0.5));
        const int top = int(std::floor(r.top() + 0.5)), bottom = int(std::floor(r.bottom() + 0.5));
        // A rectangle that rounds to no width or height covers no pixel centre and is dropped.
        if (right > left && bottom > top)
            pixels.append(QRect(left, top, right - left, bottom - top));
    }
    return pixels;
}
} // namespace

// The four value arrays are laid out line by line: line l, column c sits at l times columns plus
// c. For example, 3 lines of 500 columns give 1500 floats each. Every column's link starts as
// Empty until the source fills it.
void ColumnSummaries::reset(int lines, int columns)
{
    count = columns;
    link.assign(size_t(columns), Link::Empty);
    for (std::vector<float> *v : {&low, &high, &first, &last})
        v->assign(size_t(lines) * size_t(columns), 0.0f);
}

// The columns last asked of the source, kept for every line of one replot
// and for the pointer's readout: asked again when the view or the data move.
class ColumnCache {
public:
    // Fills the summaries for a span of keys. While this is set, lines draw from the summaries
    // instead of their own points.
    ColumnSource source;
    // setColumnSource and columnsChanged clear this, forcing the next get to ask the source again.
    bool valid = false;
    double from = 0, step = 0;
    ColumnSummaries columns;

    // The source is asked only when the cache is invalid or the view's start, step or width
    // differ, compared exactly. Every line drawn in one replot then shares one fill. `lines` sizes
    // the arrays only on a refill.
    const ColumnSummaries &get(double from_, double step_, int count, int lines)
    {
        if (!valid || from_ != from || step_ != step || count != columns.count) {
            columns.reset(lines, count);
            if (source)
                source(from_, step_, count, columns);
            from = from_;
            step = step_;
            valid = true;
        }
        return columns;
    }
};

// One channel's line. Where several samples fall into one pixel column it
// draws that column's span once instead of every segment in it: the same
// pixels, and the cost follows the plot's width, not the sample count.
class ChannelLine : public QCPAbstractPlottable {
public:
    // All lines of a plot share one cache. `index` is this line's row in the summaries.
    ChannelLine(QCPAxis *keys, QCPAxis *values, std::shared_ptr<ColumnCache> columns, int index)
        : QCPAbstractPlottable(keys, values)
        , m_columns(std::move(columns))
        , m_index(index)
    {
        // Spans are snapped to whole pixels, so antialiasing is off.
        setAntialiased(false);
        // selectTest also returns -1, so clicks never select a line.
        setSelectable(QCP::stNone);
    }

    // Empty or all-NaN input leaves the extent at 0 to 0.
    void setPoints(const QList<double> &values)
    {
        m_values = values;
        m_min = m_max = 0;
        // NaN is a value out of range: a gap, and no part of the extent.
        bool any = false;
        for (double v : values) {
            if (std::isnan(v))
                continue;
            m_min = any ? std::min(m_min, v) : v;
            m_max = any ? std::max(m_max, v) : v;
            any = true;
        }
    }
    const QList<double> &points() const { return m_values; }
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }

    double selectTest(const QPointF &, bool, QVariant *) const override { return -1; }
    // Keys are sample indices, 0 to n-1. An empty line reports nothing found.
    QCPRange getKeyRange(bool &found, QCP::SignDomain) const override
    {
        found = !m_values.isEmpty();
        return QCPRange(0, std::max<qsizetype>(0, m_values.size() - 1));
    }
    QCPRange getValueRange(bool &found, QCP::SignDomain, const QCPRange &) const override
    {
        found = !m_values.isEmpty();
        return QCPRange(m_min, m_max);
    }

protected:
    void draw(QCPPainter *painter) override
    {
        // With a column source, the line's own points are not used for drawing.
        if (m_columns->source) {
            drawColumns(painter);
            return;
        }
        const qsizetype n = m_values.size();
        // A single point draws nothing here.
        if (n < 2)
            return;
        const QCPAxis *keys = keyAxis();
        const QCPAxis *values = valueAxis();
        const QCPRange shown = keys->range();
        // The whole samples that cover the shown range, kept within the data. A range of 2.3 to
        // 7.6 with five points gives samples 2 to 4.
        const qsizetype first = std::clamp<qsizetype>(qsizetype(std::floor(shown.lower)), 0, n - 1);
        const qsizetype last = std::clamp<qsizetype>(qsizetype(std::ceil(shown.upper)), 0, n - 1);
        if (first >= last)
            return;
        // The box is grown by four pixels so that strokes crossing the edge still reach it.
        // Clipping against it keeps far off-screen coordinates small.
        const QRectF box = QRectF(clipRect()).adjusted(-4, -4, 4, 4);

        // A column's span includes the last point of the column before when
        // that one is adjacent: the segment between them lies within both
        // columns' two-pixel width. Farther apart, the segment is drawn.
        QVector<QRectF> spans;
        QVector<QLineF> segments;
        // Roughly one span per pixel column at most.
        spans.reserve(int(std::min<qsizetype>(last - first, qsizetype(box.width()) + 8)));
        auto addSpan = [&](double x, double top, double bottom) {
            // A span is two pixels wide, centred on x, and reaches one pixel past each end,
            // matching the pen width of 2.
            const QRectF r = QRectF(x - 1, top - 1, 2, bottom - top + 2).intersected(box);
            if (!r.isEmpty())
                spans.append(r);
        };
        auto addSegment = [&](QPointF a, QPointF b) {
            if (clipSegment(a, b, box))
                segments.append(QLineF(a, b));
        };
        // columnX is the x of the current column's first point. lastX and lastY hold the latest
        // point; top and bottom hold the column's extent.
        double columnX = keys->coordToPixel(double(first));
        double lastX = columnX, lastY = values->coordToPixel(m_values[first]);
        double top = lastY, bottom = lastY;
        // Columns are whole pixels, counted by the floor of x.
        long column = long(std::floor(columnX));
        bool single = true; // the column holds one point and nothing joined it
        // A NaN value maps to a NaN pixel, which marks the start as a gap.
        bool gap = std::isnan(lastY); // after a value out of range: nothing to join
        for (qsizetype i = first + 1; i <= last; ++i) {
            const double x = keys->coordToPixel(double(i));
            const double y = values->coordToPixel(m_values[i]);
            const long c = long(std::floor(x));
            // A gap closes the open column. A column with one point is not flushed, since its
            // segment or the next span already covers it.
            if (std::isnan(y)) {
                if (!single && !gap)
                    addSpan(columnX, top, bottom);
                gap = true;
                continue;
            }
            // Nothing is joined across a gap.
            if (gap) {
                // A point after a gap starts afresh, drawn as a dot when
                // nothing joins it.
                addSpan(x, y, y);
                column = c;
                columnX = lastX = x;
                lastY = top = bottom = y;
                single = true;
                gap = false;
                continue;
            }
            // Another point in the same column only widens the column's extent.
            if (c == column) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                single = false;
                lastX = x;
                lastY = y;
                continue;
            }
            // Moving to a new column flushes the old one if it holds more than a lone point.
            if (!single)
                addSpan(columnX, top, bottom);
            // For an adjacent column, the new span starts with both the last and the new y,
            // covering the join. For example, a last y of 40 and a new y of 55 give a span from 40
            // to 55.
            if (std::abs(c - column) == 1) {
                top = std::min(lastY, y);
                bottom = std::max(lastY, y);
                single = false;
            } else {
                // Columns farther apart are joined by the true segment, and the new column holds
                // just its own point.
                addSegment(QPointF(lastX, lastY), QPointF(x, y));
                top = bottom = y;
                single = true;
            }
            column = c;
            columnX = lastX = x;
            lastY = y;
        }
        // The final column is flushed unless it is a lone point or the line ended in a gap.
        if (!single && !gap)
            addSpan(columnX, top, bottom);

        paint(painter, spans, segments);
    }

    // The same strokes from a summary per pixel column: a column's span
    // joins the last value of the column before; a line crosses empty
    // columns between two that are joined.
    void drawColumns(QCPPainter *painter)
    {
        const QCPAxis *keys = keyAxis();
        const QCPAxis *values = valueAxis();
        const QRect area = keys->axisRect()->rect();
        // There is one summary column per pixel of the axis rect's width.
        const int count = area.width();
        if (count <= 0)
            return;
        // `from` is the key at the left edge, and `step` is the keys per pixel. Keys 0 to 999
        // across 500 pixels give a step of about 2.
        const double from = keys->pixelToCoord(area.left());
        const double step = (keys->pixelToCoord(area.left() + count) - from) / count;
        // The plot's plottable count sizes the rows. The first line drawn fills the cache, and the
        // rest reuse it.
        const ColumnSummaries &c = m_columns->get(from, step, count, mParentPlot->plottableCount());
        const QRectF box = QRectF(clipRect()).adjusted(-4, -4, 4, 4);
        QVector<QRectF> spans;
        QVector<QLineF> segments;
        // This line's row within each summary array.
        const size_t base = size_t(m_index) * size_t(count);
        int previous = -1;
        double previousY = 0;
        for (int i = 0; i < count; ++i) {
            // An Empty column has no samples for any line. `previous` is kept, so a Joined column
            // after it draws a segment across the empty ones.
            if (c.link[size_t(i)] == ColumnSummaries::Link::Empty)
                continue;
            const size_t at = base + size_t(i);
            // A NaN summary breaks only this line; other lines continue through the column.
            if (std::isnan(c.low[at]) || std::isnan(c.high[at]) || std::isnan(c.first[at]) || std::isnan(c.last[at])) {
                previous = -1; // out of range: a gap in this line alone
                continue;
            }
            // The centre of the pixel column.
            const double x = area.left() + i + 0.5;
            double top = values->coordToPixel(c.high[base + size_t(i)]);
            double bottom = values->coordToPixel(c.low[base + size_t(i)]);
            // High and low may map either way round on screen, so they are ordered by pixel.
            if (top > bottom)
                std::swap(top, bottom);
            // A Joined column continues from the previous one. If that column is adjacent, the
            // span stretches to its last value. Otherwise a segment runs from that last value to
            // this column's first.
            if (previous >= 0 && c.link[size_t(i)] == ColumnSummaries::Link::Joined) {
                if (previous == i - 1) {
                    top = std::min(top, previousY);
                    bottom = std::max(bottom, previousY);
                } else {
                    QPointF a(area.left() + previous + 0.5, previousY);
                    QPointF b(x, values->coordToPixel(c.first[base + size_t(i)]));
                    if (clipSegment(a, b, box))
                        segments.append(QLineF(a, b));
                }
            }
            const QRectF r = QRectF(x - 1, top - 1, 2, bottom - top + 2).intersected(box);
            if (!r.isEmpty())
                spans.append(r);
            previous = i;
            // The next column joins from this column's last value, not from its extent.
            previousY = values->coordToPixel(c.last[base + size_t(i)]);
        }
        paint(painter, spans, segments);
    }

    void paint(QCPPainter *painter, const QVector<QRectF> &spans, const QVector<QLineF> &segments)
    {
        // Spans are filled in the pen's colour with no outline. Only the joining segments are
        // stroked.
        applyDefaultAntialiasingHint(painter);
        painter->setPen(Qt::NoPen);
        painter->setBrush(mPen.color());
        // An identity transform means the screen, where spans snap to whole pixels.
        if (painter->transform().isIdentity())
            painter->drawRects(pixelRects(spans));
        else
            painter->drawRects(spans); // a printer page: keep the exact spans
        if (!segments.isEmpty()) {
            QPen pen = mPen;
            // Square caps make a segment's ends reach into the spans it joins.
            pen.setCapStyle(Qt::SquareCap);
            painter->setPen(pen);
            painter->drawLines(segments);
        }
    }
    // The plot's own legend is hidden, so there is no icon to draw.
    void drawLegendIcon(QCPPainter *, const QRectF &) const override {}

private:
    QList<double> m_values;
    double m_min = 0, m_max = 0;
    std::shared_ptr<ColumnCache> m_columns;
    // This line's row in the shared summaries, fixed when addLine creates it.
    int m_index;
};

// The chart's border (a single line, two pixels of border, a lowered bevel)
// and the left axis line from 2 % to 97 % of the plot height.
class ChartFrame : public QCPLayerable {
public:
    // The frame sits on the "overlay" layer, above the lines.
    explicit ChartFrame(QCustomPlot *plot)
        : QCPLayerable(plot, QStringLiteral("overlay"))
    {
    }

protected:
    // Antialiasing is off so that one-pixel lines land on whole pixels.
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override { painter->setAntialiasing(false); }
    void draw(QCPPainter *painter) override
    {
        applyDefaultAntialiasingHint(painter);
        const QCPAxisRect *area = mParentPlot->axisRect();
        const QRect plotRect = area->rect();
        painter->setPen(QPen(Qt::black, 1));
        // The left value axis line, drawn here instead of by yAxis, whose base pen is NoPen.
        painter->drawLine(QPointF(plotRect.left(), plotRect.top() + kAxisTop * plotRect.height()),
                          QPointF(plotRect.left(), plotRect.top() + kAxisBottom * plotRect.height()));

        const QRect all = mParentPlot->viewport();
        painter->setBrush(Qt::NoBrush);
        // The rectangle shrinks by one because a one-pixel pen covers one pixel past the right and
        // bottom edges.
        painter->drawRect(all.adjusted(0, 0, -1, -1));
        // The outer line is at pixel 0, pixels 1 and 2 are left as border, and the 3-pixel bevel
        // ends at kFrameWidth.
        drawBevel(*painter, all.adjusted(3, 3, -3, -3), 3, false);
    }
};

// The wash behind everything, drawn into the first paint buffer at a replot
// rather than onto the widget at every paint.
class ChartWash : public QCPLayerable {
public:
    explicit ChartWash(QCustomPlot *plot)
        : QCPLayerable(plot, QStringLiteral("background"))
    {
        // In object mode, 0 to 1 spans the filled rectangle from top to bottom, so the wash fits
        // the viewport at any size.
        m_wash.setCoordinateMode(QGradient::ObjectMode);
        m_wash.setColorAt(0, Qt::white);
        m_wash.setColorAt(1, QColor(192, 192, 192));
    }

protected:
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override { painter->setAntialiasing(false); }
    void draw(QCPPainter *painter) override { painter->fillRect(mParentPlot->viewport(), QBrush(m_wash)); }
    // The layer clips a row higher than it is asked: the last row too.
    QRect clipRect() const override { return mParentPlot->viewport().adjusted(0, 0, 0, 1); }

private:
    QLinearGradient m_wash{0, 0, 0, 1};
};

// Down-right zooms in, and any other direction undoes. A press at (100,100) released at (150,140)
// zooms in; released at (50,160) it undoes; released at (110,300) it does nothing, since dx is
// only 10.
ZoomGesture zoomGesture(QPoint press, QPoint release)
{
    const int dx = release.x() - press.x();
    const int dy = release.y() - press.y();
    if (std::abs(dx) <= kDragThreshold || std::abs(dy) <= kDragThreshold)
        return ZoomGesture::None;
    return dx > 0 && dy > 0 ? ZoomGesture::ZoomIn : ZoomGesture::Undo;
}

// The range is widened so that `shown` fills 2 % to 97 % of the axis. A shown range of 0 to 95
// gives a span of 100, so the axis runs from -3 to 97.
QCPRange valueAxisRange(const QCPRange &shown)
{
    const double span = shown.size() / (kAxisBottom - kAxisTop);
    return QCPRange(shown.lower - (1 - kAxisBottom) * span, shown.upper + kAxisTop * span);
}

ChannelPlot::ChannelPlot(QWidget *parent)
    : QCustomPlot(parent)
    , m_columns(std::make_shared<ColumnCache>())
{
    // Room on every side for the frame.
    plotLayout()->setMargins(QMargins(kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth));
    legend->setVisible(false);
    xAxis2->setVisible(false);
    yAxis2->setVisible(false);
    // The keys start as sample numbers; showDateTimes can swap the ticker.
    xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new SampleTicker));
    yAxis->setTicker(QSharedPointer<QCPAxisTicker>(new ValueTicker));
    yAxis->setBasePen(Qt::NoPen); // drawn by the frame, over the part the axis runs
    for (QCPAxis *axis : {xAxis, yAxis})
        axis->grid()->setVisible(false);
    setBackground(Qt::NoBrush);
    axisRect()->setBackground(Qt::NoBrush);
    // The wash is not kept in a member; the frame is.
    new ChartWash(this);
    m_frame = new ChartFrame(this);
    // The frame shares the buffer of what lies under it: one buffer to put on
    // the screen at each paint, not two.
    layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);
    // The wash covers every pixel of that buffer: nothing under the chart
    // needs painting, and the buffer is copied, not blended (paintEvent).
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The band is shown only during a left-button zoom drag.
    m_band = new QRubberBand(QRubberBand::Rectangle, this);
    setMouseTracking(true); // for the readout of the point under the pointer
    // The right button scrolls; a menu comes only from a click (menuWanted).
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Value axis 0 is always the main left axis.
    m_valueAxes.push_back(yAxis);
    applyRanges();
}

ChannelPlot::~ChannelPlot() = default;

// This replaces the base class's painting of its buffers.
void ChannelPlot::paintEvent(QPaintEvent *)
{
    QCPPainter painter(this);
    // Before the first replot there is nothing to copy. The widget is filled white because opaque
    // painting leaves nothing beneath it.
    if (mPaintBuffers.isEmpty()) { // not drawn yet
        painter.fillRect(rect(), Qt::white);
        return;
    }
    // The first buffer holds the wash, opaque everywhere: copied as it is,
    // which costs a fraction of blending it. Any other is blended over it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QSharedPointer<QCPAbstractPaintBuffer> &buffer : std::as_const(mPaintBuffers)) {
        buffer->draw(&painter);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

// The returned index is the line's place in m_lines and its row in the column summaries. The pen
// is two pixels wide, as the spans assume.
int ChannelPlot::addLine(const QColor &colour)
{
    auto *line = new ChannelLine(xAxis, yAxis, m_columns, int(m_lines.size()));
    line->setPen(QPen(colour, 2));
    m_lines << line;
    return int(m_lines.size()) - 1;
}

// `line` must be an index returned by addLine. The ranges are refit unless zoomed.
void ChannelPlot::setLinePoints(int line, const QList<double> &values)
{
    m_lines[line]->setPoints(values);
    redraw();
}

const QList<double> &ChannelPlot::linePoints(int line) const
{
    return m_lines[line]->points();
}

void ChannelPlot::setLineVisible(int line, bool visible)
{
    m_lines[line]->setVisible(visible);
    redraw();
}

bool ChannelPlot::isLineVisible(int line) const
{
    return m_lines[line]->visible();
}

// The first call inserts a row above the axis rect for the title; later calls only restyle it.
void ChannelPlot::setTitle(const QString &text, const QFont &font, const QColor &colour)
{
    if (!m_title) {
        plotLayout()->insertRow(0);
        m_title = new QCPTextElement(this);
        plotLayout()->addElement(0, 0, m_title);
    }
    m_title->setText(text);
    m_title->setFont(font);
    m_title->setTextColor(colour);
}

// This has no effect until setTitle has created the title.
void ChannelPlot::setTitleText(const QString &text)
{
    if (m_title)
        m_title->setText(text);
}

QString ChannelPlot::titleText() const
{
    return m_title ? m_title->text() : QString();
}

// Normalizing makes a drag made right to left or upward still give lower before upper. While
// zoomed, showRanges and rescale keep their hands off the ranges.
void ChannelPlot::zoomTo(const QCPRange &samples, const QCPRange &values)
{
    m_keys = samples;
    m_keys.normalize();
    m_values = values;
    m_values.normalize();
    m_zoomed = true;
    applyRanges();
    replot(rpQueuedReplot);
    emit zoomChanged(true);
}

// Takes the extent of the non-NaN points on `axis` at whole samples inside the shown keys; keys
// 2.4 to 6.8 use samples 3 to 6. When no line is visible, all lines count. On false, `values` is
// left as it was.
bool ChannelPlot::valuesWithin(int axis, QCPRange &values) const
{
    const bool anyShown = std::any_of(m_lines.cbegin(), m_lines.cend(), [](const ChannelLine *l) { return l->visible(); });
    bool found = false;
    for (int l = 0; l < m_lines.size(); ++l) {
        const ChannelLine *line = m_lines[l];
        if ((anyShown && !line->visible()) || axisOfLine(l) != axis)
            continue;
        const QList<double> &points = line->points();
        const qsizetype from = qMax<qsizetype>(0, qsizetype(std::ceil(m_keys.lower)));
        const qsizetype to = qMin<qsizetype>(points.size() - 1, qsizetype(std::floor(m_keys.upper)));
        for (qsizetype i = from; i <= to; ++i) {
            const double v = points.at(i);
            if (std::isnan(v))
                continue;
            if (!found)
                values = QCPRange(v, v);
            else
                values.expand(v);
            found = true;
        }
    }
    // A flat extent is widened by one on each side.
    if (found && values.size() == 0)
        values = QCPRange(values.lower - 1, values.upper + 1);
    return found;
}

// Only axis 0 is fitted, and the key range stays as it is.
void ChannelPlot::fitValuesToSamples()
{
    QCPRange values;
    if (valuesWithin(0, values))
        zoomTo(m_keys, values);
}

// Lines beyond the assigned list fall back to axis 0.
int ChannelPlot::axisOfLine(int line) const
{
    return line < int(m_lineAxis.size()) ? m_lineAxis[size_t(line)] : 0;
}

void ChannelPlot::setLineAxes(const std::vector<int> &axisOfLine, const QStringList &titles)
{
    // There is always at least one axis, even with no titles.
    const int axes = qMax(1, int(titles.size()));
    while (int(m_valueAxes.size()) < axes) {
        // Beyond the first, right and left by turns, styled as the first.
        const int n = int(m_valueAxes.size());
        // The second axis is the built-in right axis. After that, new axes go left for n = 2,
        // right for n = 3, and so on by turns.
        QCPAxis *axis = n == 1 ? yAxis2 : axisRect()->addAxis(n % 2 ? QCPAxis::atRight : QCPAxis::atLeft);
        axis->setTicker(QSharedPointer<QCPAxisTicker>(new ValueTicker));
        axis->grid()->setVisible(false);
        axis->setLabelFont(yAxis->labelFont());
        axis->setLabelColor(yAxis->labelColor());
        axis->setTickLabelFont(yAxis->tickLabelFont());
        axis->setTickLabelColor(yAxis->tickLabelColor());
        axis->setTickPen(yAxis->tickPen());
        axis->setSubTickPen(yAxis->subTickPen());
        // Unlike yAxis, whose line the frame draws, these axes draw their own line.
        axis->setBasePen(yAxis->tickPen());
        m_valueAxes.push_back(axis);
    }
    for (size_t i = 0; i < m_valueAxes.size(); ++i) {
        // Axes no longer needed are hidden, not removed.
        m_valueAxes[i]->setVisible(int(i) < axes);
        if (int(i) < titles.size())
            m_valueAxes[i]->setLabel(titles.at(int(i)));
    }
    m_lineAxis = axisOfLine;
    for (int l = 0; l < m_lines.size(); ++l)
        m_lines[l]->setValueAxis(m_valueAxes[size_t(qBound(0, this->axisOfLine(l), axes - 1))]);
    redraw();
}

void ChannelPlot::undoZoom()
{
    // redraw lets rescale fit the data again, now that m_zoomed is clear.
    m_zoomed = false;
    redraw();
    emit zoomChanged(false);
}

// While a source is set, rescale does nothing, so the ranges come from showRanges.
void ChannelPlot::setColumnSource(ColumnSource source)
{
    m_columns->source = std::move(source);
    m_columns->valid = false;
    replot(rpQueuedReplot);
}

void ChannelPlot::showRanges(const QCPRange &keys, const QCPRange &values, RefreshPriority when)
{
    // While zoomed, the given ranges are ignored, but the columns are still refilled.
    if (!m_zoomed) {
        m_keys = keys;
        m_values = values;
        // A single instant or a flat line still needs a span to draw against.
        if (m_keys.size() <= 0)
            m_keys = QCPRange(m_keys.lower - 1, m_keys.upper + 1);
        if (m_values.size() <= 0)
            m_values = QCPRange(m_values.lower - 1, m_values.upper + 1);
        applyRanges();
    }
    columnsChanged(when);
}

void ChannelPlot::columnsChanged(RefreshPriority when)
{
    // Marking the cache invalid makes the next replot ask the source again.
    m_columns->valid = false;
    replot(when);
}

void ChannelPlot::redraw()
{
    // rescale must run first, so that applyRanges pushes the new ranges.
    rescale();
    applyRanges();
    replot(rpQueuedReplot);
}

// Only visible lines on axis 0 count, or all lines if none is visible. Keys cover samples 0 to n-1
// of the longest line, so lines of 100 and 250 samples give keys 0 to 249.
void ChannelPlot::rescale()
{
    if (m_zoomed || m_columns->source)
        return;
    const bool anyShown = std::any_of(m_lines.cbegin(), m_lines.cend(), [](const ChannelLine *l) { return l->visible(); });
    bool found = false;
    QCPRange keys, values;
    for (int i = 0; i < m_lines.size(); ++i) {
        const ChannelLine *l = m_lines[i];
        if ((anyShown && !l->visible()) || l->points().isEmpty() || axisOfLine(i) != 0)
            continue;
        const QCPRange k(0, double(l->points().size() - 1));
        const QCPRange v(l->minimum(), l->maximum());
        if (!found) {
            keys = k;
            values = v;
            found = true;
        } else {
            keys.expand(k);
            values.expand(v);
        }
    }
    if (!found) {
        // With no data at all, a unit range keeps the axes drawable.
        keys = values = QCPRange(0, 1);
    }
    // A single sample or a flat line still needs a span to draw against.
    if (keys.size() == 0)
        keys = QCPRange(keys.lower - 1, keys.upper + 1);
    if (values.size() == 0)
        values = QCPRange(values.lower - 1, values.upper + 1);
    m_keys = keys;
    m_values = values;
}

void ChannelPlot::showSampleNumbers()
{
    // Nothing changes if sample numbers are already shown.
    if (!m_dateAxis)
        return;
    m_dateAxis = false;
    xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new SampleTicker));
    replot(rpQueuedReplot);
}

// Each call replaces the ticker, even if dates are already shown.
void ChannelPlot::showDateTimes(const QDateTime &first, int intervalSeconds)
{
    auto *ticker = new DateTicker;
    ticker->first = first;
    ticker->interval = qMax(1, intervalSeconds);
    xAxis->setTicker(QSharedPointer<QCPAxisTicker>(ticker));
    m_dateAxis = true;
    replot(rpQueuedReplot);
}

// The legend is only stored here. It is drawn only into pictures and printouts, through
// paintLegend.
void ChannelPlot::setLegend(const QString &caption, const QList<LegendEntry> &entries)
{
    m_legendCaption = caption;
    m_legend = entries;
}

void ChannelPlot::paintLegend(QPainter &painter, const QSize &size) const
{
    if (m_legendCaption.isEmpty() && m_legend.isEmpty())
        return;
    // In four columns over the top of the plot, on a pale band.
    const QFont f = arialFont(11);
    const QFontMetrics metrics(f);
    const int line = metrics.height();
    const int columns = 4;
    // Rows are the entries over four columns, rounded up, plus one for the caption. Nine entries
    // with a caption give 4 rows.
    const int rows = int((m_legend.size() + columns - 1) / columns) + (m_legendCaption.isEmpty() ? 0 : 1);
    const QRect axes = axisRect()->rect();
    // The band is kept within both the axis rect, less 8 pixels, and the target width.
    const QRect band(axes.left() + 4, axes.top() + 4, qMin(axes.width() - 8, size.width()), rows * line + 6);
    painter.save();
    painter.setFont(f);
    painter.setPen(Qt::NoPen);
    // Alpha 215 lets the lines show faintly through the band.
    painter.setBrush(QColor(255, 255, 255, 215));
    painter.drawRect(band);
    int y = band.top() + 3;
    painter.setPen(Qt::black);
    if (!m_legendCaption.isEmpty()) {
        painter.drawText(QRect(band.left() + 4, y, band.width() - 8, line), Qt::AlignLeft | Qt::AlignVCenter, m_legendCaption);
        y += line;
    }
    const int columnWidth = band.width() / columns;
    for (int i = 0; i < m_legend.size(); ++i) {
        const LegendEntry &e = m_legend.at(i);
        // Entry i goes to column i % 4 on row i / 4, below the caption.
        const QRect cell(band.left() + 4 + (i % columns) * columnWidth, y + (i / columns) * line, columnWidth - 8, line);
        // A 14 by 3 swatch in the line's colour; e.line must index an existing line.
        painter.fillRect(QRect(cell.left(), cell.center().y() - 1, 14, 3), m_lines[e.line]->pen().color());
        painter.setPen(Qt::black);
        painter.drawText(cell.adjusted(18, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(e.text, Qt::ElideRight, cell.width() - 18));
    }
    painter.restore();
}

// Uses the summaries of the last replot. It emits the nearest visible line, or -1, along with the
// key under the pointer.
void ChannelPlot::hoverColumn(const QPoint &at)
{
    constexpr int kNear = 8; // pixels
    const QRect area = axisRect()->rect();
    const ColumnSummaries &c = m_columns->columns;
    const int i = at.x() - area.left();
    int best = -1;
    double bestDistance = kNear + 1;
    // The pointer's column must lie inside the cached columns and hold samples.
    if (m_columns->valid && area.contains(at) && i >= 0 && i < c.count && c.link[size_t(i)] != ColumnSummaries::Link::Empty) {
        for (int l = 0; l < m_lines.size(); ++l) {
            if (!m_lines[l]->visible())
                continue;
            const size_t at_ = size_t(l) * size_t(c.count) + size_t(i);
            const double top = std::min(yAxis->coordToPixel(c.high[at_]), yAxis->coordToPixel(c.low[at_]));
            const double bottom = std::max(yAxis->coordToPixel(c.high[at_]), yAxis->coordToPixel(c.low[at_]));
            // The distance is zero inside the span. A span from 100 to 120 with the pointer at y
            // 125 gives 5.
            const double distance = at.y() < top ? top - at.y() : at.y() > bottom ? at.y() - bottom : 0;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = l;
            }
        }
    }
    emit columnHovered(best, xAxis->pixelToCoord(at.x()), mapToGlobal(at));
}

// Looks up the sample nearest the pointer's key. Among lines with that sample within 8 pixels
// horizontally, it picks the one vertically closest, within 8 pixels.
void ChannelPlot::hover(const QPoint &at)
{
    if (m_columns->source) {
        hoverColumn(at);
        return;
    }
    constexpr int kNear = 8; // pixels
    int bestLine = -1, bestSample = -1;
    double best = kNear + 1;
    if (axisRect()->rect().contains(at)) {
        // A key of 41.6 under the pointer rounds to sample 42.
        const int sample = int(std::lround(xAxis->pixelToCoord(at.x())));
        for (int l = 0; l < m_lines.size(); ++l) {
            const QList<double> &points = m_lines[l]->points();
            if (!m_lines[l]->visible() || sample < 0 || sample >= points.size())
                continue;
            const double dx = std::abs(xAxis->coordToPixel(sample) - at.x());
            const double dy = std::abs(m_lines[l]->valueAxis()->coordToPixel(points[sample]) - at.y());
            if (dx <= kNear && dy < best) {
                best = dy;
                bestLine = l;
                bestSample = sample;
            }
        }
    }
    emit pointHovered(bestLine, bestSample, mapToGlobal(at));
}

// Each value ticker's `shown` must match the range handed to its axis, or ticks would be trimmed
// to the wrong span.
void ChannelPlot::applyRanges()
{
    xAxis->setRange(m_keys);
    // yAxis always holds the ValueTicker set in the constructor; only the key axis ticker is ever
    // swapped.
    static_cast<ValueTicker *>(yAxis->ticker().data())->shown = m_values;
    yAxis->setRange(valueAxisRange(m_values));
    // The other axes fit what their lines hold among the samples shown.
    for (size_t i = 1; i < m_valueAxes.size(); ++i) {
        if (!m_valueAxes[i]->visible())
            continue;
        // The unit range stays when the axis has no values in view.
        QCPRange values(0, 1);
        valuesWithin(int(i), values);
        static_cast<ValueTicker *>(m_valueAxes[i]->ticker().data())->shown = values;
        m_valueAxes[i]->setRange(valueAxisRange(values));
    }
}

QImage ChannelPlot::picture()
{
    // A replot is queued after rendering so that the screen is drawn again.
    const QImage image = toPixmap(width(), height()).toImage();
    replot(rpQueuedReplot);
    return image;
}

QImage ChannelPlot::pictureWithLegend()
{
    QImage image = picture();
    QPainter painter(&image);
    paintLegend(painter, size());
    return image;
}

void ChannelPlot::paintInto(QCPPainter &painter, const QRectF &target, const QSize &layoutSize)
{
    painter.save();
    painter.translate(target.topLeft());
    // Example: a layout of 800 by 600 drawn into a 400 by 300 target scales by 0.5 both ways.
    painter.scale(target.width() / layoutSize.width(), target.height() / layoutSize.height());
    painter.setClipRect(QRect(QPoint(0, 0), layoutSize));
    toPainter(&painter, layoutSize.width(), layoutSize.height());
    paintLegend(painter, layoutSize);
    painter.restore();
    replot(rpQueuedReplot);
}

void ChannelPlot::mousePressEvent(QMouseEvent *event)
{
    // The right-button press point is kept for the click test in mouseReleaseEvent, even when no
    // drag starts.
    QCustomPlot::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton)
        m_rightPressAt = at;
    // A drag starts only inside the axis rect's outer area, and only when no other drag is
    // running.
    if (m_drag != Drag::None || !axisRect()->outerRect().contains(at))
        return;
    m_pressAt = m_lastAt = at;
    if (event->button() == Qt::LeftButton) {
        m_drag = Drag::Zoom;
        m_band->setGeometry(QRect(at, QSize()));
        m_band->show();
    } else if (event->button() == Qt::RightButton) {
        m_drag = Drag::Scroll;
    }
}

void ChannelPlot::mouseMoveEvent(QMouseEvent *event)
{
    QCustomPlot::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    // The readout follows the pointer only while no button is held.
    if (m_drag == Drag::None && event->buttons() == Qt::NoButton)
        hover(at);
    if (m_drag == Drag::Zoom) {
        m_band->setGeometry(QRect(m_pressAt, at).normalized());
    } else if (m_drag == Drag::Scroll) {
        // A scroll drag ends as soon as the pointer leaves the outer axis area.
        if (!axisRect()->outerRect().contains(at)) {
            m_drag = Drag::None;
            return;
        }
        // The lines follow the pointer.
        const double dk = xAxis->pixelToCoord(m_lastAt.x()) - xAxis->pixelToCoord(at.x());
        const double dv = yAxis->pixelToCoord(m_lastAt.y()) - yAxis->pixelToCoord(at.y());
        m_lastAt = at;
        zoomTo(QCPRange(m_keys.lower + dk, m_keys.upper + dk), QCPRange(m_values.lower + dv, m_values.upper + dv));
    }
}

void ChannelPlot::mouseReleaseEvent(QMouseEvent *event)
{
    QCustomPlot::mouseReleaseEvent(event);
    const QPoint released = event->position().toPoint();
    // A right press and release within 2 pixels is a click and asks for a menu; anything longer
    // was a scroll.
    if (event->button() == Qt::RightButton && (released - m_rightPressAt).manhattanLength() <= 2) {
        m_drag = Drag::None;
        emit menuWanted(mapToGlobal(released));
        return;
    }
    const Drag drag = std::exchange(m_drag, Drag::None);
    if (drag != Drag::Zoom)
        return;
    m_band->hide();
    switch (zoomGesture(m_pressAt, released)) {
    case ZoomGesture::None:
        break;
    case ZoomGesture::ZoomIn:
        // Screen y grows downward, so the release point gives the lower value; zoomTo normalizes
        // either way.
        zoomTo(QCPRange(xAxis->pixelToCoord(m_pressAt.x()), xAxis->pixelToCoord(released.x())),
               QCPRange(yAxis->pixelToCoord(released.y()), yAxis->pixelToCoord(m_pressAt.y())));
        break;
    case ZoomGesture::Undo:
        undoZoom();
        break;
    }
}
