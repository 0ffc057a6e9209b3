#pragma once
// Drawing an element in one of the image wrap modes (svg/values/image_wrap.h): straight
// onto a canvas (DrawElementWrapped), into a whole bitmap (DrawToBitmap), and the
// rectangle the picture lands in, which hit testing maps the mouse through
// (CalcWrapRect). Shared by the image controls of controls/ and by anything else that
// shows a document in an area.

#include "graphics/geometry/geometry.h"
#include "svg/values/image_wrap.h"

#include <cstdint>

namespace velk {

class TSVGGraphicElement;
class TVelkGPBitmap;
class TVelkGPCanvas;

// The matrix that draws E fitted into T: for a document its view matrix over the fit
// (so its view box and aspect rule apply), for any other element the plain fit of its
// bounds.
TMatrix WrappedViewMatrix(const TSVGGraphicElement& E, const TRectF& T);

// The rectangle in which E's picture lies when drawn into R in Mode, for hit testing:
// E's bounds (width and height times Scale) in iwOriginal and iwTile, fitted (enlarging
// allowed, edges rounded) in iwFit, R in iwStretch, centred in R's size in iwCenter.
// W is left as it is for a nil E, and keeps the scaled bounds for bounds without area.
void CalcWrapRect(const TSVGGraphicElement* E, const TRectF& R, TSVGImageWrapMode Mode, TRectF& W, float Scale);

// Renders E over the whole of Bitmap, fitted to (0, 0, width - 1, height - 1): the
// bitmap is one pixel larger than the picture's area in each direction. ClearFirst
// clears it to transparent first; Smoothing is the canvas smoothing mode, set where the
// backend allows it. Nothing for a nil E or a bitmap without pixels.
void DrawToBitmap(TVelkGPBitmap& Bitmap, TSVGGraphicElement* E, std::uint8_t Smoothing, bool ClearFirst);

// Draws E directly into R of Canvas in Mode, its bounds scaled by Scale. The canvas state
// is restored afterwards, also when drawing raises. Nothing for a nil E or bounds
// without area.
void DrawElementWrapped(TVelkGPCanvas& Canvas, TSVGGraphicElement* E, const TRectF& R, float Scale,
                        TSVGImageWrapMode Mode);

} // namespace velk
