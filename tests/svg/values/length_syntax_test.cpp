/*
 * Tests how SVG lengths are read and written: unit suffixes, single lengths with percentages,
 * pixel values through unit factors, font sizes, length lists, attributes of an XML node, and
 * number formatting. Parse functions take a Min and Max range into which percentages map. Text
 * that fails to parse leaves the target length unchanged or returns the given default. Written
 * lengths use a number format string plus the unit suffix.
 */
#include "platform/xml/document.h"
#include "svg/values/length_syntax.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace velk;

namespace {

// At 96 DPI an inch is 96 pixels and a point is 96 / 72 = 4/3 pixels, as the pixel cases expect.
const TSVGUnitFactors Factors96 = SVGUnitFactorsForDPI(96);

TEST(SVGStrToUnit, SuffixesInAnyCaseAndPercentSigns)
{
    struct Case {
        const char16_t* Suffix;
        TSVGUnit Unit;
    };
    // Suffixes compare without regard to case, yet U+0130 followed by "n" does not match "in". A %
    // in these suffixes makes a percentage. An exponent, a sign, an unknown suffix or an overlong
    // suffix gives suNone.
    const Case cases[] = {
        {u"", suNone},        {u"px", suPixels},     {u"PX", suPixels},      {u"pT", suPoints},
        {u"pc", suPicas},     {u"mm", suMillimeters}, {u"CM", suCentimeters}, {u"in", suInches},
        {u"em", suFontSize},  {u"Ex", suFontXHeight}, {u"0%", suPercent},     {u"%", suPercent},
        {u"%x", suPercent},   {u"E5", suNone},       {u"-3", suNone},        {u"x", suNone},
        {u"\u0130n", suNone}, {u"pxx", suNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Suffix).toStdString());
        EXPECT_EQ(SVGStrToUnit(QString::fromUtf16(c.Suffix)), c.Unit);
    }
}

