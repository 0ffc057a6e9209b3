/*
 * Tests the tokenizer that splits SVG number lists into items, along with the parsing helpers that
 * turn text into floats. TSVGNumberListReader yields each item as a view of the source text, with
 * a flag for whether the item parsed as a float. StrictNumber raises on items that did not.
 * SVGParseNumber, SVGParseMiterLimit and SVGParseNumbers substitute defaults and track an inherit
 * flag, and SVGReadNumbers does the same for an XML attribute.
 */
#include "platform/exceptions.h"
#include "platform/xml/document.h"
#include "svg/values/number_lists.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using namespace velk;

namespace {

TEST(TSVGNumberListReader, ItemsOfSeparatedAndCompactLists)
{
    // An empty optional marks an item that is expected not to be a number.
    const std::optional<float> no;
    struct Case {
        const char16_t* Text;
        std::vector<std::pair<const char16_t*, std::optional<float>>> Items;
    };
    // Commas and blanks (space, tab, CR, LF) separate items, and the empty fields between
    // separators produce no item.
    const Case cases[] = {
        {u"10,20 30", {{u"10", 10}, {u"20", 20}, {u"30", 30}}},
        {u" 1 ,, 2\r\n3\t4 ", {{u"1", 1}, {u"2", 2}, {u"3", 3}, {u"4", 4}}},
        // A sign starts the next number, unless it is the exponent's.
        {u"10-20", {{u"10", 10}, {u"-20", -20}}},
        {u"10-5-3+2", {{u"10", 10}, {u"-5", -5}, {u"-3", -3}, {u"+2", 2}}},
        {u"1e-5", {{u"1e-5", 1e-5f}}},
        {u"2.5E+3-1", {{u"2.5E+3", 2500}, {u"-1", -1}}},
        // So does a second decimal point, also after an exponent.
        {u"1.5.5", {{u"1.5", 1.5f}, {u".5", 0.5f}}},
        {u".5.5.5", {{u".5", 0.5f}, {u".5", 0.5f}, {u".5", 0.5f}}},
        {u"1e-5.5", {{u"1e-5", 1e-5f}, {u".5", 0.5f}}},
        {u"-.5.86603-.86603-.5", {{u"-.5", -0.5f}, {u".86603", 0.86603f}, {u"-.86603", -0.86603f}, {u"-.5", -0.5f}}},
        {u"3.,4", {{u"3.", 3}, {u"4", 4}}},
        // A unit stays with its number and ends it.
        {u"10px-5%", {{u"10px", no}, {u"-5%", no}}},
        {u"10px5em", {{u"10px", no}, {u"5em", no}}},
        {u"1E5px", {{u"1E5px", no}}},
        // An exponent needs its digits: "1e" is not a number.
        {u"1e", {{u"1e", no}}},
        {u"1e+2e", {{u"1e+2e", no}}},
        {u"1e+", {{u"1e", no}, {u"+", no}}},
        {u"1e.5", {{u"1e", no}, {u".5", 0.5f}}},
        // What is not a number is an item of its own.
        {u"..", {{u".", no}, {u".", no}}},
        {u"-", {{u"-", no}}},
        {u"1.2.", {{u"1.2", 1.2f}, {u".", no}}},
        {u"1e999 2", {{u"1e999", no}, {u"2", 2}}}, // beyond the float range
        {u"-Infinity+Infinity", {{u"-Infinity", no}, {u"+Infinity", no}}},
        {u"inherit, x3", {{u"inherit", no}, {u"x", no}, {u"3", 3}}},
        {u"", {}},
        {u" , ", {}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        SCOPED_TRACE(text.toStdString());
        TSVGNumberListReader reader(text);
        std::size_t i = 0;
        // Next fills the item and returns false once the text is used up. i counts the items, so
        // both extra items and missing ones are caught.
        for (TSVGNumberItem item; reader.Next(item); ++i) {
            ASSERT_LT(i, c.Items.size()) << "extra item " << item.Text.toString().toStdString();
            EXPECT_EQ(item.Text, QStringView(c.Items[i].first));
            // Non-number items keep their text, so callers can quote them in errors.
            EXPECT_EQ(item.IsNumber, c.Items[i].second.has_value()) << i;
            if (item.IsNumber) {
                EXPECT_EQ(item.Number, *c.Items[i].second) << i;
            }
        }
        EXPECT_EQ(i, c.Items.size());
    }
}

TEST(TSVGNumberListReader, ReadFillsAtMostItsSpan)
{
    TSVGNumberItem items[2];
    TSVGNumberListReader reader(u"1-2-3");
    // Read fills at most the span's two slots and returns how many it filled. The next call
    // continues after them: one item (−3), then 0 at the end.
    EXPECT_EQ(reader.Read(items), 2);
    EXPECT_EQ(items[1].Number, -2);
    EXPECT_EQ(reader.Read(items), 1);
    EXPECT_EQ(items[0].Number, -3);
    EXPECT_EQ(reader.Read(items), 0);
}

TEST(TSVGNumberItem, StrictNumberRaisesForAnythingButANumber)
{
    // Each text forms a single item that is no finite float, and StrictNumber raises EConvertError
    // quoting the item text.
    for (const char16_t* text : {u"1e", u"-", u".", u"10px", u"1e999", u"Infinity"}) {
        TSVGNumberItem item;
        ASSERT_TRUE(TSVGNumberListReader(text).Next(item));
        EXPECT_EQ(velk::testing::MessageOf<EConvertError>([&] { item.StrictNumber(); }),
                  u"'%1' is not a valid floating point value"_qs.arg(QString::fromUtf16(text)));
    }
}

TEST(SVGNormalizeSpaces, CollapsesBlanksKeepingOneAtEachEnd)
{
    struct Case {
        const char16_t* Text;
        const char16_t* Expected;
    };
    const Case cases[] = {
        {u"a  b", u"a b"},
        {u"  Hello\n   World\t", u" Hello World "},
        {u"a\r\nb", u"a b"},
        {u"word", u"word"},
        {u"   ", u" "},
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
        // Runs of blanks, including CR, LF and tab, collapse to one space. A blank run at either
        // end is kept as a single space, not trimmed.
        EXPECT_EQ(SVGNormalizeSpaces(QString::fromUtf16(c.Text)), QString::fromUtf16(c.Expected));
    }
}

// Sentinel default that differs from every parsed result in the tables below.
constexpr float Default = 7;

TEST(SVGParseNumber, NumbersInfinitiesAndTheStyleForm)
{
    struct Case {
        const char16_t* Text;
        bool InheritBefore;
        float Number;     // SVGParseNumber
        float MiterLimit; // SVGParseMiterLimit
        bool InheritAfter;
    };
    // Infinity in any case and with surrounding blanks parses to ±100000000, but an explicit +
    // sign is refused. Overflow gives the default and underflow gives 0. SVGParseMiterLimit
    // refuses every infinity.
    const Case cases[] = {
        {u"0.5", false, 0.5f, 0.5f, false},
        {u" 1e2 ", false, 100, 100, false},
        {u"-.25", true, -0.25f, -0.25f, false},
        {u"Infinity", false, 100000000, Default, false},
        {u" INFINITY ", false, 100000000, Default, false},
        {u"-infinity", false, -100000000, Default, false},
        {u"+Infinity", false, Default, Default, false},
        {u"inf", false, Default, Default, false},
        {u"nan", false, Default, Default, false},
        {u"1e39", false, Default, Default, false}, // beyond the float range
        {u"1e-999", false, 0, 0, false},
        {u"0.5px", false, Default, Default, false},
        {u"abc", false, Default, Default, false},
        {u"", false, Default, Default, false},
        {u"", true, Default, Default, true},
        {u"inherit", false, Default, Default, true},
    };
    for (const Case& c : cases) {
        const std::string context = QString::fromUtf16(c.Text).toStdString();
        // Both functions start from the same input flag. A parsed number clears it, "inherit" sets
        // it, and an empty text leaves it as passed.
        bool inherit = c.InheritBefore;
        EXPECT_EQ(SVGParseNumber(c.Text, inherit, Default), c.Number) << context;
        EXPECT_EQ(inherit, c.InheritAfter) << context;
        inherit = c.InheritBefore;
        EXPECT_EQ(SVGParseMiterLimit(c.Text, inherit, Default), c.MiterLimit) << context;
        EXPECT_EQ(inherit, c.InheritAfter) << context;
    }
}

TEST(SVGParseNumbers, EachItemWithTheDefaultAtItsPosition)
{
    struct Case {
        const char16_t* Text;
        QList<float> Defaults;
        QList<float> Expected;
    };
    // A non-number takes the default at its own index, or 0 beyond the list of defaults. For "1 x
    // 3 y" with {8, 9}, x gets 9 and y gets 0.
    const Case cases[] = {
        {u"1,2 3", {}, {1, 2, 3}},
        {u"10-5", {}, {10, -5}},
        {u"1e-5", {}, {1e-5f}},
        {u"1e-5.5-1.5.5", {}, {1e-5f, 0.5f, -1.5f, 0.5f}},
        {u"1 x 3 y", {8, 9}, {1, 9, 3, 0}},
        {u"inherit Infinity", {4}, {4, 100000000}},
        {u" , ", {1}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SVGParseNumbers(c.Text, c.Defaults), c.Expected) << QString::fromUtf16(c.Text).toStdString();
}

TEST(SVGReadNumbers, AttributeOrEmptyList)
{
    const TXMLDocument doc = TXMLDocument::LoadFromBytes("<svg values='0.5 1,bad' empty=''/>");
    const TXMLNode node = doc.DocumentElement();
    // "bad" is the third item and takes the default 9. An empty or missing attribute gives an
    // empty list whatever the defaults are.
    EXPECT_EQ(SVGReadNumbers(node, u"values"_qs, {9, 9, 9}), QList<float>({0.5f, 1, 9}));
    EXPECT_EQ(SVGReadNumbers(node, u"empty"_qs, {9}), QList<float>());
    EXPECT_EQ(SVGReadNumbers(node, u"missing"_qs, {9}), QList<float>());
}

} // namespace
