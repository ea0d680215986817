// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The download archive: every download, whole or cut short, kept as the bytes
// the logger sent, in a file whose name says when it ended.

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The archive's folder under the user's data folder.
QString defaultArchiveFolder();

// "descarga-2026-12-12-103512.txt", or "descarga-parcial-..." for one cut short.
QString archiveFileName(const QDateTime &when, bool partial);
// "2026-12-12-103512": when, as every archive file's name carries it.
QString archiveStamp(const QDateTime &when);
// Writes `dump` into `folder` (made when missing) under the archive's name,
// numbered when taken (by this or another process: never over an earlier
// file), and to the disk. Returns the file's path; throws FileError naming
// the file and the reason, and then leaves nothing.
QString archiveDownload(const QString &folder, const QByteArray &dump, const QDateTime &when, bool partial);

// "No se pudo guardar la descarga en \"...\": el disco está lleno."
QString archiveFailure(const QString &path, const QString &reason);
