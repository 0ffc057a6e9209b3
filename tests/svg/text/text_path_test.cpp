// The textPath element: its attributes read, written and reloaded; text laid along the
// path (anchors and start offsets, the ends, dy, the path's transform), what a textPath
// without a path does, text after a path, relayout when the path changes, and hostile
// input.

#include "svg/document/document.h"
#include "svg/shapes/path_element.h"
#include "svg/text/text.h"
#include "svg/text/text_path.h"
#include "tests/support/gui_application.h"
#include "tests/support/image_compare.h"
#include "tests/support/svg_render.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>

#include <cstdlib>
#include <memory>
#include <optional>

using namespace velk;
using velk::testing::CompareWithReference;
using velk::testing::RenderSVG;
using velk::testing::SvgDocumentText;

namespace {

// Opaque ARGB values matching the SVG colour keywords blue (0,0,255) and green (0,128,0) used as
// fills below.
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Green = 0xFF008000;

class TextPath : public ::testing::Test {
protected:
    static void SetUpTestSuite() { velk::testing::EnsureGuiApplication(); }
};

// Takes a whole document text, so the output of Saved can be loaded again as it is; snippets go
// through SvgDocumentText first.
std::unique_ptr<TSVGDocument> Load(const QString& Text)
{
    auto document = std::make_unique<TSVGDocument>();
    document->LoadFromText(Text);
    return document;
}

// Looks the id up through FindID; null when the id is unknown or the element is not a T.
template <typename T>
T* Find(const TSVGDocument& Document, const QString& ID)
{
    TSVGElement* element = nullptr;
    return Document.FindID(ID, element) ? dynamic_cast<T*>(element) : nullptr;
}

QString Saved(TSVGDocument& Document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Document.SaveToStream(buffer);
    return QString::fromUtf8(buffer.data());
}

// The ink of Colour in Image: the bounds of the pixels of nearly that colour (edges
// covered three quarters or more).
std::optional<QRect> InkOf(const QImage& Image, QRgb Colour)
{
    // Within 64 on the 0 to 255 scale: green's channel 128 accepts 64 to 192.
    const auto near = [](int A, int B) { return std::abs(A - B) <= 64; };
    std::optional<QRect> ink;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QRgb p = Image.pixel(x, y);
            // An alpha of 192 or more is the three-quarter coverage the comment above describes.
            if (qAlpha(p) >= 192 && near(qRed(p), qRed(Colour)) && near(qGreen(p), qGreen(Colour)) &&
                near(qBlue(p), qBlue(Colour)))
                ink = ink ? ink->united(QRect(x, y, 1, 1)) : QRect(x, y, 1, 1);
        }
    return ink;
}

TEST_F(TextPath, AttributesAreReadWrittenAndReloaded)
{
    // Besides the textPath attributes, the body sets x, dy and rotate, which the checks below
    // expect to be dropped.
    const QString body = QStringLiteral(
        "<path id=\"p\" d=\"M0 20 H100\"/>"
        "<text font-family=\"Noto Sans\"><textPath id=\"tp\" xlink:href=\"#p\" startOffset=\"50%\" method=\"stretch\" "
        "spacing=\"auto\" x=\"5\" dy=\"3\" rotate=\"9\">Hi</textPath></text>");
    auto document = Load(SvgDocumentText(body, QStringLiteral("100")));
    // Round 0 checks the loaded document; the end of the round replaces it with one loaded from
    // its own save, so round 1 checks the reload.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "read" : "reloaded");
        const auto* path = Find<TSVGTextPath>(*document, QStringLiteral("tp"));
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->Reference(), QStringLiteral("p"));
        EXPECT_TRUE(path->StartOffset().IsPercent());
        EXPECT_FLOAT_EQ(path->StartOffset().Raw(), 0.5f);
        EXPECT_EQ(path->Method(), tpmStretch);
        EXPECT_EQ(path->Spacing(), tpsAuto);
        EXPECT_EQ(path->GetPath(), Find<TSVGPath>(*document, QStringLiteral("p")));
        EXPECT_EQ(path->Text(), QStringLiteral("Hi"));
        // A textPath has no position lists, and writes none of the layout's values.
        EXPECT_EQ(path->XList().Count() + path->DXList().Count() + path->DYList().Count(), 0);
        EXPECT_TRUE(path->Rotate().isEmpty());
        const QString saved = Saved(*document);
        EXPECT_TRUE(saved.contains(QStringLiteral("xlink:href=\"#p\""))) << saved.toStdString();
        EXPECT_TRUE(saved.contains(QStringLiteral("startOffset=\"50%\""))) << saved.toStdString();
        EXPECT_TRUE(saved.contains(QStringLiteral("method=\"stretch\""))) << saved.toStdString();
        EXPECT_TRUE(saved.contains(QStringLiteral("spacing=\"auto\""))) << saved.toStdString();
        EXPECT_FALSE(saved.contains(QStringLiteral(" x=\""))) << saved.toStdString();
        EXPECT_FALSE(saved.contains(QStringLiteral("rotate="))) << saved.toStdString();
        // Reassigning the pointer frees the old document; the pointer to its textPath is not used
        // after this.
        document = Load(saved);
    }
    // The defaults stay out of a compact export (the default options); an unknown keyword
    // keeps the value.
    auto plain = Load(SvgDocumentText(QStringLiteral("<path id=\"p\" d=\"M0 0 H9\"/><text><textPath id=\"tp\" "
                                                     "xlink:href=\"#p\" method=\"bogus\">a</textPath></text>")));
    // An unknown method keyword reads as align.
    EXPECT_EQ(Find<TSVGTextPath>(*plain, QStringLiteral("tp"))->Method(), tpmAlign);
    const QString compact = Saved(*plain);
    EXPECT_FALSE(compact.contains(QStringLiteral("method"))) << compact.toStdString();
    EXPECT_FALSE(compact.contains(QStringLiteral("spacing"))) << compact.toStdString();
    EXPECT_FALSE(compact.contains(QStringLiteral("startOffset"))) << compact.toStdString();
}

