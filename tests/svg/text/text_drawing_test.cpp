#include "graphics/backend/canvas.h"
#include "svg/document/document.h"
#include "svg/text/text.h"
#include "svg/text/text_span.h"
#include "tests/support/gui_application.h"
#include "tests/support/image_compare.h"
#include "tests/support/svg_render.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>

#include <memory>
#include <optional>

using namespace velk;
using velk::testing::CompareWithReference;
using velk::testing::FindAt;
using velk::testing::RenderSVG;
using velk::testing::SvgDocumentText;

namespace {

constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Green = 0xFF008000;

std::unique_ptr<TSVGDocument> Load(const QString& Body, const QString& Size)
{
    auto document = std::make_unique<TSVGDocument>();
    document->LoadFromText(SvgDocumentText(Body, Size));
    return document;
}

// The columns holding a pixel of Colour in the rows Top..Bottom (inclusive), as
// (leftmost, rightmost); nothing when there is none.
std::optional<std::pair<int, int>> ColumnsOf(const QImage& Image, QRgb Colour, int Top = 0, int Bottom = -1)
{
    if (Bottom < 0)
        Bottom = Image.height() - 1;
    std::optional<std::pair<int, int>> columns;
    for (int y = Top; y <= Bottom; ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixel(x, y) == Colour) {
                if (!columns)
                    columns = std::pair{x, x};
                columns->first = std::min(columns->first, x);
                columns->second = std::max(columns->second, x);
            }
    return columns;
}

class TextDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { velk::testing::EnsureGuiApplication(); }
};

TEST_F(TextDrawing, AnchorsAlignEachChunkOnItsPosition)
{
    const QImage image = RenderSVG(
        SvgDocumentText(QStringLiteral("<g font-family=\"Noto Sans\" font-size=\"20\" fill=\"blue\">"
                                       "<text x=\"60\" y=\"20\">HH</text>"
                                       "<text x=\"60\" y=\"50\" text-anchor=\"middle\">HH</text>"
                                       "<text x=\"60\" y=\"80\" text-anchor=\"end\">HH</text></g>"),
                        QStringLiteral("120")),
        QSize(120, 120));
    const auto start = ColumnsOf(image, Blue, 0, 30);
    const auto middle = ColumnsOf(image, Blue, 31, 60);
    const auto end = ColumnsOf(image, Blue, 61, 119);
    ASSERT_TRUE(start && middle && end);
    // Start: the ink begins just after x = 60 (the H's side bearing), end: it stops just
    // before; middle: centred on it.
    EXPECT_GE(start->first, 60);
    EXPECT_LE(start->first, 64);
    EXPECT_LE(end->second, 60);
    EXPECT_GE(end->second, 56);
    EXPECT_NEAR((middle->first + middle->second) / 2.0, 60, 1.5);
    // The same run of glyphs all three times.
    EXPECT_NEAR(start->second - start->first, end->second - end->first, 1);
    EXPECT_TRUE(CompareWithReference(image, QStringLiteral("svg/text/anchors.png"), 2, 8));
}

TEST_F(TextDrawing, SpansPaintWithTheirOwnFill)
{
    const QImage image = RenderSVG(
        SvgDocumentText(QStringLiteral("<text x=\"5\" y=\"40\" font-family=\"Noto Sans\" font-size=\"30\" "
                                       "fill=\"blue\">HH<tspan fill=\"red\">HH</tspan>H</text>"),
                        QStringLiteral("120")),
        QSize(120, 60));
    const auto blue = ColumnsOf(image, Blue);
    const auto red = ColumnsOf(image, Red);
    ASSERT_TRUE(blue && red);
    // blue HH, red HH, then the text's own fill again for the last H.
    EXPECT_LT(blue->first, red->first);
    EXPECT_GT(blue->second, red->second);
    EXPECT_EQ(image.pixel(2, 2), 0u);
    EXPECT_TRUE(CompareWithReference(image, QStringLiteral("svg/text/span_fill.png"), 2, 8));
}

