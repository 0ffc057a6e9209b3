/*
 * Checks SVGParseFontShorthand, which splits a CSS font shorthand into style, variant, weight,
 * stretch, size and family, or gives no value for an invalid shorthand. Each case lists the six
 * expected longhands, and an empty array marks an invalid one.
 */
#include "svg/values/font_shorthand.h"

#include <gtest/gtest.h>

#include <QString>

using namespace velk;

TEST(SVGParseFontShorthand, LonghandsOfValidAndInvalidShorthands)
{
    struct TCase {
        const char16_t* Text;
        // style, variant, weight, stretch, size, family; nullptr for an invalid shorthand
        const char16_t* Expected[6];
    };
    // Kinds that are left out become "normal" and the line height after a slash is dropped.
    // Keywords before the size may come in any order, with spaces around the slash, and the family
    // keeps its quotes. "inherit" alone sets all six longhands.
    const TCase cases[] = {
        {u"50px 'Noto Sans'", {u"normal", u"normal", u"normal", u"normal", u"50px", u"'Noto Sans'"}},
        {u"italic small-caps bold condensed 12pt/1.5 serif",
         {u"italic", u"small-caps", u"bold", u"condensed", u"12pt", u"serif"}},
        {u"bold italic 120% / 2 Amiri, serif", {u"italic", u"normal", u"bold", u"normal", u"120%", u"Amiri, serif"}},
        {u"normal 700 larger/ 3 a", {u"normal", u"normal", u"700", u"normal", u"larger", u"a"}},
        {u"  inherit ", {u"inherit", u"inherit", u"inherit", u"inherit", u"inherit", u"inherit"}},
        {u"50px", {}},                    // no family
        {u"bold 'Noto Sans'", {}},        // no size
        {u"bold bold 10px a", {}},        // a kind twice
        {u"caption", {}},                 // a system font
        {u"10px/", {}},                   // nothing after the slash
        {u"italic wide 10px a", {}},      // an unknown keyword
        {u"", {}},
    };
    for (const TCase& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        SCOPED_TRACE(text.toStdString());
        const std::optional<TSVGFontShorthand> font = SVGParseFontShorthand(text);
        // An empty Expected array leaves its first pointer null, which marks a shorthand that must
        // be rejected.
        if (!c.Expected[0]) {
            EXPECT_FALSE(font.has_value());
            continue;
        }
        ASSERT_TRUE(font.has_value());
        const QStringView actual[6] = {font->Style, font->Variant, font->Weight, font->Stretch, font->Size, font->Family};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(actual[i].toString(), QString::fromUtf16(c.Expected[i])) << i;
    }
}