TEST_F(TextPath, GlyphsFollowTheLineByAnchorOffsetAndShift)
{
    // A straight path, so the ink's place is known: "HH" in 20-unit Noto Sans is about 29
    // units of advance, with a side bearing of about 2.6 on each side.
    struct TCase {
        const char* Name;
        QString TextPath;
        QRect Expected; // left, top, right, bottom of the ink, each within Tolerance
    };
    // Each edge of the ink may be off by up to 2 pixels, which absorbs antialiasing and font
    // rounding.
    const int tolerance = 2;
    // Worked numbers: the line runs from x 20 to 140, so 50% is x 80. Start: ink from 20+2.6 to
    // about 46. Middle: 29 units centred on 80 span about 65.5 to 94.5, or ink 68 to 91. End: the
    // advance ends at 80, so ink ends near 77. The baseline is at y 60, so ink ends on row 59. dy
    // -20 lifts it 20 rows, and the translate lowers it 40.
    const TCase cases[] = {
        {"start at 0", QStringLiteral("<textPath xlink:href=\"#line\">HH</textPath>"), QRect(QPoint(23, 46), QPoint(46, 59))},
        {"middle at 50%",
         QStringLiteral("<textPath xlink:href=\"#line\" startOffset=\"50%\" text-anchor=\"middle\">HH</textPath>"),
         QRect(QPoint(68, 46), QPoint(91, 59))},
        {"end at 50%", QStringLiteral("<textPath xlink:href=\"#line\" startOffset=\"50%\" text-anchor=\"end\">HH</textPath>"),
         QRect(QPoint(54, 46), QPoint(77, 59))},
        {"dy off the path",
         QStringLiteral("<textPath xlink:href=\"#line\"><tspan dy=\"-20\">HH</tspan></textPath>"),
         QRect(QPoint(23, 26), QPoint(46, 39))},
        {"the path's transform",
         QStringLiteral("<textPath xlink:href=\"#moved\">HH</textPath>"), QRect(QPoint(23, 86), QPoint(46, 99))},
        // Down the page: the glyphs turn a quarter; "up" for them is +x.
        {"turned", QStringLiteral("<textPath xlink:href=\"#down\">HH</textPath>"), QRect(QPoint(130, 23), QPoint(143, 46))},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString body = QStringLiteral("<defs><path id=\"line\" d=\"M20 60 H140\"/>"
                                            "<path id=\"moved\" d=\"M20 60 H140\" transform=\"translate(0 40)\"/>"
                                            "<path id=\"down\" d=\"M130 20 V140\"/></defs>"
                                            "<text font-family=\"Noto Sans\" font-size=\"20\" fill=\"blue\">%1</text>")
                                 .arg(c.TextPath);
        // A 160-unit document drawn at 160 pixels, so one unit is one pixel.
        const QImage image = RenderSVG(SvgDocumentText(body, QStringLiteral("160")), QSize(160, 160));
        const std::optional<QRect> ink = InkOf(image, Blue);
        ASSERT_TRUE(ink);
        EXPECT_NEAR(ink->left(), c.Expected.left(), tolerance);
        EXPECT_NEAR(ink->top(), c.Expected.top(), tolerance);
        EXPECT_NEAR(ink->right(), c.Expected.right(), tolerance);
        EXPECT_NEAR(ink->bottom(), c.Expected.bottom(), tolerance);
    }
}

