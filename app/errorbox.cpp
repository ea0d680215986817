#include "errorbox.h"
#include "trace.h"

#include "core/errors.h"

#include <QApplication>
#include <QMessageBox>

void installErrorBox()
{
    setErrorSink([](const QString &message) {
        qCInfo(lcVirdelo, "error: %s", qPrintable(message));
        QMessageBox box(QMessageBox::Critical, applicationTitle(), errorBoxText(message), QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setObjectName(QStringLiteral("errorBox"));
        box.exec();
    });
}
