/*
 * Reads a dash list into three parallel lists through the number list reader and SVGParsePixels,
 * then judges whether the pixel values form a pattern worth dashing.
 */
#include "svg/values/dash_array.h"

#include "svg/values/length_syntax.h"
#include "svg/values/number_lists.h"
#include "svg/values/trim.h"

#include <algorithm>

namespace velk {

bool SVGParseDashArray(QStringView Text, QList<bool>& IsPercent, QList<TSVGUnit>& Units, QList<float>& Values,
                       float Min, float Max, const TSVGUnitFactors& UnitFactors)
{
    // Cleared before the "none" test, so that early return still leaves all three lists empty.
    IsPercent.clear();
    Units.clear();
    Values.clear();
    const QStringView text = SVGTrim(Text);
    if (text == u"none")
        return false;
    TSVGNumberListReader reader(text);
    for (TSVGNumberItem item; reader.Next(item);) {
        TSVGUnit unit = suNone;
        Values.append(SVGParsePixels(item.Text, unit, UnitFactors, Min, Max, 0));
        Units.append(unit);
        IsPercent.append(unit == suPercent);
    }
    if (Values.size() % 2 != 0)
        Values.append(QList<float>(Values)); // a copy: appending a list to itself
    // One negative value fails the whole list even beside positive ones: "-1 5" gives false.
    const bool noNegative = std::all_of(Values.cbegin(), Values.cend(), [](float V) { return V >= 0; });
    return noNegative && std::any_of(Values.cbegin(), Values.cend(), [](float V) { return V > 0; });
}

} // namespace velk
