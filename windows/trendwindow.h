// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Tendencia en vivo": the live readings plotted as they come, against the
// PC's date and time, over the last ten minutes to a day or all of them; or
// a live log read back. It draws at most ten times a second, per pixel
// column, whatever the span.

#include "data/alarms.h"
#include "data/channelsettings.h"
#include "data/trendhistory.h"
#include "data/storetrend.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

class ChannelPlot;
class QCPAbstractItem;
class QCPItemRect;
struct ColumnSummaries;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
struct SavedFile;

class TrendWindow : public QDialog {
    Q_OBJECT
public:
    // At most one drawing in this time, however fast frames come: the line
    // costs little even at its fastest.
    static constexpr int kRepaintMs = 1000;
    explicit TrendWindow(QWidget *parent = nullptr);

    // Draws the live readings kept by another (the session), which outlive
    // the window; without it, a history of its own.
    void showHistory(TrendHistory *history);
    // The history shown grew: drawn again, at most every 100 ms.
    void historyGrew();
    // A live frame, taken at `ms` (since the epoch) on the PC's clock, added
    // to the history shown.
    void addFrame(qint64 ms, const ChannelReadings &readings);
    // A live log read back, in place of the live frames: titled with
    // its name, over all of it.
    void showLiveLog(const SavedFile &file, const QString &name);
    // A logger's recording store, over all of it, followed while another
    // process (the recorder) writes it; a store that does not open is the
    // problem returned.
    // Titled with `name`, or the store's own file name.
    Problem showStore(const QString &path, const QString &name = QString());
    static constexpr int kStoreLookMs = 1000;
    const TrendHistory &history() const { return *m_history; }
    // What is drawn: the history, or the store.
    const TrendSource &source() const { return *m_source; }

    void setChannelSettings(const ChannelSettings &channels);
    // A channel entered or left an alarm: its span is marked, from the
    // change that began it to the one that ended it (or the newest frame).
    void showAlarmChange(const AlarmChange &change);
    static constexpr int kAlarmSpanLimit = 500;
    // The alarm spans marked, oldest first: channel and seconds (the end NaN
    // while it lasts). For tests and the screenshots.
    struct AlarmSpan {
        int channel;
        double from;
        double to;
        QCPItemRect *mark;
    };
    const std::vector<AlarmSpan> &alarmSpans() const { return m_spans; }

    enum class Span { TenMinutes, Hour, EightHours, Day, All };
    Span span() const;
    void setSpan(Span span);
    // A paused trend keeps every frame and draws them when resumed.
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);
    // Follows the newest frames unless zoomed or scrolled.
    bool isFollowing() const;
    // The PC times shown, [from, to), within what the trend holds.
    QPair<qint64, qint64> shownSpanMs() const;
    void follow();

    // What the readout says of channel `channel` (from 1) near `ms`.
    QString readoutText(int channel, qint64 ms) const;
    // Draws what has come: at most every 100 ms while frames come.
    // `drawNow`: drawn before returning rather than at the next turn of the event loop.
    void refresh(bool drawNow = false);

    QCheckBox *channelCheck(int channel) const { return m_checks[size_t(channel - 1)]; }

signals:
    // Reading the store shown failed; told once.
    void storeFailed(const Problem &problem);
    // "Abrir grabación en vivo...": a live log to look back at.
    void openRecordingRequested();
    // "Exportar a Excel...": offered once the trend shows a recording's file.
    void excelRequested();
    // "Exportar CSV para Excel (español)...", offered with it.
    void spanishCsvRequested();
    // "Exportar CSV...", offered for a store: the span shown as a live log.
    void csvRequested();
    // "Ver el lapso en la tabla", offered for a store: the span shown in the
    // data window, and from there its chart, statistics and report.
    void tableRequested();
    // "Estadísticas del lapso...", offered for a store: of the span shown,
    // from its summaries, whatever its length.
    void statisticsRequested();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void fillColumns(double from, double step, int count, ColumnSummaries &out);
    void showStatus();
    void addFileActions(bool store);
    // A file's recording, titled with `name`, over all of it; not paused.
    void showWhole(const QString &name);
    void showLimits();
    void placeAlarmMarks(const std::array<bool, kChannelCount> &shown);

    ChannelPlot *m_chart;
    std::array<QCheckBox *, kChannelCount> m_checks{};
    QComboBox *m_spanChoice;
    QPushButton *m_pauseButton;
    QPushButton *m_followButton;
    QLabel *m_status;
    QAction *m_pauseAction;

    TrendHistory m_own;
    TrendHistory *m_history = &m_own;
    std::unique_ptr<StoreTrend> m_store;
    const TrendSource *m_source = &m_own;
    QTimer *m_storeLook = nullptr;
    std::vector<ColumnSummary> m_columns;
    ChannelSettings m_channels = defaultChannelSettings();
    QTimer *m_repaint = nullptr;
    bool m_paused = false;
    bool m_fromFile = false;
    // The channels' alarm limits as dashed lines in their colours, and the
    // spans in alarm as bands behind the lines.
    std::vector<std::pair<int, QCPAbstractItem *>> m_limits;
    std::vector<AlarmSpan> m_spans;
};
