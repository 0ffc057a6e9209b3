#pragma once
// What gradients and patterns share: their coordinates in either unit system.

#include "graphics/geometry/geometry.h"
#include "svg/values/keywords.h"
#include "svg/values/length.h"

namespace velk {

class TSVGGraphicElement;

// The viewport a userSpaceOnUse percentage of Element's paint is a fraction of: the view
// box of Element's nearest viewport element, SVGDefaultViewportSize square without one.
TSizeF SVGPaintViewport(TSVGGraphicElement& Element);

// Length as a coordinate of a paint server: objectBoundingBox takes a percentage as its
// fraction (of the bounding box the units map the unit square onto), userSpaceOnUse as
// that fraction of the viewport's Extent; anything else is its number in user units.
double SVGPaintCoordinate(const TSVGLength& Length, TSVGCoordinateSystemUnit Units, double Extent);

// The matrix that maps the unit square onto Box.
TMatrix SVGBoundingBoxMatrix(const TRectF& Box);

} // namespace velk
