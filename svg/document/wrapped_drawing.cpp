/*
 * Chooses, for each image wrap mode, the rectangle an element is drawn into from its scaled bounds
 * and the area R, then draws it through WrappedViewMatrix. For a document, that matrix puts its
 * view matrix over the fit of its bounds. CalcWrapRect repeats the same choice of rectangle
 * without drawing, and DrawToBitmap uses the whole bitmap as the rectangle. DrawElementWrapped
 * saves the canvas state first and restores it on both normal and exceptional exit.
 */
#include "svg/document/wrapped_drawing.h"

#include "graphics/backend/bitmap.h"
#include "graphics/backend/canvas.h"
#include "svg/document/document.h"

#include <cmath>

namespace velk {

namespace {

TRectF RoundedEdges(const TRectF& R)
{
    // nearbyint follows the current rounding mode, by default to nearest with ties to even, so 2.5
    // gives 2 and 3.5 gives 4.
    return {static_cast<float>(std::nearbyint(R.Left)), static_cast<float>(std::nearbyint(R.Top)),
            static_cast<float>(std::nearbyint(R.Right)), static_cast<float>(std::nearbyint(R.Bottom))};
}

// R's size times Scale, its left and top kept.
TRectF Scaled(const TRectF& R, float Scale)
{
    if (Scale == 1)
        return R;
    // For R (10, 20, 30, 60) and Scale 2, this gives (10, 20, 50, 100).
    return {R.Left, R.Top, R.Left + R.Width() * Scale, R.Top + R.Height() * Scale};
}

void DrawFitted(TVelkGPCanvas& Canvas, TSVGGraphicElement& E, const TRectF& T)
{
    E.Draw(WrappedViewMatrix(E, T), Canvas, T);
}

} // namespace

TMatrix WrappedViewMatrix(const TSVGGraphicElement& E, const TRectF& T)
{
    const TMatrix fit = E.FitToRect(T);
    // Nested svg elements are documents too; the fit goes in as OldTransformation, which a
    // document uses when it has no view box and no default aspect fit.
    if (const auto* document = dynamic_cast<const TSVGDocument*>(&E))
        return document->GetViewMatrix(fit, T);
    return fit;
}

void CalcWrapRect(const TSVGGraphicElement* E, const TRectF& R, TSVGImageWrapMode Mode, TRectF& W, float Scale)
{
    if (!E)
        return;
    W = Scaled(E->GetBoundsRect(), Scale);
    if (W.Width() == 0 || W.Height() == 0)
        return;
    switch (Mode) {
    case iwFit: {
        // Laid out at the origin at the bounds' size, so FitRectF decides both the size and the
        // position inside R.
        TRectF fitted{0, 0, W.Width(), W.Height()};
        FitRectF(fitted, R, true);
        W = RoundedEdges(fitted);
        break;
    }
    case iwStretch:
        W = R;
        break;
    case iwCenter:
        W = CenterRectF({0, 0, W.Width(), W.Height()}, {0, 0, R.Width(), R.Height()});
        break;
    case iwOriginal:
    // W keeps the scaled bounds, whose left and top are the element's own.
    case iwTile:
        break;
    }
}

void DrawToBitmap(TVelkGPBitmap& Bitmap, TSVGGraphicElement* E, std::uint8_t Smoothing, bool ClearFirst)
{
    const QImage* pixels = Bitmap.Handle();
    if (!E || !pixels || pixels->isNull())
        return;
    // For a 100 × 50 bitmap, the target is (0, 0, 99, 49).
    const TRectF r{0, 0, static_cast<float>(pixels->width() - 1), static_cast<float>(pixels->height() - 1)};
    TVelkGPCanvas canvas(Bitmap);
    if (ClearFirst)
        canvas.Clear(0);
    canvas.TrySmoothingMode(Smoothing);
    DrawFitted(canvas, *E, r);
}

void DrawElementWrapped(TVelkGPCanvas& Canvas, TSVGGraphicElement* E, const TRectF& R, float Scale,
                        TSVGImageWrapMode Mode)
{
    if (!E)
        return;
    const TRectF b = Scaled(E->GetBoundsRect(), Scale);
    const float bw = b.Width();
    const float bh = b.Height();
    // A NaN width fails isfinite as well, so such bounds draw nothing.
    if (bw == 0 || bh == 0 || !std::isfinite(bw) || !std::isfinite(bh))
        return;
    const std::uint32_t state = Canvas.SaveCurrentState();
    try {
        switch (Mode) {
        case iwOriginal:
            // Placed at R's top-left corner at the scaled size.
            DrawFitted(Canvas, *E, {R.Left, R.Top, R.Left + bw, R.Top + bh});
            break;
        case iwFit: {
            TRectF t{0, 0, bw, bh};
            FitRectF(t, R, true);
            DrawFitted(Canvas, *E, RoundedEdges(t));
            break;
        }
        case iwStretch:
            DrawFitted(Canvas, *E, R);
            break;
        case iwTile:
            // Each tile is bw × bh and gets its own fit of the element.
            ForEachTile(R, bw, bh, [&](const TRectF& Tile) { DrawFitted(Canvas, *E, Tile); });
            break;
        case iwCenter:
            DrawFitted(Canvas, *E, CenterRectF({0, 0, bw, bh}, {0, 0, R.Width(), R.Height()}));
            break;
        }
    } catch (...) {
        Canvas.RestoreCurrentState(state);
        throw;
    }
    Canvas.RestoreCurrentState(state);
}

} // namespace velk