TEST_F(TextDrawing, ShapeRenderingLeavesTextSmooth)
{
    // shape-rendering is about shapes: glyph edges stay anti-aliased under every value.
    for (const char* value : {"optimizeSpeed", "crispEdges"}) {
        const QImage image = RenderSVG(
            SvgDocumentText(QStringLiteral("<text x=\"5\" y=\"40\" font-family=\"Noto Sans\" font-size=\"30\" "
                                           "shape-rendering=\"%1\">Os</text>")
                                .arg(QLatin1String(value)),
                            QStringLiteral("60")),
            QSize(60, 60));
        int partial = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                partial += qAlpha(image.pixel(x, y)) > 0 && qAlpha(image.pixel(x, y)) < 255;
        EXPECT_GT(partial, 20) << value;
    }
}

TEST_F(TextDrawing, GradientSpansTheText)
{
    const QImage image = RenderSVG(
        SvgDocumentText(QStringLiteral("<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/>"
                                       "<stop offset=\"1\" stop-color=\"blue\"/></linearGradient>"
                                       "<text x=\"5\" y=\"45\" font-family=\"Noto Sans\" font-size=\"50\" "
                                       "font-weight=\"bold\" fill=\"url(#g)\">IIIII</text>"),
                        QStringLiteral("120")),
        QSize(120, 120));
    EXPECT_TRUE(CompareWithReference(image, QStringLiteral("svg/text/gradient.png"), 2, 8));
    // The leftmost ink is mostly red, the rightmost mostly blue.
    std::optional<QRgb> left;
    std::optional<QRgb> right;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, 30);
        if (qAlpha(pixel) == 255) {
            if (!left)
                left = pixel;
            right = pixel;
        }
    }
    ASSERT_TRUE(left && right);
    EXPECT_GT(qRed(*left), 200);
    EXPECT_LT(qBlue(*left), 60);
    EXPECT_GT(qBlue(*right), 200);
    EXPECT_LT(qRed(*right), 60);
}

