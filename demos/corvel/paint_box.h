#pragma once
// TPaintBox: a plain widget whose painting and mouse handling belong to its owner, the
// way a form's handlers draw into a paint box. Mouse moves are reported without a
// button held too.

#include <QWidget>

#include <functional>

namespace velk {

class TPaintBox : public QWidget {
public:
    explicit TPaintBox(QWidget* Parent = nullptr);

    // The painter is open on the paint box for the paint event.
    std::function<void(QPainter& Painter)> OnPaint;
    std::function<void(QMouseEvent& Event)> OnMouseDown;
    std::function<void(QMouseEvent& Event)> OnMouseMove;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
};

} // namespace velk
