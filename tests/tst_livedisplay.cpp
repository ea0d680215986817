// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The live display: what the main window and the thermometer window render
// from the frames the link decodes, and what a non-digit leaves behind.

#include "appfixture.h"
#include "testsupport/parts.h"
#include "framebuilder.h"
#include "widgets/accessibility.h"
#include "widgets/barthermometer.h"
#include "widgets/colourbutton.h"
#include "widgets/dialmeter.h"
#include "widgets/lamp.h"
#include "widgets/piegauge.h"
#include "widgets/radiogroup.h"
#include "widgets/valueindicator.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

// Counts a lamp's paints that showed it lit, and what the last one showed.
struct PaintWatch : QObject {
    explicit PaintWatch(Lamp *lamp)
        : m_lamp(lamp)
    {
        lamp->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            lastLit = m_lamp->isLit();
            litPaints += lastLit;
        }
        return false;
    }
    int litPaints = 0;
    bool lastLit = false;

private:
    Lamp *m_lamp;
};

class TestLiveDisplay : public QObject {
    Q_OBJECT
    AppFixture app;

    // The logger time box is used as the sign that a default-built frame reached the display; a
    // default FrameBuilder is expected to yield this time.
    bool decoded() const { return part<QLineEdit>(app.main, "loggerTimeBox")->text() == QLatin1String("14:30:05"); }

private slots:
    // As the program does, before its windows are made.
    void initTestCase() { installInstrumentAccessibility(); }
    // Each test starts from a fresh fixture with the connection toggled once, so bytes fed to the
    // port are handled by the link.
    void init()
    {
        app.setUp();
        app.toggleConnection();
    }
    void cleanup() { app.tearDown(); }

    // The frame here is 104 bytes: 103 of them only light the receive lamp, and the last byte
    // completes the frame, fills the time box and puts the lamp out.
    void frameIsDecodedOnlyByTheEventThatCompletesIt()
    {
        const QByteArray f = FrameBuilder().build();
        app.port->feed(f.left(103));
        QVERIFY(!decoded());
        QVERIFY(part<Lamp>(app.main, "receiveLamp")->isLit());
        app.port->feed(f.mid(103));
        QVERIFY(decoded());
        QVERIFY(!part<Lamp>(app.main, "receiveLamp")->isLit());
    }

