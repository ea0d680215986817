// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/datawindow.h"

#include "core/errors.h"
#include "core/files.h"
#include "core/formats.h"
#include "core/palette.h"
#include "data/csvexport.h"
#include "data/export.h"
#include "data/xlsxexport.h"
#include "windows/stringgrid.h"
#include "widgets/bevel.h"
#include "widgets/compactstyle.h"
#include "widgets/fonts.h"
#include "widgets/gradientbackground.h"
#include "widgets/placement.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

namespace {
// Column 0 numbers the rows, columns 1 and 2 hold the date and the time, and channel k sits at
// column k + 2.
constexpr int kGridColumns = 19;
constexpr int kGridRows = 2048; // shown at start, and emptied by every rebuild
// Widths in pixels, by column index from 0, applied once in the constructor.
const int kColumnWidths[kGridColumns] = {37, 52, 46, 31, 31, 28, 28, 30, 29, 31, 29, 30, 29, 30, 29, 29, 29, 28, 28};

// A read-only box 24 pixels high on the row at top 54, in lime on teal, for the start date, start
// time or rate.
QLineEdit *startBox(QWidget *parent, const char *name, const QFont &font, int left, int width)
{
    auto *e = place(new QLineEdit(parent), name, left, 54, width, 24);
    e->setReadOnly(true);
    // A display: the focus, and the shortcuts with it, start in the grid.
    e->setFocusPolicy(Qt::NoFocus);
    e->setFont(font);
    colourWidget(e, palette::lime(), palette::teal());
    return e;
}

QLabel *whiteLabel(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    return place(styledLabel(parent, text, arialFont(13, true), Qt::white), name, left, top);
}

// Reached with Tab, it shows the dotted mark of the main window's buttons.
class PictureButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // The normal button is drawn first, then the focus mark 2 pixels inside its edges, only while
    // the button has focus.
    void paintEvent(QPaintEvent *e) override
    {
        QToolButton::paintEvent(e);
        if (hasFocus()) {
            QPainter p(this);
            drawFocusMark(p, rect().adjusted(2, 2, -2, -2));
        }
    }
};

// A 49 by 52 button on the row at top 39, with a 24-pixel standard style icon and its caption
// below it.
QToolButton *pictureButton(QWidget *parent, const char *name, const QString &caption, const QString &hint,
                           QStyle::StandardPixmap picture, int left)
{
    auto *b = place(new PictureButton(parent), name, left, 39, 49, 52);
    b->setText(caption);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFont(arialFont(8));
    b->setAutoRaise(false);
    return b;
}

// Row 0 above the date, the time and the sixteen channels.
void writeHeadingRow(StringGrid *grid)
{
    // Column 0 of row 0 is not written here; showRecording has emptied it before this is called.
    grid->setCell(1, 0, QStringLiteral("FECHA:"));
    grid->setCell(2, 0, QStringLiteral("HORA:"));
    for (int k = 1; k <= kChannelCount; ++k)
        grid->setCell(k + 2, 0, QStringLiteral("CH%1").arg(k));
}

// Shows `texts` in a column given by its current index, rows 1 to `rows`.
void writeColumn(StringGrid *grid, int column, qsizetype rows, CellTextsPtr texts)
{
    // logicalColumn turns the column as shown into the model's column, so a moved column still
    // gets its own texts. Writing starts at row 1, which keeps the heading row.
    grid->gridModel().setColumn(grid->logicalColumn(column), 1, rows, std::move(texts));
}

// Where a recording's column goes (1 the date, 2 the time, k + 2 channel k):
// the place a text export had it in, else its own.
int placeOf(const Recording &r, int column)
{
    // If a text export saved the order {3, 1, 2, ...}, column 1 is found at index 1 and goes to
    // place 2, and column 3 goes to place 1. A column missing from the list, or an empty list,
    // keeps its own number.
    const qsizetype at = r.savedColumnOrder.indexOf(column);
    return at < 0 ? column : int(at) + 1;
}
} // namespace

