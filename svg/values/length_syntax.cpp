/*
 * Turns attribute and style texts into lengths, pixel values and font sizes, and lengths back into
 * text. Each reader trims, SplitUnit cuts off the unit, and the number goes through
 * SVGTryParseNumber; a failed parse returns early, so the length or Default stays as it was.
 * Length readers store the number as written and map percentages into Min..Max afterwards, while
 * pixel readers multiply by the unit factor first.
 */
#include "svg/values/length_syntax.h"

#include "platform/float_format.h"
#include "svg/values/number_lists.h"
#include "svg/values/trim.h"

#include <cmath>

namespace velk {

namespace {

// A trimmed value cut into its unit and its number text.
struct TUnitText {
    TSVGUnit Unit;
    QStringView Number;
};

// Only the last two characters are examined, so a text of one character or none always has no
// unit.
TUnitText SplitUnit(QStringView Text)
{
    const TSVGUnit unit = SVGStrToUnit(Text.size() > 1 ? Text.last(2) : QStringView());
    // The percent sign is one character and every other suffix two: "10mm" gives suMillimeters and
    // "10", "5%" gives suPercent and "5", and "10" keeps all of "10".
    const qsizetype suffix = unit == suNone ? 0 : unit == suPercent ? 1 : 2;
    return {unit, Text.first(Text.size() - suffix)};
}

// The number of a trimmed pixel text times its unit factor; false when the number does
// not parse or the product is too large for a float.
bool ReadPixels(QStringView Text, TSVGUnit& Unit, const TSVGUnitFactors& UnitFactors, float& Value)
{
    const TUnitText split = SplitUnit(Text);
    Unit = split.Unit;
    float number = 0;
    if (!SVGTryParseNumber(split.Number, number))
        return false;
    Value = number * UnitFactors[split.Unit];
    // A huge number times a factor can overflow to infinity; that counts as a failed read, so
    // callers fall back to Default.
    return std::isfinite(Value);
}

// 12 * 1.2^k for k = -3..3.
constexpr std::array<std::u16string_view, 7> FontSizeKeywords{u"xx-small", u"x-small", u"small",   u"medium",
                                                              u"large",    u"x-large", u"xx-large"};
// Index k holds 12 * 1.2^(k - 3), matching FontSizeKeywords position by position; "medium" at
// index 3 is 12.
constexpr std::array<float, 7> FontSizes{static_cast<float>(12 / 1.728), static_cast<float>(12 / 1.44), 10, 12,
                                         14.4f, 17.28f, 20.736f};

constexpr float FontSizeStep = 1.2f;

} // namespace

TSVGUnit SVGStrToUnit(QStringView Suffix)
{
    if (Suffix.isEmpty())
        return suNone;
    // suNone's empty suffix is handled above, and suPercent is matched below because its sign is a
    // single character.
    for (int unit = suPixels; unit <= suFontXHeight; ++unit)
        if (SVGSameTextASCII(Suffix, SVGUnitSuffixes[static_cast<std::size_t>(unit)]))
            return static_cast<TSVGUnit>(unit);
    if ((Suffix.size() > 1 && Suffix.front() == u'%') || Suffix.back() == u'%')
        return suPercent;
    return suNone;
}

TSVGLength& SVGStrToLength(QStringView Text, TSVGLength& Length)
{
    const QStringView text = SVGTrim(Text);
    if (text.isEmpty())
        return Length;
    const TUnitText split = SplitUnit(text);
    // A text that is not a number leaves the length as it was: changing only its unit
    // would turn an initial 100% into 1 px.
    float number = 0;
    if (!SVGTryParseNumber(split.Number, number))
        return Length;
    // The unit is set first: SetaUnit converts the current raw to keep the size, and SetRaw then
    // replaces that converted number with the parsed one.
    Length.SetaUnit(split.Unit);
    Length.SetRaw(number);
    // Only a "%" suffix makes a percentage, so any other unit clears a flag left by an earlier
    // percent value.
    Length.SetIsPercent(split.Unit == suPercent);
    return Length;
}

bool SVGTryParsePlainNumber(QStringView Text, float& Value)
{
    const QStringView text = SVGTrim(Text);
    const TUnitText split = SplitUnit(text);
    return !text.isEmpty() && split.Unit == suNone && SVGTryParseNumber(split.Number, Value);
}

TSVGLength& SVGParseLength(QStringView Text, TSVGLength& Length, float Min, float Max)
{
    const QStringView text = SVGTrim(Text);
    SVGStrToLength(text, Length);
    float number = 0;
    // Raw still holds the percent number that SVGStrToLength stored; with Min 0 and Max 1, "50%"
    // gives 0 + 1 * 50 / 100 = 0.5.
    if (!text.isEmpty() && SplitUnit(text).Unit == suPercent && SVGTryParseNumber(text.chopped(1), number))
        Length.SetRaw(Min + (Max - Min) * Length.Raw() / 100);
    return Length;
}

TSVGLength& SVGParseStyleLength(QStringView Text, TSVGLength& Length, bool& Inherit, float Min, float Max)
{
    const QStringView text = SVGTrim(Text);
    if (!SVGTakesStyleText(text, Inherit))
        return Length;
    return SVGParseLength(text, Length, Min, Max);
}

float SVGStrToPixels(QStringView Text, TSVGUnit& Unit, const TSVGUnitFactors& UnitFactors, float Default)
{
    float value = 0;
    return ReadPixels(SVGTrim(Text), Unit, UnitFactors, value) ? value : Default;
}

float SVGParsePixels(QStringView Text, TSVGUnit& Unit, const TSVGUnitFactors& UnitFactors, float Min, float Max,
                     float Default)
{
    float value = 0;
    if (!ReadPixels(SVGTrim(Text), Unit, UnitFactors, value))
        return Default;
    // The percent number has already been multiplied by the suPercent factor; with factor 1, "50%"
    // over Min 0 and Max 200 gives 100.
    return Unit == suPercent ? Min + (Max - Min) * value / 100 : value;
}

float SVGParseStylePixels(QStringView Text, bool& Inherit, TSVGUnit& Unit, float Min, float Max,
                          const TSVGUnitFactors& UnitFactors, float Default)
{
    const QStringView text = SVGTrim(Text);
    if (!SVGTakesStyleText(text, Inherit))
        return Default;
    return SVGParsePixels(text, Unit, UnitFactors, Min, Max, Default);
}

float SVGParseFontSize(QStringView Text, bool& Inherit, TSVGUnit& Unit, float ParentFontSize,
                       const TSVGUnitFactors& UnitFactors, float Default)
{
    const QStringView text = SVGTrim(Text);
    if (!SVGTakesStyleText(text, Inherit))
        return Default;
    // Keywords are compared exactly, so unlike units they are case-sensitive.
    for (std::size_t k = 0; k < FontSizeKeywords.size(); ++k) {
        if (text == FontSizeKeywords[k]) {
            Unit = suNone;
            return FontSizes[k];
        }
    }
    if (text == u"larger" || text == u"smaller") {
        Unit = suNone;
        // With a parent size of 12, "larger" gives 14.4 and "smaller" gives 10.
        return text == u"larger" ? ParentFontSize * FontSizeStep : ParentFontSize / FontSizeStep;
    }
    const TUnitText split = SplitUnit(text);
    Unit = split.Unit;
    float number = 0;
    if (!SVGTryParseNumber(split.Number, number))
        return Default;
    // Sizes relative to the font are relative to the parent's: the element's own font
    // size is what is being computed.
    float size = 0;
    // With ParentFontSize 16, "2em" gives 32, "2ex" 16 and "50%" 8, while "10px" goes through the
    // table as 10 * UnitFactors[suPixels].
    switch (split.Unit) {
    case suFontSize:
        size = number * ParentFontSize;
        break;
    case suFontXHeight:
        size = number * ParentFontSize * 0.5f;
        break;
    case suPercent:
        size = number * ParentFontSize / 100;
        break;
    default:
        size = number * UnitFactors[split.Unit];
        break;
    }
    return std::isfinite(size) ? size : Default;
}

TSVGLengths& SVGParseLengths(QStringView Text, TSVGLengths& Lengths, float Min, float Max)
{
    TSVGNumberListReader reader(Text);
    int count = 0;
    // count advances once per item read, so after the loop it equals the number of items in Text.
    for (TSVGNumberItem item; reader.Next(item); ++count) {
        // Existing lengths are parsed in place, so they keep their class and handlers; only the
        // extra positions get new plain lengths.
        if (count < Lengths.Count()) {
            SVGParseLength(item.Text, *Lengths[count], Min, Max);
        } else {
            auto length = std::make_unique<TSVGLength>(0, false, suNone);
            SVGParseLength(item.Text, *length, Min, Max);
            Lengths.Add(std::move(length));
        }
    }
    // Surplus items are removed from the end; an empty text leaves an empty list.
    while (Lengths.Count() > count)
        Lengths.Delete(Lengths.Count() - 1);
    return Lengths;
}

TSVGLength& SVGReadLength(TXMLNode Node, const QString& Name, TSVGLength& Length, float Min, float Max)
{
    if (!Node.HasAttribute(Name))
        return Length;
    return SVGParseLength(Node.Attribute(Name), Length, Min, Max);
}

TSVGLength& SVGReadStyleLength(TXMLNode Node, const QString& Name, TSVGLength& Length, bool& Inherit, float Min,
                               float Max)
{
    if (!Node.HasAttribute(Name))
        return Length;
    return SVGParseStyleLength(Node.Attribute(Name), Length, Inherit, Min, Max);
}

TSVGLengths& SVGReadLengths(TXMLNode Node, const QString& Name, TSVGLengths& Lengths, float Min, float Max)
{
    if (!Node.HasAttribute(Name)) {
        Lengths.Clear();
        return Lengths;
    }
    return SVGParseLengths(Node.Attribute(Name), Lengths, Min, Max);
}

QString SVGFormatValue(float Value, TSVGUnit Unit, QStringView FormatStr)
{
    // A percentage stores its fraction, so raw 0.5 is written as 50 followed by "%".
    if (Unit == suPercent)
        return FormatFloat(FormatStr, Value * 100) + u'%';
    QString text = FormatFloat(FormatStr, Value);
    // Pixels are the user unit, so "px" is left off.
    if (Unit != suNone && Unit != suPixels)
        text += NameText(SVGUnitSuffixes[static_cast<std::size_t>(Unit)]);
    return text;
}

QString SVGLengthToStr(const TSVGLength& Length, QStringView FormatStr, float Min, float Max)
{
    return Length.ToString(FormatStr, Min, Max);
}

QString SVGLengthsToStr(const TSVGLengths& Lengths, QStringView FormatStr, QStringView Separator)
{
    QString text;
    bool first = true;
    for (const auto& length : Lengths) {
        if (!first)
            text += Separator;
        // With range 0..1, GetPercentValue returns raw unchanged, so a percentage is written from
        // its stored fraction.
        text += length->ToString(FormatStr, 0, 1);
        first = false;
    }
    return text;
}

} // namespace velk
