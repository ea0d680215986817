// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The test report as one PDF on A4 laid across: the title page with the
// operator's details and notes, the channels' set-up, the chart as vectors
// with its legend, and the statistics; every page numbered and dated.

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QCPPainter;
class QIODevice;

struct TestReportPages {
    QString title; // the PDF's title
    QList<QStringList> summary; // label, value
    QString notes;
    QList<QStringList> channels; // heading row first
    QList<QStringList> statistics; // heading row first
    QString statisticsSpan; // the samples of the statistics and the chart
    QString made; // the report's date and time, on every page
};

// Draws the chart into the rectangle given, keeping its proportions.
using ReportChartPainter = std::function<void(QCPPainter &painter, const QRectF &target)>;

// Writes the report into `device`; false when nothing could be drawn on it.
bool writeTestReportPdf(QIODevice *device, const TestReportPages &pages, const ReportChartPainter &chart);
