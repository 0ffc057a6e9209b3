// The canvas's image drawing: every form maps a source rectangle of the image (in
// pixels) onto a destination parallelogram and draws it through the painter, with an
// opacity or with image attributes.

#include "graphics/backend/bitmap.h"
#include "graphics/backend/canvas.h"
#include "graphics/backend/gp_exception.h"
#include "graphics/backend/image.h"
#include "graphics/backend/image_attributes.h"
#include "graphics/backend/painter_state_guard.h"

#include <QIcon>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velk {

namespace {

// Returns a reference to the image's own pixels without copying them, and raises
// gpsInvalidParameter when the image has no handle.
const QImage& PixelsOf(const TVelkGPImage& Image)
{
    if (!Image.Handle())
        throw EGDIPException(gpsInvalidParameter);
    return *Image.Handle();
}

// For a 64 x 32 image this gives (0, 0, 64, 32).
QRectF WholeImage(const QImage& Pixels)
{
    return {0, 0, qreal(Pixels.width()), qreal(Pixels.height())};
}

// Pixels per SrcUnit at Dpi; world and display units count as pixels.
qreal PixelsPerUnit(TVelkGPUnit Unit, float Dpi)
{
    // At 96 dpi a point is 96 / 72 = 1.333 pixels, so 12 points span 16 pixels; a millimetre is 96
    // / 25.4, about 3.78 pixels.
    switch (Unit) {
    case uPoint: return Dpi / 72.0;
    case uInch: return Dpi;
    case uDocument: return Dpi / 300.0;
    case uMillimeter: return Dpi / 25.4;
    default: return 1;
    }
}

// Each axis is scaled by its own resolution. At 144 dpi in points the factor is 2, so a rectangle
// at (10, 5) of size 20 x 10 becomes (20, 10, 40, 20).
QRectF SourceInPixels(const TVelkGPImage& Image, const TRectF& SrcRect, TVelkGPUnit SrcUnit)
{
    const qreal sx = PixelsPerUnit(SrcUnit, Image.HorizontalResolution());
    const qreal sy = PixelsPerUnit(SrcUnit, Image.VerticalResolution());
    return {SrcRect.Left * sx, SrcRect.Top * sy, SrcRect.Width() * sx, SrcRect.Height() * sy};
}

// Top-left, top-right and bottom-left corners.
struct TParallelogram {
    // P1 - P0 is where the image's x axis goes and P2 - P0 is where its y axis goes; the fourth
    // corner follows as P1 + P2 - P0.
    QPointF P0, P1, P2;
};

TParallelogram RectCorners(qreal X, qreal Y, qreal Width, qreal Height)
{
    // A negative Width or Height puts P1 left of P0 or P2 above it, so the image is drawn
    // mirrored.
    return {{X, Y}, {X + Width, Y}, {X, Y + Height}};
}

TParallelogram PointsCorners(const TVelkPoints& Points)
{
    // Exactly three points are required.
    if (Points.size() != 3)
        throw EGDIPException(gpsInvalidParameter);
    return {{Points[0].X, Points[0].Y}, {Points[1].X, Points[1].Y}, {Points[2].X, Points[2].Y}};
}

TVelkPoints ToPointsF(const TCanvasPoints& Points)
{
    TVelkPoints result;
    result.reserve(Points.size());
    for (const TPoint& p : Points)
        result.append(PointToPointF(p));
    return result;
}

bool IsFinite(const QRectF& R)
{
    return std::isfinite(R.x()) && std::isfinite(R.y()) && std::isfinite(R.width()) && std::isfinite(R.height());
}

bool IsFinite(const TParallelogram& P)
{
    for (const QPointF& point : {P.P0, P.P1, P.P2})
        if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
            return false;
    return true;
}

// Draws Source (pixels) of Pixels onto Dst at Opacity, or through Attributes when given.
void DrawMapped(QPainter& Painter, const QImage& Pixels, QRectF Source, const TParallelogram& Dst, float Opacity,
                const TVelkGPImageAttributes* Attributes, const std::function<bool()>& Callback)
{
    // A zero width or height would divide by zero in the mapping below. Negative sizes still pass.
    // Non-finite input is dropped silently rather than raising.
    if (Source.width() == 0 || Source.height() == 0 || !IsFinite(Source) || !IsFinite(Dst))
        return;
    // The callback is asked once, before anything is drawn; a true answer aborts with gpsAborted.
    if (Callback && Callback())
        throw EGDIPException(gpsAborted);
    QImage pixels = Pixels;
    if (Attributes) {
        // Attributes that reduce to a plain opacity only scale Opacity and leave the pixels as
        // they are.
        if (const std::optional<float> plain = Attributes->PlainOpacity())
            Opacity *= *plain;
        else {
            // Only the pixels the source rectangle touches are adjusted (cut to the
            // image first, so that a huge rectangle cannot overflow the integer one).
            const QRect touched = (Source.normalized() & QRectF(Pixels.rect())).toAlignedRect() & Pixels.rect();
            // For Source (-10.5, 2.3, 50, 8) on a 32 x 32 image, the cut gives x 0 to 32 and y 2.3
            // to 10.3, which aligns to (0, 2, 32, 9).
            if (touched.isEmpty())
                return;
            pixels = Attributes->Apply(Pixels.copy(touched));
            // Moves Source into the cropped copy's coordinates, so it still points at the same
            // pixels. In the example above it becomes (-10.5, 0.3, 50, 8).
            Source.translate(-touched.topLeft());
        }
    }
    // Written as a negated comparison so that a NaN opacity also returns.
    if (!(Opacity > 0))
        return;
    // Maps (0, 0) - (w, h) onto the parallelogram.
    const qreal w = Source.width();
    const qreal h = Source.height();
    // Sends (w, 0) to P1 and (0, h) to P2. For a 100 x 50 source onto RectCorners(10, 20, 200,
    // 100) the scale is 2 on both axes with offset (10, 20), so (100, 50) lands on (210, 120).
    const QTransform mapping((Dst.P1.x() - Dst.P0.x()) / w, (Dst.P1.y() - Dst.P0.y()) / w,
                             (Dst.P2.x() - Dst.P0.x()) / h, (Dst.P2.y() - Dst.P0.y()) / h, Dst.P0.x(), Dst.P0.y());
    // A source far smaller than its destination can overflow the scale.
    if (!mapping.isInvertible() || !std::isfinite(mapping.determinant()))
        return;
    // Drawing an image onto itself reads what it writes.
    if (Painter.device() == &Pixels)
        pixels = Pixels.copy();
    const TPainterStateGuard guard(Painter);
    // Passing true combines the mapping with the painter's current world transform instead of
    // replacing it.
    Painter.setTransform(mapping, true);
    // A plain attribute opacity can push Opacity above 1, so it is capped first. With a painter
    // opacity of 0.5 and an Opacity of 1.6, the result is 0.5.
    Painter.setOpacity(Painter.opacity() * std::min(Opacity, 1.0f));
    // The Source pixels fill a w x h box, one unit per source pixel, before the mapping stretches
    // that box onto the parallelogram.
    Painter.drawImage(QRectF(0, 0, w, h), pixels, Source);
}

} // namespace

