// The glyph layout driven with hand-made chunks: shaping (joining, clusters, bidi,
// fallback fonts), fractional sizes, anchors by advance, per-cluster positions,
// vertical text, decorations and hostile sizes and lengths.

#include "svg/text/glyph_layout.h"
#include "tests/support/gui_application.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

using namespace velk;

namespace {

// Distinct addresses stand for text elements: the layout only uses them as keys.
TSVGCustomText* Key(int Index)
{
    static char keys[16];
    return reinterpret_cast<TSVGCustomText*>(&keys[Index]);
}

TSVGGlyphStyle Style(const QString& Family, double Size)
{
    TSVGGlyphStyle style;
    style.Font = QFont(Family);
    style.Font.setPointSizeF(Size);
    return style;
}

class TTestClient : public TSVGGlyphLayout::TClient {
public:
    std::map<const TSVGCustomText*, TSVGGlyphStyle> Styles;
    std::map<const TSVGCustomText*, QPainterPath> Outlines;
    std::map<const TSVGCustomText*, QPointF> Pens;
    std::map<const TSVGCustomText*, QPainterPath> LinesThrough;

    virtual ~TTestClient() = default;

    const TSVGGlyphStyle& StyleOf(const TSVGCustomText* Element) override { return Styles.at(Element); }
    QPainterPath& OutlineOf(TSVGCustomText* Element) override { return Outlines[Element]; }
    void PenMoved(TSVGCustomText* Element, QPointF Pen) override { Pens[Element] = Pen; }
    QPainterPath& LineThroughOf(TSVGCustomText* Element) override { return LinesThrough[Element]; }

    QRectF Bounds(int Index) { return Outlines[Key(Index)].boundingRect(); }
};

// A chunk of Text whose characters belong to the elements Owners[i] (one digit per
// character, "0" when Owners is empty).
TSVGTextChunk Chunk(const QString& Text, const QString& Owners = {})
{
    TSVGTextChunk chunk;
    chunk.Text = Text;
    chunk.Chars.resize(size_t(Text.size()));
    for (qsizetype i = 0; i < Text.size(); ++i)
        chunk.Chars[size_t(i)].Element = Key(Owners.isEmpty() ? 0 : Owners[i].digitValue());
    return chunk;
}

class GlyphLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { velk::testing::EnsureGuiApplication(); }

    // Lays out Chunk with element 0 styled by Style and returns the pen after it.
    QPointF Layout(const TSVGTextChunk& Chunk, const TSVGGlyphStyle& Style, QPointF Pen = {})
    {
        Client.Styles[Key(0)] = Style;
        TGlyphOutlineCache outlines;
        TSVGGlyphLayout layout(Client, outlines);
        return layout.LayoutChunk(Chunk, Pen);
    }

    TTestClient Client;
};

TEST_F(GlyphLayout, FractionalSizesScaleExactly)
{
    const QPointF pen25 = Layout(Chunk(QStringLiteral("HHxg")), Style(QStringLiteral("Noto Sans"), 25));
    const QRectF box25 = Client.Bounds(0);
    Client.Outlines.clear();
    const QPointF pen125 = Layout(Chunk(QStringLiteral("HHxg")), Style(QStringLiteral("Noto Sans"), 12.5));
    const QRectF box125 = Client.Bounds(0);
    ASSERT_GT(pen25.x(), 40);
    EXPECT_NEAR(pen125.x(), pen25.x() / 2, 1e-3);
    EXPECT_NEAR(box125.width(), box25.width() / 2, 1e-3);
    EXPECT_NEAR(box125.top(), box25.top() / 2, 1e-3);
    EXPECT_NEAR(box125.bottom(), box25.bottom() / 2, 1e-3);
    // The baseline at the pen: the cap height above it, the descender of g below.
    EXPECT_LT(box125.top(), -8);
    EXPECT_GT(box125.bottom(), 2);
}


