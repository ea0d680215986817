// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own dialogs speak Spanish once its translations are loaded, while the
// texts the program quotes in English ("OK", "Confirm", "&Yes", ...) stay.

#include "app/errorbox.h"
#include "appfixture.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestLanguage : public QObject {
    Q_OBJECT
    AppFixture app;

    // The texts of the buttons of the modal box `trigger` opens, which is then closed.
    QStringList buttonsOf(const std::function<void()> &trigger)
    {
        QStringList texts;
        // The box is modal, so trigger() blocks in the box's own event loop; this zero-delay timer
        // runs inside that loop once the box is up, reads its buttons and clicks one so that
        // trigger() can return.
        QTimer::singleShot(0, this, [&] {
            // If no message box is the active modal widget, nothing is read or clicked and the
            // empty list then fails the comparison.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                for (QAbstractButton *b : box->buttons())
                    texts << b->text();
                box->buttons().constLast()->click();
            }
        });
        trigger();
        // Sorted so that the comparison does not depend on the order the box keeps its buttons in.
        texts.sort();
        return texts;
    }

private slots:
    // Qt's Spanish translations go in once, before any case, so every case runs with them loaded.
    void initTestCase() { QVERIFY(installQtSpanish()); }
    void init() { app.setUp(); }
    void cleanup() { app.tearDown(); }

    void qtsFileDialogIsSpanish()
    {
        QFileDialog dialog;
        // Qt's own widget dialog rather than the platform's, so that its QDialogButtonBox exists
        // as a child to find and read.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
        QCOMPARE(buttons->button(QDialogButtonBox::Save)->text(), QStringLiteral("&Guardar"));
    }

    void quotedButtonTextsStay_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("buttons");
        // Each expected list is already in sort order, as buttonsOf returns it: "&No" before
        // "&Yes" before "Cancel".
        QTest::newRow("error box") << "error" << QStringList{"OK"};
        QTest::newRow("chart instructions") << "instructions" << QStringList{"OK"};
        QTest::newRow("overwrite question") << "overwrite" << QStringList{"&No", "&Yes", "Cancel"};
    }
    void quotedButtonTextsStay()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, buttons);
        QStringList shown;
        if (box == QLatin1String("error")) {
            // The error box is installed before reportError is called, so the report opens a modal
            // box that buttonsOf can read.
            installErrorBox();
            shown = buttonsOf([] { reportError(Problem::said(QStringLiteral("Fallo"))); });
        } else if (box == QLatin1String("instructions")) {
            shown = buttonsOf([this] { app.chart->onZoomHelpClicked(); });
        } else {
            shown = buttonsOf([this] { Dialogs().confirmOverwrite(app.data, QStringLiteral("x")); });
        }
        QCOMPARE(shown, buttons);
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
