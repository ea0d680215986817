// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/testreportpdf.h"

#include "core/errors.h"
#include "widgets/fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <qcustomplot.h>

#include <memory>

namespace {
// In points: the writer works at 72 dots an inch.
constexpr double kMargin = 36;
constexpr double kFooter = 18;

// Builds a full-width HTML table with every cell escaped. With headingRow, the first row uses th
// cells on a grey background.
QString htmlTable(const QList<QStringList> &rows, bool headingRow)
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">");
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const bool heading = headingRow && r == 0;
        html += heading ? QStringLiteral("<tr style=\"background-color:#dddddd\">") : QStringLiteral("<tr>");
        for (const QString &cell : rows.at(r)) {
            const QString text = cell.toHtmlEscaped();
            html += heading ? QStringLiteral("<th>%1</th>").arg(text) : QStringLiteral("<td>%1</td>").arg(text);
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// A document laid out in pages of `page` size on `device`.
std::unique_ptr<QTextDocument> pagedDocument(const QString &html, QPaintDevice *device, const QSizeF &page)
{
    // Layout uses the PDF writer as its device, so text is measured at 72 dots per inch. The
    // margin is zero and the page size equals the content rectangle, so pageCount matches the
    // pages drawn.
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(device);
    doc->setDefaultFont(arialPointFont(8));
    doc->setDocumentMargin(0);
    doc->setPageSize(page);
    doc->setHtml(html);
    return doc;
}

// Draws one page by shifting the document up by page times the content height. For example, with
// 505-point pages, page 2 shows document y 1010 to 1515 at the content's top.
void drawDocumentPage(QPainter &painter, QTextDocument &doc, int page, const QRectF &content)
{
    painter.save();
    const QRectF clip(0, page * content.height(), content.width(), content.height());
    painter.translate(content.left(), content.top() - clip.top());
    // A table's outer border lies just past the page's width.
    doc.drawContents(&painter, clip.adjusted(-2, 0, 2, 0));
    painter.restore();
}
} // namespace

// Pages run in this order: the front document (summary, notes, then channels on a new page), one
// chart page, then the statistics document. The total is known before drawing, so each footer can
// say "Página n de N". It returns false when the painter cannot start; otherwise it returns the
// result of ending the painter.
bool writeTestReportPdf(QIODevice *device, const TestReportPages &pages, const ReportChartPainter &chart)
{
    QPdfWriter pdf(device);
    // At 72 dots per inch, one device unit is one point, which matches kMargin and kFooter.
    pdf.setResolution(72);
    // Zero page margins make `paper` the whole sheet; the margins are applied through `content`.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    pdf.setCreator(applicationTitle());
    pdf.setTitle(pages.title);
    const QRectF paper(QPointF(0, 0), QSizeF(pdf.width(), pdf.height()));
    // For A4 landscape, about 842 by 595 points, this leaves a content area of 770 by 505 points
    // at (36, 36).
    const QRectF content = paper.adjusted(kMargin, kMargin, -kMargin, -kMargin - kFooter);

    const QString front = QStringLiteral("<h1>Informe de ensayo</h1>") + htmlTable(pages.summary, false)
        + QStringLiteral("<h3>Notas</h3><p style=\"white-space:pre-wrap\">%1</p>").arg(pages.notes.toHtmlEscaped())
        + QStringLiteral("<h2 style=\"page-break-before:always\">Canales</h2>") + htmlTable(pages.channels, true);
    const QString back = QStringLiteral("<h2>Estadísticas</h2><p>%1</p>").arg(pages.statisticsSpan.toHtmlEscaped())
        + htmlTable(pages.statistics, true);
    const auto frontDoc = pagedDocument(front, &pdf, content.size());
    const auto backDoc = pagedDocument(back, &pdf, content.size());
    const int frontPages = frontDoc->pageCount();
    // The added one is the chart page between the two documents.
    const int total = frontPages + 1 + backDoc->pageCount();

    QCPPainter painter(&pdf);
    if (!painter.isActive())
        return false;
    const QFont small = arialPointFont(8);
    for (int page = 0; page < total; ++page) {
        // The writer starts with one page open, so a new page is begun only before the second and
        // later pages.
        if (page > 0)
            pdf.newPage();
        if (page < frontPages) {
            drawDocumentPage(painter, *frontDoc, page, content);
        } else if (page == frontPages) {
            painter.setFont(arialPointFont(14, true));
            painter.setPen(Qt::black);
            const QRectF title(content.left(), content.top(), content.width(), 24);
            painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Gráfico"));
            // The chart shows the samples the statistics count.
            painter.setFont(arialPointFont(9));
            painter.drawText(title.translated(0, 22), Qt::AlignLeft | Qt::AlignVCenter, pages.statisticsSpan);
            // The chart starts 50 points down, below the title band and the span line drawn 22
            // points lower.
            chart(painter, content.adjusted(0, 50, 0, 0));
        } else {
            drawDocumentPage(painter, *backDoc, page - frontPages - 1, content);
        }
        painter.setFont(small);
        painter.setPen(Qt::black);
        // The footer fills the 18-point band below the content. With a 595-point sheet, its top is
        // at 547, six points below the content's bottom edge at 541.
        const QRectF footer(content.left(), paper.bottom() - kMargin - kFooter + 6, content.width(), kFooter);
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Informe de ensayo, %1").arg(pages.made));
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Página %1 de %2").arg(page + 1).arg(total));
    }
    return painter.end();
}
