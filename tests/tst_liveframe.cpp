// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/livetexts.h"
#include "link/liveframe.h"

#include <QTest>

namespace {
// A frame with every field set: 14:30:05 on 05/11/2007, battery 153, rate 5,
// channel k = 100 * k, memory counter 001 000.
QString sampleFrame()
{
    // The leading characters take positions 0 to 16, so the first channel starts at position 17.
    QString f = QStringLiteral("3014051107051530") + QStringLiteral("5");
    for (int k = 1; k <= 16; ++k) {
        const int v = 100 * k;
        // Each channel is five digits, two for v / 256 and three for v % 256; channel 16 is 1600 =
        // 6 * 256 + 64, written "06064".
        f += QStringLiteral("%1%2").arg(v / 256, 2, 10, QChar('0')).arg(v % 256, 3, 10, QChar('0'));
    }
    // The memory counter takes positions 97 to 102 and the CR takes position 103, so the frame is
    // 17 + 16 * 5 + 6 + 1 = 104 characters.
    f += QStringLiteral("001000") + QChar('\r');
    return f;
}
} // namespace

class TestLiveFrame : public QObject {
    Q_OBJECT
private slots:
    void decodesEveryField()
    {
        const QString frame = sampleFrame();
        QCOMPARE(frame.size(), kLiveFrameLength);
        const LiveFrame f = decodeLiveFrame(frame);
        QVERIFY(f.complete());
        QCOMPARE(f.dateText(), QStringLiteral("05/11/2007"));
        QCOMPARE(f.timeText(), QStringLiteral("14:30:05"));
        QCOMPARE(f.batteryCode, 153);
        // The level is half the code, so 153 gives 76.5.
        QCOMPARE(f.batteryLevel(), 76.5);
        QCOMPARE(f.rateCode, 5);
        for (int k = 1; k <= 16; ++k)
            QCOMPARE(f.channels[size_t(k - 1)], 100 * k);
        // The counter reads as high * 256 + low, less 31, divided by 32: "001000" gives (256 - 31)
        // / 32 = 7.03125.
        QCOMPARE(f.memoryPositionsUsed(), 7.03125);
    }

    void channelHighPartIsNotLimited()
    {
        QString frame = sampleFrame();
        // Positions 17 to 21 are channel 1, and "99999" decodes unclamped in both parts: 99 * 256
        // + 999 = 26343.
        frame.replace(17, 5, QStringLiteral("99999"));
        QCOMPARE(decodeLiveFrame(frame).channels[0], 99 * 256 + 999);
    }

    void memoryCounter_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<double>("positions");
        QTest::newRow("empty") << "000031" << 0.0;
        QTest::newRow("one") << "000063" << 1.0;
        QTest::newRow("full") << "250031" << 2000.0;
        QTest::newRow("fraction") << "001000" << 7.03125;
        // A counter below 31 gives a negative count: "000000" gives -31 / 32.
        QTest::newRow("below the base") << "000000" << -31.0 / 32.0;
    }
    void memoryCounter()
    {
        QFETCH(QString, digits);
        QFETCH(double, positions);
        QString frame = sampleFrame();
        frame.replace(97, 6, digits);
        QCOMPARE(decodeLiveFrame(frame).memoryPositionsUsed(), positions);
    }

    void nonDigitStopsWhereItStands_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("stage");
        // A non-digit anywhere in positions 0 to 96 fails before the channels; in positions 97 to
        // 102 all channels are already decoded; the CR at position 103 is never read as a digit.
        QTest::newRow("first") << 0 << int(LiveFrame::Stage::FailedBeforeChannels);
        QTest::newRow("unused position 15") << 15 << int(LiveFrame::Stage::FailedBeforeChannels);
        QTest::newRow("channel 7") << 50 << int(LiveFrame::Stage::FailedBeforeChannels);
        QTest::newRow("memory high") << 98 << int(LiveFrame::Stage::FailedInMemoryCounter);
        QTest::newRow("memory low last") << 102 << int(LiveFrame::Stage::FailedInMemoryCounter);
        QTest::newRow("position 103 is not read") << 103 << int(LiveFrame::Stage::Complete);
    }
    void nonDigitStopsWhereItStands()
    {
        QFETCH(int, position);
        QFETCH(int, stage);
        QString frame = sampleFrame();
        frame[position] = QLatin1Char('Z');
        const LiveFrame f = decodeLiveFrame(frame);
        QCOMPARE(int(f.stage), stage);
        // Only a failed decode is checked for where it stopped and on which character.
        if (stage != int(LiveFrame::Stage::Complete)) {
            QCOMPARE(f.failedPosition, position);
            QCOMPARE(f.failedCharacter, QLatin1Char('Z'));
        }
        if (stage == int(LiveFrame::Stage::FailedInMemoryCounter))
            QCOMPARE(f.channels[15], 1600);
    }

    void batteryCaption_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<QString>("caption");
        QTest::newRow("above 76") << 76.5 << "Nivel de Batería";
        // A level of exactly 76 counts as neither good nor low, so the caption passed in comes
        // back unchanged.
        QTest::newRow("exactly 76 keeps") << 76.0 << "previous";
        QTest::newRow("below 76") << 75.5 << "REEMPLAZAR PILAS";
    }
    void batteryCaption()
    {
        QFETCH(double, level);
        QFETCH(QString, caption);
        QCOMPARE(::batteryCaption(level, QStringLiteral("previous")), caption);
    }
};

// Runs without an application object, since these checks call the decoder and the caption function
// directly.
QTEST_APPLESS_MAIN(TestLiveFrame)
#include "tst_liveframe.moc"
