// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Long work (a recording read the first time, an export of any length) done
// a block at a time from a timer behind a progress bar with "Cancelar", so
// that the program answers meanwhile.

#include "core/errors.h"

#include <QProgressDialog>

#include <functional>

class QTimer;

class StepDialog : public QProgressDialog {
    Q_OBJECT
public:
    struct Work {
        std::function<Problem()> step;
        std::function<bool()> done;
        std::function<double()> progress; // 0 to 1
        // After the work is done, failed or cancelled.
        std::function<void()> stop;
    };
    // `name` names the dialog and its timer ("import": "importDialog",
    // "importStepTimer").
    StepDialog(QWidget *parent, const QString &name, const QString &title);
    void start(const QString &label, Work work);

signals:
    void completed();
    void failed(const Problem &problem);

private:
    void stepOnce();

    Work m_work;
    QTimer *m_step;
};
