// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes seed files for fuzz_savedfile: real archives (whole and cut short),
// a full memory's download, a real export, as the application writes them,
// and a look-alike of the largest size a saved file may have, so that the
// fuzzer starts at the size limits rather than growing towards them.
//   fuzz_seeds DIR

#include "core/files.h"
#include "core/formats.h"
#include "data/export.h"
#include "link/loggerlink.h"
#include "sim/loggermodel.h"
#include "windows/datawindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {
void writeSeed(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    applyApplicationFormats();
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("corpus-savedfile"));
    QDir().mkpath(dir.path());
    LoggerModel model(QDateTime(QDate(2026, 12, 11), QTime(12, 0, 0)), 40, 4, 153);
    const QByteArray dump = model.dump(false) + 'A';
    writeSeed(dir.filePath(QStringLiteral("descarga.txt")), dump);
    writeSeed(dir.filePath(QStringLiteral("descarga-parcial.txt")), dump.left(dump.size() / 2));
    const LoggerModel full(QDateTime(QDate(2026, 12, 11), QTime(12, 0, 0)), 2000, 1, 153);
    writeSeed(dir.filePath(QStringLiteral("descarga-llena.txt")), full.dump(false) + 'A');
    writeSeed(dir.filePath(QStringLiteral("digitos.txt")), QByteArray(kSavedFileLimit, '1'));
    CurrentRecording current;
    DataWindow data(current);
    current.setDump(QString::fromLatin1(dump));
    data.rebuild();
    writeSeed(dir.filePath(QStringLiteral("exportado.txt")), exportText(data.cells(), data.recording().rowCount));
    return 0;
}
