// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

QFont arialFont(int pixels, bool bold, bool italic)
{
    QFont f(QStringLiteral("Arial"));
    f.setFamilies(QStringList{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont arialPointFont(qreal points, bool bold)
{
    QFont f = arialFont(10, bold);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    return f;
}

QFont systemFont(int pixels, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setFamilies(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QFont sansSerifFont(int pixels, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setFamilies(QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QFont fittedFont(const QFont &font, const QString &text, int width)
{
    QFont f = font;
    // Down to three quarters of the width: narrower reads worse than a
    // caption that runs to the edge.
    for (int stretch = 100; stretch >= 75; stretch -= 5) {
        f.setStretch(stretch);
        if (QFontMetrics(f).horizontalAdvance(text) <= width)
            return f;
    }
    return f;
}

void addShippedFonts(const QString &folder)
{
    const QDir dir(folder);
    int added = 0;
    for (const QString &name : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        added += QFontDatabase::addApplicationFont(dir.filePath(name)) >= 0 ? 1 : 0;
    // Where the system has no Arial (wine, a bare Windows server), whatever
    // asks for it by name gets its metric twin, which we ship, rather than
    // the system's first guess (a serif, or a face without bold).
    const QStringList families = QFontDatabase::families();
    if (added > 0 && !families.contains(QStringLiteral("Arial")) && families.contains(QStringLiteral("Liberation Sans")))
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}
