// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/readoutvalues.h"

#include "widgets/valueindicator.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <utility>

ReadoutValues::ReadoutValues(QWidget *parent)
    : QWidget(parent)
{
    // Every pixel of its shape painted; the pointer is the readouts'.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ReadoutValues::add(ValueIndicator *readout)
{
    Q_ASSERT(readout->parentWidget() == parentWidget());
    m_readouts << readout;
    readout->installEventFilter(this);
    connect(readout, &ValueIndicator::valueAreaChanged, this, &ReadoutValues::fitToBoxes);
    readout->setValueOverlay(this);
    fitToBoxes();
    raise();
}

bool ReadoutValues::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        fitToBoxes();
        break;
    default:
        break;
    }
    return false;
}

void ReadoutValues::fitToBoxes()
{
    QRegion boxes;
    for (const ValueIndicator *r : std::as_const(m_readouts)) {
        if (r && r->isVisibleTo(parentWidget()))
            boxes += r->valueArea().translated(r->pos());
    }
    const QRect bounds = boxes.boundingRect();
    if (bounds.isEmpty()) {
        hide();
        return;
    }
    setGeometry(bounds);
    setMask(boxes.translated(-bounds.topLeft()));
    show();
    update();
}

void ReadoutValues::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    for (const ValueIndicator *r : std::as_const(m_readouts)) {
        if (!r || !r->isVisibleTo(parentWidget()))
            continue;
        const QPoint at = r->pos() - pos();
        const QRect box = r->valueArea().translated(at);
        if (!e->region().intersects(box))
            continue;
        // One rectangle at a time: filled and copied under the paint's
        // whole region, many rectangles, each costs several times as much,
        // and a large one is handed to other threads.
        p.setClipRect(box);
        r->paintValue(p, at);
    }
}
