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

    virtual ~TTestClient() = default;

    const TSVGGlyphStyle& StyleOf(const TSVGCustomText* Element) override { return Styles.at(Element); }
    QPainterPath& OutlineOf(TSVGCustomText* Element) override { return Outlines[Element]; }
    void PenMoved(TSVGCustomText* Element, QPointF Pen) override { Pens[Element] = Pen; }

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
        TSVGGlyphLayout layout(Client);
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

} // namespace
