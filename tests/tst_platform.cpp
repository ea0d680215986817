// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of the operating system, on each system the same:
// a file in use is told from an abandoned one, an appended file grows only
// at its end, a rename never replaces, and
// nothing but a regular file is opened to be read.

#include "core/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {
QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Reads `path` with the program's bound of 1 KiB.
int readBounded(const QString &path, QByteArray *bytes, platform::FileType *type)
{
    return platform::readRegularFile(
        path, 4096, 16, [](qint64, const QByteArray &) { return qint64(1024); }, bytes, type);
}
} // namespace

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void fileInProgressIsInUseUntilClosed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("descarga.parcial"));
        platform::FileHandle file = platform::kNoFile;
        QCOMPARE(platform::createLocked(path, &file), 0);
        QCOMPARE(platform::appendAll(file, "0123456789", 10), 0);
        QCOMPARE(platform::appendAll(file, "AB", 2), 0);
        QCOMPARE(platform::syncData(file), 0);
        qint64 size = -1;
        QCOMPARE(platform::claimAbandoned(path, &size), platform::Claim::InUse);
        // Held, it still reads: another instance may look at it.
        QCOMPARE(contentsOf(path), QByteArray("0123456789AB"));
        platform::FileHandle second = platform::kNoFile;
        QCOMPARE(platform::createLocked(path, &second), EEXIST);
        QCOMPARE(second, platform::kNoFile);
        platform::closeFile(file);
        QCOMPARE(platform::claimAbandoned(path, &size), platform::Claim::Free);
        QCOMPARE(size, qint64(12));
        QCOMPARE(platform::claimAbandoned(dir.filePath(QStringLiteral("ninguno")), &size), platform::Claim::Gone);
        QCOMPARE(platform::claimAbandoned(dir.path(), &size), platform::Claim::NotRegular);
    }

    // A log two programs add to (the alarm log), and a kept file that must
    // not come back once moved (an early download's tail): each write lands
    // whole at the end, and a missing file is made only when asked.
    void appendingAddsAtTheEndAndMakesOnlyWhenAsked()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("alarmas.csv"));
        bool created = true;
        platform::FileHandle one = platform::kNoFile;
        QCOMPARE(platform::openForAppend(path, false, &one, &created), ENOENT);
        QCOMPARE(one, platform::kNoFile);
        QVERIFY(!created);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(platform::openForAppend(path, true, &one, &created), 0);
        QVERIFY(created);
        platform::FileHandle two = platform::kNoFile;
        QCOMPARE(platform::openForAppend(path, true, &two, &created), 0);
        QVERIFY(!created);
        QCOMPARE(platform::appendAll(one, "uno\r\n", 5), 0);
        QCOMPARE(platform::appendAll(two, "dos\r\n", 5), 0);
        QCOMPARE(platform::appendAll(one, "tres\r\n", 6), 0);
        QCOMPARE(platform::syncData(one), 0);
        platform::closeFile(one);
        platform::closeFile(two);
        QCOMPARE(contentsOf(path), QByteArray("uno\r\ndos\r\ntres\r\n"));
    }

    void renameNeverReplaces()
    {
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("a.txt"));
        const QString to = dir.filePath(QStringLiteral("b.txt"));
        writeFile(from, "nuevo");
        writeFile(to, "guardado");
        QCOMPARE(platform::renameNoReplace(from, to), EEXIST);
        QCOMPARE(contentsOf(from), QByteArray("nuevo"));
        QCOMPARE(contentsOf(to), QByteArray("guardado"));
        QCOMPARE(platform::removeFile(to), 0);
        QCOMPARE(platform::renameNoReplace(from, to), 0);
        QVERIFY(!QFile::exists(from));
        QCOMPARE(contentsOf(to), QByteArray("nuevo"));
        QCOMPARE(platform::removeFile(from), ENOENT);
    }

    void foldersAreMadeOnce()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("descargas"));
        QCOMPARE(platform::makeOneFolder(folder), 0);
        QCOMPARE(platform::makeOneFolder(folder), EEXIST);
        QCOMPARE(platform::makeOneFolder(dir.filePath(QStringLiteral("no/hay"))), ENOENT);
        platform::syncFolder(folder);
    }

    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("name"); // in a fresh folder; "." is the folder
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("bytesRead");
        const int regular = int(platform::FileType::Regular);
        const int device = int(platform::FileType::CharacterDevice);
        QTest::newRow("small file") << "d.txt" << QByteArray("12\r\nA") << regular << 5;
        QTest::newRow("at the bound") << "d.txt" << QByteArray(1024, '7') << regular << 1024;
        QTest::newRow("a byte over: the caller tells") << "d.txt" << QByteArray(1025, '7') << regular << 1025;
        QTest::newRow("far over: read to the bound and a byte") << "d.txt" << QByteArray(9000, '7') << regular << 1025;
        QTest::newRow("folder") << "." << QByteArray() << int(platform::FileType::Folder) << 0;
