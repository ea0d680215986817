// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Thermocouples in degrees: the ITS-90 functions against the published
// reference tables, the reference junction fixed or taken from another
// channel, the settings that name them, and the CSV's columns.

#include "dumpbuilder.h"
#include "data/channelsettings.h"
#include "data/csvexport.h"
#include "data/recording.h"
#include "data/statistics.h"
#include "data/thermocouple.h"

#include <QTest>

#include <cmath>
#include <map>

Q_DECLARE_METATYPE(ThermocoupleType)

namespace {
ThermocoupleType typeOf(char letter)
{
    return thermocoupleTypeOf(letter).value();
}

// A thermocouple on channel 1 whose reading is its signal in µV.
ChannelSettings thermocoupleOnChannel1(ThermocoupleType type, double junction, int junctionChannel = 0)
{
    ChannelSettings channels = defaultChannelSettings();
    ChannelConversion &c = channels[0].conversion;
    c.kind = ChannelConversion::Kind::Thermocouple;
    c.thermocouple = type;
    c.gain = 1;
    c.coldJunctionCelsius = junction;
    c.coldJunctionChannel = junctionChannel;
    return channels;
}

std::array<ChannelFields, kChannelCount> fieldsOfLines(const QStringList &lines)
{
    std::array<ChannelFields, kChannelCount> fields;
    for (const QString &line : lines) {
        // "k field=value"
        const int k = line.section(QLatin1Char(' '), 0, 0).toInt();
        const QString key = line.section(QLatin1Char(' '), 1).section(QLatin1Char('='), 0, 0);
        const QString value = line.section(QLatin1Char('='), 1);
        ChannelFields &f = fields[size_t(k - 1)];
        if (key == QLatin1String("conversion"))
            f.conversion = value;
        else if (key == QLatin1String("ganancia"))
            f.gain = value;
        else if (key == QLatin1String("termopar"))
            f.thermocouple = value;
        else if (key == QLatin1String("union_fria"))
            f.coldJunction = value;
        else if (key == QLatin1String("unidad"))
            f.unit = value;
    }
    return fields;
}
} // namespace

class TestThermocouples : public QObject {
    Q_OBJECT

private slots:
    // The published tables (NIST Monograph 175, mV to a microvolt, reference
    // junction at 0 °C): the forward function gives each entry to within
    // its rounding; the inverse gives its temperature back within 0.1 °C
    // plus what the rounding is worth at that slope, with the reference
    // junction at 0 °C and at 25 °C (the signal then lacks E(25 °C)).
    void referenceTables_data()
    {
        QTest::addColumn<ThermocoupleType>("type");
        QTest::addColumn<double>("celsius");
        QTest::addColumn<double>("millivolts");
        const struct {
            char type;
            double celsius;
            double millivolts;
        } table[] = {
            {'B', 300, 0.431},    {'B', 500, 1.242},    {'B', 700, 2.431},    {'B', 1000, 4.834},   {'B', 1820, 13.820},
            {'E', -200, -8.825},  {'E', -100, -5.237},  {'E', 100, 6.319},    {'E', 500, 37.005},   {'E', 1000, 76.373},
            {'J', -210, -8.095},  {'J', -100, -4.633},  {'J', 100, 5.269},    {'J', 760, 42.919},   {'J', 1200, 69.553},
            {'K', -200, -5.891},  {'K', -100, -3.554},  {'K', 0, 0.000},      {'K', 100, 4.096},    {'K', 500, 20.644},
            {'K', 1000, 41.276},  {'K', 1372, 54.886},  {'N', -200, -3.990},  {'N', -100, -2.407},  {'N', 100, 2.774},
            {'N', 600, 20.613},   {'N', 1300, 47.513},  {'R', -50, -0.226},   {'R', 0, 0.000},      {'R', 250, 1.923},
            {'R', 1000, 10.506},  {'R', 1768.1, 21.103}, {'S', -50, -0.236},  {'S', 0, 0.000},      {'S', 250, 1.874},
            {'S', 1000, 9.587},   {'S', 1768, 18.693}, {'T', -200, -5.603}, {'T', -100, -3.379},  {'T', 100, 4.279},
            {'T', 200, 9.288},    {'T', 400, 20.872},
        };
        for (const auto &row : table)
            QTest::addRow("%c %g °C", row.type, row.celsius) << typeOf(row.type) << row.celsius << row.millivolts;
    }
    void referenceTables()
    {
        QFETCH(ThermocoupleType, type);
        QFETCH(double, celsius);
        QFETCH(double, millivolts);
        const double rounding = 0.0005 + 1e-9;
        QVERIFY2(std::abs(thermocoupleMillivolts(type, celsius) - millivolts) <= rounding,
                 qPrintable(QString::number(thermocoupleMillivolts(type, celsius), 'f', 6)));

        const CelsiusRange range = forwardRange(type);
        const double a = std::max(range.low, celsius - 1), b = std::min(range.high, celsius + 1);
        const double slope = (thermocoupleMillivolts(type, b) - thermocoupleMillivolts(type, a)) / (b - a);
        // E(25 °C) from the same tables.
        const double at25 = std::map<char, double>{{'B', -0.002}, {'E', 1.495}, {'J', 1.277}, {'K', 1.000},
                                                   {'N', 0.659},  {'R', 0.141}, {'S', 0.143}, {'T', 0.992}}
                                .at(thermocoupleLetter(type));
        for (double junction : {0.0, 25.0}) {
            // Two rounded entries when the junction is at 25 °C.
            const double allowed = 0.1 + (junction == 0 ? 1 : 2) * rounding / slope;
            const ChannelSettings channels = thermocoupleOnChannel1(type, junction);
            ChannelValues readings{};
            readings[0] = (millivolts - (junction == 0 ? 0 : at25)) * 1000; // what the terminals see, in µV
            const double got = channelValues(channels, readings)[0];
            QVERIFY2(std::abs(got - celsius) <= allowed,
                     qPrintable(QStringLiteral("%1 °C with the junction at %2 °C").arg(got, 0, 'f', 4).arg(junction)));
        }
    }

