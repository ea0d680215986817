// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/shortcutswindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Turns a menu text into a plain action name. "&Exportar..." becomes "Exportar": every ampersand
// goes, but only a trailing three dots are cut.
QString withoutDots(QString text)
{
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text.trimmed();
}
} // namespace

// Builds a read-only table with three columns and no row numbers, plus a Close button that
// rejects. The table stays empty until listShortcutsOf fills it.
ShortcutsWindow::ShortcutsWindow(QWidget *parent)
    : QDialog(parent)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("shortcutsWindow"));
    setWindowTitle(QStringLiteral("Atajos de teclado"));
    m_table->setObjectName(QStringLiteral("shortcutsTable"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->setWordWrap(false);
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Ventana"), QStringLiteral("Teclas"), QStringLiteral("Acción")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    resize(560, 600);
}

// Rebuilds the rows from nothing on each call, so calling again never duplicates them. Rows follow
// the order of `windows`, with each window's actions before its buttons, then five fixed rows.
void ShortcutsWindow::listShortcutsOf(const QList<QPair<QString, QWidget *>> &windows)
{
    m_rows.clear();
    const auto add = [this](const QString &window, const QKeySequence &keys, const QString &what) {
        // NativeText writes the keys in the platform's own notation, such as "Ctrl+S". Only the
        // primary shortcut of an action or button is listed.
        m_rows << QStringList{window, keys.toString(QKeySequence::NativeText), withoutDots(what)};
    };
    for (const auto &[title, w] : windows) {
        for (const QAction *a : w->actions()) {
            // The action named "shortcutsAction" is skipped here; the fixed rows below already
            // list "Atajos de teclado".
            if (!a->shortcut().isEmpty() && a->objectName() != QLatin1String("shortcutsAction"))
                add(title, a->shortcut(), a->text());
        }
        // findChildren searches the whole tree of children, so buttons inside nested widgets and
        // child dialogs of the window are listed too.
        for (const QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            if (!b->shortcut().isEmpty())
                add(title, b->shortcut(), b->text());
        }
    }
    // These keys belong to no action or button, so they cannot be read from the windows and are
    // written out by hand.
    const QString every = QStringLiteral("Todas");
    m_rows << QStringList{every, QStringLiteral("F1"), QStringLiteral("Atajos de teclado")}
           << QStringList{every, QStringLiteral("Mayús+F10, tecla Menú"), QStringLiteral("Menú contextual")}
           << QStringList{every, QStringLiteral("Tab, Mayús+Tab"), QStringLiteral("Control siguiente, anterior")}
           << QStringList{every, QStringLiteral("Espacio, Intro"), QStringLiteral("Pulsar el botón con el foco")}
           << QStringList{QStringLiteral("Ventanas secundarias"), QStringLiteral("Esc"), QStringLiteral("Cerrar")};
    // The row count is set before the items are placed; the table takes ownership of each new
    // item.
    m_table->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < 3; ++c)
            m_table->setItem(r, c, new QTableWidgetItem(m_rows.at(r).at(c)));
    m_table->resizeColumnsToContents();
}
