// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The download archive: every download, whole or ended early, kept as the bytes
// the logger sent, in a file whose name says when it ended.

#include "core/errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The archive's folder under the user's data folder.
QString defaultArchiveFolder();

// "descarga-2026-12-12-103512.txt", or "descarga-parcial-..." for one ended early.
QString archiveFileName(const QDateTime &when, bool endedEarly);
// "2026-12-12-103512": when, as every archive file's name carries it.
QString archiveStamp(const QDateTime &when);
// Writes `dump` into `folder` (made when missing) under the archive's name,
// numbered when taken (by this or another process: never over an earlier
// file), and to the disk. The file's path; or the problem naming the file
// and the reason, and then nothing is left.
Outcome<QString> archiveDownload(const QString &folder, const QByteArray &dump, const QDateTime &when, bool endedEarly);

// "No se pudo guardar la descarga en \"...\": el disco está lleno."
Problem archiveFailure(const QString &path, const QString &reason, int systemError = 0);
