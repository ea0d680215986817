// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/importdialog.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace {
// The bar counts in thousandths: a file may pass what an int holds in bytes.
constexpr int kSteps = 1000;
} // namespace

ImportDialog::ImportDialog(QWidget *parent)
    : QProgressDialog(parent)
    , m_step(new QTimer(this))
{
    setObjectName(QStringLiteral("importDialog"));
    setWindowTitle(QStringLiteral("Abrir grabación en vivo"));
    setCancelButtonText(QStringLiteral("Cancelar"));
    setRange(0, kSteps);
    setMinimumDuration(400); // a file read before opens without a flash
    setAutoClose(false);
    setAutoReset(false);
    m_step->setObjectName(QStringLiteral("importStepTimer"));
    m_step->setSingleShot(true);
    connect(m_step, &QTimer::timeout, this, &ImportDialog::readMore);
    connect(this, &QProgressDialog::canceled, this, [this] {
        m_step->stop();
        m_import.finish(); // what was read stays in the store
    });
}

Problem ImportDialog::start(const QString &csvPath)
{
    if (const Problem failed = m_import.begin(csvPath))
        return failed;
    setLabelText(QStringLiteral("Leyendo \"%1\" por primera vez...").arg(QFileInfo(csvPath).fileName()));
    setValue(0);
    m_step->start(0);
    return {};
}

void ImportDialog::readMore()
{
    if (wasCanceled())
        return;
    if (const Problem problem = m_import.step()) {
        m_import.finish();
        hide();
        emit failed(problem);
        return;
    }
    const qint64 total = std::max<qint64>(1, m_import.bytesTotal());
    setValue(int(m_import.bytesRead() * kSteps / total));
    if (!m_import.done()) {
        m_step->start(0);
        return;
    }
    const QString store = m_import.storePath();
    m_import.finish();
    hide();
    emit imported(store);
}