    // The lamp is seen lit while a frame arrives in pieces, painted when the
    // first piece is handled, before the event loop runs again; a frame in
    // one piece never paints it lit.
    void lampIsPaintedLitWhileAFrameArrives_data()
    {
        // Piece sizes must add up to the frame length of 104, or the frame never completes.
        QTest::addColumn<QList<int>>("pieces");
        QTest::addColumn<bool>("paintedLit");
        QTest::newRow("in pieces") << QList<int>{14, 14, 76} << true;
        QTest::newRow("in one piece") << QList<int>{104} << false;
    }
    void lampIsPaintedLitWhileAFrameArrives()
    {
        QFETCH(QList<int>, pieces);
        QFETCH(bool, paintedLit);
        // The window must be exposed, with pending events flushed, before watching, so only paints
        // caused by the fed pieces are counted.
        app.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.main));
        QCoreApplication::processEvents();
        auto *lamp = part<Lamp>(app.main, "receiveLamp");
        PaintWatch watch(lamp);
        const QByteArray f = FrameBuilder().build();
        qsizetype at = 0;
        for (int size : pieces) {
            app.port->feed(f.mid(at, size));
            at += size;
            // Checked only while the frame is still incomplete: each feed paints at most once, and
            // no event loop runs between feeds, so the count stays at the single lit paint from
            // the first piece.
            if (at < f.size())
                QCOMPARE(watch.litPaints, 1); // no event has run in between
        }
        // Flushes the paints queued by the last piece; the final paint must show the lamp unlit.
        QCoreApplication::processEvents();
        QVERIFY(decoded());
        // With {14, 14, 76} the first piece paints the lamp lit; with {104} it goes out within the
        // same handling, so no lit paint is ever counted.
        QCOMPARE(watch.litPaints > 0, paintedLit);
        QVERIFY(!watch.lastLit); // out with the frame
    }

    void decodedFrameReachesEveryControl()
    {
        FrameBuilder b;
        // Channel 3 gets a one-digit value and channel 13 a four-digit one to check how the
        // readout text is padded; the other channels keep the builder's defaults.
        b.channel(3, 5).channel(13, 4095);
        app.port->feed(b.build());
        QCOMPARE(part<QLineEdit>(app.main, "loggerDateBox")->text(), QStringLiteral("05/11/2007"));
        QCOMPARE(part<QLineEdit>(app.main, "loggerTimeBox")->text(), QStringLiteral("14:30:05"));
        QCOMPARE(part<QLineEdit>(app.main, "memoryUsedBox")->text(), QStringLiteral("7,03125"));
        QCOMPARE(part<DialMeter>(app.main, "batteryMeter")->value(), 76.5);
        QCOMPARE(part<RadioGroup>(app.main, "loggerRateGroup")->itemIndex(), 1);
        for (int k = 1; k <= 16; ++k) {
            // Channel k lands on the readout captioned "CANAL k" and the thermometer "Canal k".
            const auto *v = app.main->findChild<ValueIndicator *>(QStringLiteral("channelReadout%1").arg(k));
            QCOMPARE(v->caption(), QStringLiteral("CANAL %1").arg(k));
            QCOMPARE(v->value(), double(b.channels[size_t(k - 1)]));
            const auto *t = app.thermometers->findChild<BarThermometer *>(QStringLiteral("channelThermometer%1").arg(k));
            QCOMPARE(t->caption(), QStringLiteral("Canal %1").arg(k));
            QCOMPARE(t->value(), double(b.channels[size_t(k - 1)]));
        }
        // The readout pads short values: 5 is shown as "05", while 4095 is shown as it stands.
        QCOMPARE(app.main->channelReadout(3)->valueText(), QStringLiteral("05"));
        QCOMPARE(app.main->channelReadout(13)->valueText(), QStringLiteral("4095"));
    }

    // What a screen reader gets of the instruments after a frame: each a
    // name and the value as shown; a button its caption and a press.
    void instrumentsReadAsTheyShow()
    {
        app.port->feed(FrameBuilder().channel(3, 5).channel(13, 4095).build());
        // When an object has no accessible interface the lambda returns a marker string, so the
        // comparison fails instead of dereferencing null.
        const auto read = [](QObject *o, QAccessible::Text t) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(o);
            return a ? a->text(t) : QStringLiteral("<none>");
        };
        QWidget *main = app.main;
        QCOMPARE(read(app.main->channelReadout(3), QAccessible::Name), QStringLiteral("Canal 3"));
        QCOMPARE(read(app.main->channelReadout(3), QAccessible::Value), QStringLiteral("05 mV"));
        QAccessibleInterface *readout = QAccessible::queryAccessibleInterface(app.main->channelReadout(13));
        QCOMPARE(readout->textInterface()->text(0, -1), QStringLiteral("4095 mV"));
        QCOMPARE(readout->valueInterface()->currentValue().toDouble(), 4095.0);
        // The battery value is read in the display's locale, with a comma as the decimal mark and
        // a percent unit.
        QCOMPARE(read(part<DialMeter>(main, "batteryMeter"), QAccessible::Value), QStringLiteral("76,5 %"));
        QCOMPARE(read(part<Lamp>(main, "receiveLamp"), QAccessible::Name), QStringLiteral("Recepción"));
        QCOMPARE(read(part<Lamp>(main, "receiveLamp"), QAccessible::Value), QStringLiteral("apagada"));
        QCOMPARE(read(part<ColourButton>(main, "channelsOnlineIndicator"), QAccessible::Name),
                 QStringLiteral("CANALES EN LINEA"));
        QCOMPARE(read(part<ColourButton>(main, "channelsOnlineIndicator"), QAccessible::Value), QStringLiteral("encendido"));
        QAccessibleInterface *download = QAccessible::queryAccessibleInterface(part<ColourButton>(main, "downloadButton"));
        QCOMPARE(download->role(), QAccessible::Button);
        QCOMPARE(download->text(QAccessible::Name), QStringLiteral("DESCARGAR DATOS"));
        QVERIFY(download->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        const auto *t = app.thermometers->findChild<BarThermometer *>(QStringLiteral("channelThermometer13"));
        QCOMPARE(read(const_cast<BarThermometer *>(t), QAccessible::Name), QStringLiteral("Canal 13"));
    }

    void nonDigitLeavesPartialEffects_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("channelsShown");
        // The three positions are the bad byte in an unused spot, inside channel 7 and inside the
        // memory counter; only the last one leaves the channels updated.
        QTest::newRow("unused position 15") << 15 << false;
        QTest::newRow("channel 7") << 50 << false;
        QTest::newRow("memory counter") << 98 << true;
    }
    void nonDigitLeavesPartialEffects()
    {
        QFETCH(int, position);
        QFETCH(bool, channelsShown);
        // The first frame sets the values the second one is compared against: channel 16 at 1600,
        // memory 7,03125, battery 76.5 and rate item 1.
        FrameBuilder first;
        app.port->feed(first.build());

        // Every field of the second frame differs from the first, so a field the broken frame did
        // write would show up as a change.
        FrameBuilder second;
        second.minutes = 45;
        second.battery = 151;
        second.rate = 6;
        second.memoryHigh = 0;
        second.memoryLow = 63;
        second.channel(16, 42);
        QByteArray bad = second.build();
        // A single letter replaces one digit of an otherwise valid 104-byte frame.
        bad[position] = 'Z';
        app.port->feed(bad);

        QVERIFY(!part<Lamp>(app.main, "receiveLamp")->isLit());
        // A bad byte at 15 or 50 leaves channel 16 at the first frame's 1600, while a bad byte at
        // 98 still lets the new 42 through to both windows.
        QCOMPARE(app.main->channelReadout(16)->value(), channelsShown ? 42.0 : 1600.0);
        QCOMPARE(app.thermometers->channelThermometer(16)->value(), channelsShown ? 42.0 : 1600.0);
        // Memory, battery and rate keep the first frame's values in every row, while the time and
        // date boxes below are cleared.
        QCOMPARE(part<QLineEdit>(app.main, "memoryUsedBox")->text(), QStringLiteral("7,03125"));
        QCOMPARE(part<DialMeter>(app.main, "batteryMeter")->value(), 76.5);
        QCOMPARE(part<RadioGroup>(app.main, "loggerRateGroup")->itemIndex(), 1);
        QCOMPARE(part<QLineEdit>(app.main, "loggerTimeBox")->text(), QString());
        QCOMPARE(part<QLineEdit>(app.main, "loggerDateBox")->text(), QString());
        // The next frame is shown again.
        app.port->feed(first.build());
        // A broken frame leaves no lasting state: the next good frame is decoded, and no error was
        // reported along the way.
        QVERIFY(decoded());
        QVERIFY(app.errors.isEmpty());
    }

    void batteryCodeOnTheMeter_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("shown");
        QTest::addColumn<QString>("caption");
        // The meter shows half the code, so 153 gives 76.5, and the value is capped at 100, so 250
        // gives 100. Codes of 151 and below set the warning caption, codes of 153 and above set
        // the normal one, and 152 changes neither.
        QTest::newRow("153") << 153 << 76.5 << "Nivel de Batería";
        QTest::newRow("152 keeps the initial caption") << 152 << 76.0 << "Nivel de batería";
        QTest::newRow("151") << 151 << 75.5 << "REEMPLAZAR PILAS";
        QTest::newRow("250 limited to 100") << 250 << 100.0 << "Nivel de Batería";
        QTest::newRow("60 below the scale") << 60 << 30.0 << "REEMPLAZAR PILAS";
    }
    void batteryCodeOnTheMeter()
    {
        QFETCH(int, code);
        QFETCH(double, shown);
        QFETCH(QString, caption);
        FrameBuilder b;
        b.battery = code;
        app.port->feed(b.build());
        QCOMPARE(part<DialMeter>(app.main, "batteryMeter")->value(), shown);
        QCOMPARE(part<DialMeter>(app.main, "batteryMeter")->caption(), caption);
    }

    void rateCodeSelectsItem_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("item");
        QTest::newRow("4: 15 minutes") << 4 << 0;
        QTest::newRow("5: 30 minutes") << 5 << 1;
        QTest::newRow("6: 60 minutes") << 6 << 2;
        // Codes outside 4 to 6 are ignored, so item 2 from the earlier frame stays selected.
        QTest::newRow("7 leaves the selection") << 7 << 2;
        QTest::newRow("0 leaves the selection") << 0 << 2;
    }
    void rateCodeSelectsItem()
    {
        QFETCH(int, code);
        QFETCH(int, item);
        // Rate 6 first selects item 2, so a code that changes nothing can be told apart from one
        // that selects an item.
        FrameBuilder b;
        b.rate = 6;
        app.port->feed(b.build());
        b.rate = code;
        app.port->feed(b.build());
        QCOMPARE(part<RadioGroup>(app.main, "loggerRateGroup")->itemIndex(), item);
    }

    void rateGroupStartsWithNoItem()
    {
        FrameBuilder b;
        b.rate = 7;
        app.port->feed(b.build());
        // An ignored rate code on the first frame shows that the group starts with no item
        // selected.
        QCOMPARE(part<RadioGroup>(app.main, "loggerRateGroup")->itemIndex(), -1);
    }

    void memoryCounterText_data()
    {
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::addColumn<QString>("text");
        // Each row fits (256 * high + low - 31) / 32, shown with a comma as the decimal mark: high
        // 1 and low 0 give 225 / 32 = 7,03125, and 0 and 0 give -31 / 32 = -0,96875.
        QTest::newRow("000 031") << 0 << 31 << "0";
        QTest::newRow("000 063") << 0 << 63 << "1";
        QTest::newRow("250 031") << 250 << 31 << "2000";
        QTest::newRow("001 000") << 1 << 0 << "7,03125";
        QTest::newRow("000 000") << 0 << 0 << "-0,96875";
    }
    void memoryCounterText()
    {
        QFETCH(int, high);
        QFETCH(int, low);
        QFETCH(QString, text);
        FrameBuilder b;
        b.memoryHigh = high;
        b.memoryLow = low;
        app.port->feed(b.build());
        QCOMPARE(part<QLineEdit>(app.main, "memoryUsedBox")->text(), text);
    }

    void receiveEventsShowThePieOnlyWhileDownloading()
    {
        part<PieGauge>(app.main, "downloadProgress")->show();
        // A byte received outside a download hides the pie even though it was shown just before.
        app.port->feed("1");
        QVERIFY(part<PieGauge>(app.main, "downloadProgress")->isHidden());
        app.link->requestDownload(false);
        // The frame must be fed only after the request gap has ended, or it would land inside the
        // gap.
        QTRY_VERIFY(!app.link->inRequestGap());
        part<PieGauge>(app.main, "downloadProgress")->hide();
        app.port->feed(FrameBuilder().build());
        QVERIFY(!part<PieGauge>(app.main, "downloadProgress")->isHidden());
        // During a download the frame moves the pie instead of updating the live display, so the
        // time box stays empty.
        QVERIFY(!decoded());
    }

    void nulBytesNeverReachTheDisplay()
    {
        QByteArray f = FrameBuilder().build();
        // The inner NUL is inserted first, so that index 50 still refers to the frame's own byte
        // before the leading NUL shifts everything by one.
        f.insert(50, '\0');
        f.insert(0, '\0');
        app.port->feed(f);
        // Both NUL bytes are dropped before decoding, so the frame still fills the time box.
        QVERIFY(decoded());
    }
};

QTEST_MAIN(TestLiveDisplay)
#include "tst_livedisplay.moc"
