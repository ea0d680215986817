// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/stepdialog.h"

#include <QTimer>

#include <algorithm>

namespace {
// The bar counts in thousandths: the work may pass what an int counts.
constexpr int kSteps = 1000;
} // namespace

// Drives a Work one step per single-shot, zero-interval timer, so the event loop runs between
// steps. Auto close and auto reset are off, so reaching the maximum neither hides nor resets the
// bar; stepOnce hides it itself.
StepDialog::StepDialog(QWidget *parent, const QString &name, const QString &title)
    : QProgressDialog(parent)
    , m_step(new QTimer(this))
{
    setObjectName(name + QStringLiteral("Dialog"));
    setWindowTitle(title);
    setCancelButtonText(QStringLiteral("Cancelar"));
    setRange(0, kSteps);
    setMinimumDuration(400); // short work ends without a flash
    setAutoClose(false);
    setAutoReset(false);
    m_step->setObjectName(name + QStringLiteral("StepTimer"));
    m_step->setSingleShot(true);
    connect(m_step, &QTimer::timeout, this, &StepDialog::stepOnce);
    // Cancelling stops any pending step and calls stop when it is set; neither completed nor
    // failed is emitted.
    connect(this, &QProgressDialog::canceled, this, [this] {
        m_step->stop();
        if (m_work.stop)
            m_work.stop();
    });
}

void StepDialog::start(const QString &label, Work work)
{
    m_work = std::move(work);
    setLabelText(label);
    setValue(0);
    // The first step runs once control returns to the event loop. stepOnce calls step, progress,
    // done and stop without checking them, so all four must be set.
    m_step->start(0);
}

void StepDialog::stepOnce()
{
    if (wasCanceled())
        return;
    // A Problem that tests true ends the work. stop runs first, then the dialog hides before
    // failed is emitted.
    if (const Problem problem = m_work.step()) {
        m_work.stop();
        hide();
        emit failed(problem);
        return;
    }
    // Progress is clamped to 0..1 and scaled to thousandths; for example, 0.4567 sets the bar to
    // 456.
    setValue(int(std::clamp(m_work.progress(), 0.0, 1.0) * kSteps));
    if (!m_work.done()) {
        m_step->start(0);
        return;
    }
    m_work.stop();
    hide();
    emit completed();
}
