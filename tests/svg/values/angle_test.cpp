/*
 * Checks the angle readers against tables of text and expected results. SVGParseAngle turns a
 * number with an optional unit into radians, and the two glyph-orientation readers snap that angle
 * to a quarter turn. Results for unreadable text are compared against a sentinel default, so a
 * test can see whether the parser fell back. The last test writes each orientation out as text and
 * reads it back, to show the writer and the readers agree.
 */
#include "svg/values/angle.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <numbers>

using namespace velk;

namespace {

// None of the readable cases yields this value, so getting it back shows the parser gave up and
// returned the default it was passed.
constexpr float Default = 7;
constexpr float Pi = std::numbers::pi_v<float>;

TEST(SVGParseAngle, NumbersWithUnitsInRadians)
{
    struct Case {
        const char16_t* Text;
        float Expected;
    };
    const Case cases[] = {
        {u"45", Pi / 4},
        {u"-90", -Pi / 2},
        {u"0.5 rad", 0.5f},
        {u"0.5 RAD", 0.5f},
        {u"100 grad", Pi / 2},
        {u" 100  Grad ", Pi / 2},
        {u"90 deg", Pi / 2},
        {u"90 turns", Pi / 2},  // an unknown unit means degrees
        {u"1\trad", 1},         // any blank separates the unit
        // SVG's joined units (these gave Default before, which broke orient="45deg").
        {u"45deg", Pi / 4},
        {u"1.5RAD", 1.5f},
        {u"40grad", Pi / 5},
        {u"45 deg deg", Pi / 4}, // words after the unit are ignored, as before
        {u"45degx", Default},
        {u"deg", Default},
        {u"1.5rad 2", Default}, // a joined unit with more words is no form
        {u"", Default},
        {u"abc", Default},
        {u"nan", Default},
        {u"1e39", Default},     // beyond the float range
        {u"Auto", Default},     // "auto" is exact
    };
    for (const Case& c : cases) {
        // The flag starts true for every case, so the check below shows that each text other than
        // "auto", readable or not, clears it.
        bool automatic = true;
        EXPECT_FLOAT_EQ(SVGParseAngle(c.Text, automatic, Default), c.Expected)
            << QString::fromUtf16(c.Text).toStdString();
        EXPECT_FALSE(automatic) << QString::fromUtf16(c.Text).toStdString();
    }
}

// Only "auto", with blanks around it allowed, sets the flag, and the angle returned is then the
// default, untouched.
TEST(SVGParseAngle, AutoSetsAutomaticAndKeepsTheDefault)
{
    bool automatic = false;
    EXPECT_EQ(SVGParseAngle(u" auto ", automatic, Default), Default);
    EXPECT_TRUE(automatic);
}

TEST(SVGParseGlyphOrientation, NearestQuarterTurn)
{
    struct Case {
        const char16_t* Text;
        TSVGGlyphOrientationHorizontal Horizontal;
        TSVGGlyphOrientationVertical Vertical;
    };
    // Each angle is divided by 90 and rounded half to even. Quarters 0 to 3 map to the enum, and
    // anything else gives none, including 4 (from 360 or 315) and -1 (from -90). "auto" is none
    // horizontally but has its own value vertically.
    const Case cases[] = {
        {u"0", oh0Deg, ov0Deg},
        {u"90", oh90Deg, ov90Deg},
        {u"89", oh90Deg, ov90Deg},
        {u"90deg", oh90Deg, ov90Deg},
        {u" 90 DEG ", oh90Deg, ov90Deg},
        {u"180", oh180Deg, ov180Deg},
        {u"270deg", oh270Deg, ov270Deg},
        {u"-44", oh0Deg, ov0Deg},
        {u"45", oh0Deg, ov0Deg},     // halves to even: 0.5 turn gives 0
        {u"135", oh180Deg, ov180Deg}, // 1.5 gives 2
        {u"225", oh180Deg, ov180Deg}, // 2.5 gives 2
        {u"315", ohNone, ovNone},     // 3.5 gives 4, a full turn
        {u"360", ohNone, ovNone},
        {u"-90", ohNone, ovNone},
        {u"1e30", ohNone, ovNone},
        {u"deg", ohNone, ovNone},
        {u"90rad", ohNone, ovNone},
        {u"", ohNone, ovNone},
        {u"auto", ohNone, ovAuto},
    };
    for (const Case& c : cases) {
        const std::string context = QString::fromUtf16(c.Text).toStdString();
        EXPECT_EQ(SVGParseGlyphOrientationHorizontal(c.Text), c.Horizontal) << context;
        EXPECT_EQ(SVGParseGlyphOrientationVertical(c.Text), c.Vertical) << context;
    }
}

TEST(SVGGlyphOrientationToStr, WritesDegreesThatReadBack)
{
    EXPECT_EQ(SVGGlyphOrientationToStr(oh0Deg), "0deg");
    EXPECT_EQ(SVGGlyphOrientationToStr(ov270Deg), "270deg");
    EXPECT_EQ(SVGGlyphOrientationToStr(ovAuto), "auto");
    EXPECT_EQ(SVGGlyphOrientationToStr(ohNone), "");
    EXPECT_EQ(SVGGlyphOrientationToStr(ovNone), "");
    // The loop starts at index 1, so the enum value at index 0 is not read back here; the explicit
    // checks above cover the empty text written for the none values.
    for (int i = 1; i < EnumCount<TSVGGlyphOrientationHorizontal>(); ++i) {
        const auto value = static_cast<TSVGGlyphOrientationHorizontal>(i);
        EXPECT_EQ(SVGParseGlyphOrientationHorizontal(SVGGlyphOrientationToStr(value)), value);
    }
    for (int i = 1; i < EnumCount<TSVGGlyphOrientationVertical>(); ++i) {
        const auto value = static_cast<TSVGGlyphOrientationVertical>(i);
        EXPECT_EQ(SVGParseGlyphOrientationVertical(SVGGlyphOrientationToStr(value)), value);
    }
}

} // namespace