#ifdef Q_OS_WIN
        // Windows opens a device by these names in any folder, with any extension.
        QTest::newRow("NUL") << "NUL" << QByteArray() << device << 0;
        QTest::newRow("COM1.txt") << "COM1.txt" << QByteArray() << device << 0;
        QTest::newRow("con with a blank") << "con .csv" << QByteArray() << device << 0;
#else
        QTest::newRow("/dev/null") << "/dev/null" << QByteArray() << device << 0;
        QTest::newRow("FIFO, never opened") << "fifo" << QByteArray() << int(platform::FileType::Fifo) << 0;
#endif
    }
    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(int, type);
        QFETCH(int, bytesRead);
        QTemporaryDir dir;
        const QString path = name.startsWith(QLatin1Char('/')) ? name : dir.filePath(name);
        if (name == QLatin1String("fifo")) {
            // Made by the shell's own call: nothing of the program's.
            QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {path}), 0);
        } else if (!contents.isEmpty()) {
            writeFile(path, contents);
        }
        QByteArray bytes;
        platform::FileType seen = platform::FileType::Other;
        QCOMPARE(readBounded(path, &bytes, &seen), 0);
        QCOMPARE(int(seen), type);
        QCOMPARE(bytes.size(), bytesRead);
        QCOMPARE(bytes, contents.left(bytesRead));
        QCOMPARE(readBounded(dir.filePath(QStringLiteral("falta.txt")), &bytes, &seen), ENOENT);
    }

    // Settings and downloads stay under the test's own home (hermetic.cpp),
    // wherever the system keeps them.
    void settingsAndDataAreTheUsers()
    {
        const QString home = QDir::fromNativeSeparators(qEnvironmentVariable("HOME"));
        QVERIFY(!home.isEmpty());
        QVERIFY2(QDir::fromNativeSeparators(platform::settingsFolder()).startsWith(home), qPrintable(platform::settingsFolder()));
        QVERIFY2(QDir::fromNativeSeparators(platform::dataFolder()).startsWith(home), qPrintable(platform::dataFolder()));
        QVERIFY(platform::settingsFolder().endsWith(QLatin1String("VIRDELO")));
    }

#ifdef Q_OS_WIN
    // Downloads in Documents\VIRDELO; an earlier version's archive in
    // %LOCALAPPDATA%\VIRDELO moves there whole, once.
    void earlierDownloadsMoveToDocuments()
    {
        const QString documents = QDir::fromNativeSeparators(qEnvironmentVariable("VIRDELO_DOCUMENTS"));
        const QString earlier = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA")) + QStringLiteral("/VIRDELO");
        QDir(documents + QStringLiteral("/VIRDELO")).removeRecursively();
        QVERIFY(QDir().mkpath(earlier + QStringLiteral("/descargas")));
        QFile kept(earlier + QStringLiteral("/descargas/descarga-1.txt"));
        QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("datos") == 5);
        kept.close();
        QCOMPARE(QDir::fromNativeSeparators(platform::dataFolder()), documents + QStringLiteral("/VIRDELO"));
        QVERIFY(!QFileInfo::exists(earlier));
        QFile moved(documents + QStringLiteral("/VIRDELO/descargas/descarga-1.txt"));
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), QByteArray("datos"));
        QCOMPARE(QDir::fromNativeSeparators(platform::dataFolder()), documents + QStringLiteral("/VIRDELO"));
    }
#endif
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
