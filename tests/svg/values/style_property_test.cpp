/*
 * Checks the style property tables. Each TSVGStyleProperty has an enum name, a CSS property name,
 * a default text and a membership flag in SVGDefaultInherits, all indexed by the same ordinal. The
 * name lookup must invert SVGStylePropertyName exactly for the properties from ipAlignmentBaseline
 * through ipWritingMode.
 */
#include "svg/values/style_property.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace velk;

namespace {

TEST(SVGStyleProperty, TablesLineUpWithTheEnumeration)
{
    struct Case {
        TSVGStyleProperty Property;
        const char* EnumName;
        const char* Name;
        const char* Default;
        bool Inherits;
    };
    // Spot checks across the range, including ipNone with an empty name and default, and the last
    // two ordinals.
    const Case cases[] = {
        {ipNone, "ipNone", "", "", false},
        {ipAlignmentBaseline, "ipAlignmentBaseline", "alignment-baseline", "auto", false},
        {ipColor, "ipColor", "color", "", true},
        {ipDisplay, "ipDisplay", "display", "inline", false},
        {ipFill, "ipFill", "fill", "black", true},
        {ipFont, "ipFont", "font", "???", true},
        {ipFontFamily, "ipFontFamily", "font-family", "Tahoma", true},
        {ipGlyphOrientationHorizontal, "ipGlyphOrientationHorizontal", "glyph-orientation-horizontal", "0deg", true},
        {ipOpacity, "ipOpacity", "opacity", "1", false},
        {ipStopColor, "ipStopColor", "stop-color", "black", false},
        {ipStrokeDashOffset, "ipStrokeDashOffset", "stroke-dashoffset", "0", true},
        {ipStrokeMiterLimit, "ipStrokeMiterLimit", "stroke-miterlimit", "4", true},
        {ipVisibility, "ipVisibility", "visibility", "visible", true},
        {ipWritingMode, "ipWritingMode", "writing-mode", "lr-tb", true},
        {ipFontStretch, "ipFontStretch", "font-stretch", "normal", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.EnumName);
        EXPECT_EQ(EnumName(c.Property), c.EnumName);
        EXPECT_EQ(SVGStylePropertyName(c.Property), c.Name);
        EXPECT_EQ(SVGStylePropertyDefault(c.Property), c.Default);
        EXPECT_EQ(SVGDefaultInherits.Contains(c.Property), c.Inherits);
    }
    EXPECT_EQ(ipWritingMode, 51);
    EXPECT_EQ(ipFontStretch, 52); // after the others: their ordinals stay
    // 39 properties inherit by default. An ordinal past ipFontStretch gets an empty name instead
    // of a read beyond the table.
    EXPECT_EQ(SVGDefaultInherits.Count(), 39);
    EXPECT_EQ(SVGStylePropertyName(static_cast<TSVGStyleProperty>(53)), "");
}

TEST(SVGStyleProperty, NameLookUpIsExact)
{
    // Round trip from property to name and back for each ordinal the loop covers.
    for (int p = ipAlignmentBaseline; p <= ipWritingMode; ++p) {
        const auto property = static_cast<TSVGStyleProperty>(p);
        EXPECT_EQ(SVGNameToStyleProperty(SVGStylePropertyName(property)), property) << p;
    }
    // Lookup is exact: changed case, surrounding blanks, prefixes, longer names, enum names and
    // non-style attribute names all map to ipNone.
    for (const char16_t* name : {u"", u"Fill", u"fill ", u"x", u"d", u"width", u"stroke-", u"font-sizes",
                                 u"glyph-orientation-horizontalx", u"ipFill", u"style", u"transform"}) {
        EXPECT_EQ(SVGNameToStyleProperty(name), ipNone) << QString::fromUtf16(name).toStdString();
    }
}

} // namespace
