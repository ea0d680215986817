// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the logger's live readings on the left, commands on the
// right. It renders what the session reports and forwards clicks to it; the
// other windows are opened by whoever listens to its requests.

#include "core/channels.h"

#include <QTime>
#include <QWidget>

#include <array>

class ClockDisplay;
class LoggerSession;
struct LiveFrame;
class QAction;
class QMimeData;
class ColourButton;
class DialMeter;
class GradientBackground;
class Lamp;
class PieGauge;
class QCheckBox;
class QLabel;
class QLineEdit;
struct DownloadEstimate;
class RadioGroup;
class RockerSwitch;
class ValueIndicator;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(LoggerSession &session, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The port counts as configured: activation opens no setup dialog.
    bool portConfigured() const { return m_portConfigured; }
    void setPortConfigured(bool configured) { m_portConfigured = configured; }
    // After a completed download the download button only reopens the data.
    bool dataDownloaded() const { return m_dataDownloaded; }

    // The thermometer or clock window became active: the next activation of
    // this window counts again.
    void otherWindowActivated() { m_otherWindowWasActive = true; }
    // The thermometer window came up beside this one, or went away.
    void onThermometersShown();
    void onThermometersClosed();

    // Readout captioned "CANAL k", k from 1.
    ValueIndicator *channelReadout(int channel) const { return channelReadouts[size_t(channel - 1)]; }

signals:
    void thermometersRequested();
    void clockWindowRequested();
    void rateWindowRequested();
    void helpRequested();
    void aboutRequested();
    void dataRequested();
    // Open a saved download or export: `path`, or one the user picks when empty.
    void openFileRequested(const QString &path);
    // "Canales...": the channels' names and conversions.
    void channelsRequested();
    // "Grabar en vivo" was ticked or unticked.
    void liveLogToggled(bool on);
    // "Tendencia en vivo": the live readings plotted as they come.
    void trendRequested();
    // "Alarmas": the alarms' changes.
    void alarmsRequested();

public:
    // Whether "Grabar en vivo" is ticked.
    void showLiveLog(bool on);
    // The channels in alarm ("1A;5B"), or none when empty.
    void showAlarmStates(const QByteArray &states);

public slots:
    // Handlers of the window's own events and controls.
    void onActivated();
    // The window is closing: the application ends, the port closes.
    void onClosing();
    void onConnectSwitchClicked();
    void onConnectSwitchReleased();
    void onDownloadClicked();
    // "Nueva descarga": what the download button does before any download.
    void onNewDownload();
    void onAbandonDownload();
    // Something was dropped on the window: a local file opens. True when taken.
    bool onDropped(const QMimeData *data);
    // What the session reports.
    void showConnection(bool connected);
    void onReceiveEvent(bool downloading);
    void showFrame(const LiveFrame &frame);
    void onDownloadFinished();

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    // Left half.
    GradientBackground *background;
    ColourButton *loggerClockIndicator;
    QLineEdit *loggerDateBox;
    Lamp *receiveLamp;
    QLineEdit *loggerTimeBox;
    ColourButton *channelsOnlineIndicator;
    std::array<ValueIndicator *, kChannelCount> channelReadouts{};
    ColourButton *thermometersButton;
    RadioGroup *loggerRateGroup;
    DialMeter *batteryMeter;
    ColourButton *rateChangeButton;
    QLabel *memoryLabel;
    QLineEdit *memoryUsedBox;
    QLabel *memoryMaxLabel;
    // Right half.
    ColourButton *downloadButton;
    PieGauge *downloadProgress;
    QCheckBox *wholeMemoryCheck;
    ColourButton *clockSettingButton;
    QLabel *pcDateLabel;
    ClockDisplay *pcDateClock;
    QLabel *pcTimeLabel;
    ClockDisplay *pcTimeClock;
    RockerSwitch *connectSwitch;
    ColourButton *helpButton;
    ColourButton *aboutButton;
    QAction *openAction;
    // Beside the specified controls: a download whenever connected and none
    // runs (Ctrl+D), and Escape to abandon a running one.
    QAction *newDownloadAction;
    QAction *abandonDownloadAction;
    // The port dialog while disconnected (Ctrl+P).
    QAction *portAction;
    QAction *liveLogAction;
    // Shown while connected when nothing has come from the logger for a while.
    QLabel *silenceLabel;
    QLabel *alarmLabel;

    void buildLeftHalf();
    void buildRightHalf();
    void connectControls();
    void activated();
    void startDownload();
    void updateDownloadActions();
    // The port dialog over the session's settings; true when they were changed.
    bool editPortSettings();
    void showDownloadCount(qint64 received, const DownloadEstimate &estimate);
    void showSilence(qint64 sinceMs);

    LoggerSession &m_session;
    bool m_portConfigured = false;
    bool m_dataDownloaded = false;
    bool m_activatedOnce = false;
    bool m_otherWindowWasActive = false;
};