TEST_F(TextDrawing, ScriptsDirectionsVerticalTextAndDecorations)
{
    // An Arabic line (joined, right to left from its start at the right), a Devanagari
    // line (conjuncts), a right-to-left run inside left-to-right text, vertical text and
    // the three decorations in their owners' colours.
    const QImage image = RenderSVG(
        SvgDocumentText(
            QStringLiteral(
                "<g font-size=\"20\">"
                "<text x=\"190\" y=\"25\" font-family=\"Amiri\" direction=\"rtl\">مرحبا بالعالم</text>"
                "<text x=\"10\" y=\"55\" font-family=\"Noto Sans Devanagari\">नमस्ते क्षत्रिय</text>"
                "<text x=\"10\" y=\"85\" font-family=\"Noto Sans\">one <tspan font-family=\"Amiri\" "
                "fill=\"blue\">سلام عليكم</tspan> two</text>"
                "<text x=\"10\" y=\"115\" font-family=\"Noto Sans\">"
                "<tspan text-decoration=\"underline\" fill=\"red\">under</tspan> "
                "<tspan text-decoration=\"overline\" fill=\"green\">over</tspan> "
                "<tspan text-decoration=\"line-through\" fill=\"blue\">through</tspan></text>"
                "<text x=\"215\" y=\"10\" writing-mode=\"tb\" font-family=\"Noto Sans\">vertical</text>"
                "</g>"),
            QStringLiteral("240")),
        QSize(240, 240));
    // The underline runs below the baseline across the whole word, gaps between glyphs
    // included: every column of it has red ink in the rows under the baseline.
    int underlined = 0;
    for (int x = 12; x < 50; ++x)
        for (int y = 116; y <= 121; ++y)
            if (const QRgb p = image.pixel(x, y); qAlpha(p) > 100 && qRed(p) + 10 >= qAlpha(p) && qGreen(p) < 20) {
                ++underlined;
                break;
            }
    EXPECT_EQ(underlined, 38);
    // The vertical text goes down its column from (215, 10): ink there well below its
    // start, none to its left where horizontal text would run.
    const auto inkIn = [&](int Left, int Right, int Top, int Bottom) {
        for (int y = Top; y <= Bottom; ++y)
            for (int x = Left; x <= Right; ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(200, 239, 45, 60));
    EXPECT_FALSE(inkIn(150, 199, 40, 60));
    EXPECT_TRUE(CompareWithReference(image, QStringLiteral("svg/text/scripts.png"), 2, 8));
}

TEST_F(TextDrawing, TextInAClipPathClipsByItsOutlines)
{
    const auto document = Load(QStringLiteral("<clipPath id=\"c\"><text id=\"t\" x=\"10\" y=\"90\" "
                                              "font-family=\"Noto Sans\" font-size=\"100\">H</text></clipPath>"
                                              "<rect width=\"120\" height=\"120\" fill=\"green\" clip-path=\"url(#c)\"/>"),
                               QStringLiteral("120"));
    const QImage image = RenderSVG(*document, QSize(120, 120));
    TSVGElement* text = nullptr;
    document->AllItems().TryGetValue(QStringLiteral("t"), text);
    const TRectF bounds = text->GetBoundsRect();
    const auto green = ColumnsOf(image, Green);
    ASSERT_TRUE(green);
    // Green only where the H is: between its stems (the counter) and outside it nothing.
    EXPECT_GE(green->first, int(bounds.Left) - 1);
    EXPECT_LE(green->second, int(bounds.Right) + 1);
    const int middleX = int((bounds.Left + bounds.Right) / 2);
    EXPECT_EQ(qAlpha(image.pixel(middleX, int(bounds.Top) + 5)), 0);
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
    EXPECT_EQ(image.pixel(middleX, int((bounds.Top + bounds.Bottom) / 2)), Green); // the crossbar
    EXPECT_TRUE(CompareWithReference(image, QStringLiteral("svg/text/clip_path.png"), 2, 8));
}

// A clip path in objectBoundingBox units spans the text's box, its characters' cells
// (ascent to descent), not the ink of its glyphs: the upper half of the cells of "xx"
// ends above the middle of its x-height.
TEST_F(TextDrawing, ClipPathInBoundingBoxUnitsSpansTheCells)
{
    const auto document = Load(QStringLiteral("<clipPath id='c' clipPathUnits='objectBoundingBox'>"
                                              "<rect width='1' height='0.5'/></clipPath>"
                                              "<text x='10' y='80' font-family='Noto Sans' font-size='40' "
                                              "fill='green' clip-path='url(#c)'>xx</text>"),
                               QStringLiteral("120"));
    const QImage image = RenderSVG(*document, QSize(120, 120));
    // Cells from 80 - 1.069 x 40 to 80 + 0.293 x 40: their middle is at 64.5; the ink's
    // (x-height 0.536 x 40) at 69.3.
    EXPECT_TRUE(ColumnsOf(image, Green, 60, 62));
    EXPECT_FALSE(ColumnsOf(image, Green, 66, 80));
}

TEST_F(TextDrawing, HittingAGlyphReportsItsSpan)
{
    const auto document = Load(QStringLiteral("<text id=\"t\" x=\"1\" y=\"32\" font-family=\"Noto Sans\" "
                                              "font-size=\"30\" fill=\"blue\">I<tspan id=\"s\" fill=\"red\">I</tspan>"
                                              "<tspan>I</tspan>I</text>"),
                               QStringLiteral("40"));
    const QImage image = RenderSVG(*document, QSize(40, 40));
    const auto red = ColumnsOf(image, Red, 20, 20);
    const auto blue = ColumnsOf(image, Blue, 20, 20);
    ASSERT_TRUE(red && blue);
    TSVGElement* text = nullptr;
    TSVGElement* span = nullptr;
    document->AllItems().TryGetValue(QStringLiteral("t"), text);
    document->AllItems().TryGetValue(QStringLiteral("s"), span);
    EXPECT_EQ(FindAt(*document, {red->first + 0.5f, 20.5f}), span);
    EXPECT_EQ(FindAt(*document, {blue->first + 0.5f, 20.5f}), text);
    // The last I is an anonymous span: the hit reports the text the author wrote.
    EXPECT_EQ(FindAt(*document, {blue->second - 0.5f, 20.5f}), text);
    EXPECT_EQ(FindAt(*document, {red->first + 0.5f, 2.5f}), nullptr);
}

TEST_F(TextDrawing, BoundsAreTheOutlinesBeforeTheFirstPaint)
{
    const auto document = Load(QStringLiteral("<text id=\"t\" x=\"10\" y=\"50\" font-family=\"Noto Sans\" "
                                              "font-size=\"40\">HH<tspan dy=\"20\">H</tspan></text>"),
                               QStringLiteral("200"));
    TSVGElement* element = nullptr;
    document->AllItems().TryGetValue(QStringLiteral("t"), element);
    const TRectF before = element->GetBoundsRect();
    EXPECT_GT(before.Left, 10);
    EXPECT_LT(before.Left, 15);
    EXPECT_NEAR(before.Top, 50 - 40 * 0.714, 1.5); // Noto Sans cap height 0.714 em
    EXPECT_NEAR(before.Bottom, 70, 0.5);           // the span's baseline, 20 lower
    const QImage first = RenderSVG(*document, QSize(200, 200));
    const TRectF after = element->GetBoundsRect();
    EXPECT_EQ(before.Left, after.Left);
    EXPECT_EQ(before.Right, after.Right);
    EXPECT_EQ(RenderSVG(*document, QSize(200, 200)), first);
}

TEST_F(TextDrawing, AChangeInASpanLaysTheTextOutAgain)
{
    const auto document = Load(QStringLiteral("<text id=\"t\" x=\"10\" y=\"50\" font-family=\"Noto Sans\" "
                                              "font-size=\"40\">H<tspan id=\"s\">H</tspan></text>"),
                               QStringLiteral("200"));
    TSVGElement* text = nullptr;
    TSVGElement* span = nullptr;
    document->AllItems().TryGetValue(QStringLiteral("t"), text);
    document->AllItems().TryGetValue(QStringLiteral("s"), span);
    const float right = text->GetBoundsRect().Right;
    auto* tspan = dynamic_cast<TSVGTextSpan*>(span);
    tspan->SetText(QStringLiteral("HHH"));
    const float longer = text->GetBoundsRect().Right;
    EXPECT_GT(longer, right + 40);
    tspan->SetDXStr(QStringLiteral("50"));
    EXPECT_NEAR(text->GetBoundsRect().Right, longer + 50, 0.01);
}

TEST_F(TextDrawing, TextLengthSpreadsTheCharacters)
{
    const auto document = Load(QStringLiteral("<text id=\"t\" x=\"20\" y=\"100\" font-family=\"Noto Sans\" "
                                              "font-size=\"40\" textLength=\"150\">Text</text>"
                                              "<text id=\"u\" x=\"20\" y=\"150\" font-family=\"Noto Sans\" "
                                              "font-size=\"40\">Text</text>"),
                               QStringLiteral("200"));
    TSVGElement* spread = nullptr;
    TSVGElement* plain = nullptr;
    document->AllItems().TryGetValue(QStringLiteral("t"), spread);
    document->AllItems().TryGetValue(QStringLiteral("u"), plain);
    const TRectF a = spread->GetBoundsRect();
    const TRectF b = plain->GetBoundsRect();
    EXPECT_EQ(a.Left, b.Left); // the first character stays
    // The last one ends where its advance reaches 20 + 150 (less its own side bearing).
    EXPECT_GT(a.Right, 160);
    EXPECT_LT(a.Right, 171);
    EXPECT_LT(b.Right, 110);
}

TEST_F(TextDrawing, HostileInputFinishesBounded)
{
    QString many;
    for (int i = 0; i < 5000; ++i)
        many += QStringLiteral("Wo");
    const QString cases[] = {
        QStringLiteral("<text x=\"0\" y=\"20\" font-size=\"1e30\">Huge</text>"),
        QStringLiteral("<text x=\"0\" y=\"20\" font-size=\"NaN\">NaN<tspan font-size=\"-5\">neg</tspan></text>"),
        QStringLiteral("<text x=\"1e30 -1e30 1e38\" y=\"20\" rotate=\"1e30\">abc</text>"),
        QStringLiteral("<text x=\"0\" y=\"20\" font-family=\"Noto Sans\">%1</text>").arg(many),
    };
    for (const QString& body : cases) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = RenderSVG(SvgDocumentText(body), QSize(40, 40));
        EXPECT_FALSE(image.isNull());
        EXPECT_LT(timer.elapsed(), 5000) << body.left(60).toStdString();
    }
}

} // namespace

