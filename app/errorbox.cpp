// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "errorbox.h"
#include "trace.h"

#include "core/errors.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMessageBox>
#include <QPushButton>

void installErrorBox()
{
    // Each reported problem is logged on lcVirdelo and then shown in a modal box whose parent is
    // the active window. That parent may be null when no window is active.
    setErrorSink([](const Problem &problem) {
        qCInfo(lcVirdelo, "error: %s", qPrintable(problem.message));
        QMessageBox box(QMessageBox::Critical, applicationTitle(), errorBoxText(problem.message), QMessageBox::Ok,
                        QApplication::activeWindow());
        // The object name is what the dialog trace prints for this box.
        box.setObjectName(QStringLiteral("errorBox"));
        box.button(QMessageBox::Ok)->setText(QStringLiteral("OK")); // as quoted, whatever Qt's language
        box.exec();
    });
}

bool installQtSpanish()
{
    // The translator is static because installTranslator keeps only its address. If loading fails,
    // nothing is installed.
    static QTranslator qt;
    if (!qt.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&qt);
}
