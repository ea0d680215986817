#pragma once
// Reading back what the application wrote: an archived download (whole or
// cut short) or a text file written by "GUARDAR". Only regular files are
// opened, reading is bounded, and decoding stops at the first line that is not
// what it should be, in time and memory linear in the file's size.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct SavedFile {
    enum class Kind { Download, PartialDownload, Export };
    Kind kind = Kind::Download;
    // A download: the dump as the data window reads it. One cut short, or
    // damaged, ends after its last whole record, which is repeated as the
    // closing row the logger would have sent, and the end marker.
    QString dump;
    int wholeRecords = 0;
    // An export: its data rows, the 18 cells of each as written.
    QList<QStringList> rows;
    // Empty when the file decoded to its end; else what to tell the user:
    // the file and the first line that failed. What came before it is above.
    QString damage;
};

// Throws AppError naming `name` and the first line that could not be read,
// when not even the start of the file is ours.
SavedFile parseSavedFile(const QByteArray &bytes, const QString &name);
// The same from a file: refused when it is not a regular file (a FIFO, a
// device, a socket), cannot be read, or is larger than any download.
SavedFile readSavedFile(const QString &path);
