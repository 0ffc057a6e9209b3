/*
 * Implements the transparent base control. Mouse transparency follows from two flags. Each paint
 * event opens one painter and runs the OnPainting hook, the PaintControl override and the OnPaint
 * hook in that order, all inside a handler guard.
 */
#include "controls/transparent_graphic_control.h"

#include "controls/handler_guard.h"

#include <QPainter>

namespace velk {

TVelkCustomTransparentGraphicControl::TVelkCustomTransparentGraphicControl(QWidget* Parent) : QWidget(Parent)
{
    // Not opaque: Qt paints the parent below first, and no background of our own.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    // Applies the initial flags, both false, so a new control lets mouse events through.
    UpdateMouseTransparency();
}

void TVelkCustomTransparentGraphicControl::SetInterceptMouse(bool Value)
{
    if (Value == FInterceptMouse)
        return;
    FInterceptMouse = Value;
    UpdateMouseTransparency();
}

void TVelkCustomTransparentGraphicControl::SetDesigning(bool Value)
{
    if (Value == FDesigning)
        return;
    FDesigning = Value;
    UpdateMouseTransparency();
    update();
}

void TVelkCustomTransparentGraphicControl::UpdateMouseTransparency()
{
    // The control takes the mouse when either flag is set; with both false, Qt hands its mouse
    // events to the widget below.
    setAttribute(Qt::WA_TransparentForMouseEvents, !(FDesigning || FInterceptMouse));
}

void TVelkCustomTransparentGraphicControl::DoPainting()
{
    if (OnPainting)
        OnPainting(this);
}

void TVelkCustomTransparentGraphicControl::PaintControl(QPainter&) {}

void TVelkCustomTransparentGraphicControl::DoPaint()
{
    if (OnPaint)
        OnPaint(this);
}

void TVelkCustomTransparentGraphicControl::paintEvent(QPaintEvent*)
{
    GuardHandler(this, "paintEvent", [this] {
        QPainter painter(this);
        DoPainting();
        PaintControl(painter);
        DoPaint();
    });
}

} // namespace velk
