/*
 * Gives the image control an opaque background. SetColor stores the colour at full alpha and
 * renders again. RenderBitmap clears the bitmap to that colour before drawing the root over it.
 * PaintControl fills the widget before the base class paints.
 */
#include "controls/svg_screen.h"

#include "graphics/backend/bitmap.h"
#include "graphics/backend/canvas.h"
#include "graphics/backend/gp_color.h"
#include "svg/document/wrapped_drawing.h"

#include <QPainter>

namespace velk {

TVelkSVGScreen::TVelkSVGScreen(QWidget* Parent) : TVelkSVGImage(Parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TVelkSVGScreen::SetColor(const QColor& Value)
{
    // Alpha is forced before the comparison, so a change of alpha alone is no change.
    QColor opaque = Value;
    opaque.setAlpha(255);
    if (opaque == FColor)
        return;
    FColor = opaque;
    UpdateBitmap();
    update();
}

void TVelkSVGScreen::RenderBitmap(TVelkGPBitmap& Bitmap)
{
    {
        // The braces end this canvas before DrawToBitmap draws into the same bitmap.
        TVelkGPCanvas canvas(Bitmap);
        canvas.Clear(FromQColor(FColor));
    }
    DrawToBitmap(Bitmap, SVGRoot(), 2, false);
}

void TVelkSVGScreen::PaintControl(QPainter& Painter)
{
    // An opaque widget owns every pixel of each paint: the whole area, every time.
    Painter.fillRect(rect(), FColor);
    TVelkSVGImage::PaintControl(Painter);
}

} // namespace velk
