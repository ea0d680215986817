// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart window: the downloaded channels plotted against the sample
// number, each shown or hidden by its check box, with four buttons on the
// chart to copy it, explain the zoom and the scroll, and print it.

#include "data/cellreader.h"
#include "data/channelsettings.h"
#include "data/chartdata.h"
#include "data/recording.h"
#include "windows/dialogs.h"

#include <QDialog>

#include <array>
#include <memory>
#include <utility>

class ChannelPlot;
class QCPPainter;
class ColourButton;
class GradientBackground;
class QAction;
class QCheckBox;

class ChartWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChartWindow(QWidget *parent = nullptr);

    // The grid the next opening charts, and the recording it shows: its
    // rows are charted, and its times name the chart's files.
    void setSource(CellReader cells, const Recording &recording);

    // Refills the sixteen lines from the grid. Tells the conversion error
    // at a cell that is no number, with the lines as far as it got.
    void rebuild();

    // Check box of channel k, from 1.
    QCheckBox *channelCheck(int channel) const { return channelChecks[size_t(channel - 1)]; }

    // The channels' names and conversions: the readout, the legend, and the
    // lines in their units when asked for.
    void setChannelSettings(const ChannelSettings &channels);
    // The chart with its legend, drawn into `target` in its proportions: as
    // it is shown, or of the source given as "GRAFICAR" shows it with the
    // channels ticked now. A grid cell that is no number raises its AppError.
    void paintForReport(QCPPainter &painter, const QRectF &target, bool asShown);
    // The two views beside the specified one, both off by default and
    // remembered in the user's settings: dates and times along X, and the
    // converted channels in their units.
    void setDateAxis(bool on);
    void setConvertedUnits(bool on);
    // What the readout says for sample `sample` (from 0) of channel `channel` (from 1).
    QString readoutText(int channel, int sample) const;

    // Where the file dialogs come from; tests replace them.
    void setDialogs(std::shared_ptr<Dialogs> dialogs) { m_dialogs = std::move(dialogs); }

signals:
    // "Canales...": the channels' names and conversions.
    void channelsRequested();
    // "Estadísticas...": over the samples the chart shows now, rows `first` to `last`.
    void statisticsRequested(int first, int last);
    // "Informe de ensayo...": of the chart as shown, and the statistics of those rows.
    void reportRequested(int first, int last);

public slots:
    void onChannelToggled(int channel, bool shown);
    void onCopyClicked();
    void onZoomHelpClicked();
    void onScrollHelpClicked();
    void onPrintClicked();
    // What "Copiar" copies, into a PNG file; the chart as a one-page vector PDF.
    void onSavePictureClicked();
    void onSavePdfClicked();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // rebuild() without telling: the conversion error is returned.
    Problem refill();
    GradientBackground *background;
    std::array<QCheckBox *, kChannelCount> channelChecks{};
    ChannelPlot *chart;
    ColourButton *copyButton;
    ColourButton *zoomHelpButton;
    ColourButton *scrollHelpButton;
    ColourButton *printButton;
    QAction *savePictureAction;
    QAction *savePdfAction;

    void showInstructions(const char *name, const QString &text);

    CellReader m_cells;
    void showLines();
    void showAxes();
    // The first and last time of the samples shown.
    QString shownSpanText() const;
    // Rows (from 1) of the samples shown: first to last.
    std::pair<int, int> shownRows() const;
    void updateLegend();

    Recording m_recording;
    ChannelSettings m_channels = defaultChannelSettings();
    ChannelSeries m_readings; // the lines as refilled from the grid, before any conversion
    bool m_dateAxis = false;
    bool m_convertedUnits = false;
    QAction *m_dateAxisAction = nullptr;
    QAction *m_unitsAction = nullptr;
    std::shared_ptr<Dialogs> m_dialogs = std::make_shared<Dialogs>();
};
