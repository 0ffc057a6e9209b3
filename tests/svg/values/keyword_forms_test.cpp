/*
 * Tests the parsers and writers for SVG properties whose keywords map onto enumerations, Booleans,
 * a decoration record or Qt cursor shapes. A shared table runner feeds each text to a parser and
 * compares the result with the expected value. The write tests check that each value's keyword
 * reads back as that value, or show which keyword stands for a value that has none of its own. In
 * these cases text is trimmed, keywords compare with case, and unknown or empty text gives a fixed
 * fallback.
 */
#include "svg/values/keyword_forms.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace velk;

namespace {

template <typename T>
struct Case {
    const char16_t* Text;
    T Expected;
};

// Parser can be any callable taking the text. N is deduced from the array, so a table needs no
// separate count.
template <typename T, typename Parser, std::size_t N>
void ExpectParses(Parser Parse, const Case<T> (&Cases)[N])
{
    for (const Case<T>& c : Cases)
        EXPECT_EQ(Parse(c.Text), c.Expected) << QString::fromUtf16(c.Text).toStdString();
}

TEST(SVGParseTextAnchor, KeywordsAndFallback)
{
    // Unknown, miscased, "inherit" and empty text all fall back to staLeading.
    const Case<TSVGTextAlign> cases[] = {
        {u"start", staLeading}, {u" middle ", staCenter}, {u"end", staTrailing},
        {u"End", staLeading},   {u"inherit", staLeading}, {u"", staLeading},
    };
    ExpectParses(SVGParseTextAnchor, cases);
    for (const TSVGTextAlign value : {staCenter, staLeading, staTrailing})
        EXPECT_EQ(SVGParseTextAnchor(SVGTextAnchorToStr(value)), value);
    EXPECT_EQ(EnumName(staTrailing), "staTrailing");
}

TEST(SVGParseFontStyle, ItalicAndOblique)
{
    const Case<bool> cases[] = {
        {u"italic", true}, {u" oblique", true}, {u"normal", false}, {u"Italic", false}, {u"", false},
    };
    ExpectParses(SVGParseFontStyle, cases);
}

TEST(SVGParseTextDecoration, EachKeywordReplacesTheDecoration)
{
    // The record holds underline, line-through and a set of extra styles. "blink" reads as
    // underline plus fsBlink, and more than one keyword gives no decoration.
    const Case<TSVGTextDecoration> cases[] = {
        {u"underline", {true, false, {}}},
        {u"line-through", {false, true, {}}},
        {u"overline", {false, false, {fsOverline}}},
        {u" blink ", {true, false, {fsBlink}}},
        {u"none", {false, false, {}}},
        {u"underline overline", {false, false, {}}}, // one keyword only
        {u"", {false, false, {}}},
    };
    ExpectParses(SVGParseTextDecoration, cases);
}

TEST(SVGTextDecorationToStr, FirstDecorationInOrder)
{
    struct WriteCase {
        TSVGTextDecoration Value;
        const char* Expected;
    };
    // The first decoration that is set wins, in the order underline, line-through, overline,
    // blink. This is why a record read from "blink" writes "underline".
    const WriteCase cases[] = {
        {{true, true, {fsOverline}}, "underline"},
        {{false, true, {fsOverline}}, "line-through"},
        {{false, false, {fsOverline, fsBlink}}, "overline"},
        {{false, false, {fsBlink}}, "blink"},
        {{true, false, {fsBlink}}, "underline"}, // what "blink" reads as
        {{}, "none"},
    };
    for (const WriteCase& c : cases)
        EXPECT_EQ(SVGTextDecorationToStr(c.Value), c.Expected) << c.Expected;
    EXPECT_EQ(TExtendedFontStyles({fsOverline, fsBlink}).Names(), QStringList({u"fsOverline"_qs, u"fsBlink"_qs}));
}

TEST(SVGParseLineCap, ReadAndWrittenBack)
{
    const Case<TVelkGPLineCap> cases[] = {
        {u"butt", lcFlat}, {u"round", lcRound}, {u" square ", lcSquare}, {u"Round", lcFlat}, {u"", lcFlat},
    };
    ExpectParses(SVGParseLineCap, cases);
    // Caps with no SVG keyword of their own are written as one of the three keywords. lcNoAnchor
    // writes as butt and lcSquareAnchor as square. The round-anchor, triangle, arrow and custom
    // forms all write as round.
    const std::pair<TVelkGPLineCap, const char*> written[] = {
        {lcFlat, "butt"},          {lcNoAnchor, "butt"},     {lcSquare, "square"},
        {lcSquareAnchor, "square"}, {lcRound, "round"},      {lcRoundAnchor, "round"},
        {lcTriangle, "round"},     {lcArrowAnchor, "round"}, {lcCustom, "round"},
    };
    for (const auto& [cap, text] : written)
        EXPECT_EQ(SVGLineCapToStr(cap), text) << EnumName(cap).toStdString();
}

TEST(SVGParseLineJoin, ReadAndWrittenBack)
{
    const Case<TVelkGPStrokeJoin> cases[] = {
        {u"miter", sjMiter}, {u"bevel", sjBevel}, {u" round", sjRound}, {u"arcs", sjMiter}, {u"", sjMiter},
    };
    ExpectParses(SVGParseLineJoin, cases);
    // sjMiterClipped writes as miter, and the unknown "arcs" also reads as sjMiter.
    const std::pair<TVelkGPStrokeJoin, const char*> written[] = {
        {sjMiter, "miter"}, {sjMiterClipped, "miter"}, {sjBevel, "bevel"}, {sjRound, "round"}};
    for (const auto& [join, text] : written)
        EXPECT_EQ(SVGLineJoinToStr(join), text) << EnumName(join).toStdString();
}

TEST(SVGParseDisplayVisibilityOverflow, ShownOrHidden)
{
    // Display hides only on the exact trimmed "none", so empty text shows. Visibility shows only
    // on "visible", and overflow only on "visible" or "auto", so their empty text hides.
    const Case<bool> display[] = {{u"none", false}, {u" none ", false}, {u"inline", true}, {u"None", true},
                                  {u"", true}};
    ExpectParses(SVGParseDisplay, display);
    const Case<bool> visibility[] = {{u"visible", true}, {u"hidden", false}, {u"collapse", false},
                                     {u"Visible", false}, {u"", false}};
    ExpectParses(SVGParseVisibility, visibility);
    const Case<bool> overflow[] = {{u"visible", true}, {u"auto", true}, {u"hidden", false}, {u"scroll", false},
                                   {u"", false}};
    ExpectParses(SVGParseOverflow, overflow);
}

TEST(SVGParseCursor, KeywordsAndURLFallbacks)
{
    // In a list that starts with url() entries, the keyword after them is used, trimmed. url()
    // alone, a list of plain keywords, miscased text, "none" and empty text all give
    // Qt::BlankCursor.
    const Case<Qt::CursorShape> cases[] = {
        {u"auto", Qt::ArrowCursor},
        {u"default", Qt::ArrowCursor},
        {u"crosshair", Qt::CrossCursor},
        {u"pointer", Qt::PointingHandCursor},
        {u"move", Qt::DragMoveCursor},
        {u"e-resize", Qt::SizeHorCursor},
        {u"w-resize", Qt::SizeHorCursor},
        {u"ne-resize", Qt::SizeBDiagCursor},
        {u"sw-resize", Qt::SizeBDiagCursor},
        {u"nw-resize", Qt::SizeFDiagCursor},
        {u"se-resize", Qt::SizeFDiagCursor},
        {u"n-resize", Qt::SizeVerCursor},
        {u"s-resize", Qt::SizeVerCursor},
        {u" text ", Qt::IBeamCursor},
        {u"wait", Qt::WaitCursor},
        {u"help", Qt::WhatsThisCursor},
        {u"url(\"hand.cur\"), pointer", Qt::PointingHandCursor},
        {u"url(a.cur),url(b.cur) , wait", Qt::WaitCursor},
        {u"url(\"hand.cur\")", Qt::BlankCursor},
        {u"pointer, wait", Qt::BlankCursor}, // a list without url() is looked up whole
        {u"Pointer", Qt::BlankCursor},
        {u"none", Qt::BlankCursor},
        {u"", Qt::BlankCursor},
    };
    ExpectParses(SVGParseCursor, cases);
}

TEST(SVGCursorToStr, KeywordsReadBackAsTheirShape)
{
    // Several keywords share a shape, so the writer picks one for each shape, and that keyword
    // must read back as the same shape.
    for (const Qt::CursorShape shape : {Qt::ArrowCursor, Qt::CrossCursor, Qt::PointingHandCursor, Qt::DragMoveCursor,
                                        Qt::SizeHorCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
                                        Qt::SizeVerCursor, Qt::IBeamCursor, Qt::WaitCursor, Qt::WhatsThisCursor,
                                        Qt::BlankCursor})
        EXPECT_EQ(SVGParseCursor(SVGCursorToStr(shape)), shape) << SVGCursorToStr(shape).toStdString();
    EXPECT_EQ(SVGCursorToStr(Qt::ArrowCursor), "auto");
    EXPECT_EQ(SVGCursorToStr(Qt::SizeHorCursor), "e-resize");
    EXPECT_EQ(SVGCursorToStr(Qt::BlankCursor), "none");
    EXPECT_EQ(SVGCursorToStr(Qt::ForbiddenCursor), "auto"); // no keyword gives it
}

} // namespace
