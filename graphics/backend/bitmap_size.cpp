/*
 * Turns a requested bitmap size into whole pixels. Sizes that are not positive or not finite are
 * refused, and so are sizes past the side or area limits.
 */
#include "graphics/backend/bitmap_size.h"

#include "graphics/backend/gp_exception.h"

#include <cmath>

namespace velk {

QSize CheckedBitmapSize(double aWidth, double aHeight)
{
    // !(x > 0) also catches NaN.
    if (!(aWidth > 0) || !(aHeight > 0) || !std::isfinite(aWidth) || !std::isfinite(aHeight))
        throw EGDIPException(gpsInvalidParameter);
    const double width = std::ceil(aWidth);
    const double height = std::ceil(aHeight);
    // The area is compared in double so the product cannot overflow: 8096 x 4048 equals
    // MaxBitmapPixels and passes, while 8096 x 4049 is refused.
    if (width > MaxBitmapSide || height > MaxBitmapSide || width * height > double(MaxBitmapPixels))
        throw EGDIPException(gpsOutOfMemory);
    return {static_cast<int>(width), static_cast<int>(height)};
}

} // namespace velk