// Anchors align by the advance (the pen positions), not by the ink: "start" puts the
// first pen position on x, "end" the last; right-to-left text starts at its right end.
TEST_F(GlyphLayout, AnchorsAlignTheAdvance)
{
    const double width = Layout(Chunk(QStringLiteral("Wavy")), Style(QStringLiteral("Noto Sans"), 20)).x();
    ASSERT_GT(width, 30);
    struct TCase {
        TSVGTextAlign Anchor;
        bool RightToLeft;
        double Start; // where the advance begins, from the pen
    } const cases[] = {
        {staLeading, false, 0},      {staCenter, false, -0.5}, {staTrailing, false, -1},
        {staLeading, true, -1},      {staCenter, true, -0.5},  {staTrailing, true, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Anchor) * 10 + c.RightToLeft);
        TSVGGlyphStyle style = Style(QStringLiteral("Noto Sans"), 20);
        style.Anchor = c.Anchor;
        style.RightToLeft = c.RightToLeft;
        Client.Outlines.clear();
        const QPointF pen = Layout(Chunk(QStringLiteral("Wavy")), style, QPointF(100, 50));
        const double left = 100 + c.Start * width;
        // The pen ends at the far end of the advance: the right for left-to-right text,
        // the left for right-to-left text.
        EXPECT_NEAR(pen.x(), c.RightToLeft ? left : left + width, 1e-3);
        EXPECT_DOUBLE_EQ(pen.y(), 50);
        const QRectF ink = Client.Bounds(0);
        EXPECT_NEAR(ink.left(), left, 2); // W's ink starts at its origin, within a side bearing
        EXPECT_LT(ink.right(), left + width + 0.01);
    }
}

