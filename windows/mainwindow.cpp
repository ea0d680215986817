// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/mainwindow.h"

#include "windows/livetexts.h"

#include "core/errors.h"
#include "core/formats.h"
#include "core/palette.h"
#include "data/downloadlines.h"
#include "session/session.h"
#include "widgets/changed.h"
#include "widgets/clockdisplay.h"
#include "widgets/colourbutton.h"
#include "widgets/dialmeter.h"
#include "widgets/fonts.h"
#include "widgets/gradientbackground.h"
#include "widgets/readoutedit.h"
#include "widgets/readoutvalues.h"
#include "widgets/lamp.h"
#include "widgets/panelcachestyle.h"
#include "widgets/piegauge.h"
#include "widgets/placement.h"
#include "widgets/radiogroup.h"
#include "widgets/rockerswitch.h"
#include "widgets/valueindicator.h"
#include "windows/maker.h"
#include "windows/portsetupdialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QCloseEvent>
#include <QTimer>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

namespace {

// The text is the box's initial content, not a placeholder; the hint serves as both tool tip and
// accessible name, so a screen reader says what the tip says.
QLineEdit *lineEdit(QWidget *parent, const QString &text, const QString &hint, const QFont &font, const QColor &colour,
               bool readOnly)
{
    auto *e = new ReadoutEdit(text, parent);
    e->setStyle(panelCacheStyle()); // redrawn with every frame
    e->setFont(font);
    e->setToolTip(hint);
    e->setAccessibleName(hint);
    e->setReadOnly(readOnly);
    colourWidget(e, colour, Qt::black);
    e->setFrame(true);
    return e;
}

// Without a hint the button gets an empty tool tip.
ColourButton *colourButton(QWidget *parent, const QString &off, const QString &on, const QColor &offColour,
                           const QColor &onColour, const QFont &font, const QString &hint = QString())
{
    auto *b = new ColourButton(parent);
    b->setCaptions(off, on);
    b->setColors(offColour, onColour);
    b->setFont(font);
    b->setToolTip(hint);
    return b;
}

// Readouts of the channels whose value shows in bold.
constexpr bool boldReading(int channel)
{
    return channel == 2 || channel == 5 || channel == 6;
}

} // namespace