    // Every type, every tenth of a degree over its inverse's range: the
    // inverse undoes the forward function, with the junction at 0 °C and at
    // 25 °C, and never falls outside the range.
    void inverseUndoesForward_data()
    {
        QTest::addColumn<ThermocoupleType>("type");
        for (ThermocoupleType t : kThermocoupleTypes)
            QTest::addRow("%c", thermocoupleLetter(t)) << t;
    }
    void inverseUndoesForward()
    {
        QFETCH(ThermocoupleType, type);
        const CelsiusRange range = inverseRange(type);
        for (double junction : {0.0, 25.0}) {
            const double e0 = thermocoupleMillivolts(type, junction);
            double worst = 0;
            for (double t = range.low; t <= range.high; t += 0.1) {
                ChannelConversion c = thermocoupleOnChannel1(type, junction)[0].conversion;
                const double got = c.apply((thermocoupleMillivolts(type, t) - e0) * 1000, junction);
                QVERIFY2(!std::isnan(got), qPrintable(QString::number(t)));
                worst = std::max(worst, std::abs(got - t));
            }
            QVERIFY2(worst < 0.001, qPrintable(QString::number(worst)));
        }
    }

    // What has no temperature: beyond the type's table either way, a
    // reference junction beyond it, or none at all.
    void outOfRange_data()
    {
        QTest::addColumn<ThermocoupleType>("type");
        QTest::addColumn<double>("microvolts");
        QTest::addColumn<double>("junction");
        QTest::newRow("K above 1372 °C") << ThermocoupleType::K << 55000.0 << 0.0;
        QTest::newRow("K below -200 °C (no inverse)") << ThermocoupleType::K << -5900.0 << 0.0;
        QTest::newRow("B below 250 °C") << ThermocoupleType::B << 100.0 << 0.0;
        QTest::newRow("T above 400 °C with the junction at 25 °C") << ThermocoupleType::T << 20000.0 << 25.0;
        QTest::newRow("junction beyond the table") << ThermocoupleType::T << 1000.0 << 500.0;
        QTest::newRow("junction without a value") << ThermocoupleType::K << 1000.0 << qQNaN();
        QTest::newRow("signal without a value") << ThermocoupleType::K << qQNaN() << 25.0;
    }
    void outOfRange()
    {
        QFETCH(ThermocoupleType, type);
        QFETCH(double, microvolts);
        QFETCH(double, junction);
        QVERIFY(std::isnan(thermocoupleOnChannel1(type, junction)[0].conversion.apply(microvolts, junction)));
    }

