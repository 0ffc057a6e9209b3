#pragma once
// How an image control fills its area with its picture (TSVGImageWrapMode), the size of
// the offscreen bitmap it renders the picture into (CalcBitmapSize), and the drawing of
// that bitmap in a wrap mode (DrawBitmapWrapped). The drawing of an element itself in a
// wrap mode, and the rectangle it lands in, live with the document
// (svg/document/wrapped_drawing.h): they need the element tree.
//
// Rectangles are float rectangles in the control's logical units (Qt's device-independent
// pixels); a bitmap may hold more pixels than its logical size (a high-DPI screen), given
// by its pixel ratio.

#include "graphics/geometry/geometry.h"
#include "platform/enum_names.h"

#include <cmath>
#include <cstdint>

namespace velk {

class TVelkGPCanvas;
class TVelkGPBitmap;

enum TSVGImageWrapMode {
    iwOriginal, // the picture at its own size (times ScaleOriginal), at the top left
    iwFit,      // fitted into the area keeping its proportions, centred
    iwStretch,  // stretched over the whole area
    iwTile,     // repeated at its own size from the top left
    iwCenter    // at its own size, centred
};

template <>
struct EnumNames<TSVGImageWrapMode> {
    static constexpr std::array<std::u16string_view, 5> Names{u"iwOriginal", u"iwFit", u"iwStretch", u"iwTile",
                                                              u"iwCenter"};
};

// The logical size of the bitmap that shows an element of bounds size (ElementWidth,
// ElementHeight) in a control of (ControlWidth, ControlHeight): the fitted size in iwFit,
// the control's in iwStretch (also for an element without area), the element's times
// Scale otherwise; then a side above the limit is brought down to it, the other
// side following in proportion (width first, then height); the limit is the backend's
// MaxBitmapSide. Non-finite inputs, or a fit
// into a control without area, give (0, 0).
TSizeF CalcBitmapSize(TSVGImageWrapMode WrapMode, float Scale, float ElementWidth, float ElementHeight,
                      float ControlWidth, float ControlHeight);

// Calls Action with each tile of size (Width, Height) that covers R from its top left, one
// beyond each edge (the area need not hold a whole number of tiles). Nothing when that
// would be more than MaxWrapTiles tiles: a picture tiled so finely (a tiny element, a
// hostile size) shows nothing worth the time.
inline constexpr std::int64_t MaxWrapTiles = 65536;
template <typename F>
void ForEachTile(const TRectF& R, float Width, float Height, F&& Action)
{
    const double columns = std::floor(double(R.Width()) / Width) + 2;
    const double rows = std::floor(double(R.Height()) / Height) + 2;
    if (!(columns > 0 && rows > 0 && columns * rows <= double(MaxWrapTiles)))
        return;
    for (std::int64_t c = 0; c < std::int64_t(columns); ++c)
        for (std::int64_t r = 0; r < std::int64_t(rows); ++r) {
            const float x = static_cast<float>(c) * Width;
            const float y = static_cast<float>(r) * Height;
            Action(TRectF{x, y, x + Width, y + Height});
        }
}

// Draws Bitmap into R of Canvas at Opacity in Mode (see docs/controls.md for each mode's
// rectangles). PixelRatio is the bitmap's pixels per logical unit: its logical size is its
// pixel size divided by it. Nothing for a bitmap without pixels.
void DrawBitmapWrapped(TVelkGPCanvas& Canvas, const TVelkGPBitmap& Bitmap, const TRectF& R, float Opacity,
                       TSVGImageWrapMode Mode, float PixelRatio = 1);

} // namespace velk
