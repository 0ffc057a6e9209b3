// TSVGCustomViewBox: fitting a view box into a viewport, the view matrix, bounds and the
// drawing of a viewport with its clip (see docs/svg.md, "Viewports").

#include "svg/structure/view_box.h"

#include "graphics/backend/canvas.h"
#include "graphics/backend/canvas_region.h"
#include "graphics/backend/region.h"
#include "graphics/geometry/geometry.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace velk {

namespace {

// The factor that maps a view box side onto an extent: a zero side stays unscaled, and a
// side of at most 1 (or a negative one) scales by its inverse whatever the extent.
float FitFactor(float Side, float Extent)
{
    // A zero side would divide by zero, so that axis stays unscaled.
    if (Side == 0)
        return 1;
    // Small and negative sides ignore the extent: a side of 0.5 gives 2 and a side of -2 gives
    // -0.5 for any extent, while a side of 50 in an extent of 200 gives 4.
    if (Side <= 1)
        return 1 / Side;
    return Extent / Side;
}

// Intersects Rect, taken through Matrix, into Clip (the canvas clip in world space, or a
// region for a hit test). A rectangle or matrix that is not finite leaves nothing.
void IntersectClip(const TMatrix& Matrix, TVelkGPRegion& Clip, const TRectF& Rect)
{
    // The region shares the clip's owner so the two can be combined. Intersecting with the cleared
    // region empties Clip, so nothing is drawn or hit.
    TVelkGPRegion region(Clip.Owner());
    if (IsFiniteMatrix(Matrix) && SVGIsDrawableRect(Rect)) {
        region.Combine(Rect, cmReplace);
        region.ApplyMatrix(Matrix);
    } else {
        region.Clear();
    }
    Clip.Combine(region, cmIntersect);
}

} // namespace

bool SVGIsDrawableRect(const TRectF& R)
{
    return std::isfinite(R.Left) && std::isfinite(R.Top) && std::isfinite(R.Right) && std::isfinite(R.Bottom)
        && R.Width() > 0 && R.Height() > 0;
}

// Example: aRect (0, 0, 200, 100), a 100 x 100 view box and xMidYMid meet give sx 2 and sy 1, then
// both 1, then tx = 0 + 100 - 50 = 50 and ty = 0 + 50 - 50 = 0.
TSVGViewBoxFit SVGFitViewBox(const TRectF& aRect, const TSizeF& ViewBoxSize, const TSVGPreserveAspectRatio& AspectRatio)
{
    TSVGViewBoxFit fit;
    fit.sx = FitFactor(ViewBoxSize.Width, aRect.Width());
    fit.sy = FitFactor(ViewBoxSize.Height, aRect.Height());
    fit.tx = aRect.Left;
    fit.ty = aRect.Top;
    const TSVGAlign align = AspectRatio.Align();
    // With "none" each axis keeps its own factor and the box sits at aRect's top-left corner.
    if (align == saNone)
        return fit;
    // Meet takes the smaller factor, so the whole box fits inside aRect; slice takes the larger,
    // so the box covers aRect and overflows on one axis.
    fit.sx = fit.sy = AspectRatio.Slice() ? std::max(fit.sx, fit.sy) : std::min(fit.sx, fit.sy);
    switch (align) {
    case saXMidYMin:
    case saXMidYMid:
    case saXMidYMax:
        fit.tx = aRect.Left + aRect.Width() / 2 - ViewBoxSize.Width * fit.sx / 2;
        break;
    case saXMaxYMin:
    case saXMaxYMid:
    case saXMaxYMax:
        fit.tx = aRect.Right - ViewBoxSize.Width * fit.sx;
        break;
    // The xMin alignments keep tx at aRect.Left.
    default:
        break;
    }
    switch (align) {
    case saXMinYMid:
    case saXMidYMid:
    case saXMaxYMid:
        fit.ty = aRect.Top + aRect.Height() / 2 - ViewBoxSize.Height * fit.sy / 2;
        break;
    case saXMinYMax:
    case saXMidYMax:
    case saXMaxYMax:
        fit.ty = aRect.Bottom - ViewBoxSize.Height * fit.sy;
        break;
    // The yMin alignments keep ty at aRect.Top.
    default:
        break;
    }
    return fit;
}