// Per-character positions move whole clusters: a value on a character inside a cluster
// is ignored, the cluster keeps its shaped glyphs (a conjunct stays one glyph, an Arabic
// word stays joined), and the cluster's first character moves all of it.
TEST_F(GlyphLayout, PositionsMoveWholeClusters)
{
    struct TCase {
        const char* Family;
        const char* Text;
        bool RightToLeft;
    } const cases[] = {
        {"Noto Sans Devanagari", "क्षि क", false},
        {"Amiri", "سلام", true},
        {"Noto Sans Malayalam", "ക്ക ള", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TSVGGlyphStyle style = Style(QString::fromLatin1(c.Family), 30);
        style.RightToLeft = c.RightToLeft;
        const QString text = QString::fromUtf8(c.Text);
        Client.Outlines.clear();
        Layout(Chunk(text), style);
        const QPainterPath plain = Client.Outlines[Key(0)];
        // dx on the second character: inside the first cluster (the virama, the
        // i-sign) for the Indic cases, so nothing moves; in Arabic every letter is its
        // own cluster and the word stays joined while its parts move apart.
        TSVGTextChunk moved = Chunk(text);
        moved.Chars[1].DX = -7;
        Client.Outlines.clear();
        Layout(moved, style);
        const QPainterPath shifted = Client.Outlines[Key(0)];
        EXPECT_EQ(shifted.elementCount(), plain.elementCount()); // the same glyphs
        if (c.RightToLeft) {
            // The first letter (rightmost) stays, the rest moves left by 7.
            EXPECT_NEAR(shifted.boundingRect().right(), plain.boundingRect().right(), 1e-2);
            EXPECT_NEAR(shifted.boundingRect().left(), plain.boundingRect().left() - 7, 1e-2);
        } else {
            EXPECT_EQ(shifted, plain);
        }
        // The last cluster moved by dx on its first character: only it moves.
        TSVGTextChunk last = Chunk(text);
        last.Chars.back().DX = 7;
        Client.Outlines.clear();
        Layout(last, style);
        EXPECT_EQ(Client.Outlines[Key(0)].elementCount(), plain.elementCount());
        if (!c.RightToLeft) {
            EXPECT_NEAR(Client.Bounds(0).right(), plain.boundingRect().right() + 7, 1e-2);
        }
    }
}

// Clusters from the shaper: a cluster's advance on its first character, 0 on the others;
// text on a path walks by these.
TEST_F(GlyphLayout, MeasureAdvancesGivesClusterAdvances)
{
    std::vector<float> advances;
    TSVGGlyphLayout::MeasureAdvances(QString::fromUtf8("कि क्ष"), Style(QStringLiteral("Noto Sans Devanagari"), 20),
                                     advances);
    ASSERT_EQ(advances.size(), 6u);
    EXPECT_GT(advances[0], 5); // क with its i-sign
    EXPECT_EQ(advances[1], 0);
    EXPECT_GT(advances[2], 2); // space
    EXPECT_GT(advances[3], 5); // the conjunct क्ष
    EXPECT_EQ(advances[4], 0);
    EXPECT_EQ(advances[5], 0);
    // Fractional sizes: half the size, half the advance; the sum is the chunk's pen.
    std::vector<float> half;
    TSVGGlyphLayout::MeasureAdvances(QStringLiteral("Hoy"), Style(QStringLiteral("Noto Sans"), 12.5), half);
    std::vector<float> full;
    TSVGGlyphLayout::MeasureAdvances(QStringLiteral("Hoy"), Style(QStringLiteral("Noto Sans"), 25), full);
    const QPointF pen = Layout(Chunk(QStringLiteral("Hoy")), Style(QStringLiteral("Noto Sans"), 25));
    EXPECT_NEAR(half[0] + half[1] + half[2], pen.x() / 2, 1e-3);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(half[i], full[i] / 2, 1e-3);
}

// Right-to-left runs inside left-to-right text are reversed in place: the Hebrew word
// sits between the Latin words, its first letter rightmost.
TEST_F(GlyphLayout, RightToLeftRunInsideLeftToRightText)
{
    // Elements: 0 "ab ", 1 the first Hebrew letter, 2 the other two, 3 " cd".
    const TSVGTextChunk chunk = Chunk(QString::fromUtf8("ab אבג cd"), QStringLiteral("000122333"));
    for (int e = 0; e < 4; ++e)
        Client.Styles[Key(e)] = Style(QStringLiteral("Noto Sans"), 20);
    TGlyphOutlineCache outlines;
    TSVGGlyphLayout layout(Client, outlines);
    const QPointF pen = layout.LayoutChunk(chunk, QPointF(10, 30));
    EXPECT_LT(Client.Bounds(0).right(), Client.Bounds(2).left());
    EXPECT_LT(Client.Bounds(2).right(), Client.Bounds(1).left());
    EXPECT_LT(Client.Bounds(1).right(), Client.Bounds(3).left());
    EXPECT_NEAR(Client.Pens[Key(3)].x(), pen.x(), 1e-6);
    // Letter spacing takes the per-cluster path: the same order, wider.
    for (int e = 0; e < 4; ++e)
        Client.Styles[Key(e)].LetterSpacing = 3;
    Client.Outlines.clear();
    const QPointF spaced = layout.LayoutChunk(chunk, QPointF(10, 30));
    EXPECT_NEAR(spaced.x(), pen.x() + 8 * 3, 1e-3); // none after the last
    EXPECT_LT(Client.Bounds(0).right(), Client.Bounds(2).left());
    EXPECT_LT(Client.Bounds(2).right(), Client.Bounds(1).left());
    EXPECT_LT(Client.Bounds(1).right(), Client.Bounds(3).left());
}

// Arabic is joined: the word's glyphs are not the letters' isolated forms (a zero-width
// non-joiner between the letters keeps them apart).
TEST_F(GlyphLayout, ArabicJoins)
{
    TSVGGlyphStyle style = Style(QStringLiteral("Amiri"), 30);
    style.RightToLeft = true;
    Layout(Chunk(QString::fromUtf8("بيت")), style, QPointF(100, 50));
    const QPainterPath joined = Client.Outlines[Key(0)];
    Client.Outlines.clear();
    Layout(Chunk(QString::fromUtf8("ب\u200Cي\u200Cت")), style, QPointF(100, 50));
    const QPainterPath apart = Client.Outlines[Key(0)];
    EXPECT_FALSE(joined.isEmpty());
    EXPECT_NE(joined.elementCount(), apart.elementCount());
    EXPECT_LT(joined.boundingRect().right(), 100.01); // start is the right end
}

// A character the font lacks is drawn from another installed font, not as a box: its
// outline differs from that of an unassigned code point.
TEST_F(GlyphLayout, MissingGlyphFallsBack)
{
    const TSVGGlyphStyle latin = Style(QStringLiteral("Noto Sans"), 30);
    Layout(Chunk(QString::fromUtf8("क")), latin);
    const QPainterPath devanagari = Client.Outlines[Key(0)];
    Client.Outlines.clear();
    Layout(Chunk(QString::fromUtf8("\u0378")), latin);
    const QPainterPath box = Client.Outlines[Key(0)];
    Client.Outlines.clear();
    Layout(Chunk(QString::fromUtf8("क")), Style(QStringLiteral("Noto Sans Devanagari"), 30));
    EXPECT_FALSE(devanagari.isEmpty());
    EXPECT_NE(devanagari.elementCount(), box.elementCount());
    EXPECT_NEAR(devanagari.boundingRect().width(), Client.Bounds(0).width(), 3);
}

// x, y, dx, dy and rotate per cluster; the first character's x and y place the chunk;
// rotation turns a glyph about its origin.
TEST_F(GlyphLayout, PerCharacterPositions)
{
    const TSVGGlyphStyle style = Style(QStringLiteral("Noto Sans"), 20);
    std::vector<float> advances;
    TSVGGlyphLayout::MeasureAdvances(QStringLiteral("ll"), style, advances);
    TSVGTextChunk chunk = Chunk(QStringLiteral("ll"), QStringLiteral("01"));
    chunk.Chars[0].XIsSpecified = chunk.Chars[0].YIsSpecified = true;
    chunk.Chars[0].X = 40;
    chunk.Chars[0].Y = 60;
    chunk.Chars[1].DX = 5;
    chunk.Chars[1].DY = -10;
    chunk.Chars[1].Rotate = 90;
    Client.Styles[Key(1)] = style;
    const QPointF pen = Layout(chunk, style, QPointF(999, 999));
    const QRectF first = Client.Bounds(0);
    const QRectF second = Client.Bounds(1);
    EXPECT_NEAR(first.bottom(), 60, 0.01); // on the baseline
    EXPECT_GT(first.left(), 40);
    EXPECT_LT(first.right(), 40 + advances[0]);
    // Turned by 90 degrees (clockwise on screen) about its origin: the l lies to the right
    // of the origin, running down from it by its side bearing.
    const double origin = 40 + advances[0] + 5;
    EXPECT_NEAR(second.left(), origin, 0.05);
    EXPECT_NEAR(second.top(), 50 + first.left() - 40, 0.05);
    EXPECT_GT(second.width(), 10);
    EXPECT_NEAR(pen.x(), origin + advances[1], 1e-3);
    EXPECT_NEAR(pen.y(), 50, 1e-6);
    EXPECT_EQ(Client.Pens[Key(0)], QPointF(40 + advances[0], 60));
}

// Vertical text: the pen goes down; Latin is turned 90 degrees, each glyph advancing by
// its width; an explicit orientation of 0 keeps it upright, advancing by the font size.
TEST_F(GlyphLayout, VerticalText)
{
    TSVGGlyphStyle style = Style(QStringLiteral("Noto Sans"), 20);
    style.Vertical = true;
    const double width = Layout(Chunk(QStringLiteral("HH")), Style(QStringLiteral("Noto Sans"), 20)).x();
    Client.Outlines.clear();
    const QPointF pen = Layout(Chunk(QStringLiteral("HH")), style, QPointF(50, 10));
    EXPECT_NEAR(pen.x(), 50, 1e-6);
    EXPECT_NEAR(pen.y(), 10 + width, 1e-3);
    const QRectF turned = Client.Bounds(0);
    EXPECT_GT(turned.height(), turned.width());
    EXPECT_NEAR(turned.center().x(), 50, 3); // centred on the line
    EXPECT_GE(turned.top(), 10);

    style.OrientationVertical = ov0Deg;
    Client.Outlines.clear();
    const QPointF upright = Layout(Chunk(QStringLiteral("HH")), style, QPointF(50, 10));
    EXPECT_NEAR(upright.y(), 10 + 40, 1e-3);
    const QRectF box = Client.Bounds(0);
    EXPECT_LT(box.height(), 40);
    EXPECT_NEAR(box.center().x(), 50, 1);
    EXPECT_GE(box.top(), 10);
}

// Decorations: filled rectangles in the owner's outline (the line-through apart, painted
// over the glyphs), spanning the advance, at the owner's font's positions: the underline
// below the baseline, the line-through at about half the x-height, the overline at the
// top.
TEST_F(GlyphLayout, Decorations)
{
    const double width = Layout(Chunk(QStringLiteral("Line")), Style(QStringLiteral("Noto Sans"), 20)).x();
    struct TCase {
        bool Underline, Overline, LineThrough;
        double Low, High; // where the line's middle may lie, in em below the baseline
    } const cases[] = {
        {true, false, false, 0.03, 0.2},
        {false, false, true, -0.4, -0.2},
        {false, true, false, -1.2, -0.7},
    };
    for (const TCase& c : cases) {
        TSVGGlyphStyle style = Style(QStringLiteral("Noto Sans"), 20);
        style.Underline = c.Underline;
        style.Overline = c.Overline;
        style.LineThrough = c.LineThrough;
        style.DecorationOwner = Key(1);
        Client.Styles[Key(1)] = Style(QStringLiteral("Noto Sans"), 20);
        Client.Outlines.clear();
        Client.LinesThrough.clear();
        Layout(Chunk(QStringLiteral("Line")), style, QPointF(10, 50));
        const QRectF line = (c.LineThrough ? Client.LinesThrough : Client.Outlines)[Key(1)].boundingRect();
        EXPECT_TRUE((c.LineThrough ? Client.Outlines : Client.LinesThrough)[Key(1)].isEmpty());
        EXPECT_NEAR(line.left(), 10, 1e-3);
        EXPECT_NEAR(line.right(), 10 + width, 1e-3);
        EXPECT_GT(line.height(), 0.5);
        EXPECT_LT(line.height(), 2.5);
        EXPECT_GT(line.center().y(), 50 + c.Low * 20);
        EXPECT_LT(line.center().y(), 50 + c.High * 20);
    }
}

// Small caps: lower-case letters become capitals a little above the x-height (as fonts
// draw their small capitals), capitals stay; the advance shrinks with them.
TEST_F(GlyphLayout, SmallCapsAreSmallCapitals)
{
    const TSVGGlyphStyle plain = Style(QStringLiteral("Noto Sans"), 100);
    TSVGGlyphStyle small = plain;
    small.Font.setCapitalization(QFont::SmallCaps);
    const auto height = [&](const QString& Text, const TSVGGlyphStyle& S) {
        Client.Outlines.clear();
        const double advance = Layout(Chunk(Text), S).x();
        return std::pair{-Client.Bounds(0).top(), advance};
    };
    const auto [lower, lowerAdvance] = height(QStringLiteral("x"), plain);
    const auto [capital, capitalAdvance] = height(QStringLiteral("X"), plain);
    const auto [smallCapital, smallAdvance] = height(QStringLiteral("x"), small);
    EXPECT_GT(smallCapital, lower);
    EXPECT_GT(smallCapital, capital * 0.75); // Qt's own small caps are at 0.7
    EXPECT_LT(smallCapital, capital * 0.9);
    EXPECT_NEAR(smallAdvance, capitalAdvance * smallCapital / capital, 0.5);
    EXPECT_NEAR(height(QStringLiteral("X"), small).first, capital, 1e-6);
}

// Sizes that cannot be laid out give no glyphs and no advance; the other elements of the
// chunk still lay out. (QFont refuses sizes of 0 and below and keeps its old one: the
// text elements give such text no size that lays out.)
TEST_F(GlyphLayout, HostileSizesLayOutNothing)
{
    const double width = Layout(Chunk(QStringLiteral("c")), Style(QStringLiteral("Noto Sans"), 20)).x();
    for (const double size : {1e30, 2e5, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(size);
        Client.Outlines.clear();
        Client.Styles[Key(0)] = Style(QStringLiteral("Noto Sans"), size);
        Client.Styles[Key(1)] = Style(QStringLiteral("Noto Sans"), 20);
        TGlyphOutlineCache outlines;
        TSVGGlyphLayout layout(Client, outlines);
        const QPointF pen = layout.LayoutChunk(Chunk(QStringLiteral("abc"), QStringLiteral("001")), QPointF(5, 5));
        EXPECT_TRUE(Client.Outlines[Key(0)].isEmpty());
        EXPECT_FALSE(Client.Outlines[Key(1)].isEmpty());
        EXPECT_NEAR(pen.x(), 5 + width, 1e-3);
        Client.Outlines.clear();
        EXPECT_EQ(layout.LayoutChunk(Chunk(QStringLiteral("ab")), QPointF(5, 5)), QPointF(5, 5));
        EXPECT_TRUE(Client.Outlines[Key(0)].isEmpty());
    }
    // Absurd spacing and shifts: the glyphs pushed out of any reach are dropped, the
    // others stay.
    TSVGGlyphStyle spaced = Style(QStringLiteral("Noto Sans"), 20);
    spaced.LetterSpacing = 3e38f;
    TSVGTextChunk chunk = Chunk(QStringLiteral("abc"));
    chunk.Chars[2].DX = std::numeric_limits<float>::infinity();
    Client.Outlines.clear();
    Layout(chunk, spaced);
    const QRectF kept = Client.Bounds(0);
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_LT(kept.right(), 20);
}

// Thousands of glyphs: one long chunk with a dx and a rotation on every character, and
// as many one-character chunks as an x list makes, finish and place every glyph.
TEST_F(GlyphLayout, ThousandsOfGlyphsStayBounded)
{
    constexpr int count = 5000;
    const TSVGGlyphStyle style = Style(QStringLiteral("Noto Sans"), 10);
    QString text;
    for (int i = 0; i < count; ++i)
        text.append(QChar(u'a' + i % 26));
    TSVGTextChunk chunk = Chunk(text);
    for (TSVGCharChunk& c : chunk.Chars) {
        c.DX = 1;
        c.Rotate = 5;
    }
    const QPointF pen = Layout(chunk, style);
    const double plain = Layout(Chunk(text), style).x();
    EXPECT_NEAR(pen.x(), plain + count, 0.5);

    Client.Outlines.clear();
    TGlyphOutlineCache outlines;
    TSVGGlyphLayout layout(Client, outlines);
    for (int i = 0; i < count; ++i) {
        TSVGTextChunk one = Chunk(text.mid(i, 1));
        one.Chars[0].XIsSpecified = true;
        one.Chars[0].X = float(i * 3);
        layout.LayoutChunk(one, {});
    }
    EXPECT_NEAR(Client.Bounds(0).right(), (count - 1) * 3 + 6, 2);
}

} // namespace