void TVelkGPCanvas::DrawImage(const TVelkGPImage& Image, float X, float Y, float AOpacity)
{
    // Each opacity form returns for zero, negative or NaN opacity before looking at the image, so
    // an image with no handle raises nothing in that case.
    if (!(AOpacity > 0))
        return;
    const QImage& pixels = PixelsOf(Image);
    // The destination is the image's pixel size, so the image is drawn unscaled at one pixel per
    // unit.
    DrawMapped(Handle(), pixels, WholeImage(pixels), RectCorners(X, Y, pixels.width(), pixels.height()), AOpacity,
               nullptr, {});
}

void TVelkGPCanvas::DrawImage(const TVelkGPImage& Image, const TPointF& Point, float AOpacity)
{
    DrawImage(Image, Point.X, Point.Y, AOpacity);
}

void TVelkGPCanvas::DrawImage(const TVelkGPImage& Image, const TPoint& Point, float AOpacity)
{
    // The integer point is widened to float and drawn through the float form.
    DrawImage(Image, float(Point.X), float(Point.Y), AOpacity);
}

void TVelkGPCanvas::DrawImage(const TVelkGPImage& Image, const TRectF& DstRect, float AOpacity)
{
    if (!(AOpacity > 0))
        return;
    const QImage& pixels = PixelsOf(Image);
    DrawMapped(Handle(), pixels, WholeImage(pixels),
               RectCorners(DstRect.Left, DstRect.Top, DstRect.Width(), DstRect.Height()), AOpacity, nullptr, {});
}

