/*
 * Sizes the offscreen bitmap for each wrap mode and draws that bitmap into a rectangle, converting
 * between logical units and bitmap pixels through the pixel ratio. Each drawing mode comes down to
 * DrawPart calls that copy a top-left part of the bitmap onto a destination rectangle.
 */
#include "svg/values/image_wrap.h"

#include "graphics/backend/bitmap.h"
#include "graphics/backend/bitmap_size.h"
#include "graphics/backend/canvas.h"

#include <algorithm>
#include <cmath>

namespace velk {

namespace {

// The part of A inside B; empty (zero width or height) when they do not meet.
TRectF Intersection(const TRectF& A, const TRectF& B)
{
    const TRectF r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                   std::min(A.Bottom, B.Bottom)};
    // Collapses to a point at the clipped corner, so callers test Width and Height for emptiness.
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return {r.Left, r.Top, r.Left, r.Top};
    return r;
}

float RoundEdge(float V)
{
    return static_cast<float>(std::nearbyint(V));
}

// Draws the logical part Source of the bitmap (at its top left) onto Dst.
void DrawPart(TVelkGPCanvas& Canvas, const TVelkGPBitmap& Bitmap, const TRectF& Dst, float SourceWidth,
              float SourceHeight, float Opacity, float PixelRatio)
{
    // The source rectangle is in bitmap pixels, so the logical size is multiplied back by the
    // pixel ratio: 50 logical units at ratio 2 read 100 pixels.
    Canvas.DrawImage(Bitmap, Dst, TRectF{0, 0, SourceWidth * PixelRatio, SourceHeight * PixelRatio}, uPixel,
                     Opacity);
}

} // namespace

TSizeF CalcBitmapSize(TSVGImageWrapMode WrapMode, float Scale, float ElementWidth, float ElementHeight,
                      float ControlWidth, float ControlHeight)
{
    const float bw = ElementWidth;
    const float bh = ElementHeight;
    if (!std::isfinite(bw) || !std::isfinite(bh) || !std::isfinite(ControlWidth) || !std::isfinite(ControlHeight) ||
        !std::isfinite(Scale))
        return {};
    // An element with zero or negative area cannot keep proportions or be scaled, so it fills the
    // control.
    if (bw * bh <= 0)
        WrapMode = iwStretch;
    TSizeF size;
    switch (WrapMode) {
    case iwFit: {
        // The larger shrink factor wins: a 200x100 element in a 100x100 control gives ratio 2 and
        // a 100x50 bitmap; a control with zero width makes the ratio infinite and returns (0, 0).
        const float ratio = std::max(bw / ControlWidth, bh / ControlHeight);
        if (!std::isfinite(ratio) || ratio <= 0)
            return {};
        size = {bw / ratio, bh / ratio};
        break;
    }
    case iwStretch:
        size = {ControlWidth, ControlHeight};
        break;
    default:
        size = {bw * Scale, bh * Scale};
        break;
    }
    const auto limit = static_cast<float>(MaxBitmapSide);
    // A width twice the limit halves the height as well, keeping the aspect ratio.
    if (size.Width > limit) {
        size.Height -= size.Height * (size.Width - limit) / size.Width;
        size.Width = limit;
    }
    if (size.Height > limit) {
        size.Width -= size.Width * (size.Height - limit) / size.Height;
        size.Height = limit;
    }
    return size;
}

void DrawBitmapWrapped(TVelkGPCanvas& Canvas, const TVelkGPBitmap& Bitmap, const TRectF& R, float Opacity,
                       TSVGImageWrapMode Mode, float PixelRatio)
{
    const QImage* pixels = Bitmap.Handle();
    // The negated test also rejects a NaN ratio.
    if (!pixels || pixels->isNull() || !(PixelRatio > 0))
        return;
    const float bw = static_cast<float>(pixels->width()) / PixelRatio;
    const float bh = static_cast<float>(pixels->height()) / PixelRatio;
    const TRectF whole{0, 0, bw, bh};
    switch (Mode) {
    case iwOriginal: {
        const TRectF shown = Intersection(whole, R);
        if (shown.Width() > 0 && shown.Height() > 0)
            DrawPart(Canvas, Bitmap, {0, 0, shown.Width(), shown.Height()}, shown.Width(), shown.Height(), Opacity,
                     PixelRatio);
        break;
    }
    case iwFit: {
        TRectF d = whole;
        FitRectF(d, R, false);
        // Fitted edges are rounded to whole units with std::nearbyint.
        d = {RoundEdge(d.Left), RoundEdge(d.Top), RoundEdge(d.Right), RoundEdge(d.Bottom)};
        DrawPart(Canvas, Bitmap, d, bw, bh, Opacity, PixelRatio);
        break;
    }
    case iwStretch:
        DrawPart(Canvas, Bitmap, {0, 0, R.Width(), R.Height()}, bw, bh, Opacity, PixelRatio);
        break;
    case iwTile:
        // Each tile is clipped to R and only its visible part of the bitmap is drawn: with R 250
        // wide from 0 and tiles 100 wide, the third tile draws 50 units and the fourth nothing.
        ForEachTile(R, bw, bh, [&](const TRectF& d) {
            const TRectF shown = Intersection(R, d);
            if (shown.Width() > 0 && shown.Height() > 0)
                DrawPart(Canvas, Bitmap, {d.Left, d.Top, d.Left + shown.Width(), d.Top + shown.Height()},
                         shown.Width(), shown.Height(), Opacity, PixelRatio);
        });
        break;
    case iwCenter:
        DrawPart(Canvas, Bitmap, CenterRectF(whole, {0, 0, R.Width(), R.Height()}), bw, bh, Opacity, PixelRatio);
        break;
    }
}

} // namespace velk
