/*
 * Runs a modal, non-native save dialog that starts in the home folder and may preselect a
 * suggested name. It returns the first selected path, or an empty string when the user cancels or
 * selects nothing.
 */
#include "windows/savedialog.h"

#include <QDir>
#include <QFileDialog>

QString askFileToSave(QWidget *parent, const char *objectName, const QString &title, const QString &filter,
                      const QString &suffix, const QString &suggestedName)
{
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QLatin1String(objectName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(filter);
    // A typed name without an extension gets this one; for example, "datos" with suffix "csv"
    // becomes "datos.csv".
    dialog.setDefaultSuffix(suffix);
    dialog.setDirectory(QDir::homePath());
    if (!suggestedName.isEmpty())
        dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
