// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/testreport.h"

#include "core/formats.h"
#include "core/usersettings.h"

namespace {
// The keys under which the report's details are remembered from one report to the next.
const QString kOperatorKey = QStringLiteral("informe/operador");
const QString kSampleKey = QStringLiteral("informe/muestra");
const QString kNotesKey = QStringLiteral("informe/notas");

// A kind not listed, like None, falls through to "Sin convertir".
QString conversionName(ChannelConversion::Kind kind)
{
    switch (kind) {
    case ChannelConversion::Kind::Lm35:
        return QStringLiteral("LM35");
    case ChannelConversion::Kind::Linear:
        return QStringLiteral("Lineal");
    case ChannelConversion::Kind::Thermocouple:
        return QStringLiteral("Termopar");
    case ChannelConversion::Kind::None:
        break;
    }
    return QStringLiteral("Sin convertir");
}
} // namespace

ReportDetails rememberedReportDetails()
{
    return {rememberedValue(kOperatorKey).toString(), rememberedValue(kSampleKey).toString(),
            rememberedValue(kNotesKey).toString()};
}

void rememberReportDetails(const ReportDetails &details)
{
    remember(kOperatorKey, details.operatorName);
    remember(kSampleKey, details.sample);
    remember(kNotesKey, details.notes);
}

QList<QStringList> reportSummary(const Recording &recording, const ReportDetails &details, const QDateTime &made)
{
    // The operator and the sample always head the page, even when they are empty; later rows
    // appear only when the recording has them.
    QList<QStringList> rows{{QStringLiteral("Operador"), details.operatorName},
                            {QStringLiteral("Muestra"), details.sample}};
    if (recording.hasStart)
        rows << QStringList{QStringLiteral("Inicio del registrador"),
                            recording.start.dateText() + QLatin1Char(' ') + recording.start.timeText()};
    if (!recording.rateText.isEmpty())
        rows << QStringList{QStringLiteral("Tasa de muestreo"), recording.rateText};
    // Always present, since every recording has a count.
    rows << QStringList{QStringLiteral("Muestras"), QString::number(recording.sampleCount())};
    const QString span = timeSpanText(recording);
    // An empty span text means no span can be given, so the row is left out.
    if (!span.isEmpty())
        rows << QStringList{QStringLiteral("Lapso"), span};
    rows << QStringList{QStringLiteral("Informe hecho el"),
                        formatDate(made.date()) + QLatin1Char(' ') + formatTime(made.time())};
    return rows;
}

QList<QStringList> channelSetupTable(const ChannelSettings &channels)
{
    QList<QStringList> rows{{QStringLiteral("Canal"), QStringLiteral("Nombre"), QStringLiteral("Conversión"),
                             QStringLiteral("Ganancia"), QStringLiteral("Desplazamiento"), QStringLiteral("Unidad"),
                             QStringLiteral("Termopar"), QStringLiteral("Unión fría"), QStringLiteral("Alarma alta"),
                             QStringLiteral("Alarma baja"), QStringLiteral("Histéresis"), QStringLiteral("Abierto")}};
    // Channels are numbered from 1 in the table and indexed from 0 in the settings.
    for (int k = 1; k <= kChannelCount; ++k) {
        const ChannelSetting &s = channels[size_t(k - 1)];
        const ChannelFields f = fieldsOf(s);
        // Gain and offset show only for linear and thermocouple channels; the thermocouple type
        // and cold junction only for thermocouples. Other cells are left empty, so every row keeps
        // twelve columns.
        const bool linear = s.conversion.kind == ChannelConversion::Kind::Linear;
        const bool thermocouple = s.conversion.kind == ChannelConversion::Kind::Thermocouple;
        rows << QStringList{QString::number(k),
                            s.name,
                            conversionName(s.conversion.kind),
                            linear || thermocouple ? f.gain : QString(),
                            linear || thermocouple ? f.offset : QString(),
                            s.conversion.unitText(),
                            thermocouple ? f.thermocouple : QString(),
                            thermocouple ? f.coldJunction : QString(),
                            f.alarmHigh,
                            f.alarmLow,
                            f.alarmHigh.isEmpty() && f.alarmLow.isEmpty() ? QString() : f.hysteresis,
                            f.openReading};
    }
    return rows;
}