TEST_F(TextPath, TextOnCurvesWithItsEndsShiftsAndTransforms)
{
    // Three arcs with startOffset 50 %: start, middle and end; a long text on a short path
    // (the glyphs beyond its end are not drawn); dy away from a curve; a path drawn
    // through a transform.
    const QString body = QStringLiteral(
        "<defs><path id=\"arc\" d=\"M20 72 A60 40 0 0 1 140 72\"/>"
        "<path id=\"short\" d=\"M20 100 Q50 80 80 100\"/>"
        "<path id=\"wave\" d=\"M90 120 C110 90 130 150 150 120\"/>"
        "<path id=\"turned\" d=\"M0 0 H60\" transform=\"translate(20 150) rotate(-20)\"/></defs>"
        "<g fill=\"none\" stroke=\"silver\"><use xlink:href=\"#arc\"/><use xlink:href=\"#short\"/>"
        "<use xlink:href=\"#wave\"/><use xlink:href=\"#turned\"/></g>"
        "<g font-family=\"Noto Sans\" font-size=\"12\">"
        "<text fill=\"blue\"><textPath xlink:href=\"#arc\" startOffset=\"50%\">start</textPath></text>"
        "<text fill=\"green\" dy=\"-14\"><textPath xlink:href=\"#arc\" startOffset=\"50%\" "
        "text-anchor=\"middle\">middle</textPath></text>"
        "<text fill=\"red\" dy=\"14\"><textPath xlink:href=\"#arc\" startOffset=\"50%\" "
        "text-anchor=\"end\">end</textPath></text>"
        "<text><textPath xlink:href=\"#short\">Too long for the path</textPath></text>"
        "<text fill=\"purple\"><textPath xlink:href=\"#wave\">wa<tspan dy=\"6\">ve</tspan></textPath></text>"
        "<text fill=\"teal\"><textPath xlink:href=\"#turned\">turned</textPath></text></g>");
    const QImage image = RenderSVG(SvgDocumentText(body, QStringLiteral("160")), QSize(160, 160));
    // The rendering must match the stored reference image.
    EXPECT_TRUE(CompareWithReference(image, QStringLiteral("svg/text/text_path_curves.png"), 2, 8));
    // Nothing of the long text goes past the end of its path (x 80).
    QImage rows = image.copy(0, 80, 160, 30);
    const std::optional<QRect> black = InkOf(rows, 0xFF000000);
    ASSERT_TRUE(black);
    // The short path ends at x 80; 84 leaves four pixels of antialiasing and bearing.
    EXPECT_LE(black->right(), 84);
}

TEST_F(TextPath, WithoutAPathNothingIsDrawnAndTextAfterAPathGoesOnFromItsEnd)
{
    // The prefix leaves the text element open, and each case appends its textPath and the closing
    // tag.
    const QString prefix = QStringLiteral("<path id=\"line\" d=\"M10 40 H60\"/><rect id=\"box\" width=\"5\" height=\"5\"/>"
                                          "<text font-family=\"Noto Sans\" font-size=\"20\" fill=\"blue\">");
    // No href, an id that names nothing, and an id naming a rect rather than a path: each must
    // draw no blue.
    for (const char* href : {"", " xlink:href=\"#missing\"", " xlink:href=\"#box\""}) {
        SCOPED_TRACE(href);
        const QString body = prefix + QStringLiteral("<textPath%1>HH</textPath></text>").arg(QLatin1String(href));
        EXPECT_FALSE(InkOf(RenderSVG(SvgDocumentText(body, QStringLiteral("160")), QSize(160, 160)), Blue));
    }
    // Text after the path starts where the path text ends, on its baseline.
    const QString body = prefix + QStringLiteral("<textPath xlink:href=\"#line\">HH</textPath>"
                                                 "<tspan fill=\"green\">HH</tspan></text>");
    const QImage image = RenderSVG(SvgDocumentText(body, QStringLiteral("160")), QSize(160, 160));
    const std::optional<QRect> onPath = InkOf(image, Blue);
    const std::optional<QRect> after = InkOf(image, Green);
    ASSERT_TRUE(onPath && after);
    // The gap between the inks is the side bearings of two H.
    EXPECT_NEAR(after->left() - onPath->right(), 2 * (onPath->left() - 10), 2);
    // Equal bottoms within a pixel show the green text sits on the path text's baseline.
    EXPECT_NEAR(after->bottom(), onPath->bottom(), 1);
}