    // The reference junction from another channel: an LM35 on channel 2
    // (250 mV, 25 °C), a type K on channel 1 leaning on it, a type T on
    // channel 3 leaning on channel 1; then the LM35 gone out of range takes
    // both with it.
    void junctionFromAnotherChannel()
    {
        ChannelSettings channels = thermocoupleOnChannel1(ThermocoupleType::K, 0, 2);
        channels[1].conversion.kind = ChannelConversion::Kind::Lm35;
        channels[2].conversion = channels[0].conversion;
        channels[2].conversion.thermocouple = ThermocoupleType::T;
        channels[2].conversion.coldJunctionChannel = 1;
        ChannelValues readings{};
        readings[0] = (4.096 - 1.000) * 1000; // K: 100 °C against 25 °C (1.000 mV)
        readings[1] = 250;
        readings[2] = (9.288 - 4.279) * 1000; // T: 200 °C against 100 °C
        const ChannelValues v = channelValues(channels, readings);
        QCOMPARE_LE(std::abs(v[0] - 100), 0.1);
        QCOMPARE(v[1], 25.0);
        QCOMPARE_LE(std::abs(v[2] - 200), 0.1);
        QCOMPARE(v[3], 0.0); // not converted: its reading

        readings[1] = qQNaN();
        const ChannelValues gone = channelValues(channels, readings);
        QVERIFY(std::isnan(gone[0]) && std::isnan(gone[1]) && std::isnan(gone[2]));
        QCOMPARE(coldJunctionChannels(channels), (QList<int>{1, 2}));
    }