TEST(SVGParseLength, NumberUnitAndPercentage)
{
    // Raw keeps a percentage as a fraction of the range, so with range 0 to 1 "50%" is 0.5.
    // Infinity clamps to ±100000000. 1e39, which is beyond the float range, along with NaN and
    // unparsable text, leaves the starting 3. A pixel suffix is dropped on writing, and 0.0025
    // rounds to 0.003 with "0.###".
    struct Case {
        const char16_t* Text;
        float Raw;
        TSVGUnit Unit;
        bool IsPercent;
        const char16_t* Written;
    };
    // Every length starts as 3 without unit.
    const Case cases[] = {
        {u"10mm", 10, suMillimeters, false, u"10mm"},
        {u"50%", 0.5f, suPercent, true, u"50%"},
        {u"1E5", 100000, suNone, false, u"100000"},
        {u"2.5e-3", 0.0025f, suNone, false, u"0.003"},
        {u"12PX", 12, suPixels, false, u"12"},
        {u" 7.5pt ", 7.5f, suPoints, false, u"7.5pt"},
        {u"Infinity", 100000000, suNone, false, u"100000000"},
        {u"-INFINITY", -100000000, suNone, false, u"-100000000"},
        {u"1e39", 3, suNone, false, u"3"},
        {u"nan", 3, suNone, false, u"3"},
        {u"abc", 3, suNone, false, u"3"},
        {u"", 3, suNone, false, u"3"},
        {u"x%", 3, suNone, false, u"3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
        TSVGLength length(3, false, suNone);
        // The parser returns the length it was given.
        EXPECT_EQ(&SVGParseLength(QString::fromUtf16(c.Text), length, 0, 1), &length);
        EXPECT_FLOAT_EQ(length.Raw(), c.Raw);
        EXPECT_EQ(length.aUnit(), c.Unit);
        EXPECT_EQ(length.IsPercent(), c.IsPercent);
        EXPECT_EQ(SVGLengthToStr(length, u"0.###"), QString::fromUtf16(c.Written));
    }
}

TEST(SVGParseLength, PercentagesMapIntoTheRange)
{
    TSVGLength length;
    SVGStrToLength(u"50%", length);
    EXPECT_EQ(length.Raw(), 50);
    EXPECT_TRUE(length.IsPercent());
    // With range 10 to 20, 50% is 10 + 0.5 × (20 − 10) = 15. SVGStrToLength above keeps the plain
    // 50.
    SVGParseLength(u"50%", length, 10, 20);
    EXPECT_EQ(length.Raw(), 15);

    // Read as an element attribute, resolved by the owner's range, written back.
    TSVGLength width;
    // OnRange lets the length get its range from the callback. A Max of 200 turns the stored 50%
    // into a Value of 100, yet it still writes as "50%".
    width.OnRange = [](const TSVGLength*, float&, float& Max, bool&) { Max = 200; };
    SVGParseLength(u"50%", width, 0, 1);
    EXPECT_EQ(width.Value(), 100);
    EXPECT_EQ(SVGLengthToStr(width, u"0.###"), "50%");
}

TEST(SVGParseLength, AnUnparsableNumberLeavesTheLength)
{
    // An svg element's initial 100% survives width="NaN" or "wide px".
    for (const char16_t* text : {u"wide px", u"NaN", u"inf%"}) {
        // None of these texts gives a usable number, so the unit, the percent flag and the raw 1
        // all stay.
        TSVGLength length(1, true, suPercent);
        SVGParseLength(text, length, 0, 1);
        EXPECT_EQ(length.aUnit(), suPercent);
        EXPECT_TRUE(length.IsPercent());
        EXPECT_EQ(length.Raw(), 1);
    }
}

TEST(SVGParseStyleLength, InheritLeavesTheLength)
{
    struct Case {
        const char16_t* Text;
        bool InheritBefore;
        bool InheritAfter;
        float Raw;
    };
    // "inherit", trimmed and matched with case, sets the flag and keeps the length. Empty text
    // keeps both the flag and the length. A number clears the flag and sets the length.
    const Case cases[] = {
        {u"inherit", false, true, 3},  {u" inherit ", false, true, 3}, {u"", true, true, 3},
        {u"", false, false, 3},        {u"5", true, false, 5},         {u"Inherit", false, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
        TSVGLength length(3, false, suNone);
        bool inherit = c.InheritBefore;
        SVGParseStyleLength(QString::fromUtf16(c.Text), length, inherit, 0, 1);
        EXPECT_EQ(inherit, c.InheritAfter);
        EXPECT_EQ(length.Raw(), c.Raw);
    }
}

TEST(SVGParsePixels, NumberTimesFactorWithDefaults)
{
    // 12pt is 12 × 4/3 = 16, and 50% of the range 0 to 200 is 100. Failed text gives the default
    // but still reports the unit it saw. 3e38in times 96 exceeds the float maximum and also gives
    // the default, while a bare infinity clamps to 100000000.
    struct Case {
        const char16_t* Text;
        float Expected;
        TSVGUnit Unit;
    };
    // Min 0, Max 200, Default -1.
    const Case cases[] = {
        {u"1in", 96, suInches},     {u"3", 3, suNone},          {u"12pt", 16, suPoints},
        {u"50%", 100, suPercent},   {u"x%", -1, suPercent},     {u"abc", -1, suNone},
        {u"", -1, suNone},          {u"infinity", 100000000, suNone},
        {u"3e38in", -1, suInches},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
        TSVGUnit unit = suFontSize;
        EXPECT_FLOAT_EQ(SVGParsePixels(QString::fromUtf16(c.Text), unit, Factors96, 0, 200, -1), c.Expected);
        EXPECT_EQ(unit, c.Unit);
    }
    TSVGUnit unit = suNone;
    // Without a range, 50% gives 50. DefaultUnitFactors makes 10mm equal to 37.8 pixels.
    EXPECT_EQ(SVGStrToPixels(u"50%", unit, Factors96, -1), 50);
    EXPECT_EQ(SVGStrToPixels(u"10mm", unit, DefaultUnitFactors, -1), 37.8f);
    EXPECT_EQ(unit, suMillimeters);

    bool inherit = false;
    // "inherit" returns the default 7 and sets the flag. Empty text also returns 7 and leaves the
    // flag set. "2in" gives 192 and clears the flag.
    EXPECT_EQ(SVGParseStylePixels(u"inherit", inherit, unit, 0, 1, Factors96, 7), 7);
    EXPECT_TRUE(inherit);
    EXPECT_EQ(SVGParseStylePixels(u"", inherit, unit, 0, 1, Factors96, 7), 7);
    EXPECT_TRUE(inherit);
    EXPECT_EQ(SVGParseStylePixels(u"2in", inherit, unit, 0, 1, Factors96, 7), 192);
    EXPECT_FALSE(inherit);
}

TEST(SVGParseFontSize, KeywordsRelativeSizesAndUnits)
{
    // Absolute keywords step by 1.2 from medium at 12, so small is 10 and xx-small is 12 / 1.2³ ≈
    // 6.944. larger and smaller scale the parent's 10 by 1.2. em and % scale the parent size, and
    // 1ex is half of it. Miscased, unknown, "inherit" and empty text give the default.
    struct Case {
        const char16_t* Text;
        float Expected;
    };
    // The parent's font size is 10, the default -1.
    const Case cases[] = {
        {u"xx-small", 6.9444447f}, {u"x-small", 8.333333f}, {u"small", 10}, {u"medium", 12},
        {u"large", 14.4f},         {u"x-large", 17.28f},    {u"xx-large", 20.736f},
        {u"larger", 12},           {u"smaller", 8.333333f}, {u"Medium", -1},
        {u"2em", 20},              {u"1ex", 5},             {u"150%", 15},
        {u"12pt", 16},             {u"20", 20},             {u"1in", 96},
        {u"abc", -1},              {u"inherit", -1},        {u"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
        bool inherit = false;
        TSVGUnit unit = suNone;
        EXPECT_FLOAT_EQ(SVGParseFontSize(QString::fromUtf16(c.Text), inherit, unit, 10, Factors96, -1), c.Expected);
    }
    bool inherit = false;
    TSVGUnit unit = suNone;
    // The unit reports the unit written in the text; a keyword reports suNone.
    SVGParseFontSize(u"2em", inherit, unit, 10, Factors96, -1);
    EXPECT_EQ(unit, suFontSize);
    SVGParseFontSize(u"large", inherit, unit, 10, Factors96, -1);
    EXPECT_EQ(unit, suNone);
}

TEST(SVGParseLengths, ReusesTrimsAndGrowsTheList)
{
    TSVGLengths lengths;
    for (int i = 0; i < 3; ++i)
        lengths.Add(std::make_unique<TSVGLength>(9, true, suInches));
    // Kept to check that parsing reuses the existing length objects instead of replacing them.
    const TSVGLength* first = lengths[0];
    SVGParseLengths(u"1mm,50%", lengths, 0, 1);
    ASSERT_EQ(lengths.Count(), 2);
    EXPECT_EQ(lengths[0], first);
    EXPECT_EQ(lengths[0]->aUnit(), suMillimeters);
    EXPECT_FALSE(lengths[0]->IsPercent());
    EXPECT_EQ(lengths[1]->Raw(), 0.5f);

    // Spaces, commas, newlines and a minus sign all separate numbers. The lengths added to grow
    // the list have DefaultIsPercent false.
    SVGParseLengths(u" 1 2-3\n4px ", lengths, 0, 1);
    ASSERT_EQ(lengths.Count(), 4);
    EXPECT_EQ(lengths[2]->Raw(), -3);
    EXPECT_FALSE(lengths[3]->DefaultIsPercent());
    EXPECT_EQ(SVGLengthsToStr(lengths, u"0.#"), "1 2 -3 4");
    EXPECT_EQ(SVGLengthsToStr(lengths, u"0", u", "), "1, 2, -3, 4");

    // Compact lists; a unit ends a number too.
    SVGParseLengths(u"1mm-2mm.5%1e1.5", lengths, 0, 1);
    // The text splits after each unit, at each sign and at a second decimal point: 1mm, -2mm, .5%,
    // 1e1 = 10 and .5.
    ASSERT_EQ(lengths.Count(), 5);
    EXPECT_EQ(SVGLengthsToStr(lengths, u"0.###"), "1mm -2mm 0.5% 10 0.5");

    SVGParseLengths(u"", lengths, 0, 1);
    EXPECT_EQ(lengths.Count(), 0);
    EXPECT_EQ(SVGLengthsToStr(lengths, u"0"), "");
}

TEST(SVGReadLength, ReadsNamedAttributes)
{
    // The node has no height, y or stroke-dashoffset attribute, so the reads below also show what
    // a missing attribute does.
    const TXMLDocument doc = TXMLDocument::LoadFromBytes("<text x='5 10mm' width='25%' stroke-width='inherit'/>");
    const TXMLNode node = doc.DocumentElement();

    TSVGLength width(3, false, suNone);
    SVGReadLength(node, u"width"_qs, width);
    EXPECT_EQ(width.Raw(), 0.25f);
    TSVGLength height(3, false, suNone);
    SVGReadLength(node, u"height"_qs, height);
    // A missing attribute leaves the length at 3.
    EXPECT_EQ(height.Raw(), 3);

    TSVGLength stroke(3, false, suNone);
    bool inherit = false;
    SVGReadStyleLength(node, u"stroke-width"_qs, stroke, inherit);
    EXPECT_TRUE(inherit);
    EXPECT_EQ(stroke.Raw(), 3);
    // A missing attribute leaves the inherit flag as stroke-width set it.
    SVGReadStyleLength(node, u"stroke-dashoffset"_qs, stroke, inherit);
    EXPECT_TRUE(inherit);

    TSVGLengths xs;
    SVGReadLengths(node, u"x"_qs, xs);
    ASSERT_EQ(xs.Count(), 2);
    EXPECT_EQ(xs[1]->aUnit(), suMillimeters);
    SVGReadLengths(node, u"y"_qs, xs);
    // A missing list attribute empties the list.
    EXPECT_EQ(xs.Count(), 0);
}

TEST(SVGFormatValue, NumberAndSuffix)
{
    struct Case {
        float Value;
        TSVGUnit Unit;
        const char16_t* Format;
        const char16_t* Expected;
    };
    // Values round to the format: 2.0005 becomes 2.001, and -0.0001 becomes 0 with no minus sign.
    // Pixels get no suffix. Percentages are stored as fractions and written times 100.
    const Case cases[] = {
        {2.0005f, suNone, u"0.###", u"2.001"}, {12, suPixels, u"0.###", u"12"},   {10, suMillimeters, u"0.###", u"10mm"},
        {1.5f, suFontSize, u"0.00", u"1.50em"}, {0.5f, suPercent, u"0.###", u"50%"}, {0.123f, suPercent, u"0.#", u"12.3%"},
        {-0.0001f, suInches, u"0.###", u"0in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Expected).toStdString());
        EXPECT_EQ(SVGFormatValue(c.Value, c.Unit, QString::fromUtf16(c.Format)), QString::fromUtf16(c.Expected));
    }
    // A fraction 0.25 with the percent flag and no unit, over the range 0 to 100, writes as 25
    // with no % sign.
    EXPECT_EQ(TSVGLength(0.25f, true, suNone).ToString(u"0.###", 0, 100), "25");
}

} // namespace