TEST_F(TextPath, AChangeOfThePathLaysTheTextOutAgain)
{
    auto document = Load(SvgDocumentText(
        QStringLiteral("<defs><path id=\"p\" d=\"M10 40 H150\"/></defs>"
                       "<text font-family=\"Noto Sans\" font-size=\"20\" fill=\"blue\"><textPath xlink:href=\"#p\">HH</textPath></text>"),
        QStringLiteral("160")));
    const std::optional<QRect> before = InkOf(RenderSVG(*document, QSize(160, 160)), Blue);
    // The path's data changes in place from y 40 to y 100, with the same start x; the next render
    // must lay the text out along the new line.
    Find<TSVGPath>(*document, QStringLiteral("p"))->Data().SetData(u"M10 100 H150");
    const std::optional<QRect> after = InkOf(RenderSVG(*document, QSize(160, 160)), Blue);
    ASSERT_TRUE(before && after);
    // Exactly 60: the line moved 60 units down, and one unit is one pixel.
    EXPECT_EQ(after->top() - before->top(), 60);
    EXPECT_EQ(after->left(), before->left());
}

TEST_F(TextPath, HostileInputFinishesBounded)
{
    // A million tiny segments make a 10000-unit path.
    QString segments = QStringLiteral("M0 20");
    segments.reserve(4'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        segments += QStringLiteral(" h0.01");
    QString many;
    // 10000 characters, far more than fit on a 40-pixel view.
    for (int i = 0; i < 5000; ++i)
        many += QStringLiteral("Wo");
    const QString text = QStringLiteral("<text font-family=\"Noto Sans\" font-size=\"10\">%1</text>");
    // Many texts on one huge path flatten it once.
    QString manyTexts;
    for (int i = 0; i < 200; ++i)
        manyTexts += text.arg(QStringLiteral("<textPath xlink:href=\"#p\">ab</textPath>"));
    // Cases: a long text and then 200 short texts on the huge path, a path of a single point, an
    // empty d, startOffsets of 1e30, -1e30 and NaN, and control points near the float limit scaled
    // by 1e30.
    const QString cases[] = {
        QStringLiteral("<path id=\"p\" d=\"%1\"/>").arg(segments) +
            text.arg(QStringLiteral("<textPath xlink:href=\"#p\">%1</textPath>").arg(many)),
        QStringLiteral("<path id=\"p\" d=\"%1\"/>").arg(segments) + manyTexts,
        QStringLiteral("<path id=\"p\" d=\"M10 10\"/>") + text.arg(QStringLiteral("<textPath xlink:href=\"#p\">one point</textPath>")),
        QStringLiteral("<path id=\"p\" d=\"\"/>") + text.arg(QStringLiteral("<textPath xlink:href=\"#p\">empty</textPath>")),
        QStringLiteral("<path id=\"p\" d=\"M0 20 H40\"/>") +
            text.arg(QStringLiteral("<textPath xlink:href=\"#p\" startOffset=\"1e30\">far</textPath>"
                                    "<textPath xlink:href=\"#p\" startOffset=\"-1e30\">before</textPath>"
                                    "<textPath xlink:href=\"#p\" startOffset=\"NaN\">nan</textPath>")),
        QStringLiteral("<path id=\"p\" d=\"M0 20 C1e38 1e38 -1e38 1e38 40 20\" transform=\"scale(1e30)\"/>") +
            text.arg(QStringLiteral("<textPath xlink:href=\"#p\">huge</textPath>")),
    };
    // Each case must give a non-null image within five seconds; on failure the last 80 characters
    // of its body are printed.
    for (const QString& body : cases) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = RenderSVG(SvgDocumentText(body), QSize(40, 40));
        EXPECT_FALSE(image.isNull());
        EXPECT_LT(timer.elapsed(), 5000) << body.right(80).toStdString();
    }
}

} // namespace
