// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Leyendo la grabación...": a live recording's file read into its store a
// block at a time from a timer, with its progress and "Cancelar"; what was
// read stays, and the next opening goes on from there.

#include "data/livelogimport.h"

#include <QProgressDialog>

class QTimer;

class ImportDialog : public QProgressDialog {
    Q_OBJECT
public:
    explicit ImportDialog(QWidget *parent = nullptr);
    // Starts reading `csvPath`; the problem when it cannot begin.
    Problem start(const QString &csvPath);

signals:
    // All of it is in the store.
    void imported(const QString &storePath);
    // Reading stopped: the file or the store failed.
    void failed(const Problem &problem);

private:
    void readMore();

    LiveLogImport m_import;
    QTimer *m_step;
};