TMatrix SVGViewBoxMatrix(const TRectF& ViewBox, const TRectF& aRect, const TSVGPreserveAspectRatio& AspectRatio)
{
    // Example: view box (10, 10, 110, 110) into (0, 0, 200, 100) under xMidYMid meet maps the view
    // box corner (10, 10) to (0, 0), then through scale 1 and translation (50, 0) to (50, 0).
    const TSVGViewBoxFit fit = SVGFitViewBox(aRect, {ViewBox.Width(), ViewBox.Height()}, AspectRatio);
    return MatrixMultiply(
        MatrixMultiply(CreateTranslationMatrix(-ViewBox.Left, -ViewBox.Top), CreateScalingMatrix(fit.sx, fit.sy)),
        CreateTranslationMatrix(fit.tx, fit.ty));
}

TRectF TSVGCustomViewBox::GetBoundsRect() const
{
    // Only an owner-less element with a view box reports it as its bounds; inside a document the
    // bounds come from x, y, width and height.
    if (FViewBoxSpecified && !Owner())
        return FViewBox;
    const float x = GetX();
    const float y = GetY();
    return {x, y, x + GetWidth(), y + GetHeight()};
}

TRectF TSVGCustomViewBox::GetBoundsRect(const TMatrix& aMatrix) const
{
    // The element's own Matrix is applied before aMatrix, and the result is the axis-aligned box
    // around the four transformed corners.
    return TransformRectBoundsF(MatrixMultiply(Matrix(), aMatrix), GetBoundsRect());
}

TMatrix TSVGCustomViewBox::GetViewMatrix(const TMatrix& OldTransformation, const TRectF& aRect) const
{
    // Only the diagonal of OldTransformation is kept, so its translation and skew are dropped.
    // DrawViewport and HitTest pass the identity, which leaves a plain translation to aRect's
    // corner.
    if (!FViewBoxSpecified)
        return MatrixMultiply(CreateScalingMatrix(OldTransformation.m11, OldTransformation.m22),
                              CreateTranslationMatrix(aRect.Left, aRect.Top));
    return SVGViewBoxMatrix(FViewBox, aRect, *FAspectRatio);
}

void TSVGCustomViewBox::Draw(const TMatrix& aMatrix, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    DrawViewport(aMatrix, Canvas, OwnViewport(), aRect);
}

void TSVGCustomViewBox::DrawViewport(const TMatrix& aMatrix, TVelkGPCanvas& Canvas, const TRectF& Viewport,
                                     const TRectF& aRect)
{
    // The check comes before SaveState, so an element that is not drawn leaves the canvas state
    // untouched.
    if (!IsDisplayed() || !IsDrawableViewport(Viewport))
        return;
    const TMatrix M = MatrixMultiply(GetViewMatrix(IdentityMatrix, Viewport), aMatrix);
    if (!IsFiniteMatrix(M))
        return;
    // The guard restores the state on every exit, including an exception while drawing, so the
    // clip intersections below never reach the siblings.
    TVelkGPCanvasSaveState* const state = Canvas.SaveState();
    const auto restore = qScopeGuard([&] { Canvas.RestoreState(state); });
    // The viewport clip is intersected in aMatrix's space, outside the view box mapping, so it
    // bounds the viewport rather than the view box.
    ClipViewport(aMatrix, Canvas.ClipRegion(), Viewport, aRect);
    // The base version is called by name because this class overrides ApplyClipPath with an empty
    // body, so the clip path is applied here, in the outer space, with aMatrix rather than M.
    TSVGGraphicElement::ApplyClipPath(aMatrix, Canvas, aRect);
    DrawElement(M, Canvas, aRect);
}

void TSVGCustomViewBox::ApplyClipPath(const TMatrix& /*M*/, TVelkGPCanvas& /*Canvas*/, const TRectF& /*aRect*/)
{
}