    // The settings' words for a thermocouple, and each wrong one told with
    // its channel and field; a reference junction that is the channel
    // itself, not in °C, or in a loop, refused across the channels.
    void settingsOfThermocouples_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("told"); // empty: channel 1 is a thermocouple
        const QString k = QStringLiteral("1 conversion=termopar|1 ganancia=10|1 termopar=K");
        auto rows = [](const QString &s) { return s.split(QLatin1Char('|')); };
        QTest::newRow("fixed junction, decimal comma") << rows(k + "|1 union_fria=23,5") << "";
        QTest::newRow("no junction: 0 °C") << rows(k) << "";
        QTest::newRow("lower-case type, junction an LM35")
            << rows("1 conversion=termopar|1 ganancia=10|1 termopar=j|1 union_fria=Canal2|2 conversion=lm35") << "";
        QTest::newRow("junction a linear channel in °C")
            << rows(k + "|1 union_fria=canal2|2 conversion=lineal|2 ganancia=0.1|2 unidad=°C") << "";
        QTest::newRow("no type") << rows("1 conversion=termopar|1 ganancia=10")
                                 << "Canal 1, termopar: \"\" no es B, E, J, K, N, R, S ni T";
        QTest::newRow("unknown type") << rows("1 conversion=termopar|1 ganancia=10|1 termopar=C")
                                      << "Canal 1, termopar: \"C\" no es B, E, J, K, N, R, S ni T";
        QTest::newRow("no gain") << rows("1 conversion=termopar|1 termopar=K") << "Canal 1, ganancia: \"\" no es un número";
        QTest::newRow("junction channel 17") << rows(k + "|1 union_fria=canal17")
                                             << "Canal 1, unión fría: \"canal17\" no es canal1 a canal16";
        QTest::newRow("junction beyond the type's table")
            << rows("1 conversion=termopar|1 ganancia=10|1 termopar=B|1 union_fria=-10")
            << "Canal 1, unión fría: -10 °C está fuera de la tabla del tipo B";
        QTest::newRow("junction itself") << rows(k + "|1 union_fria=canal1")
                                         << "Canal 1, unión fría: \"canal1\" es el propio canal";
        QTest::newRow("junction not in °C") << rows(k + "|1 union_fria=canal2") << "Canal 1, unión fría: el canal 2 no da °C";
        QTest::newRow("junctions in a loop")
            << rows(k + "|1 union_fria=canal2|2 conversion=termopar|2 ganancia=10|2 termopar=T|2 union_fria=canal3"
                        "|3 conversion=termopar|3 ganancia=10|3 termopar=T|3 union_fria=canal1")
            << "Canal 1, unión fría: canal2 vuelve a este canal";
    }
    void settingsOfThermocouples()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, told);
        QList<Problem> found;
        const ChannelSettings channels = channelSettingsOf(fieldsOfLines(lines), &found);
        QStringList problems;
        for (const Problem &p : std::as_const(found))
            problems << p.message;
        const ChannelConversion &c = channels[0].conversion;
        if (told.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
            QCOMPARE(c.kind, ChannelConversion::Kind::Thermocouple);
            QCOMPARE(c.unitText(), QStringLiteral("°C"));
            // What the settings file keeps makes the same setting again.
            std::array<ChannelFields, kChannelCount> again;
            for (int k = 0; k < kChannelCount; ++k)
                again[size_t(k)] = fieldsOf(channels[size_t(k)]);
            const ChannelSettings back = channelSettingsOf(again, nullptr);
            QCOMPARE(back[0].conversion.thermocouple, c.thermocouple);
            QCOMPARE(back[0].conversion.coldJunctionChannel, c.coldJunctionChannel);
            QCOMPARE(back[0].conversion.coldJunctionCelsius, c.coldJunctionCelsius);
            QCOMPARE(back[0].conversion.gain, c.gain);
        } else {
            QVERIFY2(!problems.isEmpty() && problems.first().startsWith(told), qPrintable(problems.join(QLatin1Char('\n'))));
            QVERIFY(problems.first().endsWith(QStringLiteral("El canal queda \"Sin convertir\".")));
            QCOMPARE(c.kind, ChannelConversion::Kind::None);
        }
    }

    // The CSV: a thermocouple's column in °C, empty where out of range, and
    // its reference junction's column after the converted ones; the
    // statistics take its values sample by sample and leave the rest out.
    void csvAndStatistics()
    {
        ChannelSettings channels = thermocoupleOnChannel1(ThermocoupleType::K, 0, 2);
        channels[0].name = QStringLiteral("horno");
        channels[0].conversion.gain = 10; // µV per count
        channels[1].conversion.kind = ChannelConversion::Kind::Lm35;
        // Row 1: 100 °C against 25 °C; row 2: past the table; row 3: 1000 °C against 20 °C.
        const int readings[][2] = {{310, 250}, {9000, 250}, {4048, 200}};
        DumpMemory memory;
        const Recording r = decodeDump(dumpOf(3, [&](int channel, int sample) {
                                           return channel <= 2 ? readings[sample - 1][channel - 1] : 0;
                                       }),
                                       Recording::Form::Whole, memory);
        const QList<QByteArray> lines = csvText(r, &channels).split('\n');
        QVERIFY(lines.first().endsWith(",horno (\xc2\xb0" "C),CANAL2 (\xc2\xb0" "C),union fria canal 1 (\xc2\xb0" "C)\r"));
        auto tail = [&](int row) { return lines.at(row).chopped(1).split(',').mid(17); };
        QCOMPARE(tail(2).mid(1), (QList<QByteArray>{"25", "25"}));
        QVERIFY(tail(2).first().isEmpty());
        QCOMPARE_LE(std::abs(tail(1).first().toDouble() - 100), 0.1);
        QCOMPARE_LE(std::abs(tail(3).first().toDouble() - 999.9), 0.2); // 40.48 + 0.798 mV
        QCOMPARE(tail(3).last(), QByteArray("20"));

        const RecordingStatistics stats = statisticsOf(r, 1, 3, &channels);
        QCOMPARE(stats[0].valueSamples, 2);
        QCOMPARE_LE(std::abs(stats[0].valueMinimum - 100), 0.1);
        const QStringList row = statisticsTable(stats, r, channels).at(1);
        QCOMPARE(row.first(), QStringLiteral("horno"));
        QCOMPARE(row.last(), QStringLiteral("°C"));
    }
};

QTEST_GUILESS_MAIN(TestThermocouples)
#include "tst_thermocouples.moc"