// The flags give a minimise and a close button but no maximise button; every child is placed at
// fixed coordinates within this size.
MainWindow::MainWindow(LoggerSession &session, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("QUIRANTE  V 1.0 -- 16 CH  DE TEMPERATURA PARA TERMOCUPLAS"));
    resize(543, 467);
    setFont(arialFont(11));
    colourWidget(this, QColor(255, 0, 0), QColor());

    // Created first, so every widget made later stacks above it.
    background = new GradientBackground(palette::teal(), palette::silver(), this);
    background->setObjectName(QStringLiteral("background"));
    // The strip between the two halves resizes nothing; its pointer shape is
    // all it has.
    place(new QFrame(this), "splitter", 284, 3, 7, 450)->setCursor(Qt::SplitHCursor);

    // connectControls uses widgets made by both halves (the switch, the buttons, the date and time
    // boxes), so it must come last.
    buildLeftHalf();
    buildRightHalf();
    connectControls();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildLeftHalf()
{
    loggerClockIndicator = place(colourButton(this, QStringLiteral(" REPORTADO POR EL LOGGER"),
                                              QStringLiteral(" REPORTADO POR EL LOGGER"), Qt::white, Qt::white,
                                              arialFont(11, true)),
                                 "loggerClockIndicator", 56, 5, 166, 33);
    loggerClockIndicator->setIndicator(true);
    loggerDateBox = place(lineEdit(this, QStringLiteral("DD/MM/AAAA"), QStringLiteral("Fecha reportada por el logger"),
                              systemFont(13), palette::fuchsia(), true),
                          "loggerDateBox", 18, 43, 91, 24);
    receiveLamp = place(new Lamp(this), "receiveLamp", 126, 38, 28, 34);
    receiveLamp->setBackdrop(background); // lit and put out with every frame
    receiveLamp->setAccessibleName(QStringLiteral("Recepción"));
    loggerTimeBox = place(lineEdit(this, QStringLiteral("HH:MM:SS"), QStringLiteral("Hora reportada por el logger"),
                              systemFont(13), palette::fuchsia(), true),
                          "loggerTimeBox", 168, 44, 91, 24);
    channelsOnlineIndicator = place(colourButton(this, QStringLiteral("      CANALES EN LINEA"),
                                                 QStringLiteral("      CANALES EN LINEA"), Qt::black, palette::lime(),
                                                 arialFont(12, true)),
                                    "channelsOnlineIndicator", 65, 73, 151, 24);
    channelsOnlineIndicator->setIndicator(true);

    // Four rows of four, "CANAL 1" to "CANAL 16" row by row.
    static const int tops[4] = {103, 144, 185, 226};
    for (int row = 0; row < 4; ++row) {
        const int lefts[4] = {2, row == 0 ? 71 : 73, 141, 211};
        for (int col = 0; col < 4; ++col) {
            // Row 2, column 3 gives 2 × 4 + 3 + 1 = 12, placed at left 211, top 185; only the
            // first row's second column sits at 71 instead of 73.
            const int channel = row * 4 + col + 1;
            auto *v = new ValueIndicator(this);
            v->setCaption(QStringLiteral("CANAL %1").arg(channel));
            v->setAccessibleName(QStringLiteral("Canal %1").arg(channel));
            v->setValueFont(systemFont(13, boldReading(channel)));
            place(v, QStringLiteral("channelReadout%1").arg(channel), lefts[col], tops[row], 72, 34);
            // channelReadouts holds channel n at index n − 1, so 0 to 15 for channels 1 to 16.
            channelReadouts[size_t(channel - 1)] = v;
        }
    }
    // The sixteen numbers change with every frame: drawn in one paint.
    auto *readoutValues = new ReadoutValues(this);
    readoutValues->setObjectName(QStringLiteral("readoutValues"));
    for (ValueIndicator *v : channelReadouts)
        readoutValues->add(v);

    thermometersButton = place(colourButton(this, QStringLiteral("Indicadores gráficos"),
                                            QStringLiteral("Indicadores gráficos"), Qt::black, palette::lime(),
                                            arialFont(11, true)),
                               "thermometersButton", 4, 264, 133, 25);
    thermometersButton->setCentred(true);

    // Items 0, 1, 2 are the order rateItemOfCode maps rate codes 4, 5, 6 to; showFrame selects the
    // item from each whole frame.
    loggerRateGroup = new RadioGroup(
        {QStringLiteral("15 MINUTOS"), QStringLiteral("30 MINUTOS"), QStringLiteral("60 MINUTOS")}, this);
    loggerRateGroup->setFont(arialFont(11, true));
    colourWidget(loggerRateGroup, QColor(255, 0, 0), palette::moneyGreen());
    loggerRateGroup->setCursor(Qt::PointingHandCursor);
    loggerRateGroup->setToolTip(QStringLiteral("Tasa de muestreo reportada por el logger"));
    place(loggerRateGroup, "loggerRateGroup", 17, 296, 103, 87);

    // showFrame replaces this caption with batteryCaption's, except that a level of exactly 76
    // keeps whichever caption is current.
    batteryMeter = place(new DialMeter(this), "batteryMeter", 148, 292, 129, 105);
    batteryMeter->setCaption(QStringLiteral("Nivel de batería"));

    rateChangeButton = place(colourButton(this, QStringLiteral("   CAMBIO DE TASA"), QStringLiteral("   CAMBIO DE TASA"),
                                          palette::aqua(), palette::lime(), arialFont(12, true),
                                          QStringLiteral("Cambia la tasa de muestreo")),
                             "rateChangeButton", 7, 401, 130, 33);

    memoryLabel = place(styledLabel(this, QStringLiteral(" Memoria ocupada: "), arialFont(11, true), Qt::black,
                                    palette::lime()),
                        "memoryLabel", 158, 405);
    // Editable, unlike the logger's date and time boxes.
    memoryUsedBox = place(lineEdit(this, QStringLiteral("0000"), QStringLiteral("Cantidad de posiciones de memoria utilizadas"),
                              arialFont(13, true), palette::lime(), false),
                          "memoryUsedBox", 157, 422, 37, 24);
    // No margins and the cursor at the start, so the number shows from its first digit in the
    // 37-pixel box.
    memoryUsedBox->setTextMargins(0, 0, 0, 0);
    memoryUsedBox->setCursorPosition(0);
    memoryMaxLabel = place(styledLabel(this, QStringLiteral(" Máx: 2000 "), arialFont(11), palette::lime(), Qt::black),
                           "memoryMaxLabel", 208, 429);
}

