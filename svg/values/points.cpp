/*
 * Converts between point-list text and point arrays. Parsing pairs the items of a number list,
 * writing joins formatted coordinate pairs, and attribute reading looks the attribute up and then
 * parses it.
 */
#include "svg/values/points.h"

#include "platform/float_format.h"
#include "svg/values/number_lists.h"
#include "svg/values/xml_attributes.h"

#include <optional>

namespace velk {

TVelkPoints SVGParsePoints(QStringView Text)
{
    TVelkPoints points;
    TSVGNumberListReader reader(Text);
    TSVGNumberItem x;
    TSVGNumberItem y;
    // The short-circuit drops an odd last item, because x reads but y does not, so "1 2 3" gives
    // the single point (1, 2).
    while (reader.Next(x) && reader.Next(y))
        points.append({x.StrictNumber(), y.StrictNumber()});
    return points;
}

QString SVGPointsToStr(const TVelkPoints& Points, QStringView FormatStr)
{
    QString result;
    for (const TPointF& point : Points) {
        // The space goes before every point but the first, so two points give "1,2 3,4" with no
        // trailing separator.
        if (!result.isEmpty())
            result += u' ';
        result += FormatFloat(FormatStr, point.X) + u',' + FormatFloat(FormatStr, point.Y);
    }
    return result;
}

TVelkPoints SVGReadPoints(TXMLNode Node, const QString& Name)
{
    const std::optional<QString> text = SVGFindAttribute(Node, Name);
    return text ? SVGParsePoints(*text) : TVelkPoints();
}

} // namespace velk
