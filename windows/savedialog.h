#pragma once
// The save dialog of the additions (CSV, PDF, chart pictures): the non-native
// dialog, starting in the user's home folder, asking before it overwrites.

#include <QString>

class QWidget;

// The chosen path, or empty when the user cancels.
QString askFileToSave(QWidget *parent, const char *objectName, const QString &title, const QString &filter,
                      const QString &suffix, const QString &suggestedName = QString());
