#pragma once
// TVelkSVGScreen: the image control on an opaque background of its own colour. It paints
// every pixel of its area (Qt::WA_OpaquePaintEvent), so nothing below it is painted
// first; its bitmap holds the picture over Color, rendered again when Color changes.

#include "controls/svg_image.h"

#include <QColor>

namespace velk {

class TVelkSVGScreen : public TVelkSVGImage {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)

public:
    // White.
    explicit TVelkSVGScreen(QWidget* Parent = nullptr);

    // The background; taken opaque (alpha 255), as the control covers its area.
    const QColor& Color() const { return FColor; }
    void SetColor(const QColor& Value);

protected:
    // The bitmap cleared to Color, then the picture over it.
    void RenderBitmap(TVelkGPBitmap& Bitmap) override;
    // The area filled with Color, then the picture.
    void PaintControl(QPainter& Painter) override;

private:
    QColor FColor = Qt::white;
};

} // namespace velk