void TVelkGPCanvas::DrawImage(const TVelkGPImage& Image, const TRect& DstRect, float AOpacity)
{
    DrawImage(Image, RectToRectF(DstRect), AOpacity);
}

void TVelkGPCanvas::DrawImage(const TVelkGPImage& Image, const TVelkPoints& DstPoints, float AOpacity)
{
    if (!(AOpacity > 0))
        return;
    const QImage& pixels = PixelsOf(Image);
    // DstPoints are the top-left, top-right and bottom-left corners.
    DrawMapped(Handle(), pixels, WholeImage(pixels), PointsCorners(DstPoints), AOpacity, nullptr, {});
}

void TVelkGPCanvas::DrawImage(const TVelkGPImage& Image, const TCanvasPoints& DstPoints, float AOpacity)
{
    // Integer points are converted one by one before drawing.
    DrawImage(Image, ToPointsF(DstPoints), AOpacity);
}

void TVelkGPCanvas::DrawImage(const TVelkGPImage& Image, float X, float Y, const TRectF& SrcRect,
                              TVelkGPUnit SrcUnit, float AOpacity)
{
    if (!(AOpacity > 0))
        return;
    const QImage& pixels = PixelsOf(Image);
    const QRectF source = SourceInPixels(Image, SrcRect, SrcUnit);
    // The destination takes the source's size in pixels. A one-inch source at 96 dpi is therefore
    // drawn 96 units wide.
    DrawMapped(Handle(), pixels, source, RectCorners(X, Y, source.width(), source.height()), AOpacity, nullptr, {});
}

void TVelkGPCanvas::DrawImage(const TVelkGPImage& Image, const TPointF& Point, const TRectF& SrcRect,
                              TVelkGPUnit SrcUnit, float AOpacity)
{
    DrawImage(Image, Point.X, Point.Y, SrcRect, SrcUnit, AOpacity);
}

void TVelkGPCanvas::DrawImage(const TVelkGPImage& Image, const TRectF& DstRect, const TRectF& SrcRect,
                              TVelkGPUnit SrcUnit, float AOpacity)
{
    if (!(AOpacity > 0))
        return;
    const QImage& pixels = PixelsOf(Image);
    DrawMapped(Handle(), pixels, SourceInPixels(Image, SrcRect, SrcUnit),
               RectCorners(DstRect.Left, DstRect.Top, DstRect.Width(), DstRect.Height()), AOpacity, nullptr, {});
}

void TVelkGPCanvas::DrawImage(const TVelkGPImage& Image, const TVelkPoints& DstPoints, const TRectF& SrcRect,
                              TVelkGPUnit SrcUnit, float AOpacity)
{
    if (!(AOpacity > 0))
        return;
    const QImage& pixels = PixelsOf(Image);
    DrawMapped(Handle(), pixels, SourceInPixels(Image, SrcRect, SrcUnit), PointsCorners(DstPoints), AOpacity,
               nullptr, {});
}