DataWindow::DataWindow(CurrentRecording &current, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint),
      m_current(current)
{
    setObjectName(QStringLiteral("dataWindow"));
    setWindowTitle(QStringLiteral("DATOS DESCARGADOS"));
    resize(691, 395);
    setFont(sansSerifFont(11));

    background = new GradientBackground(palette::teal(), QColor(160, 160, 164), this);
    background->setObjectName(QStringLiteral("background"));
    titleLabel = whiteLabel(this, "titleLabel", QStringLiteral("G  R  I  L  L  A    D  E    D  A  T  O  S"), 212, 6);
    startDateLabel = whiteLabel(this, "startDateLabel", QStringLiteral(" Fecha de inicio "), 15, 36);
    startTimeLabel = whiteLabel(this, "startTimeLabel", QStringLiteral(" Hora de inicio "), 147, 36);
    rateLabel = whiteLabel(this, "rateLabel", QStringLiteral(" Tasa de muestreo "), 273, 36);
    startDateBox = startBox(this, "startDateBox", arialFont(13, true), 6, 121);
    startTimeBox = startBox(this, "startTimeBox", sansSerifFont(13, true), 135, 121);
    rateBox = startBox(this, "rateBox", arialFont(13, true), 273, 136);
    chartButton = pictureButton(this, "chartButton", QStringLiteral("GRAFICAR"),
                                QStringLiteral("Muestra gráfico preliminar"), QStyle::SP_FileDialogContentsView, 429);
    saveButton = pictureButton(this, "saveButton", QStringLiteral("GUARDAR"),
                               QStringLiteral("Guarda los datos en disco"), QStyle::SP_DialogSaveButton, 507);

    // The grid fills the window below the buttons and grows with it in both directions.
    grid = place(new StringGrid(kGridColumns, this), "grid", 4, 99, 677, 286);
    followWindowGrowth(grid, Qt::Horizontal | Qt::Vertical); // more rows and columns when larger
    grid->setRowCountShown(kGridRows);
    grid->setFont(arialFont(9, true));
    grid->horizontalHeader()->setFont(arialFont(9, true));
    grid->verticalHeader()->setFont(arialFont(9, true));
    grid->horizontalHeader()->setStyle(compactStyle());
    grid->verticalHeader()->setStyle(compactStyle());
    QPalette gp = grid->palette();
    gp.setColor(QPalette::Base, palette::moneyGreen());
    gp.setColor(QPalette::Text, QColor(255, 0, 0));
    gp.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    grid->setPalette(gp);
    grid->horizontalHeader()->setFixedHeight(20);
    for (int c = 0; c < kGridColumns; ++c)
        grid->setColumnWidthAt(c, kColumnWidths[c]);

    // Beside the buttons: open a saved download or export, and CSV, from a
    // context menu and the keyboard.
    openAction = addWindowAction(this, QStringLiteral("Abrir descarga o archivo..."), "openAction", QKeySequence::Open);
    csvAction = addWindowAction(this, QStringLiteral("Exportar CSV..."), "csvAction", QKeySequence(Qt::CTRL | Qt::Key_E));
    // Where this build writes workbooks.
    QAction *excelAction = nullptr;
    // The Excel entry, its shortcut and its place in the grid menu exist only when xlsxAvailable()
    // is true. That is why excelAction may stay null and is checked again before it is added to
    // the grid.
    if (xlsxAvailable()) {
        excelAction = addWindowAction(this, QStringLiteral("Exportar a Excel..."), "excelAction",
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
        connect(excelAction, &QAction::triggered, this,
                [this] { runGuarded([this] { exportExcel(this, *m_dialogs, recording(), m_channels); }); });
    }
    QAction *spanishCsvAction = addWindowAction(this, spanishCsvActionText(), "spanishCsvAction");
    connect(spanishCsvAction, &QAction::triggered, this,
            [this] { runGuarded([this] { exportSpanishCsv(this, *m_dialogs, recording(), m_channels); }); });
    QAction *statisticsAction = addWindowAction(this, QStringLiteral("Estadísticas..."), "statisticsAction");
    connect(statisticsAction, &QAction::triggered, this, &DataWindow::statisticsRequested);
    QAction *reportAction = addWindowAction(this, QStringLiteral("Informe de ensayo..."), "reportAction",
                                            QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(reportAction, &QAction::triggered, this, &DataWindow::reportRequested);
    // The selected cells with their headings, tab-separated, for a spreadsheet.
    QAction *copyAction = addWindowAction(this, QStringLiteral("Copiar"), "copyAction", QKeySequence::Copy);
    // An empty selection copies nothing, so the clipboard keeps what it held before.
    connect(copyAction, &QAction::triggered, this, [this] {
        if (const QString text = grid->selectionText(); !text.isEmpty())
            QGuiApplication::clipboard()->setText(text);
    });
    // These three calls set the order of the grid's context menu: copy, open, CSV, Excel when
    // present, Spanish CSV, statistics, report.
    grid->addActions({copyAction, openAction, csvAction});
    if (excelAction)
        grid->addAction(excelAction);
    grid->addActions({spanishCsvAction, statisticsAction, reportAction});
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Right-clicking outside the grid lists the window's own actions.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(openAction, &QAction::triggered, this, &DataWindow::openRequested);
    connect(csvAction, &QAction::triggered, this, [this] { runGuarded([this] { onCsvClicked(); }); });
    // Ctrl+G as "Guardar" in Spanish office programs; F for figure.
    saveButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    chartButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(saveButton, &QToolButton::clicked, this, [this] { runGuarded([this] { onSaveClicked(); }); });
    connect(chartButton, &QToolButton::clicked, this, &DataWindow::chartRequested);
    centreOnDesktop(this);
}

void DataWindow::addToGridMenu(QAction *action)
{
    grid->addAction(action);
}

// The reader keeps a pointer to the grid rather than a copy of its text, so each call reads the
// grid as it is at that moment. Text is read by the column as shown. Numbers come from the model
// after the column is turned into the model's column.
CellReader DataWindow::cells() const
{
    const StringGrid *g = grid;
    return {[g](int column, int row) { return g->cell(column, row); },
            [g](int column, int row) { return g->gridModel().number(g->logicalColumn(column), row); }};
}

// A spontaneous show, such as one restoring a minimised window, does not refill the grid. Only
// showing it from the program does.
void DataWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Once per opening: shown and hidden again only by opening and closing.
    if (!e->spontaneous())
        rebuild();
}

// open() must come first: showRecording reads recording(), which is m_current.shown(). The damage
// is reported only after the grid is filled, so the rows decoded before the fault stay on screen
// behind the message.
void DataWindow::rebuild()
{
    const Recording &r = m_current.open();
    showRecording();
    if (r.damage)
        reportError(r.damage);
}

void DataWindow::showRecording()
{
    const Recording &r = recording();
    const bool saved = r.form == Recording::Form::Saved;
    // A dump empties columns 0 to 11; the channels after them are rewritten
    // row by row, as far as the records decode.
    const int lastEmptied = saved ? kGridColumns - 1 : 11;
    // All kGridRows rows of each emptied column are cleared, not only the rows the new recording
    // fills.
    for (int c = 0; c <= lastEmptied; ++c)
        grid->gridModel().clearCells(grid->logicalColumn(c), 0, kGridRows);
    // The extra row is the heading row. A recording of 100 rows shows rows 0 to 100.
    grid->setRowCountShown(r.rowCount + 1);
    if (saved) {
        // Nothing of the start or the rate is in a saved form.
        for (QLineEdit *box : {startDateBox, startTimeBox, rateBox})
            box->clear();
    } else {
        if (!r.hasStart)
            return; // the header did not decode: the boxes keep what they showed
        rateBox->setText(r.rateText);
        startDateBox->setText(r.start.dateText());
        startTimeBox->setText(r.start.timeText());
    }
    // Date and time columns are written only when the recording has sample times, and only for as
    // many rows as there are times.
    if (r.hasTimes()) {
        writeColumn(grid, placeOf(r, 1), r.times.size(), sampleDateTexts(r.times));
        writeColumn(grid, placeOf(r, 2), r.times.size(), sampleTimeTexts(r.times));
    }
    writeHeadingRow(grid);
    // The row numbers always go to column 0 as shown, not through placeOf.
    writeColumn(grid, 0, r.rowCount, rowNumberTexts());
    // Each channel gets as many rows as there are readings. The date and time columns use the
    // count of times instead, and the row numbers use rowCount.
    for (int k = 1; k <= kChannelCount; ++k)
        writeColumn(grid, placeOf(r, k + 2), r.readings.size(), readingTexts(r.readings, k - 1));
}

// Asks for a .txt path, starting from the last name chosen, and writes the grid's text over
// rowCount rows. An empty path means the dialog was cancelled.
void DataWindow::onSaveClicked()
{
    FileQuestion question;
    question.kind = FileQuestion::Kind::TextExport;
    question.name = "saveDialog";
    question.suffix = QStringLiteral("txt");
    question.suggestedName = m_lastSaveName;
    const QString path = m_dialogs->askFile(this, question);
    if (path.isEmpty())
        return;
    // The name is kept before the overwrite question, so declining still starts the next dialog
    // from it.
    m_lastSaveName = path;
    if (QFileInfo::exists(path) && !m_dialogs->confirmOverwrite(this, path))
        return;
    // The text comes from cells(), meaning the grid as displayed in its current column order, not
    // from the recording's values.
    if (const Problem failed = writeFileReplacing(path, exportText(cells(), recording().rowCount)))
        reportError(failed);
}

// Builds the CSV from the recording's values plus the channel settings for the added columns. The
// chosen path goes straight to writeAdditionFile, with no overwrite question of the kind
// onSaveClicked asks.
void DataWindow::onCsvClicked()
{
    const QString path = m_dialogs->askFile(this, csvQuestion());
    if (path.isEmpty())
        return;
    if (const Problem failed = writeAdditionFile(path, csvText(recording(), &m_channels)))
        reportError(failed);
}

