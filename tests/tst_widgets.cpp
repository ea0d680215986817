// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument widgets: scale arithmetic, value texts, and how the buttons
// and the switch react to the mouse.

#include "core/formats.h"
#include "widgets/barthermometer.h"
#include "widgets/colourbutton.h"
#include "widgets/dialmeter.h"
#include "widgets/fonts.h"
#include "widgets/gradientbackground.h"
#include "widgets/instrumentmath.h"
#include "widgets/lamp.h"
#include "widgets/numbertext.h"
#include "widgets/piegauge.h"
#include "widgets/panelcachestyle.h"
#include "widgets/placement.h"
#include "widgets/readoutedit.h"
#include "widgets/readoutvalues.h"
#include "widgets/rockerswitch.h"
#include "widgets/valueindicator.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Keeps the region of the paints it sees.
class RegionOfPaint : public QObject {
public:
    explicit RegionOfPaint(QRegion *region)
        : m_region(region)
    {
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            *m_region += static_cast<QPaintEvent *>(e)->region();
        return false;
    }

private:
    QRegion *m_region;
};

class TestWidgets : public QObject {
    Q_OBJECT
private slots:
    // A caption keeps its font where it fits, and is narrowed just enough
    // where it does not.
    void captionsAreNarrowedOnlyToFit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("spare"); // width given beyond the caption's own
        QTest::addColumn<int>("stretch"); // 0: narrowed, whatever the amount
        QTest::newRow("fits") << " REPORTADO POR EL LOGGER" << 0 << 100;
        QTest::newRow("a few pixels too wide") << " REPORTADO POR EL LOGGER" << -8 << 0;
        QTest::newRow("far too wide: three quarters at most") << " REPORTADO POR EL LOGGER" << -100 << 75;
    }
    void captionsAreNarrowedOnlyToFit()
    {
        QFETCH(QString, text);
        QFETCH(int, spare);
        QFETCH(int, stretch);
        const QFont font = arialFont(11, true);
        const int width = QFontMetrics(font).horizontalAdvance(text) + spare;
        const QFont fitted = fittedFont(font, text, width);
        QCOMPARE(fitted.pixelSize(), font.pixelSize());
        if (stretch)
            QCOMPARE(fitted.stretch(), stretch);
        else
            QVERIFY(fitted.stretch() < 100 && QFontMetrics(fitted).horizontalAdvance(text) <= width);
    }

    void initTestCase() { applyApplicationFormats(); }

    void dialAngle_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("angle");
        QTest::newRow("scale start") << 50.0 << 150.0;
        QTest::newRow("below the scale stays at the start") << 30.0 << 150.0;
        QTest::newRow("middle") << 75.0 << 90.0;
        QTest::newRow("76,5") << 76.5 << 86.4;
        QTest::newRow("scale end") << 100.0 << 30.0;
        QTest::newRow("above the scale stays at the end") << 125.0 << 30.0;
    }
    void dialAngle()
    {
        QFETCH(double, value);
        QFETCH(double, angle);
        QCOMPARE(instrument::dialAngle(value, 50, 100), angle);
    }

    void thermometerBar_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("height");
        QTest::newRow("below -10: empty") << -40.0 << 0;
        QTest::newRow("-10: empty") << -10.0 << 0;
        QTest::newRow("25: initial") << 25.0 << 70;
        QTest::newRow("30") << 30.0 << 80;
        QTest::newRow("45: full") << 45.0 << 110;
        QTest::newRow("1500: full") << 1500.0 << 110;
    }
    void thermometerBar()
    {
        QFETCH(double, value);
        QFETCH(int, height);
        QCOMPARE(instrument::barHeight(value, -10, 45, 110), height);
    }

    void valueTextsShowTheValueItself()
    {
        DialMeter meter;
        QCOMPARE(meter.valueText(), QStringLiteral("50,0"));
        meter.setValue(30);
        QCOMPARE(meter.valueText(), QStringLiteral("30,0"));
        BarThermometer thermometer;
        QCOMPARE(thermometer.valueText(), QStringLiteral("25,0"));
        thermometer.setValue(1500);
        QCOMPARE(thermometer.valueText(), QStringLiteral("1500,0"));
        QVERIFY(thermometer.sizeHint().height() >= 100);
    }

    // The readouts draw numbers from cached glyphs; the pixels must be those
    // of an ordinary drawText, or the fast path has moved the text.
    void numberTextDrawsAsDrawText_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("readout font") << systemFont(13, false) << QRect(2, 19, 44, 16) << 1.0;
        QTest::newRow("readout font, scale 2") << systemFont(13, false) << QRect(2, 19, 44, 16) << 2.0;
        QTest::newRow("bold, odd box") << arialFont(11, true) << QRect(1, 1, 37, 13) << 1.0;
        QTest::newRow("large") << arialFont(16, true, true) << QRect(0, 3, 90, 24) << 1.0;
        QTest::newRow("large, scale 1.5") << arialFont(16, true, true) << QRect(0, 3, 90, 24) << 1.5;
        QTest::newRow("narrow box") << systemFont(13, false) << QRect(2, 19, 17, 16) << 1.0;
    }
    void numberTextDrawsAsDrawText()
    {
        QFETCH(QFont, font);
        QFETCH(QRect, box);
        QFETCH(qreal, scale);
        const NumberText text(font);
        // Glyphs, and pictures of them put together on the black box (what
        // the readouts do), each against drawText; the face around is grey.
        enum Way { Glyphs, Cells, DrawText };
        auto render = [&](const QString &s, Way way) {
            QImage image(QSize(box.right() + 4, box.bottom() + 4) * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::gray);
            QPainter p(&image);
            p.fillRect(box, Qt::black);
            p.setPen(QColor(0, 255, 0));
            if (way != DrawText) {
                text.drawRightAligned(p, box, s, way == Cells ? QColor(Qt::black) : QColor());
            } else {
                p.setFont(font);
                p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, s);
            }
            return image;
        };
        QStringList samples;
        for (int v = 0; v <= 4095; v += 7)
            samples << QString::number(v);
        samples << QStringLiteral("4095") << QStringLiteral("-12,5") << QStringLiteral("1.234,5") << QStringLiteral(" 7")
                << QStringLiteral("1E5") << QString();
        for (const QString &s : samples) {
            const QImage glyphs = render(s, Glyphs);
            QVERIFY2(render(s, Cells) == glyphs, qPrintable(s));
            // A number wider than its box runs over the face as glyphs do
            // (drawText places it otherwise; no readout is that narrow).
            if (QFontMetrics(font).horizontalAdvance(s) <= box.width())
                QVERIFY2(glyphs == render(s, DrawText), qPrintable(s));
        }
    }

    // The face is cached: what changes must still show, and a new value must
    // look as it would on a freshly made readout.
    void readoutShowsEveryChange()
    {
        auto made = [](const QString &caption, const QString &unit, double value) {
            auto *r = new ValueIndicator;
            r->resize(66, 38);
            r->setCaption(caption);
            r->setUnit(unit);
            r->setValue(value);
            return r;
        };
        std::unique_ptr<ValueIndicator> readout(made(QStringLiteral("CANAL 1"), QStringLiteral("mV"), 940));
        (void)readout->grab();
        readout->setValue(1334);
        readout->setCaption(QStringLiteral("CANAL 2"));
        std::unique_ptr<ValueIndicator> fresh(made(QStringLiteral("CANAL 2"), QStringLiteral("mV"), 1334));
        QCOMPARE(readout->grab().toImage(), fresh->grab().toImage());
        readout->setUnit(QStringLiteral("ºC"));
        readout->resize(80, 40);
        fresh->setUnit(QStringLiteral("ºC"));
        fresh->resize(80, 40);
        QCOMPARE(readout->grab().toImage(), fresh->grab().toImage());
    }

    // A new value repaints only the region the readout asks for: painted
    // over the old picture, that region must give what a whole paint gives.
    void readoutRepaintsItsValueAlone_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("longer") << 7.0 << -1234.0;
        QTest::newRow("shorter") << 4095.0 << 0.0;
    }
    void readoutRepaintsItsValueAlone()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        ValueIndicator readout;
        readout.resize(80, 40);
        readout.setCaption(QStringLiteral("CANAL 3"));
        readout.setValue(from);
        readout.show();
        QVERIFY(QTest::qWaitForWindowExposed(&readout));
        QImage picture = readout.grab().toImage();

        QRegion asked;
        RegionOfPaint spy(&asked);
        readout.installEventFilter(&spy);
        readout.setValue(to);
        QTRY_VERIFY(!asked.isEmpty());
        readout.removeEventFilter(&spy);
        QVERIFY(asked.boundingRect() != readout.rect());

        QPainter onOld(&picture);
        readout.render(&onOld, asked.boundingRect().topLeft(), asked);
        onOld.end();
        QCOMPARE(picture, readout.grab().toImage());
    }

    // The clock's boxes draw their text from glyph pictures once the two
    // ways have been compared for their look: every text must then show the
    // pixels of a line edit's own paint. What pictures cannot draw (a
    // selection; glyphs whose ink shares a column, as a slash's does) is
    // drawn as a line edit draws it.
    void readoutEditDrawsAsALineEdit_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("margins");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("pictures");
        const QStringList times{QStringLiteral("12:00:00"), QStringLiteral("23:59:59"), QStringLiteral("11:11:11"),
                                QStringLiteral("07:08:09")};
        QTest::newRow("time") << systemFont(13) << QSize(91, 24) << true << QColor(255, 0, 255) << times << false << true;
        QTest::newRow("date") << systemFont(13) << QSize(91, 24) << true << QColor(255, 0, 255)
                              << QStringList{QStringLiteral("14/12/2026"), QStringLiteral("01/01/2000"),
                                             QStringLiteral("31/10/2011")}
                              << false << false;
        QTest::newRow("memory, no margins") << arialFont(13, true) << QSize(37, 24) << false << QColor(0, 255, 0)
                                            << QStringList{QStringLiteral("2000"), QStringLiteral("0"),
                                                           QStringLiteral("1111"), QStringLiteral("10")}
                                            << false << true;
        QTest::newRow("time, selected") << systemFont(13) << QSize(91, 24) << true << QColor(255, 0, 255) << times << true << false;
    }
    void readoutEditDrawsAsALineEdit()
    {
        QFETCH(QFont, font);
        QFETCH(QSize, size);
        QFETCH(bool, margins);
        QFETCH(QColor, colour);
        QFETCH(QStringList, texts);
        QFETCH(bool, selected);
        QFETCH(bool, pictures);
        // Set up as the main window sets up its boxes.
        auto setUp = [&](QLineEdit &e) {
            e.setStyle(panelCacheStyle());
            e.setFont(font);
            e.setReadOnly(true);
            colourWidget(&e, colour, Qt::black);
            e.resize(size);
            if (!margins)
                e.setTextMargins(0, 0, 0, 0);
        };
        ReadoutEdit readout(texts.first());
        QLineEdit reference;
        setUp(readout);
        setUp(reference);
        for (const QString &text : texts) {
            for (QLineEdit *e : {static_cast<QLineEdit *>(&readout), &reference}) {
                e->setText(text);
                e->setCursorPosition(0);
                if (selected)
                    e->setSelection(0, 2);
            }
            // A text of another length is compared anew after its first paint.
            (void)readout.grab();
            QCoreApplication::processEvents();
            const QImage drawn = readout.grab().toImage();
            // Pictures at one device pixel a pixel only, and never for a
            // selection or a date. Whether a font's pictures match its line
            // edit's drawing is the font's affair: the pixels must match
            // whichever way drew them.
            QVERIFY2(!readout.paintedFromPictures() || (pictures && readout.devicePixelRatioF() == 1), qPrintable(text));
            QVERIFY2(drawn == reference.grab().toImage(), qPrintable(text));
        }
    }

    // A lamp that keeps its looks drawn over the background it stands on
    // must show the pixels of one blended onto the window at each paint:
    // lit and out, at two scales, and once it has moved or the background
    // has grown (its kept pictures are then stale).
    void lampOverItsBackdropLooksBlended_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QString>("change");
        for (qreal scale : {1.0, 2.0}) {
            for (const char *change : {"none", "moved", "background grown"})
                QTest::addRow("scale %g, %s", scale, change) << scale << QString::fromLatin1(change);
        }
    }
    void lampOverItsBackdropLooksBlended()
    {
        QFETCH(qreal, scale);
        QFETCH(QString, change);
        struct Window {
            QWidget window;
            GradientBackground *background = new GradientBackground(QColor(0, 128, 128), QColor(192, 192, 192), &window);
            Lamp *lamp = new Lamp(&window);
        };
        Window blended, kept;
        kept.lamp->setBackdrop(kept.background);
        auto render = [scale](Window &w) {
            QImage image(w.window.size() * scale, QImage::Format_RGB32);
            image.setDevicePixelRatio(scale);
            w.window.render(&image);
            return image;
        };
        for (Window *w : {&blended, &kept}) {
            w->window.resize(80, 90);
            w->lamp->setGeometry(30, 20, 28, 34);
            (void)render(*w); // the kept looks drawn
            if (change == QLatin1String("moved"))
                w->lamp->move(10, 50);
            else if (change == QLatin1String("background grown"))
                w->window.resize(80, 140);
        }
        for (bool lit : {true, false}) {
            blended.lamp->setLit(lit);
            kept.lamp->setLit(lit);
            QCOMPARE(render(kept), render(blended));
        }
    }

    // Readouts whose numbers one widget draws over them: a new value is
    // painted by that widget alone, with the pixels the readouts draw
    // themselves, also once a readout has moved or its box has (a new unit).
    void readoutValuesDrawTheReadoutsNumbers()
    {
        struct Window {
            QWidget window;
            ValueIndicator *first = new ValueIndicator(&window);
            ValueIndicator *second = new ValueIndicator(&window);
            Window()
            {
                window.resize(200, 60);
                first->setGeometry(2, 10, 72, 34);
                second->setGeometry(80, 10, 72, 34);
                second->setCaption(QStringLiteral("CANAL 2"));
                second->setValueColor(QColor(255, 255, 0));
            }
        };
        Window plain, drawnOver;
        auto *values = new ReadoutValues(&drawnOver.window);
        values->add(drawnOver.first);
        values->add(drawnOver.second);
        for (Window *w : {&plain, &drawnOver}) {
            w->window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w->window));
        }
        // What each window shows: the pixels painted, not drawn afresh.
        auto shown = [](Window &w) {
            QCoreApplication::processEvents();
            return w.window.screen()->grabWindow(w.window.winId()).toImage();
        };

        QRegion readoutPaint, valuesPaint;
        RegionOfPaint readoutSpy(&readoutPaint), valuesSpy(&valuesPaint);
        drawnOver.first->installEventFilter(&readoutSpy);
        values->installEventFilter(&valuesSpy);
        drawnOver.first->setValue(1234);
        plain.first->setValue(1234);
        QTRY_VERIFY(!valuesPaint.isEmpty());
        QVERIFY(readoutPaint.isEmpty());
        QVERIFY(drawnOver.first->valueArea().translated(drawnOver.first->pos() - values->pos()).contains(
            valuesPaint.boundingRect()));
        QCOMPARE(shown(drawnOver), shown(plain));

        for (Window *w : {&plain, &drawnOver}) {
            w->second->move(90, 20);
            w->first->setUnit(QStringLiteral("ºC"));
            w->first->setValue(-12);
            w->second->setValue(4095);
            w->second->setValueColor(QColor(0, 255, 255));
        }
        QCOMPARE(shown(drawnOver), shown(plain));
    }

    // A control that follows its window's growth: in place at the size the
    // window was made with and below it, larger or moved by the growth only.
    void controlsFollowTheWindowsGrowth_data()
    {
        QTest::addColumn<int>("grow");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("placed");
        const int both = Qt::Horizontal | Qt::Vertical;
        QTest::newRow("as made") << both << 0 << QSize(300, 200) << QRect(10, 20, 100, 50);
        QTest::newRow("smaller") << both << 0 << QSize(120, 60) << QRect(10, 20, 100, 50);
        QTest::newRow("larger") << both << 0 << QSize(350, 230) << QRect(10, 20, 150, 80);
        QTest::newRow("wider, lower") << both << 0 << QSize(340, 150) << QRect(10, 20, 140, 50);
        QTest::newRow("moved down") << 0 << int(Qt::Vertical) << QSize(350, 230) << QRect(10, 50, 100, 50);
        QTest::newRow("wider, moved down") << int(Qt::Horizontal) << int(Qt::Vertical) << QSize(350, 230)
                                           << QRect(10, 50, 150, 50);
    }
    void controlsFollowTheWindowsGrowth()
    {
        QFETCH(int, grow);
        QFETCH(int, shift);
        QFETCH(QSize, window);
        QFETCH(QRect, placed);
        QWidget top;
        top.resize(300, 200);
        auto *w = new QWidget(&top);
        w->setGeometry(10, 20, 100, 50);
        followWindowGrowth(w, Qt::Orientations(grow), Qt::Orientations(shift));
        top.show(); // a hidden window is told its size when shown
        top.resize(500, 400); // a step on the way must not stay
        top.resize(window);
        QCOMPARE(w->geometry(), placed);
    }

    void buttonIsOnOnlyWhileHeld()
    {
        ColourButton b;
        b.setCaptions(QStringLiteral("     FECHA Y HORA ACTUAL"), QString());
        b.resize(166, 33);
        QVERIFY(!b.isOn());
        QCOMPARE(b.currentCaption(), QStringLiteral("     FECHA Y HORA ACTUAL"));
        QTest::mousePress(&b, Qt::LeftButton);
        QVERIFY(b.isOn());
        QCOMPARE(b.currentCaption(), QString());
        QTest::mouseRelease(&b, Qt::LeftButton);
        QVERIFY(!b.isOn());
    }

    void indicatorIgnoresTheMouse()
    {
        ColourButton b;
        b.setIndicator(true);
        b.resize(151, 24);
        QSignalSpy clicks(&b, &ColourButton::clicked);
        QVERIFY(b.testAttribute(Qt::WA_TransparentForMouseEvents));
        b.setOn(true);
        QVERIFY(b.isOn());
        QCOMPARE(clicks.size(), 0);
    }

    void switchFlipsThenReportsRelease()
    {
        RockerSwitch s;
        s.resize(91, 85);
        QStringList order;
        connect(&s, &RockerSwitch::clicked, this, [&] { order << QStringLiteral("click"); });
        connect(&s, &RockerSwitch::mouseUp, this, [&] { order << QStringLiteral("up"); });
        QTest::mouseClick(&s, Qt::LeftButton);
        QVERIFY(s.isOn());
        QCOMPARE(order, QStringList({"click", "up"}));
    }

    void pieWrapsAtItsMaximum()
    {
        PieGauge pie;
        pie.setProgress(48);
        pie.step();
        QCOMPARE(pie.progress(), 49);
        pie.step();
        QCOMPARE(pie.progress(), 0);
    }
};

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
