/*
 * Checks parsing of point lists into TVelkPoints and formatting them back. Numbers are split as in
 * SVG number lists, paired in order and read strictly. SVGPointsToStr writes each point with a
 * format string, and SVGReadPoints reads the points from an XML attribute.
 */
#include "platform/exceptions.h"
#include "platform/xml/document.h"
#include "svg/values/points.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace velk;
using velk::testing::MessageOf;

namespace {

TEST(SVGParsePoints, PairsOfTheNumberList)
{
    // A trailing unpaired item is dropped without being read, so even a non-number there raises
    // nothing. "1e-5.5 2" splits into three numbers and keeps only one point.
    struct Case {
        const char16_t* Text;
        TVelkPoints Expected;
    } cases[] = {
        {u"1,2 3,4 5", {{1, 2}, {3, 4}}}, // an odd last number is ignored
        {u" 10 20\n30\t40 ", {{10, 20}, {30, 40}}},
        {u"0,0-5-5", {{0, 0}, {-5, -5}}},
        // Compact lists: a sign or a second decimal point starts the next number.
        {u"-1-2-3-4", {{-1, -2}, {-3, -4}}},
        {u"1.5.5.5.5", {{1.5f, 0.5f}, {0.5f, 0.5f}}},
        {u"1e-5.5 2", {{1e-5f, 0.5f}}},
        {u"10-20,30-40", {{10, -20}, {30, -40}}},
        {u"1E+1-.5", {{10, -0.5f}}},
        {u"1e1,2.5E-1", {{10, 0.25f}}},
        {u"1,2 3,4 x", {{1, 2}, {3, 4}}}, // the ignored number is not read
        {u"7", {}},
        {u"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SVGParsePoints(c.Text), c.Expected) << QString::fromUtf16(c.Text).toStdString();
}

TEST(SVGParsePoints, NumbersAreReadStrictly)
{
    // Every paired item must be a finite float, and the first item that is not appears in the
    // EConvertError message.
    struct Case {
        const char16_t* Text;
        const char* Message;
    } cases[] = {
        {u"1,2 3px,4", "'3px' is not a valid floating point value"},
        {u"NaN 1", "'NaN' is not a valid floating point value"},
        {u"1 Infinity", "'Infinity' is not a valid floating point value"},
        {u"1e39 0", "'1e39' is not a valid floating point value"},
        {u"1e 2", "'1e' is not a valid floating point value"},
        {u"1 2 .. 3", "'.' is not a valid floating point value"},
        {u"- 1", "'-' is not a valid floating point value"},
        {u"1.2. 3", "'.' is not a valid floating point value"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf<EConvertError>([&] { SVGParsePoints(c.Text); }), c.Message)
            << QString::fromUtf16(c.Text).toStdString();
}

TEST(SVGPointsToStr, PointsWithTheFormatSeparatedByBlanks)
{
    const TVelkPoints points{{1, 2}, {3.25f, -4}};
    // The format applies to each coordinate: "0.0" rounds 3.25 to 3.3, and an empty list gives an
    // empty string. The output parses back to the same points.
    EXPECT_EQ(SVGPointsToStr(points, u"0.###"), "1,2 3.25,-4");
    EXPECT_EQ(SVGPointsToStr(points, u"0.0"), "1.0,2.0 3.3,-4.0");
    EXPECT_EQ(SVGPointsToStr({}, u"0.###"), "");
    EXPECT_EQ(SVGParsePoints(SVGPointsToStr(points, u"0.###")), points);
}

TEST(SVGReadPoints, ReadsTheAttribute)
{
    const TXMLDocument doc = TXMLDocument::LoadFromBytes("<polygon points='1,2 3,4'/>");
    const TXMLNode node = doc.DocumentElement();
    EXPECT_EQ(SVGReadPoints(node, u"points"_qs), (TVelkPoints{{1, 2}, {3, 4}}));
    // A missing attribute gives no points.
    EXPECT_EQ(SVGReadPoints(node, u"other"_qs), TVelkPoints());
}

} // namespace
