// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart's print preview: the page as it will print, with the printer,
// its set-up, the paper's orientation, the four margins in per cent of the
// page, the drawing detail and whether the chart keeps its proportions.

#include <QDialog>
#include <QMarginsF>
#include <QPrinter>

#include "windows/dialogs.h"

#include <memory>

class ChannelPlot;
class QCheckBox;
class QComboBox;
class QPrintPreviewWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

class PrintPreview : public QDialog {
    Q_OBJECT
public:
    PrintPreview(ChannelPlot *chart, QWidget *parent = nullptr,
                 std::shared_ptr<Dialogs> dialogs = std::make_shared<Dialogs>());

    // The entry that prints to a PDF file rather than to a printer.
    static QString pdfEntry();

    // The page less the margins, given in per cent of the page.
    static QRectF marginArea(const QRectF &page, const QMarginsF &marginsPercent);
    // Where the chart goes on a page of `page` size (device pixels), for the
    // margins in per cent of the page and with or without its proportions.
    static QRectF chartArea(const QRectF &page, const QMarginsF &marginsPercent, const QSizeF &chart,
                            bool keepProportions);
    // The size the chart is laid out at for a drawing detail from 0 (as on
    // screen) to 100 (twice as much room: finer lines and smaller type).
    static QSize layoutSize(const QSize &chart, int detail);

    QMarginsF marginsPercent() const;

public slots:
    // Prints on the chosen printer, or into a PDF file; true when it printed.
    bool onPrintClicked();

private:
    QComboBox *printerChoice;
    QPushButton *setupButton;
    QRadioButton *portraitButton;
    QRadioButton *landscapeButton;
    QSpinBox *leftMargin;
    QSpinBox *topMargin;
    QSpinBox *rightMargin;
    QSpinBox *bottomMargin;
    QCheckBox *showMarginsCheck;
    QPushButton *resetMarginsButton;
    QSlider *detailSlider;
    QCheckBox *proportionalCheck;
    QPushButton *printButton;
    QPushButton *closeButton;
    QPrintPreviewWidget *preview;

    void choosePrinter();
    void renderPages(QPrinter *printer);

    ChannelPlot *m_chart;
    std::shared_ptr<Dialogs> m_dialogs;
    QPrinter m_printer;
    bool m_printing = false;
};
