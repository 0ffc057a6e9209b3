/*
 * Forwards paint, press and move events to whichever owner callbacks are set; a painter is opened
 * on the widget only when OnPaint exists.
 */
#include "demos/corvel/paint_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace velk {

TPaintBox::TPaintBox(QWidget* Parent) : QWidget(Parent)
{
    setMouseTracking(true);
}

void TPaintBox::paintEvent(QPaintEvent*)
{
    if (!OnPaint)
        return;
    QPainter painter(this);
    OnPaint(painter);
}

void TPaintBox::mousePressEvent(QMouseEvent* Event)
{
    if (OnMouseDown)
        OnMouseDown(*Event);
}

void TPaintBox::mouseMoveEvent(QMouseEvent* Event)
{
    if (OnMouseMove)
        OnMouseMove(*Event);
}

} // namespace velk
