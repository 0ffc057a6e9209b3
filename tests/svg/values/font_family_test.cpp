/*
 * Checks that SVGParseFontFamily splits a CSS font-family value into names, and that
 * SVGFontFamiliesToStr writes a list that parses back to the same names. Each parse case starts
 * from a TStringList holding "old" and a cleared inherit flag. This shows when the list is
 * replaced, when it is left alone and how often its OnChange handler fires. The writer's output is
 * fed back through the parser, which ties the two functions together.
 */
#include "platform/string_list.h"
#include "svg/values/font_family.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace velk;
using velk::testing::Lines;

namespace {

TEST(SVGParseFontFamily, CssRules)
{
    // Expected is the whole list after parsing. "old" never survives a value that names a family,
    // and an empty name between two commas is kept.
    struct Case {
        const char16_t* Text;
        QStringList Expected;
    } cases[] = {
        {u"Arial, sans-serif", {u"Arial"_qs, u"sans-serif"_qs}},
        {u"Times New Roman", {u"Times New Roman"_qs}}, // unquoted words are one name
        {u" Noto   Sans ,serif", {u"Noto Sans"_qs, u"serif"_qs}},
        {u"\"Times New Roman\",serif", {u"Times New Roman"_qs, u"serif"_qs}},
        {u"'Times New Roman', serif", {u"Times New Roman"_qs, u"serif"_qs}},
        {u"'Bob''s Font'", {u"Bob's Font"_qs}},
        {u"Bob's, \"A B\"", {u"Bob's"_qs, u"A B"_qs}},
        // Either quote quotes a name.
        {u"\"A B\", 'C D'", {u"A B"_qs, u"C D"_qs}},
        {u"a,,b", {u"a"_qs, u""_qs, u"b"_qs}},
        {u" serif ", {u"serif"_qs}},
    };
    for (const Case& c : cases) {
        TStringList families;
        // The stale entry shows that a parse replaces the list rather than appending to it.
        families.Add(u"old"_qs);
        bool inherit = false;
        SVGParseFontFamily(c.Text, families, inherit);
        EXPECT_EQ(Lines(families), c.Expected) << QString::fromUtf16(c.Text).toStdString();
        EXPECT_FALSE(inherit);
    }
}

TEST(SVGParseFontFamily, InheritAndEmptyKeepTheList)
{
    struct Case {
        const char16_t* Text;
        bool InheritBefore;
        bool InheritAfter;
    } cases[] = {{u"inherit", false, true}, {u"", true, true}, {u"  ", false, false}};
    for (const Case& c : cases) {
        TStringList families;
        families.Add(u"old"_qs);
        int changes = 0;
        families.OnChange = [&](TObject*) { ++changes; };
        bool inherit = c.InheritBefore;
        SVGParseFontFamily(c.Text, families, inherit);
        EXPECT_EQ(Lines(families), QStringList{u"old"_qs}) << QString::fromUtf16(c.Text).toStdString();
        EXPECT_EQ(inherit, c.InheritAfter) << QString::fromUtf16(c.Text).toStdString();
        // Zero notifications means none of these texts touched the list at all.
        EXPECT_EQ(changes, 0);
    }
}

TEST(SVGParseFontFamily, TheListChangesOnce)
{
    for (const char16_t* text : {u"a, b, c", u"'a b', c"}) {
        TStringList families;
        int changes = 0;
        // Three names still give one notification, so the parser fills the list in a single
        // update.
        families.OnChange = [&](TObject*) { ++changes; };
        bool inherit = false;
        SVGParseFontFamily(text, families, inherit);
        EXPECT_EQ(changes, 1) << QString::fromUtf16(text).toStdString();
    }
}

TEST(SVGFontFamiliesToStr, QuotesWhatWouldNotReadBack)
{
    // A name is quoted when plain text would split, trim or drop it, when it starts with a quote,
    // or when it reads as "inherit". A quote inside a name is doubled. Once any name holds a
    // double quote, double quotes are used for every quoted name.
    struct Case {
        QStringList Names;
        const char* Expected;
    } cases[] = {
        {{u"Times New Roman"_qs, u"serif"_qs}, "'Times New Roman', serif"},
        {{u"Arial"_qs}, "Arial"},
        {{u"Bob's Font"_qs, u"Bob's"_qs}, "'Bob''s Font', Bob's"},
        {{u"a,b"_qs}, "'a,b'"},
        {{u"'quoted"_qs}, "'''quoted'"},
        {{u"a"_qs, u""_qs}, "a, ''"},
        {{u"inherit"_qs}, "'inherit'"}, // unquoted, the keyword
        // A double quote in a name: the double quote quotes, single quotes are plain.
        {{u"Say \"Hi\""_qs, u"it's"_qs, u"x y"_qs}, "\"Say \"\"Hi\"\"\", it's, \"x y\""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        TStringList families;
        for (const QString& name : c.Names)
            families.Add(name);
        const QString text = SVGFontFamiliesToStr(families);
        EXPECT_EQ(text, c.Expected);
        TStringList again;
        bool inherit = false;
        // Reading the written text back must give the original names, including the empty name and
        // the empty list.
        SVGParseFontFamily(text, again, inherit);
        EXPECT_EQ(Lines(again), c.Names) << c.Expected;
    }
}

} // namespace