TSVGGraphicElement* TSVGCustomViewBox::ElementAtViewportPos(const TMatrix& aMatrix, TVelkGPCanvas& Canvas,
                                                            const TPointF& Pt, const TRectF& Viewport,
                                                            const TRectF& aRect, TSVGFindOptions Options)
{
    // The outer value is saved and restored by the guard, even if the search throws, so a viewport
    // search nested inside another one gets its caller's value back.
    const TRectF* const outer = FHitViewport;
    const auto restore = qScopeGuard([&] { FHitViewport = outer; });
    FHitViewport = &Viewport;
    // HitTest reads FHitViewport to search into Viewport instead of OwnViewport.
    return ElementAtPos(aMatrix, Canvas, Pt, aRect, Options);
}

TSVGGraphicElement* TSVGCustomViewBox::HitTest(const TMatrix& aMatrix, TVelkGPCanvas& Canvas,
                                               TSVGFindOptions Options, const TRectF& aRect, const TPointF& Pt)
{
    // FHitViewport is cleared right after it is read, so the viewport given to
    // ElementAtViewportPos applies to this element only.
    const TRectF viewport = FHitViewport ? *FHitViewport : OwnViewport();
    // Elements below search with their own viewports.
    FHitViewport = nullptr;
    if (!IsDrawableViewport(viewport))
        return nullptr;
    const TMatrix M = MatrixMultiply(GetViewMatrix(IdentityMatrix, viewport), aMatrix);
    if (!IsFiniteMatrix(M))
        return nullptr;
    // When overflow is not visible, a point outside the clipped viewport misses this element and
    // all of its children.
    if (!Overflow()) {
        TVelkGPRegion clip(&Canvas);
        ClipViewport(aMatrix, clip, viewport, aRect);
        if (!clip.IsVisible(Pt))
            return nullptr;
    }
    // The children are searched with M, the same matrix DrawViewport draws them with.
    return TSVGCustomGroup::HitTest(M, Canvas, Options, aRect, Pt);
}

void TSVGCustomViewBox::ClipToViewport(const TMatrix& Matrix, TVelkGPCanvas& Canvas, const TRectF& /*aRect*/)
{
    // Unlike ClipViewport, this uses GetClipRect as it is, without the viewport's offsets, and
    // ignores aRect.
    if (!Overflow())
        IntersectClip(Matrix, Canvas.ClipRegion(), GetClipRect());
}

bool TSVGCustomViewBox::IsDrawableViewport(const TRectF& Viewport) const
{
    // SVG: a zero-sized viewport or view box disables drawing, a negative one is an error.
    return SVGIsDrawableRect(Viewport) && (!FViewBoxSpecified || SVGIsDrawableRect(FViewBox));
}

void TSVGCustomViewBox::ClipViewport(const TMatrix& aMatrix, TVelkGPRegion& Clip, const TRectF& Viewport,
                                     const TRectF& aRect) const
{
    if (Overflow())
        return;
    // aRect is already in the canvas's world space, so the identity matrix is used instead of
    // aMatrix.
    if (ClipsToTarget())
        IntersectClip(IdentityMatrix, Clip, ViewportClipRect(aRect));
    else
        IntersectClip(aMatrix, Clip, ViewportClipRect(Viewport));
}

// Example: bounds (10, 10, 110, 60) and clip rect (5, 10, 115, 60) give offsets of -5, 0, +5 and
// 0, so viewport (0, 0, 200, 100) becomes (-5, 0, 205, 100).
TRectF TSVGCustomViewBox::ViewportClipRect(const TRectF& Viewport) const
{
    const TRectF bounds = GetBoundsRect();
    const TRectF clip = GetClipRect();
    return {Viewport.Left + clip.Left - bounds.Left, Viewport.Top + clip.Top - bounds.Top,
            Viewport.Right + clip.Right - bounds.Right, Viewport.Bottom + clip.Bottom - bounds.Bottom};
}

} // namespace velk