namespace {

// The pixels of two images of one size that differ by more than Tolerance in a channel
// (premultiplied).
int PixelsDiffering(const QImage& A, const QImage& B, int Tolerance)
{
    int count = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const QRgb a = A.pixel(x, y);
            const QRgb b = B.pixel(x, y);
            count += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                               std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))}) > Tolerance;
        }
    return count;
}

// The box of the pixels with any ink.
QRect InkOf(const QImage& Image)
{
    QRect ink;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (qAlpha(Image.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

// Text without a stroke is painted from glyph sprites, rasterised once; with a stroke its
// outlines are filled. Both must look the same wherever the baseline falls, turned or
// not, and a second paint (all sprites made) must repeat the first exactly.
TEST_F(TextDrawing, GlyphSpritesPaintTextAsItsOutlinesFill)
{
    const QString size = QStringLiteral("120");
    const QString cases[] = {
        QStringLiteral("<text x='5.6' y='30.3' font-family='Noto Sans' font-size='17'>Hamburg fox</text>"),
        QStringLiteral("<text x='4.1' y='60.55' font-family='Noto Sans' font-size='13' fill='#0000ff' "
                       "fill-opacity='0.5'>baseline .55</text>"),
        QStringLiteral("<text x='10 30 50 70' y='90.8' rotate='0 30 -45 90' font-family='Noto Serif' "
                       "font-size='20'>Turn</text>"),
        QStringLiteral("<text transform='translate(60 60) rotate(20) scale(1.7)' text-anchor='middle' "
                       "font-family='Amiri' font-size='12'>مرحبا بالعالم</text>"),
        QStringLiteral("<text x='0' y='110' font-family='Noto Sans' font-size='200'>g</text>"),
    };
    for (const QString& body : cases) {
        SCOPED_TRACE(body.toStdString());
        const auto sprites = Load(body, size);
        QString stroked = body;
        stroked.replace(QStringLiteral("<text "), QStringLiteral("<text stroke='#000' stroke-opacity='0' "));
        const auto outlines = Load(stroked, size);
        const QImage first = RenderSVG(*sprites, {120, 120});
        const QImage filled = RenderSVG(*outlines, {120, 120});
        ASSERT_FALSE(InkOf(filled).isEmpty());
        // Within an eighth of a pixel of the outline, edge pixels differ a little; where
        // joined glyphs overlap, one sprite's edge lies over the other (a pixel or two).
        EXPECT_LE(PixelsDiffering(first, filled, 48), 2);
        EXPECT_EQ(RenderSVG(*sprites, {120, 120}), first);
    }
}

// The document's fill-text mode paints glyphs with Qt's text drawing, whose glyph cache
// puts baselines on whole pixels: the text lands within a pixel of its outlines, in any
// paint, gradients included.
TEST_F(TextDrawing, FillTextModePaintsGlyphsWithQtsTextDrawing)
{
    const QString body = QStringLiteral(
        "<linearGradient id='g'><stop offset='0' stop-color='#ff0000'/><stop offset='1' stop-color='#0000ff'/>"
        "</linearGradient><text x='3.4' y='40.5' font-family='Noto Sans' font-size='30' fill='url(#g)'>"
        "IIIIIIII</text>");
    const auto outlines = Load(body, QStringLiteral("120"));
    auto fillText = Load(body, QStringLiteral("120"));
    fillText->SetOptions(fillText->Options().Include(soUseFillText));
    const QImage filled = RenderSVG(*outlines, {120, 120});
    const QImage drawn = RenderSVG(*fillText, {120, 120});
    const QRect a = InkOf(filled);
    const QRect b = InkOf(drawn);
    ASSERT_FALSE(b.isEmpty());
    EXPECT_LE(std::abs(a.left() - b.left()), 1);
    EXPECT_LE(std::abs(a.top() - b.top()), 1);
    EXPECT_LE(std::abs(a.right() - b.right()), 1);
    EXPECT_LE(std::abs(a.bottom() - b.bottom()), 1);
    // The gradient runs across the text: red at its left, blue at its right.
    const int row = (b.top() + b.bottom()) / 2;
    QRgb left = 0;
    QRgb right = 0;
    for (int x = b.left(); x <= b.right(); ++x)
        if (qAlpha(drawn.pixel(x, row)) == 255) {
            if (!left)
                left = drawn.pixel(x, row);
            right = drawn.pixel(x, row);
        }
    EXPECT_GT(qRed(left), qBlue(left));
    EXPECT_GT(qBlue(right), qRed(right));
}
