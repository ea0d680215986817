// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Help and about windows, and the list of shortcuts.

#include "appfixture.h"
#include "testsupport/parts.h"
#include "widgets/colourbutton.h"
#include "windows/datawindow.h"
#include "windows/shortcutswindow.h"

#include <algorithm>

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// init and cleanup wrap each test function in the fixture's setUp and tearDown, and the tests
// reach the main, help, about and data windows through the fixture's members.
class TestInfoWindows : public QObject {
    Q_OBJECT
    AppFixture app;

private slots:
    void init() { app.setUp(); }
    void cleanup() { app.tearDown(); }

    void helpTextStandsAsWritten()
    {
        const QStringList lines = HelpWindow::helpText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 25);
        QCOMPARE(lines.at(0), QString(19, QLatin1Char(' ')) + QStringLiteral("QUIRANTE -  DATALOGGER DE 16 CANALES DE 12 BITS"));
        QVERIFY(lines.at(2).endsWith(QLatin1String("de  ")));
        QCOMPARE(lines.at(3), QStringLiteral("12 "));
        QCOMPARE(lines.at(4), QStringLiteral("bits de www.example.com."));
        QCOMPARE(lines.at(12), QStringLiteral("*Haga click en conectar. Aguarde 2 segundos y verá los canales del logger \"ON"));
        QCOMPARE(lines.at(13), QStringLiteral("LINE\"."));
        QCOMPARE(lines.at(21), QStringLiteral("-40 y + 125 \u00baC."));
        QCOMPARE(lines.at(24), QStringLiteral("Ingresando a \"Cambio de tasa\" podrá cambiar la misma."));
        for (int blank : {1, 6, 14, 22})
            QCOMPARE(lines.at(blank), QString());
        // The guide widget must show helpText unchanged.
        QCOMPARE(part<QPlainTextEdit>(app.help, "guideText")->toPlainText(), HelpWindow::helpText());
    }

    void helpEditsLastUntilExit()
    {
        // The timer fires inside the event loop that the help button's click runs for the window,
        // so this test relies on the click blocking until the window closes.
        QTimer::singleShot(0, this, [this] {
            part<QPlainTextEdit>(app.help, "guideText")->appendPlainText(QStringLiteral("nota"));
            app.help->close();
        });
        part<ColourButton>(app.main, "helpButton")->click();
        // The second opening is closed the same way; the check below then shows that the appended
        // note survived closing and reopening.
        QTimer::singleShot(0, app.help, &QDialog::close);
        part<ColourButton>(app.main, "helpButton")->click();
        QVERIFY(part<QPlainTextEdit>(app.help, "guideText")->toPlainText().endsWith(QLatin1String("\nnota")));
    }

    void aboutLabelsStandAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("product") << "productLabel" << QStringLiteral("Soft de comunicación con loggers de la ") << QPoint(83, 16);
        QTest::newRow("product, second line") << "productLine2Label" << QStringLiteral("línea solvarina.") << QPoint(83, 28);
        QTest::newRow("version") << "versionLabel" << QStringLiteral("Version 1.1") << QPoint(83, 44);
        QTest::newRow("developed by") << "developedByLabel" << QStringLiteral("Desarrollado por ") << QPoint(112, 64);
    }

    void aboutLabelsStandAsWritten()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QPoint, place);
        // Labels are looked up inside the panel frame, and their positions are in that frame's
        // coordinates.
        const auto *label = part<QFrame>(app.about, "panel")->findChild<QLabel *>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->pos(), place);
    }

    void enterClosesTheAboutWindow()
    {
        // As the default button, OK takes the Return key sent below.
        QVERIFY(part<QPushButton>(app.about, "okButton")->isDefault());
        bool shown = false;
        // shown is read inside the about window's event loop, which proves the window was visible
        // before Return closed it.
        QTimer::singleShot(0, this, [&] {
            shown = app.about->isVisible();
            QTest::keyClick(app.about, Qt::Key_Return);
        });
        part<ColourButton>(app.main, "aboutButton")->click();
        QVERIFY(shown);
        QVERIFY(!app.about->isVisible());
        QCOMPARE(app.about->windowTitle(), QStringLiteral("ACERCA DE NORVALIX"));
        // The program icon is checked at 32 by 32 with at most 16 colours.
        QCOMPARE(AboutWindow::programIcon().size(), QSize(32, 32));
        QVERIFY(AboutWindow::programIcon().colorCount() <= 16);
    }

    // F1 (or the context menus' entry) lists what the keys do, read from the
    // windows: the main window's additions, the data window's buttons.
    void shortcutsAreListedFromTheWindows_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("main window") << "main";
        QTest::newRow("data window") << "data";
    }
    void shortcutsAreListedFromTheWindows()
    {
        QFETCH(QString, from);
        // The cast gives both branches of the conditional the same type.
        QWidget *window = from == QLatin1String("main") ? static_cast<QWidget *>(app.main) : app.data;
        auto *action = part<QAction>(window, "shortcutsAction");
        QCOMPARE(action->shortcut(), QKeySequence(Qt::Key_F1));
        action->trigger();
        auto *list = window->findChild<ShortcutsWindow *>();
        QVERIFY(list);
        // QTRY_VERIFY keeps processing events until the list shows or the timeout passes.
        QTRY_VERIFY(list->isVisible());
        // Column 1 holds the key sequence and column 2 what it does; the has helper matches both
        // columns.
        const QList<QStringList> &rows = list->rows();
        const auto has = [&rows](const QString &keys, const QString &what) {
            return std::any_of(rows.begin(), rows.end(),
                               [&](const QStringList &r) { return r.at(1) == keys && r.at(2) == what; });
        };
        QVERIFY(has(QStringLiteral("Ctrl+L"), QStringLiteral("Alarmas")));
        QVERIFY(has(QStringLiteral("Ctrl+K"), QStringLiteral("Canales")));
        QVERIFY(has(QStringLiteral("Ctrl+G"), QStringLiteral("GUARDAR")));
        QVERIFY(has(QStringLiteral("Ctrl+F"), QStringLiteral("GRAFICAR")));
        QVERIFY(has(QStringLiteral("F1"), QStringLiteral("Atajos de teclado")));
        // Once, not once per window.
        QCOMPARE(std::count_if(rows.begin(), rows.end(), [](const QStringList &r) { return r.at(1) == QLatin1String("F1"); }), 1);
        // The list is closed before the next row, which opens it from the other window.
        list->close();
    }
};

// QTEST_MAIN creates the application object the widgets need, unlike the appless formats test.
QTEST_MAIN(TestInfoWindows)
#include "tst_infowindows.moc"
