/*
 * Parses angle texts into radians and glyph orientation texts into quarter turns, and writes
 * orientations back as degree texts. QuarterTurns serves both glyph parsers: it strips a trailing
 * "deg", reads the number and rounds degrees / 90 to an integer, accepting only 0 to 3. Each
 * parser adds those turns to its 0-degree enumerator, and each writer subtracts it again and
 * multiplies by 90. The four enumerators from 0 to 270 degrees must therefore be consecutive.
 */
#include "svg/values/angle.h"

#include "platform/float_format.h"
#include "platform/numbers.h"
#include "svg/values/trim.h"
#include "svg/values/xml_attributes.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

namespace velk {

namespace {

// The quarter turns (0 to 3) of a glyph orientation text, or nothing.
std::optional<int> QuarterTurns(QStringView Text)
{
    QStringView text = SVGTrim(Text);
    if (text.size() >= 3 && SVGSameTextASCII(text.last(3), u"deg"))
        text.chop(3);
    double degrees = 0;
    if (!TryStrToFloat(text, degrees))
        return std::nullopt;
    // Example: "135" gives 1.5, which rounds to 2 (180 degrees). A result too large for an int
    // fails TryFloatToInt and gives nothing.
    const std::optional<int> turns = TryFloatToInt<int>(std::nearbyint(degrees / 90));
    if (!turns || *turns < 0 || *turns > 3)
        return std::nullopt;
    return turns;
}

} // namespace

float SVGParseAngle(QStringView Text, bool& Automatic, float Default)
{
    const QStringView text = SVGTrim(Text);
    // The comparison is exact after trimming, so "AUTO" is not automatic; it then fails as a
    // number and gives Default.
    Automatic = text == u"auto";
    if (Automatic)
        return Default;
    const QStringList words = SVGSplitStrings(text, u" \t\n\r");
    if (words.isEmpty())
        return Default;
    // Read as a float, so that the angle in radians (never larger) fits one too.
    float number = 0;
    QStringView first = words[0];
    // The view points into the words list, which lives until the function returns.
    QStringView unit = words.size() > 1 ? QStringView(words[1]) : QStringView();
    if (!TryStrToFloat(first, number)) {
        // SVG's own form joins the unit to the number ("45deg", "1.5rad", "40grad").
        if (!unit.isEmpty())
            return Default;
        // "grad" is tried before "rad" because "40grad" also ends in "rad". Matching "rad" first
        // would leave "40g", which is not a number.
        for (const std::u16string_view joined : {u"grad", u"rad", u"deg"}) {
            const auto length = static_cast<qsizetype>(joined.size());
            // The strict ">" keeps a number part in front of the unit, so a bare "deg" gives
            // Default.
            if (first.size() > length && SVGSameTextASCII(first.last(length), joined)) {
                unit = first.last(length);
                first.chop(length);
                break;
            }
        }
        if (unit.isEmpty() || !TryStrToFloat(first, number))
            return Default;
    }
    // Radians are returned as read. Any other unit word, or none at all, falls to the degree
    // factor below.
    if (SVGSameTextASCII(unit, u"rad"))
        return number;
    // Example: "45" gives 45 * pi / 180, about 0.785; "100 grad" gives 100 * pi / 200 = pi / 2.
    const double factor = SVGSameTextASCII(unit, u"grad") ? std::numbers::pi / 200 : std::numbers::pi / 180;
    return static_cast<float>(number * factor);
}

TSVGGlyphOrientationHorizontal SVGParseGlyphOrientationHorizontal(QStringView Text)
{
    const std::optional<int> turns = QuarterTurns(Text);
    return turns ? static_cast<TSVGGlyphOrientationHorizontal>(oh0Deg + *turns) : ohNone;
}

TSVGGlyphOrientationVertical SVGParseGlyphOrientationVertical(QStringView Text)
{
    if (SVGTrim(Text) == u"auto")
        return ovAuto;
    const std::optional<int> turns = QuarterTurns(Text);
    return turns ? static_cast<TSVGGlyphOrientationVertical>(ov0Deg + *turns) : ovNone;
}

QString SVGGlyphOrientationToStr(TSVGGlyphOrientationHorizontal Value)
{
    if (Value < oh0Deg || Value > oh270Deg)
        return {};
    // Example: oh0Deg + 2 gives "180deg".
    return QStringLiteral("%1deg").arg((Value - oh0Deg) * 90);
}

QString SVGGlyphOrientationToStr(TSVGGlyphOrientationVertical Value)
{
    if (Value == ovAuto)
        return QStringLiteral("auto");
    if (Value < ov0Deg || Value > ov270Deg)
        return {};
    return QStringLiteral("%1deg").arg((Value - ov0Deg) * 90);
}

} // namespace velk
