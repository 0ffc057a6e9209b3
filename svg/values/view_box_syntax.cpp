/*
 * Reads and writes viewBox text as a rectangle. Parsing splits a number list, converts each item
 * to pixels and turns x, y, width and height into corners. Writing gives back the width and height
 * from the corners.
 */
#include "svg/values/view_box_syntax.h"

#include "platform/float_format.h"
#include "svg/values/length_syntax.h"
#include "svg/values/number_lists.h"

#include <cmath>

namespace velk {

TRectF SVGParseViewBox(QStringView Text, const TSVGUnitFactors& UnitFactors)
{
    TSVGNumberItem items[5]; // a fifth tells a longer list
    // Room for a fifth item lets lists of five or more fail the count, just as lists of three or
    // fewer do.
    if (TSVGNumberListReader(Text).Read(items) != 4)
        return {};
    float values[4];
    for (int i = 0; i < 4; ++i) {
        TSVGUnit unit = suNone;
        values[i] = SVGStrToPixels(items[i].Text, unit, UnitFactors, 0); // finite
    }
    const TRectF result = MakeRectF(values[0], values[1], values[0] + values[2], values[1] + values[3]);
    // Huge values can push x + width or y + height past the float range even when each input is
    // finite.
    if (!std::isfinite(result.Right) || !std::isfinite(result.Bottom))
        return {};
    return result;
}

QString SVGRectToStr(const TRectF& Rect, QStringView FormatStr)
{
    return FormatFloat(FormatStr, Rect.Left) + u' ' + FormatFloat(FormatStr, Rect.Top) + u' '
        + FormatFloat(FormatStr, Rect.Width()) + u' ' + FormatFloat(FormatStr, Rect.Height());
}

} // namespace velk