void TVelkGPCanvas::DrawImage(const TVelkGPImage& Image, float DstX, float DstY, float DstWidth, float DstHeight,
                              float SrcX, float SrcY, float SrcWidth, float SrcHeight, TVelkGPUnit SrcUnit,
                              const TVelkGPImageAttributes* ImageAttributes, const std::function<bool()>& Callback)
{
    // These forms have no opacity check and draw at opacity 1, so an image without a handle always
    // raises here.
    const QImage& pixels = PixelsOf(Image);
    // The rectangle is built from its edges, so SrcX + SrcWidth is its right edge and SrcY +
    // SrcHeight its bottom edge.
    DrawMapped(Handle(), pixels, SourceInPixels(Image, {SrcX, SrcY, SrcX + SrcWidth, SrcY + SrcHeight}, SrcUnit),
               RectCorners(DstX, DstY, DstWidth, DstHeight), 1, ImageAttributes, Callback);
}

void TVelkGPCanvas::DrawImage(const TVelkGPImage& Image, const TVelkPoints& DstPoints, float SrcX, float SrcY,
                              float SrcWidth, float SrcHeight, TVelkGPUnit SrcUnit,
                              const TVelkGPImageAttributes* ImageAttributes, const std::function<bool()>& Callback)
{
    const QImage& pixels = PixelsOf(Image);
    DrawMapped(Handle(), pixels, SourceInPixels(Image, {SrcX, SrcY, SrcX + SrcWidth, SrcY + SrcHeight}, SrcUnit),
               PointsCorners(DstPoints), 1, ImageAttributes, Callback);
}

void TVelkGPCanvas::DrawBitmap(const QImage& ABitmap, const TRectF& SrcRect, const TRectF& DstRect, float AOpacity,
                               bool HighSpeed)
{
    // A null bitmap is skipped silently, whereas an image without a handle raises in the DrawImage
    // forms.
    if (!(AOpacity > 0) || ABitmap.isNull())
        return;
    QPainter& painter = Handle();
    const TPainterStateGuard guard(painter);
    // HighSpeed turns off smooth filtering when the bitmap is scaled.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !HighSpeed);
    // SrcRect is already in pixels, so no unit conversion is applied.
    DrawMapped(painter, ABitmap, {SrcRect.Left, SrcRect.Top, SrcRect.Width(), SrcRect.Height()},
               RectCorners(DstRect.Left, DstRect.Top, DstRect.Width(), DstRect.Height()), AOpacity, nullptr, {});
}

void TVelkGPCanvas::Draw(std::int32_t X, std::int32_t Y, const QImage& Graphic)
{
    Draw(X, Y, Graphic, 255);
}

void TVelkGPCanvas::Draw(std::int32_t X, std::int32_t Y, const QImage& Graphic, std::uint8_t Opacity)
{
    // The byte opacity maps onto 0 to 1; for example, 128 gives about 0.502.
    if (Opacity == 0 || Graphic.isNull())
        return;
    DrawMapped(Handle(), Graphic, WholeImage(Graphic), RectCorners(X, Y, Graphic.width(), Graphic.height()),
               Opacity / 255.0f, nullptr, {});
}

void TVelkGPCanvas::Draw(std::int32_t X, std::int32_t Y, const QIcon& Graphic)
{
    Draw(X, Y, Graphic, 255);
}

void TVelkGPCanvas::Draw(std::int32_t X, std::int32_t Y, const QIcon& Graphic, std::uint8_t Opacity)
{
    if (Opacity == 0 || Graphic.isNull())
        return;
    // The icon is first loaded into a temporary bitmap, then drawn at its pixel size through
    // DrawImage.
    TVelkGPBitmap bitmap;
    bitmap.LoadFromIcon(Graphic);
    DrawImage(bitmap, float(X), float(Y), Opacity / 255.0f);
}

} // namespace velk
