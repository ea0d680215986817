// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/printpreview.h"

#include "widgets/channelplot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int kDefaultMargin = 10; // per cent of the page, each side

// The range stops at 45 % so two opposite margins take at most 90 %, which leaves at least a tenth
// of the page for the chart.
QSpinBox *marginBox(QWidget *parent, const char *name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, 45);
    box->setSuffix(QStringLiteral(" %"));
    box->setValue(kDefaultMargin);
    return box;
}
} // namespace

QString PrintPreview::pdfEntry()
{
    return QStringLiteral("Archivo PDF");
}

// The margins are per cent of the page's own width and height; for a 1000×800 page with 10 % left
// and right and 5 % top and bottom this gives x 100, y 40, width 800, height 720.
QRectF PrintPreview::marginArea(const QRectF &page, const QMarginsF &m)
{
    return QRectF(page.left() + page.width() * m.left() / 100, page.top() + page.height() * m.top() / 100,
                  page.width() * (100 - m.left() - m.right()) / 100, page.height() * (100 - m.top() - m.bottom()) / 100);
}

// Gives an empty rectangle when the margins leave no room or the chart has no size, so nothing is
// drawn. Without proportions the chart fills the margin area; with them it is scaled to fit,
// centred across and kept at the top. For an 800×400 area and a 400×300 chart the fit is about
// 533×400, moved right by about 133.
QRectF PrintPreview::chartArea(const QRectF &page, const QMarginsF &m, const QSizeF &chart, bool keepProportions)
{
    const QRectF area = marginArea(page, m);
    if (area.width() <= 0 || area.height() <= 0 || chart.isEmpty())
        return {};
    if (!keepProportions)
        return area;
    const QSizeF fitted = chart.scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.left() + (area.width() - fitted.width()) / 2, area.top(), fitted.width(), fitted.height());
}

// Detail is clamped to 0..100 and turned into a factor from 1 to 2; a 600×400 chart at detail 25
// is laid out at 750×500, then shrunk into the page area, so lines and text come out finer.
QSize PrintPreview::layoutSize(const QSize &chart, int detail)
{
    const double factor = 1 + qBound(0, detail, 100) / 100.0;
    return QSize(qRound(chart.width() * factor), qRound(chart.height() * factor));
}