void MainWindow::buildRightHalf()
{
    const QString download = QStringLiteral("       DESCARGAR DATOS");
    downloadButton = place(colourButton(this, download, download, QColor(255, 255, 0), palette::lime(),
                                        arialFont(12, true), QStringLiteral("Descarga los datos del logger")),
                           "downloadButton", 300, 5, 166, 33);
    // Advanced by the session's downloadStep signal, connected in connectControls.
    downloadProgress = place(new PieGauge(this), "downloadProgress", 470, 6, 31, 28);
    downloadProgress->setMaxValue(50);
    downloadProgress->setAccessibleName(QStringLiteral("Actividad de la descarga"));
    // Read each time a download starts, in startDownload.
    wholeMemoryCheck = place(new QCheckBox(QStringLiteral("Forzar descarga completa"), this), "wholeMemoryCheck", 306,
                             48, 157, 17);
    clockSettingButton = place(colourButton(this, QStringLiteral("     FECHA Y HORA ACTUAL"), QString(),
                                            palette::lime(), palette::lime(), arialFont(12, true),
                                            QStringLiteral("Transfiere fecha y hora al logger")),
                               "clockSettingButton", 304, 78, 166, 33);
    pcDateLabel = place(styledLabel(this, QStringLiteral("Fecha de PC"), arialFont(11, true), Qt::white), "pcDateLabel",
                        356, 120);
    pcDateClock = place(new ClockDisplay(ClockDisplay::Date, this), "pcDateClock", 342, 137, 101, 28);
    pcDateClock->setAccessibleName(QStringLiteral("Fecha de PC"));
    pcTimeLabel = place(styledLabel(this, QStringLiteral("Hora de PC"), arialFont(11, true), Qt::white), "pcTimeLabel",
                        362, 180);
    pcTimeClock = place(new ClockDisplay(ClockDisplay::Time, this), "pcTimeClock", 342, 195, 101, 28);
    pcTimeClock->setAccessibleName(QStringLiteral("Hora de PC"));
    connectSwitch = place(new RockerSwitch(this), "connectSwitch", 348, 241, 91, 85);
    connectSwitch->setCaption(QStringLiteral("CONECTAR"));
    connectSwitch->setFont(arialFont(11, true));
    connectSwitch->setToolTip(QStringLiteral("Conectar/desconectar con el logger"));
    helpButton = place(colourButton(this, QStringLiteral("    QUIRANTE"), QStringLiteral("    QUIRANTE"),
                                    palette::skyBlue(), palette::lime(), arialFont(16, true, true),
                                    QStringLiteral("Ayuda para el uso del programa")),
                       "helpButton", 331, 357, 130, 33);
    aboutButton = place(colourButton(this, QStringLiteral(" ") + makerWebAddress(), QStringLiteral(" ") + makerWebAddress(),
                                     QColor(255, 0, 0), palette::lime(), arialFont(16, true, true),
                                     QStringLiteral("Nuestra empresa")),
                        "aboutButton", 308, 412, 177, 33);
}

