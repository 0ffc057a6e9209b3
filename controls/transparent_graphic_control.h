#pragma once
// TVelkCustomTransparentGraphicControl: the base of the library's drawn controls. A
// widget that paints no background of its own, so the parent shows through wherever it
// draws nothing, and that lets the mouse through to what lies below unless
// InterceptMouse is set (or the control is being designed).
//
// Painting runs DoPainting (OnPainting), PaintControl (descendants draw here, through the
// library's canvas over the painter), then DoPaint (OnPaint). An exception raised while
// painting is reported by qWarning and ends the paint (controls/handler_guard.h).

#include <QWidget>
#include <functional>

class QPainter;

namespace velk {

// An event of a control; Sender is the control.
using TControlNotifyEvent = std::function<void(QWidget* Sender)>;

class TVelkCustomTransparentGraphicControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool InterceptMouse READ InterceptMouse WRITE SetInterceptMouse)

public:
    explicit TVelkCustomTransparentGraphicControl(QWidget* Parent = nullptr);

    // False: mouse events pass through to the widget below (Qt::WA_TransparentForMouseEvents),
    // except while designing.
    bool InterceptMouse() const { return FInterceptMouse; }
    void SetInterceptMouse(bool Value);
    // The control sits in a form designer: it takes the mouse, outlines itself, and
    // answers no element clicks.
    bool Designing() const { return FDesigning; }
    void SetDesigning(bool Value);

    TControlNotifyEvent OnPainting;
    TControlNotifyEvent OnPaint;

protected:
    virtual void DoPainting();
    // Draws the control on Painter (open on the widget); empty here.
    virtual void PaintControl(QPainter& Painter);
    virtual void DoPaint();

    void paintEvent(QPaintEvent* Event) override;

private:
    void UpdateMouseTransparency();

    bool FInterceptMouse = false;
    bool FDesigning = false;
};

} // namespace velk