PrintPreview::PrintPreview(ChannelPlot *chart, QWidget *parent, std::shared_ptr<Dialogs> dialogs)
    : QDialog(parent)
    , m_chart(chart)
    , m_dialogs(std::move(dialogs))
    , m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("printPreview"));
    setWindowTitle(QStringLiteral("Vista preliminar de impresión"));
    resize(860, 600);
    m_printer.setFullPage(true); // margins are per cent of the whole sheet
    // Landscape here matches the landscape button checked below, so the printer and the radio
    // buttons start in agreement.
    m_printer.setPageOrientation(QPageLayout::Landscape);

    auto *controls = new QVBoxLayout;

    auto *printerBox = new QGroupBox(QStringLiteral("Impresora"), this);
    auto *printerLayout = new QVBoxLayout(printerBox);
    printerChoice = new QComboBox(printerBox);
    printerChoice->setObjectName(QStringLiteral("printerChoice"));
    printerChoice->addItems(QPrinterInfo::availablePrinterNames());
    printerChoice->addItem(pdfEntry());
    const QString preferred = QPrinterInfo::defaultPrinterName();
    // The PDF entry is last, so with no default printer the dialog prints to PDF; otherwise the
    // default printer's entry is selected.
    printerChoice->setCurrentIndex(preferred.isEmpty() ? printerChoice->count() - 1 : printerChoice->findText(preferred));
    setupButton = new QPushButton(QStringLiteral("Configurar..."), printerBox);
    setupButton->setObjectName(QStringLiteral("setupButton"));
    printerLayout->addWidget(printerChoice);
    printerLayout->addWidget(setupButton);
    controls->addWidget(printerBox);

    auto *paperBox = new QGroupBox(QStringLiteral("Papel"), this);
    auto *paperLayout = new QVBoxLayout(paperBox);
    portraitButton = new QRadioButton(QStringLiteral("Vertical"), paperBox);
    portraitButton->setObjectName(QStringLiteral("portraitButton"));
    landscapeButton = new QRadioButton(QStringLiteral("Horizontal"), paperBox);
    landscapeButton->setObjectName(QStringLiteral("landscapeButton"));
    landscapeButton->setChecked(true);
    paperLayout->addWidget(portraitButton);
    paperLayout->addWidget(landscapeButton);
    controls->addWidget(paperBox);

    auto *marginsBox = new QGroupBox(QStringLiteral("Márgenes"), this);
    auto *marginsLayout = new QGridLayout(marginsBox);
    leftMargin = marginBox(marginsBox, "leftMargin");
    topMargin = marginBox(marginsBox, "topMargin");
    rightMargin = marginBox(marginsBox, "rightMargin");
    bottomMargin = marginBox(marginsBox, "bottomMargin");
    marginsLayout->addWidget(new QLabel(QStringLiteral("Izquierdo"), marginsBox), 0, 0);
    marginsLayout->addWidget(leftMargin, 0, 1);
    marginsLayout->addWidget(new QLabel(QStringLiteral("Superior"), marginsBox), 1, 0);
    marginsLayout->addWidget(topMargin, 1, 1);
    marginsLayout->addWidget(new QLabel(QStringLiteral("Derecho"), marginsBox), 2, 0);
    marginsLayout->addWidget(rightMargin, 2, 1);
    marginsLayout->addWidget(new QLabel(QStringLiteral("Inferior"), marginsBox), 3, 0);
    marginsLayout->addWidget(bottomMargin, 3, 1);
    showMarginsCheck = new QCheckBox(QStringLiteral("Ver márgenes"), marginsBox);
    showMarginsCheck->setObjectName(QStringLiteral("showMarginsCheck"));
    showMarginsCheck->setChecked(true);
    resetMarginsButton = new QPushButton(QStringLiteral("Restablecer"), marginsBox);
    resetMarginsButton->setObjectName(QStringLiteral("resetMarginsButton"));
    marginsLayout->addWidget(showMarginsCheck, 4, 0, 1, 2);
    marginsLayout->addWidget(resetMarginsButton, 5, 0, 1, 2);
    controls->addWidget(marginsBox);

    auto *drawingBox = new QGroupBox(QStringLiteral("Dibujo"), this);
    auto *drawingLayout = new QGridLayout(drawingBox);
    detailSlider = new QSlider(Qt::Horizontal, drawingBox);
    detailSlider->setObjectName(QStringLiteral("detailSlider"));
    detailSlider->setRange(0, 100);
    detailSlider->setPageStep(25);
    drawingLayout->addWidget(new QLabel(QStringLiteral("Detalle:"), drawingBox), 0, 0, 1, 2);
    drawingLayout->addWidget(new QLabel(QStringLiteral("Normal"), drawingBox), 1, 0);
    drawingLayout->addWidget(new QLabel(QStringLiteral("Más"), drawingBox), 1, 1, Qt::AlignRight);
    drawingLayout->addWidget(detailSlider, 2, 0, 1, 2);
    proportionalCheck = new QCheckBox(QStringLiteral("Mantener proporciones"), drawingBox);
    proportionalCheck->setObjectName(QStringLiteral("proportionalCheck"));
    proportionalCheck->setChecked(true);
    drawingLayout->addWidget(proportionalCheck, 3, 0, 1, 2);
    controls->addWidget(drawingBox);

    controls->addStretch();
    printButton = new QPushButton(QStringLiteral("Imprimir"), this);
    printButton->setObjectName(QStringLiteral("printButton"));
    closeButton = new QPushButton(QStringLiteral("Cerrar"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    controls->addWidget(printButton);
    controls->addWidget(closeButton);

    // The preview draws through m_printer; each updatePreview emits paintRequested, which
    // renderPages answers.
    preview = new QPrintPreviewWidget(&m_printer, this);
    preview->setObjectName(QStringLiteral("preview"));
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(preview, 1);

    connect(preview, &QPrintPreviewWidget::paintRequested, this, &PrintPreview::renderPages);
    // Setting the index above happened before this slot was connected, so the initial choice is
    // applied here by hand.
    choosePrinter();

    connect(printerChoice, &QComboBox::currentIndexChanged, this, &PrintPreview::choosePrinter);
    connect(setupButton, &QPushButton::clicked, this, [this] {
        // The page set-up dialog edits m_printer directly; after OK its orientation is copied into
        // the radio buttons, which fires the toggled handler below and sets the same orientation
        // again.
        QPageSetupDialog dialog(&m_printer, this);
        if (dialog.exec() == QDialog::Accepted) {
            const bool portrait = m_printer.pageLayout().orientation() == QPageLayout::Portrait;
            (portrait ? portraitButton : landscapeButton)->setChecked(true);
            preview->updatePreview();
        }
    });
    // Only the portrait button is connected: the two buttons are exclusive, so checking landscape
    // unchecks portrait and this handler sees false.
    connect(portraitButton, &QRadioButton::toggled, this, [this](bool portrait) {
        m_printer.setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        preview->updatePreview();
    });
    // Every control that changes the page asks the preview to redraw, which runs renderPages again
    // with the new values.
    for (QSpinBox *box : {leftMargin, topMargin, rightMargin, bottomMargin})
        connect(box, &QSpinBox::valueChanged, preview, &QPrintPreviewWidget::updatePreview);
    connect(showMarginsCheck, &QCheckBox::toggled, preview, &QPrintPreviewWidget::updatePreview);
    // Each setValue emits valueChanged, so a reset can redraw the preview up to four times.
    connect(resetMarginsButton, &QPushButton::clicked, this, [this] {
        for (QSpinBox *box : {leftMargin, topMargin, rightMargin, bottomMargin})
            box->setValue(kDefaultMargin);
    });
    connect(detailSlider, &QSlider::valueChanged, preview, &QPrintPreviewWidget::updatePreview);
    connect(proportionalCheck, &QCheckBox::toggled, preview, &QPrintPreviewWidget::updatePreview);
    connect(printButton, &QPushButton::clicked, this, &PrintPreview::onPrintClicked);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

QMarginsF PrintPreview::marginsPercent() const
{
    return QMarginsF(leftMargin->value(), topMargin->value(), rightMargin->value(), bottomMargin->value());
}

void PrintPreview::choosePrinter()
{
    // The PDF entry is matched by its text, so a system printer with the same name would be taken
    // as PDF.
    if (printerChoice->currentText() == pdfEntry()) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        m_printer.setOutputFormat(QPrinter::NativeFormat);
        m_printer.setPrinterName(printerChoice->currentText());
    }
    // A new printer may have its own page: keep the orientation chosen here.
    m_printer.setPageOrientation(portraitButton && portraitButton->isChecked() ? QPageLayout::Portrait
                                                                                : QPageLayout::Landscape);
    if (preview)
        preview->updatePreview();
}

void PrintPreview::renderPages(QPrinter *printer)
{
    QCPPainter painter(printer);
    if (!painter.isActive())
        return;
    // With full-page mode the rectangle covers the whole sheet in device pixels, which is what the
    // per cent margins are measured against.
    const QRectF page = printer->pageLayout().fullRectPixels(printer->resolution());
    const QRectF area = chartArea(page, marginsPercent(), m_chart->size(), proportionalCheck->isChecked());
    // The chart is laid out at the detail size and then painted into the area, so detail changes
    // how fine the drawing is, not where it sits.
    if (!area.isEmpty())
        m_chart->paintInto(painter, area, layoutSize(m_chart->size(), detailSlider->value()));
    // The margins show in the preview only, never on paper.
    if (showMarginsCheck->isChecked() && !m_printing) {
        painter.setPen(QPen(Qt::gray, 0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(marginArea(page, marginsPercent()));
    }
}

bool PrintPreview::onPrintClicked()
{
    // For PDF output a file name is asked first; Cancel returns false and nothing is printed.
    if (m_printer.outputFormat() == QPrinter::PdfFormat) {
        const QString path = m_dialogs->askFile(this, {FileQuestion::Kind::Save, "pdfDialog",
                                                       QStringLiteral("Imprimir en archivo PDF"),
                                                       {QStringLiteral("PDF (*.pdf)")}, QStringLiteral("pdf"), {}, {}});
        if (path.isEmpty())
            return false;
        m_printer.setOutputFileName(path);
    }
    // m_printing stays true only while print() renders onto the printer, so renderPages leaves the
    // dashed margin rectangle off the paper.
    m_printing = true;
    preview->print();
    m_printing = false;
    // The file name is cleared so a chosen PDF path does not carry over to the next print.
    m_printer.setOutputFileName(QString());
    return true;
}
