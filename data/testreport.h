// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a test report says, as text: who ran the test, on what, the
// download's start, rate and samples, and how each channel was set up. The
// PDF it goes into is laid out by the windows.

#include "data/channelsettings.h"
#include "data/recording.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Asked of the user for each report, and offered again the next time.
struct ReportDetails {
    QString operatorName;
    QString sample;
    QString notes;
};

ReportDetails rememberedReportDetails();
void rememberReportDetails(const ReportDetails &details);

// The title page's rows, label and value: the operator, the sample, the
// download's start, rate, samples and span, and when the report was made.
QList<QStringList> reportSummary(const Recording &recording, const ReportDetails &details, const QDateTime &made);

// A heading row, then one row per channel: its number, name, conversion
// and its fields, unit and alarm limits, as the settings file words them.
QList<QStringList> channelSetupTable(const ChannelSettings &channels);