void MainWindow::connectControls()
{
    // Beside the specified controls: open a saved download or export from a
    // context menu, the keyboard, or a file dropped on the window.
    openAction = addWindowAction(this, QStringLiteral("Abrir descarga o archivo..."), "openAction", QKeySequence::Open);
    // With this policy the window's own actions make up its right-click menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setAcceptDrops(true);
    connect(openAction, &QAction::triggered, this, [this] { emit openFileRequested(QString()); });
    newDownloadAction = addWindowAction(this, QStringLiteral("Nueva descarga"), "newDownloadAction", QKeySequence(Qt::CTRL | Qt::Key_D));
    abandonDownloadAction =
        addWindowAction(this, QStringLiteral("Abandonar la descarga"), "abandonDownloadAction", QKeySequence(Qt::Key_Escape));
    QAction *channelsAction = addWindowAction(this, QStringLiteral("Canales..."), "channelsAction", QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(channelsAction, &QAction::triggered, this, &MainWindow::channelsRequested);
    // Being checkable, its triggered signal carries the new checked state to liveLogToggled.
    liveLogAction = addWindowAction(this, QStringLiteral("Grabar en vivo"), "liveLogAction");
    liveLogAction->setCheckable(true);
    connect(liveLogAction, &QAction::triggered, this, &MainWindow::liveLogToggled);
    QAction *trendAction = addWindowAction(this, QStringLiteral("Tendencia en vivo"), "trendAction", QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(trendAction, &QAction::triggered, this, &MainWindow::trendRequested);
    QAction *alarmsAction = addWindowAction(this, QStringLiteral("Alarmas"), "alarmsAction", QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(alarmsAction, &QAction::triggered, this, &MainWindow::alarmsRequested);
    // Another port, or the same at another speed, without a restart: the
    // next connection takes it (and remembers it, as any connection does).
    portAction = addWindowAction(this, QStringLiteral("Puerto..."), "portAction", QKeySequence(Qt::CTRL | Qt::Key_P));
    // The port is edited only while disconnected; updateDownloadActions also disables the action
    // then, and the check here covers a trigger that still gets through.
    connect(portAction, &QAction::triggered, this, [this] {
        runGuarded([this] {
            if (!m_session.isConnected() && editPortSettings())
                m_portConfigured = true;
        });
    });
    connect(newDownloadAction, &QAction::triggered, this, [this] { runGuarded([this] { onNewDownload(); }); });
    connect(abandonDownloadAction, &QAction::triggered, this, [this] { runGuarded([this] { onAbandonDownload(); }); });
    // Both changes recompute all three actions' enabled state; the call below gives them the right
    // state before either signal arrives.
    connect(&m_session, &LoggerSession::connectionChanged, this, &MainWindow::updateDownloadActions);
    connect(&m_session, &LoggerSession::downloadingChanged, this, &MainWindow::updateDownloadActions);
    // A new download starts with no tip; showDownloadCount fills it as records arrive.
    connect(&m_session, &LoggerSession::downloadStarted, this, [this] { downloadProgress->setToolTip(QString()); });
    connect(&m_session, &LoggerSession::downloadCounted, this, &MainWindow::showDownloadCount);
    updateDownloadActions();

    // Beside the specified controls, in the one free place of the left half:
    // silence from the logger, which the specified controls cannot show.
    silenceLabel = place(styledLabel(this, QString(), arialFont(10, true), Qt::black, QColor(255, 255, 160)),
                         "silenceLabel", 141, 262);
    silenceLabel->setFixedSize(140, 30);
    silenceLabel->setWordWrap(true);
    silenceLabel->setAlignment(Qt::AlignCenter);
    // Hidden until the session reports silence; lineHeard hides it again.
    silenceLabel->hide();
    // And in the free band of the right half, under the switch's caption:
    // the channels in alarm.
    alarmLabel = place(styledLabel(this, QString(), arialFont(10, true), Qt::white, QColor(200, 0, 0)), "alarmLabel", 300,
                       331);
    alarmLabel->setFixedSize(240, 22);
    alarmLabel->setAlignment(Qt::AlignCenter);
    alarmLabel->setToolTip(QStringLiteral("Alarmas (Ctrl+L)"));
    // Shown only by showAlarmStates with a non-empty list.
    alarmLabel->hide();
    // connectionChanged also reaches updateDownloadActions and showConnection; Qt calls the slots
    // in the order they were connected.
    connect(&m_session, &LoggerSession::connectionChanged, this, [this](bool connected) {
        if (!connected) {
            // The logger's clock is no longer known.
            loggerDateBox->clear();
            loggerTimeBox->clear();
        }
    });
    connect(&m_session, &LoggerSession::lineSilent, this, &MainWindow::showSilence);
    connect(&m_session, &LoggerSession::lineHeard, silenceLabel, &QWidget::hide);

    // Wraps a handler in a lambda that holds its own copy and passes it to runGuarded when the
    // signal fires.
    auto guarded = [](auto handler) { return [handler] { runGuarded(handler); }; };
    connect(connectSwitch, &RockerSwitch::clicked, this, guarded([this] { onConnectSwitchClicked(); }));
    connect(connectSwitch, &RockerSwitch::mouseUp, this, guarded([this] { onConnectSwitchReleased(); }));
    connect(downloadButton, &ColourButton::clicked, this, guarded([this] { onDownloadClicked(); }));
    // Window buttons: each asks for its window and does nothing else.
    connect(clockSettingButton, &ColourButton::clicked, this, &MainWindow::clockWindowRequested);
    connect(rateChangeButton, &ColourButton::clicked, this, &MainWindow::rateWindowRequested);
    connect(thermometersButton, &ColourButton::clicked, this, &MainWindow::thermometersRequested);
    connect(helpButton, &ColourButton::clicked, this, &MainWindow::helpRequested);
    connect(aboutButton, &ColourButton::clicked, this, &MainWindow::aboutRequested);

    connect(&m_session, &LoggerSession::connectionChanged, this, &MainWindow::showConnection);
    connect(&m_session, &LoggerSession::receiveEvent, this, &MainWindow::onReceiveEvent);
    // The lamp held lit by onReceiveEvent is repainted when the receive event ends.
    connect(&m_session, &LoggerSession::receiveEventEnded, receiveLamp, &Lamp::paintIfChanged);
    connect(&m_session, &LoggerSession::liveFrame, this, &MainWindow::showFrame);
    connect(&m_session, &LoggerSession::downloadStep, downloadProgress, &PieGauge::step);
    connect(&m_session, &LoggerSession::downloadCompleted, this, &MainWindow::onDownloadFinished);
    // The first Tab reaches what a session starts with; the focus the window
    // opens with stays where it was.
    setTabOrder(loggerDateBox, connectSwitch);
}

// The first activation always counts; after that only one for which m_otherWindowWasActive is
// true, which activated clears.
bool MainWindow::event(QEvent *e)
{
    // Coming back from a modal window or another program does not count.
    if (e->type() == QEvent::WindowActivate && (!m_activatedOnce || m_otherWindowWasActive))
        activated();
    // Every event, counted or not, still reaches QWidget's own handling.
    return QWidget::event(e);
}

void MainWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Shown for the first time it counts as activated, even where no window
    // manager hands it the focus.
    if (!m_activatedOnce)
        activated();
}

void MainWindow::activated()
{
    // Both flags are set before the call is queued, so an activation event arriving before it runs
    // does not queue a second one.
    m_activatedOnce = true;
    m_otherWindowWasActive = false;
    // Queued so onActivated runs after the current event has finished, with the window already
    // shown under any dialog it opens.
    QMetaObject::invokeMethod(
        this, [this] { runGuarded([this] { onActivated(); }); }, Qt::QueuedConnection);
}

void MainWindow::onActivated()
{
    applyApplicationFormats();
    m_session.mainWindowActivated();
    downloadProgress->hide();
    // Until a port setup is accepted, or the thermometers window has been shown, every counted
    // activation opens the port dialog.
    if (!m_portConfigured)
        editPortSettings();
}

bool MainWindow::editPortSettings()
{
    // The dialog edits a copy; the session's settings change only when the dialog is accepted.
    PortSettings settings = m_session.portSettings();
    if (!PortSetupDialog::edit(settings, LoggerSession::systemPorts(), this))
        return false;
    m_session.setPortSettings(settings);
    return true;
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    // Closes the session and turns the switch and indicators off before the window goes.
    runGuarded([this] { onClosing(); });
    e->accept();
    // Closing the main window ends the application, whatever else is shown.
    QCoreApplication::quit();
}

namespace {
QString droppedFile(const QMimeData *data)
{
    // Null data and data without URLs give an empty path; otherwise the first local file among the
    // URLs wins and remote ones are skipped.
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}
} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent *e)
{
    // Refusing here shows the no-drop pointer for anything with no local file.
    if (!droppedFile(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *e)
{
    // The drop is accepted only when onDropped found a path.
    if (onDropped(e->mimeData()))
        e->acceptProposedAction();
}

bool MainWindow::onDropped(const QMimeData *data)
{
    const QString path = droppedFile(data);
    if (path.isEmpty())
        return false;
    // After the drop has returned to its source.
    QMetaObject::invokeMethod(this, [this, path] { emit openFileRequested(path); }, Qt::QueuedConnection);
    return true;
}

void MainWindow::onClosing()
{
    m_session.close();
    showConnection(false);
}

void MainWindow::onConnectSwitchClicked()
{
    // The logger's clock is unknown from the moment the switch is pressed; the next whole frame
    // fills it again.
    loggerDateBox->clear();
    loggerTimeBox->clear();
    // The press flipped the switch; it shows the link's state whatever happens.
    struct Resync {
        MainWindow *w;
        // Runs as toggleConnection returns or as the stack unwinds from it, so the switch and
        // indicators always end matching isConnected().
        ~Resync() { w->showConnection(w->m_session.isConnected()); }
    } resync{this};
    m_session.toggleConnection();
}

void MainWindow::onConnectSwitchReleased()
{
    // Puts back the normal pointer when the switch is released.
    setCursor(Qt::ArrowCursor);
}

void MainWindow::showConnection(bool connected)
{
    // Caption and state follow the link, and both indicators light with it.
    connectSwitch->setCaption(connected ? QStringLiteral("DESCONECTAR") : QStringLiteral("CONECTAR"));
    connectSwitch->setOn(connected);
    channelsOnlineIndicator->setOn(connected);
    loggerClockIndicator->setOn(connected);
}

void MainWindow::onDownloadClicked()
{
    downloadProgress->show();
    // After a completed download the button, now captioned "VER DATOS", asks for the data instead
    // of downloading again.
    if (m_dataDownloaded) {
        emit dataRequested();
        return;
    }
    startDownload();
}

void MainWindow::startDownload()
{
    // The wait cursor only when a download can really start; onDownloadFinished and
    // onAbandonDownload put the arrow back.
    if (m_session.isConnected())
        setCursor(Qt::WaitCursor);
    m_session.requestDownload(wholeMemoryCheck->isChecked());
}

void MainWindow::onNewDownload()
{
    // Mirrors the action's enabled state; it does not look at m_dataDownloaded, so it downloads
    // again after a completed one.
    if (!m_session.isConnected() || m_session.isDownloading())
        return;
    downloadProgress->show();
    startDownload();
}

void MainWindow::onAbandonDownload()
{
    if (!m_session.isDownloading())
        return;
    m_session.abandonDownload();
    // The gauge and the cursor go back as onDownloadFinished would leave them.
    downloadProgress->hide();
    setCursor(Qt::ArrowCursor);
}

void MainWindow::showAlarmStates(const QByteArray &states)
{
    // An empty list hides the label; "3;7" shows "ALARMA: 3 7", each ';' becoming a space.
    alarmLabel->setVisible(!states.isEmpty());
    alarmLabel->setText(QStringLiteral("ALARMA: ") + QString::fromLatin1(states).replace(QLatin1Char(';'), QLatin1Char(' ')));
}

void MainWindow::showSilence(qint64 sinceMs)
{
    // Milliseconds since the epoch become a local time of day, written as hours, minutes and
    // seconds of two digits each.
    const QTime t = QDateTime::fromMSecsSinceEpoch(sinceMs).time();
    silenceLabel->setText(QStringLiteral("Sin datos del registrador desde %1")
                              .arg(joinTimeText(twoDigitText(t.hour()), twoDigitText(t.minute()), twoDigitText(t.second()))));
    silenceLabel->show();
    // Raised so it lies above the widgets around the free place it sits in.
    silenceLabel->raise();
}

void MainWindow::updateDownloadActions()
{
    const bool downloading = m_session.isDownloading();
    // New download: connected and idle; port: only while disconnected; abandon: only during a
    // download.
    newDownloadAction->setEnabled(m_session.isConnected() && !downloading);
    portAction->setEnabled(!m_session.isConnected());
    abandonDownloadAction->setEnabled(downloading);
}

void MainWindow::showDownloadCount(qint64 received, const DownloadEstimate &e)
{
    QString tip = QStringLiteral("Descarga en curso: %1 bytes, %2 registros").arg(received).arg(e.records);
    // A negative expected count means no estimate, leaving only bytes and records: with 40 of
    // about 200 records and 12 s left the tip ends "40 registros de unos 200; faltan unos 12 s".
    if (e.expectedRecords >= 0)
        tip += QStringLiteral(" de unos %1; faltan unos %2 s").arg(e.expectedRecords).arg(e.secondsLeft);
    downloadProgress->setToolTip(tip);
}

void MainWindow::onDownloadFinished()
{
    downloadProgress->hide();
    setCursor(Qt::ArrowCursor);
    downloadButton->setCaptions(QStringLiteral("              VER DATOS"), QStringLiteral("                VER DATOS"));
    // From now on the button's clicks go to dataRequested; onNewDownload still starts fresh
    // downloads.
    m_dataDownloaded = true;
}

void MainWindow::onReceiveEvent(bool downloading)
{
    receiveLamp->setLitHeld(true);
    // The gauge shows only while the received data belong to a download.
    downloadProgress->setVisible(downloading);
}

void MainWindow::showFrame(const LiveFrame &frame)
{
    // Put out by each frame after being held lit by the receive event.
    receiveLamp->setLit(false);
    // Emptied by every frame, filled again only by a whole one.
    setTextIfChanged(loggerTimeBox, frame.complete() ? frame.timeText() : QString());
    setTextIfChanged(loggerDateBox, frame.complete() ? frame.dateText() : QString());
    // A frame with invalid channels leaves the readouts as they were, with the date and time boxes
    // already emptied.
    if (!frame.channelsValid())
        return;
    for (int k = 1; k <= kChannelCount; ++k)
        channelReadout(k)->setValue(frame.channels[size_t(k - 1)]);
    // Memory, battery and rate change only with a whole frame.
    if (!frame.complete())
        return;

    setTextIfChanged(memoryUsedBox, formatGeneral(frame.memoryPositionsUsed()));
    // Limited to 100 here, as batteryCaption expects: a reading of 130 shows 100 with "Nivel de
    // Batería".
    batteryMeter->setValue(qMin(frame.batteryLevel(), 100.0));
    batteryMeter->setCaption(batteryCaption(batteryMeter->value(), batteryMeter->caption()));
    const int item = rateItemOfCode(frame.rateCode);
    // A code outside 4 to 6 leaves the current selection.
    if (item >= 0)
        loggerRateGroup->setItemIndex(item);
}

void MainWindow::onThermometersShown()
{
    // With the thermometers up, activation no longer opens the port dialog.
    m_portConfigured = true;
    thermometersButton->hide();
    // The window moves 130 pixels right of where it stands; onThermometersClosed centres it again.
    move(x() + 130, y());
}

void MainWindow::onThermometersClosed()
{
    centreOnDesktop(this);
    thermometersButton->show();
}

void MainWindow::showLiveLog(bool on)
{
    // setChecked does not emit triggered, so this does not call liveLogToggled again.
    liveLogAction->setChecked(on);
}
