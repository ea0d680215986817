#pragma once
// Reading back what the application wrote: an archived download (whole or
// cut short) or a text file written by "GUARDAR".

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct SavedFile {
    enum class Kind { Download, PartialDownload, Export };
    Kind kind = Kind::Download;
    // A download: the dump as the data window reads it. One cut short ends
    // after its last whole record, which is repeated as the closing row the
    // logger would have sent, and the end marker.
    QString dump;
    int wholeRecords = 0;
    // An export: its data rows, the 18 cells of each as written.
    QList<QStringList> rows;
};

// Larger than any logger's memory many times over.
constexpr qint64 kSavedFileLimit = 16 * 1024 * 1024;

// Throws AppError naming `name` and the first line that could not be read.
SavedFile parseSavedFile(const QByteArray &bytes, const QString &name);
SavedFile readSavedFile(const QString &path);
