/*
 * Turns paint-server lengths into coordinates: it gives the viewport that userSpaceOnUse
 * percentages refer to, a length's coordinate in either unit system, and the matrix mapping the
 * unit square onto a box.
 */
#include "svg/paint_servers/paint_server_units.h"

#include "svg/core/graphic_element.h"
#include "svg/structure/view_box.h"

namespace velk {

TSizeF SVGPaintViewport(TSVGGraphicElement& Element)
{
    const TSVGCustomViewBox* viewBox = Element.GetNearestViewBox();
    if (!viewBox)
        return {SVGDefaultViewportSize, SVGDefaultViewportSize};
    return {viewBox->ViewBox().Width(), viewBox->ViewBox().Height()};
}

double SVGPaintCoordinate(const TSVGLength& Length, TSVGCoordinateSystemUnit Units, double Extent)
{
    if (!Length.IsPercent())
        return Length.Pixels();
    // A percentage's Raw is its fraction: 25% gives 0.25, so userSpaceOnUse with Extent 200 yields
    // 50, while objectBoundingBox keeps 0.25.
    return Units == csuUserSpaceOnUse ? Length.Raw() * Extent : Length.Raw();
}

TMatrix SVGBoundingBoxMatrix(const TRectF& Box)
{
    TMatrix matrix = IdentityMatrix;
    matrix.m11 = Box.Width();
    matrix.m22 = Box.Height();
    matrix.m31 = Box.Left;
    matrix.m32 = Box.Top;
    return matrix;
}

} // namespace velk
