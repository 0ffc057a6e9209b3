/*
 * Parses the CSS clip property into a rectangle, converting each of its four offsets to pixels
 * with the caller's unit factors.
 */
#include "svg/values/clip_syntax.h"

#include "svg/values/length_syntax.h"
#include "svg/values/number_lists.h"
#include "svg/values/trim.h"


namespace velk {

TRectF SVGParseClip(QStringView Text, const TRectF& Current, bool& Inherit, const TSVGUnitFactors& UnitFactors)
{
    const QStringView text = SVGTrim(Text);
    if (!SVGTakesStyleText(text, Inherit))
        return Current;
    if (text == u"auto")
        return {};
    if (!SVGStartsWithASCII(text, u"rect(") || !text.endsWith(u')'))
        return Current;
    // CSS separates the four offsets with commas; blanks alone are also accepted.
    TSVGNumberItem items[4];
    // The slice drops the five characters of "rect(" and the final ")". Read fills at most the
    // four items and returns how many it read.
    const qsizetype count = TSVGNumberListReader(text.sliced(5, text.size() - 6)).Read(items);
    float edges[4] = {0, 0, 0, 0}; // top, right, bottom, left
    // Only items that were read are converted; missing ones keep their 0.
    for (qsizetype i = 0; i < count; ++i) {
        TSVGUnit unit = suNone;
        edges[i] = SVGStrToPixels(items[i].Text, unit, UnitFactors, 0);
    }
    // The edges are passed in the order left, top, right, bottom, taken from the CSS order top,
    // right, bottom, left.
    return MakeRectF(edges[3], edges[0], edges[1], edges[2]);
}

} // namespace velk
