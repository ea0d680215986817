// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chart of numbered samples: coloured lines against the sample number, with
// a left-button rectangle zoom and a right-button scroll, a picture of itself
// and a rendering onto any painter (a printer page). Or the same lines drawn
// from a summary per pixel column, against any key (a live trend's times).

#include "core/columnlink.h"

#include <qcustomplot.h>

#include <QDateTime>
#include <QList>
#include <QPoint>

#include <functional>
#include <memory>
#include <vector>

class ChannelLine;
class ChartFrame;
class ColumnCache;
class QRubberBand;

// What a finished left-button drag asks for: past 16 pixels both ways,
// right and down zooms in, any other direction undoes zoom and scroll.
enum class ZoomGesture { None, ZoomIn, Undo };
ZoomGesture zoomGesture(QPoint press, QPoint release);

// The value range [lower, upper] widened so that it takes the plot height
// from 2 % (upper) to 97 % (lower), where the left axis runs.
QCPRange valueAxisRange(const QCPRange &shown);

// Lines summarised per pixel column instead of given as points, for a chart
// of any length: for each column, how it continues the column with data
// before it, and each line's lowest, highest, first and last value there.
struct ColumnSummaries {
    using Link = ColumnLink;
    int count = 0;
    std::vector<Link> link;               // per column
    std::vector<float> low, high, first, last; // line * count + column
    void reset(int lines, int columns);
};
// Fills `out` for `count` columns of `step` keys each from key `from`.
using ColumnSource = std::function<void(double from, double step, int count, ColumnSummaries &out)>;

class ChannelPlot : public QCustomPlot {
    Q_OBJECT
public:
    explicit ChannelPlot(QWidget *parent = nullptr);
    ~ChannelPlot() override;

    // Lines are added once; each is drawn 2 pixels wide in its colour.
    int addLine(const QColor &colour);
    int lineCount() const { return int(m_lines.size()); }
    // A line's points, Y by sample number from 0. Redraws.
    void setLinePoints(int line, const QList<double> &values);
    const QList<double> &linePoints(int line) const;
    void setLineVisible(int line, bool visible);
    bool isLineVisible(int line) const;

    void setTitle(const QString &text, const QFont &font, const QColor &colour);
    // The title's words alone, once it has been set.
    void setTitleText(const QString &text);
    QString titleText() const;

    // The ranges shown: the shown lines' extent (all lines' when none is
    // shown) until a zoom or scroll sets them, and again after an undo.
    QCPRange sampleRange() const { return m_keys; }
    QCPRange valueRange() const { return m_values; }
    bool isZoomed() const { return m_zoomed; }
    void zoomTo(const QCPRange &samples, const QCPRange &values);
    void undoZoom();
    // Keeps the samples shown and fits the values to what the shown lines
    // hold among them (after the lines changed under a zoom).
    void fitValuesToSamples();

    // Lines on value axes of their own: line k on axis axisOfLine[k] (0 the
    // left one, the first to zoom and scroll; 1 the right one; then left and
    // right by turns), each axis titled. The others fit what their lines
    // hold among the samples shown.
    void setLineAxes(const std::vector<int> &axisOfLine, const QStringList &titles);
    int axisOfLine(int line) const;
    QCPAxis *valueAxis(int axis) const { return m_valueAxes[size_t(axis)]; }

    // Draws every line from `source` instead of from its points. The ranges
    // are then the caller's: showRanges sets them unless zoomed or
    // scrolled, and columnsChanged draws what the source has anew.
    void setColumnSource(ColumnSource source);
    // `when`: queued by default, so that several changes draw once; at
    // once for a caller that already gathers them (the live trend's timer),
    // which spares the event loop a wake-up.
    void showRanges(const QCPRange &keys, const QCPRange &values, RefreshPriority when = rpQueuedReplot);
    void columnsChanged(RefreshPriority when = rpQueuedReplot);

    // The X axis: sample numbers (the default), or the samples' dates and
    // times, sample 0 at `first` and one every `intervalSeconds`.
    void showSampleNumbers();
    void showDateTimes(const QDateTime &first, int intervalSeconds);
    bool showsDateTimes() const { return m_dateAxis; }

    // What the saved chart and the printout carry over the plot: a caption
    // and, for each shown line, its colour and text. Empty: nothing.
    struct LegendEntry {
        int line;
        QString text;
    };
    void setLegend(const QString &caption, const QList<LegendEntry> &entries);

    // The chart drawn at its own size, without the widgets lying on it (and
    // without the legend: what "Copiar" copies).
    QImage picture();
    // The same with the legend.
    QImage pictureWithLegend();
    // The chart laid out at `layoutSize` and drawn scaled into `target`, with
    // the legend.
    void paintInto(QCPPainter &painter, const QRectF &target, const QSize &layoutSize);

signals:
    // A right click without a drag: the place for a context menu.
    void menuWanted(const QPoint &globalPos);
    // The pointer rests near sample `sample` (from 0) of line `line`; -1 for
    // both when it is near none.
    void pointHovered(int line, int sample, const QPoint &globalPos);
    // Drawn from columns: the pointer rests near line `line` at key `key`;
    // -1 for the line when it is near none.
    void columnHovered(int line, double key, const QPoint &globalPos);
    // A zoom or a scroll (true), or its undoing (false).
    void zoomChanged(bool zoomed);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintLegend(QPainter &painter, const QSize &size) const;
    void hover(const QPoint &at);
    void hoverColumn(const QPoint &at);
    void rescale();
    // The shown lines' values on `axis` among the samples shown; false when none.
    bool valuesWithin(int axis, QCPRange &values) const;
    void applyRanges();
    void redraw();

    QList<ChannelLine *> m_lines;
    std::vector<QCPAxis *> m_valueAxes; // the first is yAxis
    std::vector<int> m_lineAxis;
    std::shared_ptr<ColumnCache> m_columns;
    ChartFrame *m_frame = nullptr;
    QCPTextElement *m_title = nullptr;
    QCPRange m_keys{0, 1};
    QCPRange m_values{0, 1};
    bool m_zoomed = false;
    bool m_dateAxis = false;
    QString m_legendCaption;
    QList<LegendEntry> m_legend;

    enum class Drag { None, Zoom, Scroll };
    Drag m_drag = Drag::None;
    QPoint m_pressAt;
    QPoint m_lastAt;
    QPoint m_rightPressAt;
    QRubberBand *m_band = nullptr;
};
