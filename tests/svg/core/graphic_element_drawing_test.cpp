/*
 * Checks the SVG drawing pipeline end to end: group and element opacity layers, clipping, stroke
 * width and dashes under transforms, display and visibility, the disabled look, drawing events,
 * restoring canvas state, rendering hints, cached geometry and non-finite input. Most cases either
 * render SVG text through RenderSVG or draw one test shape through DrawElement into a QImage. They
 * then probe single pixels for alpha or colour. Pixel coordinates are device pixels, so each
 * expected spot follows from the user coordinates times the matrix in force. The fixture makes
 * sure a GUI application exists once, before any case in the suite paints.
 */
#include "graphics/backend/brush.h"
#include "graphics/backend/canvas.h"
#include "graphics/backend/pen.h"
#include "platform/exceptions.h"
#include "svg/core/graphic_element.h"
#include "svg/document/document.h"
#include "svg/structure/group.h"
#include "tests/support/gui_application.h"
#include "tests/support/image_compare.h"
#include "tests/support/svg_render.h"
#include "tests/support/test_support.h"
#include "tests/svg/core/pipeline_test_elements.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace velk;
using velk::testing::AddShape;
using velk::testing::CompareWithReference;
using velk::testing::DrawElement;
using velk::testing::IsBlank;
using velk::testing::MessageOf;
using velk::testing::RenderSVG;
using velk::testing::TTestClipPath;
using velk::testing::TTestShape;

namespace {

// Fixture shared by every case below; it holds no state of its own beyond the suite-wide setup.
class PipelineDrawing : public ::testing::Test {
protected:
    // Runs once before the suite's first case, so no case has to create the application object
    // before painting through Qt.
    static void SetUpTestSuite() { velk::testing::EnsureGuiApplication(); }
};

// The number of pixels from X0 up to (not including) X1 in row Y that are at least half
// covered.
int CoveredRun(const QImage& Image, int Y, int X0, int X1)
{
    // Counts pixels whose alpha is at least 128, about half of 255. X1 is exclusive, and an empty
    // range (X0 >= X1) gives 0.
    int count = 0;
    for (int x = X0; x < X1; ++x)
        count += qAlpha(Image.pixel(x, Y)) >= 128 ? 1 : 0;
    return count;
}

// Uses the same half-coverage threshold as CoveredRun, for one pixel.
bool Covered(const QImage& Image, int X, int Y)
{
    return qAlpha(Image.pixel(X, Y)) >= 128;
}

} // namespace

// A group whose opacity is below 1 is composited once: where its children overlap the
// second hides the first, and the whole shows at the group's opacity. A shape with fill
// and stroke is one picture too, and layers nest (0.5 inside 0.5 gives a quarter).
TEST_F(PipelineDrawing, GroupOpacityIsCompositedOnce)
{
    // Half opacity gives alpha 127.5 of 255, so 128 with a tolerance of 1 allows rounding either
    // way. (5,5) lies only in the red square, (28,28) only in the blue one, and (17,17) in both.
    const QImage image = RenderSVG(uR"svg(<svg xmlns="http://www.w3.org/2000/svg" width="34" height="34">
        <g opacity="0.5">
          <rect x="2" y="2" width="20" height="20" fill="#ff0000"/>
          <rect x="12" y="12" width="20" height="20" fill="#0000ff"/>
        </g></svg>)svg"_qs,
                                   QSize(34, 34));
    // Sampled in the red-only area, so green must stay 0.
    const QRgb red = image.pixel(5, 5);
    // Sampled in the blue-only area, so red must stay 0.
    const QRgb blue = image.pixel(28, 28);
    // Sampled where both squares cover, so blue hides red before the layer is blended.
    const QRgb overlap = image.pixel(17, 17);
    EXPECT_NEAR(qAlpha(red), 128, 1);
    EXPECT_EQ(qGreen(red), 0);
    EXPECT_NEAR(qAlpha(blue), 128, 1);
    EXPECT_EQ(qRed(blue), 0);
    // Folded into each paint, the overlap would be 0.5 + 0.5 x 0.5 with red showing.
    EXPECT_NEAR(qAlpha(overlap), 128, 1);
    // With blue fully hiding red inside the layer, no red can leak through.
    EXPECT_EQ(qRed(overlap), 0);
    // (30,3) is right of the red square and above the blue one, so nothing may land there.
    EXPECT_EQ(qAlpha(image.pixel(30, 3)), 0);
    // Besides the pixel probes, the whole picture is checked against a stored reference image.
    EXPECT_TRUE(CompareWithReference(image, "svg/render/pipeline_group_opacity.png", 2, 0));

    // The 20 by 20 square has edges at 10 and 30, and a stroke width of 8 centres on each edge. So
    // the stroke spans 6..14 on the left, and its inner half 10..14 overlies the red fill. The
    // nested groups at 0.5 each give 0.25 × 255 ≈ 64.
    const QImage stroked = RenderSVG(uR"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">
        <rect x="10" y="10" width="20" height="20" fill="#ff0000" stroke="#0000ff" stroke-width="8"
              opacity="0.5"/>
        <g opacity="0.5"><g opacity="0.5">
          <rect x="0" y="34" width="20" height="6" fill="#00ff00"/>
          <rect x="10" y="34" width="30" height="6" fill="#00ff00"/>
        </g></g></svg>)svg"_qs,
                                     QSize(40, 40));
    // The inner half of the stroke covers the fill.
    const QRgb strokeOverFill = stroked.pixel(12, 20);
    // The stroke is painted opaque over the fill inside the element's layer, and only then halved,
    // so the result is half alpha with no red.
    EXPECT_NEAR(qAlpha(strokeOverFill), 128, 1);
    EXPECT_EQ(qRed(strokeOverFill), 0);
    // (20,20) is the centre, where there is fill only, at half alpha.
    EXPECT_NEAR(qAlpha(stroked.pixel(20, 20)), 128, 1);
    // (5,37) lies in the first green strip only: 0.5 × 0.5 gives alpha 64.
    EXPECT_NEAR(qAlpha(stroked.pixel(5, 37)), 64, 1);
    // (15,37) lies where both strips overlap; it still shows 64 because the inner group is
    // composited once rather than per child.
    EXPECT_NEAR(qAlpha(stroked.pixel(15, 37)), 64, 1);
}

// A layer covers only what can show: a group inside a clipped nested viewport composites
// within the clip, and one drawn onto a canvas with a world transform lands where its
// content would.
TEST_F(PipelineDrawing, GroupLayersKeepTheClipAndPlacement)
{
    // The nested viewport occupies device 10..20 on both axes and clips to it. The oversized red
    // square would otherwise spill from 0 to 40.
    const QImage image = RenderSVG(uR"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">
        <svg x="10" y="10" width="10" height="10">
          <g opacity="0.5">
            <rect x="-10" y="-10" width="40" height="40" fill="#ff0000"/>
            <rect x="0" y="0" width="5" height="5" fill="#0000ff"/>
          </g>
        </svg></svg>)svg"_qs,
                                   QSize(40, 40));
    // (5,5) and (25,25) lie outside the viewport clip. The layer must not paint there, even though
    // the red square reaches them.
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(image.pixel(25, 25)), 0);
    // (17,17) lies inside the clip but outside the blue 0..5 square, which maps to device 10..15.
    EXPECT_NEAR(qAlpha(image.pixel(17, 17)), 128, 1);
    EXPECT_EQ(qBlue(image.pixel(17, 17)), 0);
    // (12,12) lies in the blue square. Blue shows at half strength and hides the red beneath it
    // within the layer.
    EXPECT_NEAR(qBlue(image.pixel(12, 12)), 128, 1);
    EXPECT_EQ(qRed(image.pixel(12, 12)), 0);

    // The same kind of group is drawn a second way. Here the translation is on the painter before
    // the canvas wraps it, so the layer must follow the world transform rather than assume device
    // origin.
    TSVGDocument document;
    document.LoadFromText(uR"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
        <g opacity="0.5"><rect width="10" height="10" fill="#ff0000"/>
          <rect x="5" y="5" width="10" height="10" fill="#0000ff"/></g></svg>)svg"_qs);
    // The image is cleared to transparent, so untouched pixels read as alpha 0.
    QImage shifted(40, 40, QImage::Format_ARGB32_Premultiplied);
    shifted.fill(Qt::transparent);
    {
        QPainter painter(&shifted);
        // Shifts all content by (20,20): the red square maps to 20..30 and the blue one to 25..35.
        painter.translate(20, 20);
        TVelkGPCanvas canvas(painter);
        document.Draw(canvas, TRectF{0, 0, 20, 20});
    }
    // (22,22) is red only.
    EXPECT_NEAR(qAlpha(shifted.pixel(22, 22)), 128, 1);
    EXPECT_EQ(qBlue(shifted.pixel(22, 22)), 0);
    // (27,27) is where both overlap, so blue covers red.
    EXPECT_NEAR(qBlue(shifted.pixel(27, 27)), 128, 1);
    EXPECT_EQ(qRed(shifted.pixel(27, 27)), 0);
    // (5,5) is where the content would sit without the translation; it must stay empty.
    EXPECT_EQ(qAlpha(shifted.pixel(5, 5)), 0);
}

// The canvas pen BeginDraw prepares. Strokes are made in user space: under a rotation,
// reflection or uniform scale that is the device stroke at the scaled width; under any
// other matrix the pen keeps the user width and takes the matrix's linear part as its nib.
TEST_F(PipelineDrawing, StrokeWidthFollowsTheMatrix)
{
    // Width is the expected pen thickness and Nib the expected pen matrix, both read while the
    // rectangle is being drawn.
    struct TCase {
        const char16_t* Transform;
        const char16_t* Stroke;
        float Width;
        TMatrix Nib;
    };
    const TMatrix identity = IdentityMatrix;
    // Worked cases: scale(3) with width 2 gives 6. rotate(30) scale(3) rotate(15) and scale(-3 3)
    // are still similarities of factor 3, so they also give 6. scale(4 1) is not uniform, so the
    // width stays 2 and the nib carries the scaling; in the skew nib, the off-diagonal 1 is tan
    // 45°. A zero width, or a zero scale, gives 1e-12 rather than 0. 10% under scale(2) is 2 ×
    // 35.35534 = 70.71068.
    const TCase cases[] = {
        {u"scale(3)", u"stroke-width:2", 6, identity},
        {u"scale(3)", u"stroke-width:2; vector-effect:non-scaling-stroke", 2, identity},
        {u"scale(4 1)", u"stroke-width:2", 2, CreateScalingMatrix(4, 1)},
        {u"skewX(45)", u"stroke-width:2", 2, {1, 0, 0, 1, 1, 0, 0, 0, 1}},
        {u"skewX(45)", u"stroke-width:2; vector-effect:non-scaling-stroke", 2, identity},
        {u"rotate(90)", u"stroke-width:2", 2, identity},
        {u"rotate(90) scale(3)", u"stroke-width:2", 6, identity},
        {u"rotate(30) scale(3) rotate(15)", u"stroke-width:2", 6, identity},
        {u"scale(-3 3)", u"stroke-width:2", 6, identity},
        {u"", u"stroke-width:2.5", 2.5f, identity},
        {u"", u"stroke-width:0", 1e-12f, identity},
        {u"scale(0)", u"stroke-width:2", 1e-12f, identity},
        // Singular, not a similarity: the stroke is flattened to nothing.
        {u"scale(2 0)", u"stroke-width:2", 1e-12f, identity},
        // The normalised diagonal of the view box 0 0 300 400: sqrt((300² + 400²) / 2).
        {u"", u"stroke-width:10%", 35.35534f, identity},
        {u"scale(2)", u"stroke-width:10%", 70.71068f, identity},
    };
    // Each case loads a fresh document, so no cached pen or geometry carries over from the
    // previous case.
    for (const TCase& c : cases) {
        const QString transform = QString::fromUtf16(c.Transform);
        const QString stroke = QString::fromUtf16(c.Stroke);
        SCOPED_TRACE((transform + u" / "_qs + stroke).toStdString());
        TSVGDocument document;
        // %1 is the group transform and %2 the rectangle's stroke style. The view box matches the
        // size, so percentages use the 300 × 400 box.
        document.LoadFromText(uR"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="400"
            viewBox="0 0 300 400"><g transform="%1"><rect id="r" x="1" y="1" width="10" height="10"
            style="stroke:black; %2"/></g></svg>)svg"_qs.arg(transform, stroke));
        const TSVGElement* rect = document.AllItems().Get(u"r"_qs);
        // Starts at -1 so that, if the callback never fires for the rectangle, the width check
        // fails instead of passing by chance.
        float width = -1;
        TMatrix nib;
        // OnDrawing fires after the pen has been prepared. It fires for the group too, so only the
        // rectangle's call is recorded.
        document.OnDrawing = [&](TSVGElement* Sender, const TMatrix&, TVelkGPCanvas& Canvas, const TRectF&) {
            if (Sender == rect) {
                width = Canvas.Pen().Thickness();
                nib = Canvas.Pen().Matrix();
            }
        };
        RenderSVG(document, QSize(300, 400));
        // The tolerance is relative to the expected width, so 1e-12 and 70.7 are each checked at
        // their own scale.
        EXPECT_NEAR(width, c.Width, c.Width * 1e-5f);
        // All nine matrix entries are compared, so a nib that differs only in translation or
        // projection entries is also caught.
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(nib[i], c.Nib[i], 1e-6f) << "entry " << i;
    }
}

// Under scale(3), the first square's left edge is at 4 × 3 = 12, and the second's at 14 × 3 = 42.
TEST_F(PipelineDrawing, StrokeIsDrawnAtItsDeviceWidth)
{
    // Left edges at x = 12 and x = 42 (device), the centres of the strokes.
    const QImage image = RenderSVG(uR"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="28">
        <g transform="scale(3)" fill="none" stroke="#000000" stroke-width="2">
          <rect x="4" y="2" width="6" height="6"/>
          <rect x="14" y="2" width="6" height="6" vector-effect="non-scaling-stroke"/>
        </g></svg>)svg"_qs,
                                   QSize(64, 28));
    // Row 15 is user y = 5, halfway down both squares' left edges. The scaled width 2 × 3 = 6
    // centred on 12 covers 9..14, while the non-scaling width 2 centred on 42 covers 41 and 42.
    EXPECT_EQ(CoveredRun(image, 15, 0, 20), 6);  // 9 ... 14
    EXPECT_EQ(CoveredRun(image, 15, 35, 50), 2); // 41, 42
    // The rendered picture is also checked against a stored reference image.
    EXPECT_TRUE(CompareWithReference(image, "svg/render/pipeline_stroke_scale.png", 2, 0));
}

// A rotation keeps the stroke as wide as it was.
TEST_F(PipelineDrawing, RotatedStrokeKeepsItsWidth)
{
    // After translate(15 15), the square spans device 5..25 on both axes, and a 90° rotation maps
    // it onto itself. So row 15 crosses a vertical edge on each side.
    const QImage image = RenderSVG(uR"svg(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30">
        <g transform="translate(15 15) rotate(90)">
          <rect x="-10" y="-10" width="20" height="20" fill="none" stroke="#000000" stroke-width="4"/>
        </g></svg>)svg"_qs,
                                   QSize(30, 30));
    // A width of 4 centred on x = 5 covers pixels 3..6. Likewise, around x = 25 it covers four
    // pixels in 15..30.
    EXPECT_EQ(CoveredRun(image, 15, 0, 15), 4); // 3 ... 6
    EXPECT_EQ(CoveredRun(image, 15, 15, 30), 4);
}

// Dash lengths scale with the stroke; under non-scaling-stroke they stay in device units.
// Percentages are of the view box's normalised diagonal.
TEST_F(PipelineDrawing, DashesScaleWithTheStroke)
{
    // On lists sample x positions that must be covered on row 10, and Off lists positions that
    // must be empty.
    struct TCase {
        const char16_t* Root;
        const char16_t* Dashes;
        std::vector<int> On;
        std::vector<int> Off;
    };
    // scale(2) either way: the rectangle's top edge runs from x = 2 to 82 at y = 10 (device).
    const char16_t* scaled = uR"svg(width="100" height="100"><g transform="scale(2)">)svg";
    // The view box's normalised diagonal is 50.
    const char16_t* viewBox = uR"svg(width="100" height="100" viewBox="0 0 50 50"><g>)svg";
    // Under scale(2), 5 5 becomes 10 on and 10 off from x = 2. So 2..12, 22..32 and 42..52 are on,
    // and 12..22 and 32..42 are off. 10% of the diagonal 50 is 5, and a one-value array repeats,
    // so it matches 5 5. Likewise, 5% is the same 2.5 offset.
    const TCase cases[] = {
        // 10 on, 10 off from x = 2.
        {scaled, u"stroke-dasharray:5 5", {4, 7, 10, 27, 44}, {13, 17, 20, 33, 37}},
        {viewBox, u"stroke-dasharray:10%", {4, 7, 10, 27, 44}, {13, 17, 20, 33, 37}},
        // The pattern starts 5 device units in: on 2 ... 7, off ... 17, on ... 27.
        {scaled, u"stroke-dasharray:5 5; stroke-dashoffset:2.5", {3, 6, 18, 26}, {8, 12, 16, 28, 35}},
        {viewBox, u"stroke-dasharray:5 5; stroke-dashoffset:5%", {3, 6, 18, 26}, {8, 12, 16, 28, 35}},
        // 5 on, 5 off: the dashes keep their lengths in device units.
        {scaled, u"stroke-dasharray:5 5; vector-effect:non-scaling-stroke", {3, 6, 13, 16}, {8, 10, 18}},
    };
    for (const TCase& c : cases) {
        const QString root = QString::fromUtf16(c.Root);
        const QString dashes = QString::fromUtf16(c.Dashes);
        SCOPED_TRACE((root + dashes).toStdString());
        // %1 supplies the size, an optional view box and the opening g; the closing g is part of
        // the template.
        const QImage image = RenderSVG(uR"svg(<svg xmlns="http://www.w3.org/2000/svg" %1
            <rect x="1" y="5" width="40" height="10" fill="none" stroke="#000000" style="%2"/></g></svg>)svg"_qs
                                           .arg(root, dashes),
                                       QSize(100, 100));
        // Row 10 is the top edge: user y = 5, doubled.
        for (int x : c.On)
            EXPECT_TRUE(Covered(image, x, 10)) << "x = " << x;
        for (int x : c.Off)
            EXPECT_FALSE(Covered(image, x, 10)) << "x = " << x;
    }
}

// Combined with dashes, a zero width must leave the image blank at any scale, including a huge or
// a degenerate one.
TEST_F(PipelineDrawing, ZeroStrokeWidthDrawsNothing)
{
    for (const char16_t* transform : {u"", u"scale(1000)", u"scale(0)"}) {
        SCOPED_TRACE(QString::fromUtf16(transform).toStdString());
        const QImage image = RenderSVG(uR"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24">
            <rect transform="%1" x="2" y="2" width="20" height="20" fill="none" stroke="#000000"
            stroke-width="0" stroke-dasharray="2 2"/></svg>)svg"_qs.arg(QString::fromUtf16(transform)),
                                       QSize(24, 24));
        // A blank image means no pixel was touched, not only that nothing is visible at sampled
        // spots.
        EXPECT_TRUE(IsBlank(image));
    }
}

TEST_F(PipelineDrawing, ClipPathClipsUnderApplyClipping)
{
    // Clipped says whether the target's right and bottom parts, beyond the 10 by 10 clip square,
    // must vanish.
    struct TCase {
        const char* Name;
        bool ApplyClipping;
        const char16_t* ClipURI;
        bool Clipped;
    };
    // The target is never clipped when clipping is switched off, when the ID names a plain shape,
    // when the ID is unknown or when there is no reference.
    const TCase cases[] = {
        {"clip path", true, u"clip", true},
        {"option off", false, u"clip", false},
        {"not a clip path", true, u"other", false},
        {"unknown ID", true, u"missing", false},
        {"no reference", true, u"", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSVGDocument document;
        // The options are copied, changed and handed back with SetOptions.
        TSVGOptions options = document.Options();
        if (c.ApplyClipping)
            options.Include(soApplyClipping);
        else
            options.Exclude(soApplyClipping);
        document.SetOptions(options);
        // The clip path is owned by the document; clip is a non-owning pointer used to add its
        // child and set its ID.
        auto* clip = document.Add(std::make_unique<TTestClipPath>(&document));
        clip->SetID(u"clip"_qs);
        AddShape(*clip, &document, 0, 0, 10, 10);
        AddShape(document, &document, 0, 0, 10, 10)->SetID(u"other"_qs);
        TTestShape* target = AddShape(document, &document, 0, 0, 20, 20, u"fill:#ff0000");
        target->SetClipURI(QString::fromUtf16(c.ClipURI));

        // Only the target is drawn, so the clip path's own children never paint into the image.
        const QImage image = DrawElement(*target, QSize(20, 20));
        // (5,5) lies inside both the target and the clip square, so it is red in every case.
        EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
        // (15,15) and (15,5) lie outside the clip square but inside the target.
        EXPECT_EQ(qAlpha(image.pixel(15, 15)), c.Clipped ? 0 : 255);
        EXPECT_EQ(qAlpha(image.pixel(15, 5)), c.Clipped ? 0 : 255);
    }
}

// The clip is in the user space of the element it clips: it moves with the element's
// matrix, and the clip path's children bring their own transforms.
TEST_F(PipelineDrawing, ClipPathFollowsTheClippedElement)
{
    // The target is translated by (5,5), so the clip's first square covers device 5..15. The
    // translated child covers 25..30, and the hidden child would cover x 5..10, y 25..30.
    TSVGDocument document;
    auto* clip = document.Add(std::make_unique<TTestClipPath>(&document));
    clip->SetID(u"clip"_qs);
    AddShape(*clip, &document, 0, 0, 10, 10);
    TTestShape* moved = AddShape(*clip, &document, 0, 0, 5, 5);
    moved->SetMatrix(CreateTranslationMatrix(20, 20));
    TTestShape* hidden = AddShape(*clip, &document, 0, 20, 5, 5);
    hidden->SetVisible(false);
    TTestShape* target = AddShape(document, &document, 0, 0, 30, 30, u"fill:#0000ff");
    target->SetClipURI(u"clip"_qs);
    target->SetMatrix(CreateTranslationMatrix(5, 5));

    // The 30 by 30 target spans 5..35, so every probe below is inside the target, and only the
    // clip decides.
    const QImage image = DrawElement(*target, QSize(40, 40));
    EXPECT_EQ(image.pixel(7, 7), qRgb(0, 0, 255));   // the first square, moved by (5, 5)
    EXPECT_EQ(image.pixel(27, 27), qRgb(0, 0, 255)); // the translated square
    // (3,3) lies outside the target itself.
    EXPECT_EQ(qAlpha(image.pixel(3, 3)), 0);
    // (20,10) lies inside the target but between the two visible clip squares.
    EXPECT_EQ(qAlpha(image.pixel(20, 10)), 0);
    EXPECT_EQ(qAlpha(image.pixel(7, 27)), 0); // the invisible child adds nothing
    EXPECT_TRUE(CompareWithReference(image, "svg/render/pipeline_clip.png", 2, 0));
}

TEST_F(PipelineDrawing, ClipURIElementFollowsInheritance)
{
    // The clip path is added to the document, so its ID can be looked up through the owner.
    TSVGDocument document;
    auto* clip = document.Add(std::make_unique<TTestClipPath>(&document));
    clip->SetID(u"clip"_qs);
    auto* group = document.Add(std::make_unique<TSVGGroup>(&document));
    group->SetClipURI(u"clip"_qs);
    TTestShape* child = AddShape(*group, &document, 0, 0, 1, 1);
    EXPECT_EQ(group->ClipURIElement(), clip);
    // The child has its own empty clip URI and does not yet inherit, so it resolves to nothing.
    EXPECT_EQ(child->ClipURIElement(), nullptr);
    // Once the clip-path property is marked as inherited, the child resolves its parent's URI
    // instead.
    child->Inherits().SetByIndex(ipClipPath, true);
    EXPECT_EQ(child->ClipURIElement(), clip);
    // Without an owner there is no ID table to look in.
    TTestShape free;
    free.SetClipURI(u"clip"_qs);
    EXPECT_EQ(free.ClipURIElement(), nullptr);
}

// display none skips the subtree; a hidden element paints nothing itself, while a child
// that is visible on its own still paints.
TEST_F(PipelineDrawing, DisplayAndVisibilityDecideWhatPaints)
{
    // The parent covers 0..20, the inheriting child covers 2..7 × 12..17 and the visible child
    // covers 12..17 × 12..17.
    TSVGDocument document;
    TTestShape* parent = AddShape(document, &document, 0, 0, 20, 20, u"fill:#ff0000");
    TTestShape* inheriting = AddShape(*parent, &document, 2, 12, 5, 5, u"fill:#00ff00");
    TTestShape* visible = AddShape(*parent, &document, 12, 12, 5, 5, u"fill:#0000ff");
    parent->SetVisible(false);
    visible->SetVisible(true);
    // A child without its own setting reports the parent's hidden state.
    EXPECT_FALSE(inheriting->Visible());

    // (1,1) is parent only and (4,14) is the inheriting child, both hidden. (14,14) is the
    // explicitly visible child.
    QImage image = DrawElement(*parent, QSize(20, 20));
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(image.pixel(4, 14)), 0);
    EXPECT_EQ(image.pixel(14, 14), qRgb(0, 0, 255));

    // display none on the parent hides the whole subtree, including the child that is visible on
    // its own.
    parent->SetDisplay(false);
    EXPECT_TRUE(IsBlank(DrawElement(*parent, QSize(20, 20))));
    parent->SetDisplay(true);
    // Now the visible child is skipped by display, so (14,14) shows the parent's red underneath.
    visible->SetDisplay(false);
    parent->SetVisible(true);
    image = DrawElement(*parent, QSize(20, 20));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(4, 14), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(14, 14), qRgb(255, 0, 0));
}

TEST_F(PipelineDrawing, DisabledElementsAreGrey)
{
    // Each pass uses a fresh document; the second pass has the handler set DoDefault to false,
    // which keeps the original colours.
    for (const bool suppress : {false, true}) {
        SCOPED_TRACE(suppress ? "DoDefault false" : "default");
        TSVGDocument document;
        auto* group = document.Add(std::make_unique<TSVGGroup>(&document));
        AddShape(*group, &document, 2, 2, 16, 16, u"fill:#ff0000; stroke:#0000ff; stroke-width:4");
        group->SetEnabled(false);
        int calls = 0;
        // The handler is called once per element drawn, and whatever it leaves in DoDefault
        // decides whether the grey look is applied.
        document.OnDisableAppearance = [&](TSVGElement*, TMatrix&, TVelkGPCanvas&, TRectF&, bool& DoDefault) {
            ++calls;
            DoDefault = !suppress;
        };
        const QImage image = DrawElement(*group, QSize(20, 20));
        // Only the group is disabled, yet the handler runs for its child too.
        EXPECT_EQ(calls, 2); // the group and its child
        // GrayColor: round(R × 0.56 + G × 0.33 + B × 0.11).
        EXPECT_EQ(image.pixel(10, 10), suppress ? qRgb(255, 0, 0) : qRgb(143, 143, 143));
        // Blue 255 × 0.11 = 28.05, which rounds to 28.
        EXPECT_EQ(image.pixel(2, 10), suppress ? qRgb(0, 0, 255) : qRgb(28, 28, 28));
    }
}

TEST_F(PipelineDrawing, DrawingEventsBracketEachElement)
{
    // The third shape has display off. It must raise no events, which is why six calls are
    // expected rather than eight.
    TSVGDocument document;
    auto* group = document.Add(std::make_unique<TSVGGroup>(&document));
    group->SetMatrix(CreateTranslationMatrix(10, 0));
    TTestShape* first = AddShape(*group, &document, 0, 0, 4, 4, u"fill:#ff0000");
    TTestShape* second = AddShape(*group, &document, 0, 0, 4, 4, u"fill:#00ff00");
    second->SetMatrix(CreateTranslationMatrix(0, 5));
    AddShape(*group, &document, 0, 0, 4, 4)->SetDisplay(false);

    struct TCall {
        QString Event;
        TSVGElement* Sender;
        TMatrix Matrix;
        TRectF Rect;
        TVelkGPColor Fill;
    };
    std::vector<TCall> calls;
    // Event is captured by value as a pointer to a string literal, which lives for the whole
    // program. So the recorded events stay valid after record returns.
    const auto record = [&](const char* Event) {
        return [&calls, Event](TSVGElement* Sender, const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& R) {
            // The brush colour is read inside the callback, so it shows the state the element
            // prepared for its own drawing.
            calls.push_back({QString::fromLatin1(Event), Sender, M, R, Canvas.Brush().Color()});
        };
    };
    document.OnDrawing = record("drawing");
    document.OnDrawn = record("drawn");

    QImage image(QSize(40, 40), QImage::Format_ARGB32_Premultiplied);
    TVelkGPCanvas canvas(image);
    // A distinctive starting colour that no element uses, so that restoring it afterwards can be
    // checked.
    canvas.Brush().SetColor(0xFF123456);
    const TRectF target{0, 0, 40, 40};
    group->Draw(CreateScalingMatrix(2, 2), canvas, target);

    // The group's events carry its own translation combined with the incoming scale. The second
    // shape adds its own translation on top, while the first shape has none and shares the group's
    // matrix.
    const TMatrix groupMatrix = MatrixMultiply(CreateTranslationMatrix(10, 0), CreateScalingMatrix(2, 2));
    const TMatrix secondMatrix = MatrixMultiply(CreateTranslationMatrix(0, 5), groupMatrix);
    // ASSERT rather than EXPECT, so the loop below never reads past the expected table.
    ASSERT_EQ(calls.size(), 6u);
    // Each child's drawing and drawn pair nests inside the group's pair. The group's brush is
    // black because it sets no fill; each shape's brush is its own fill.
    const TCall expected[] = {
        {u"drawing"_qs, group, groupMatrix, target, 0xFF000000},
        {u"drawing"_qs, first, groupMatrix, target, 0xFFFF0000},
        {u"drawn"_qs, first, groupMatrix, target, 0xFFFF0000},
        {u"drawing"_qs, second, secondMatrix, target, 0xFF00FF00},
        {u"drawn"_qs, second, secondMatrix, target, 0xFF00FF00},
        {u"drawn"_qs, group, groupMatrix, target, 0xFF000000},
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].Event, expected[i].Event);
        EXPECT_EQ(calls[i].Sender, expected[i].Sender);
        EXPECT_EQ(calls[i].Matrix, expected[i].Matrix);
        EXPECT_EQ(calls[i].Rect, expected[i].Rect);
        EXPECT_EQ(calls[i].Fill, expected[i].Fill);
    }
    // Every element restored the canvas it found.
    EXPECT_EQ(canvas.Brush().Color(), 0xFF123456u);
}

TEST_F(PipelineDrawing, CanvasStateIsRestoredWhenAnEventRaises)
{
    // Both events are tried. Either way, the throw must unwind the brush and the clip that the
    // shape's clip path set.
    for (const bool inDrawn : {false, true}) {
        SCOPED_TRACE(inDrawn ? "OnDrawn" : "OnDrawing");
        TSVGDocument document;
        auto* clip = document.Add(std::make_unique<TTestClipPath>(&document));
        clip->SetID(u"clip"_qs);
        AddShape(*clip, &document, 0, 0, 2, 2);
        TTestShape* shape = AddShape(document, &document, 0, 0, 10, 10, u"fill:#ff0000");
        shape->SetClipURI(u"clip"_qs);
        (inDrawn ? document.OnDrawn : document.OnDrawing) = [](TSVGElement*, const TMatrix&, TVelkGPCanvas&,
                                                              const TRectF&) { throw std::runtime_error("x"); };
        QImage image(QSize(10, 10), QImage::Format_ARGB32_Premultiplied);
        TVelkGPCanvas canvas(image);
        EXPECT_THROW(shape->Draw(IdentityMatrix, canvas, TRectF{0, 0, 10, 10}), std::runtime_error);
        // White is the brush colour the canvas is checked to hold once the throw has unwound the
        // shape's drawing; the shape's red must not remain.
        EXPECT_EQ(canvas.Brush().Color(), 0xFFFFFFFFu);
        // The shape has a clip path, so an infinite clip area shows that clipping was undone too.
        EXPECT_TRUE(canvas.ClipArea().Infinite);
    }
}

TEST_F(PipelineDrawing, RenderingHintsMapOntoTheCanvas)
{
    // Mode is the canvas smoothing value expected for each shape-rendering keyword.
    struct TShapeCase {
        TSVGShapeRendering Value;
        std::uint8_t Mode;
    };
    // crispEdges turns anti-aliasing off (3, none), as SVG asks.
    for (const TShapeCase c : {TShapeCase{srnNone, 5}, {srnAuto, 0}, {srnOptimizeSpeed, 1}, {srnCrispEdges, 3},
                               {srnGeometricPrecision, 5}})
        EXPECT_EQ(TSVGGraphicElement::ShapeRenderingToSmoothingMode(c.Value), c.Mode) << c.Value;
    struct TTextCase {
        TSVGTextRendering Value;
        TVelkGPTextRenderingHint Hint;
    };
    // Both none and geometricPrecision map to the grid-fitted anti-aliased hint.
    for (const TTextCase c : {TTextCase{txrnNone, trhAntiAliasGridFit}, {txrnAuto, trhSystemDefault},
                              {txrnOptimizeSpeed, trhSingleBitPerPixel}, {txrnOptimizeLegibility, trhAntiAlias},
                              {txrnGeometricPrecision, trhAntiAliasGridFit}})
        EXPECT_EQ(TSVGGraphicElement::TextRenderingToHint(c.Value), c.Hint) << c.Value;
    // Quality depends on both properties. In the listed cases, interpolation auto or none gives 0
    // whatever the rendering value.
    struct TColorCase {
        TSVGColorRendering Rendering;
        TSVGColorInterpolation Interpolation;
        std::uint8_t Quality;
    };
    for (const TColorCase c : {TColorCase{clrnOptimizeSpeed, sciLinearRGB, 1}, {clrnOptimizeQuality, sciSRGB, 2},
                               {clrnAuto, sciSRGB, 3}, {clrnNone, sciLinearRGB, 4}, {clrnAuto, sciAuto, 0},
                               {clrnNone, sciNone, 0}})
        EXPECT_EQ(TSVGGraphicElement::ColorRenderingToCompositingQuality(c.Rendering, c.Interpolation), c.Quality)
            << c.Rendering << " " << c.Interpolation;
}

// auto (and none) take the document's defaults; an element without an owner keeps its own.
TEST_F(PipelineDrawing, BeginDrawSetsTheHints)
{
    // Smoothing, Text and Compositing are the canvas modes expected while the shape draws, between
    // BeginDraw and EndDraw.
    struct TCase {
        const char* Name;
        const char16_t* Style;
        bool Owned;
        std::uint8_t Smoothing;
        TVelkGPTextRenderingHint Text;
        std::uint8_t Compositing;
    };
    const TCase cases[] = {
        // Document defaults: geometricPrecision, optimizeLegibility (set below), auto
        // colour rendering, sRGB.
        {"document defaults", u"", true, 5, trhAntiAlias, 3},
        {"own values", u"shape-rendering:crispEdges; text-rendering:optimizeSpeed; color-rendering:optimizeSpeed",
         true, 3, trhSingleBitPerPixel, 1},
        {"linearRGB", u"color-interpolation:linearRGB", true, 5, trhAntiAlias, 4},
        {"no owner", u"", false, 0, trhSystemDefault, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSVGDocument document;
        // The document's text default is set away from the system default, so an owned shape can
        // be told apart from an ownerless one.
        document.SetDefaultTextRendering(txrnOptimizeLegibility);
        TTestShape free;
        TTestShape* shape = c.Owned ? AddShape(document, &document, 0, 0, 4, 4, c.Style) : &free;
        // 99 and ClearType are values no case expects, so the checks fail if the hook never runs.
        std::uint8_t smoothing = 99;
        std::uint8_t compositing = 99;
        TVelkGPTextRenderingHint text = trhClearTypeGridFit;
        // The hook runs while the shape draws, after the hints have been applied.
        shape->WhileDrawing = [&](TVelkGPCanvas& Canvas) {
            smoothing = Canvas.SmoothingMode();
            compositing = Canvas.CompositingQuality();
            text = Canvas.TextRenderingHint();
        };
        QImage image(QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
        TVelkGPCanvas canvas(image);
        shape->Draw(IdentityMatrix, canvas, TRectF{0, 0, 4, 4});
        EXPECT_EQ(smoothing, c.Smoothing);
        EXPECT_EQ(text, c.Text);
        EXPECT_EQ(compositing, c.Compositing);
        // EndDraw put the canvas's own modes back.
        EXPECT_EQ(canvas.SmoothingMode(), 0);
        EXPECT_EQ(canvas.CompositingQuality(), 0);
        EXPECT_EQ(canvas.TextRenderingHint(), trhSystemDefault);
    }
}

// Drawing again reuses the cached geometry and paint, and measures nothing; a change
// rebuilds the geometry once.
TEST_F(PipelineDrawing, GeometryIsCachedBetweenDrawings)
{
    // The shape spans 2..8 with both fill and stroke, so both paints are built.
    TSVGDocument document;
    TTestShape* shape = AddShape(document, &document, 2, 2, 6, 6, u"fill:#ff0000; stroke:#000000");
    DrawElement(*shape, QSize(10, 10));
    // The bounds count after the first drawing is the baseline; redrawing must not raise it.
    const int measured = shape->BoundsQueries;
    DrawElement(*shape, QSize(10, 10));
    EXPECT_EQ(shape->Rebuilds, 1);
    EXPECT_EQ(shape->BoundsQueries, measured);
    // A changed width must rebuild the geometry on the next drawing, but only once across the next
    // two.
    shape->SetWidth(7);
    const QImage image = DrawElement(*shape, QSize(12, 12));
    DrawElement(*shape, QSize(12, 12));
    EXPECT_EQ(shape->Rebuilds, 2);
    // (7,5) lies in the new width 2..9 but outside the old 2..8, so it shows the rebuilt geometry
    // is the one painted.
    EXPECT_EQ(image.pixel(7, 5), qRgb(255, 0, 0)); // the new width: 2 ... 9
}

// A shape painted once keeps no device geometry; painted again through the same matrix
// it keeps it, and later repaints draw that same object. A new matrix or new geometry
// starts over (a stale one would show in the picture).
TEST_F(PipelineDrawing, DeviceGeometryIsReusedUntilSomethingChanges)
{
    // Identity keeps the square at 2..8, and doubled moves it to 4..16. A width of 10 covers
    // 2..12, which doubles to 4..24, so each step's inside and outside points straddle the edge.
    TSVGDocument document;
    TTestShape* shape = AddShape(document, &document, 2, 2, 6, 6, u"fill:#ff0000");
    const TMatrix doubled = CreateScalingMatrix(2, 2);
    enum TKept { kNone, kMade, kReused };
    // Kept says whether the shape holds device geometry after the step: none, newly made, or the
    // same object as before.
    const struct {
        const char* Name;
        std::function<void()> Change;
        TMatrix M;
        TKept Kept;
        QPoint Inside, Outside;
    } steps[] = {
        {"first paint", {}, IdentityMatrix, kNone, {7, 7}, {9, 9}},
        {"second paint", {}, IdentityMatrix, kMade, {7, 7}, {9, 9}},
        {"third paint", {}, IdentityMatrix, kReused, {7, 7}, {9, 9}},
        {"new matrix", {}, doubled, kNone, {15, 15}, {17, 17}},
        {"new matrix again", {}, doubled, kMade, {15, 15}, {17, 17}},
        {"new width", [&] { shape->SetWidth(10); }, doubled, kNone, {23, 15}, {25, 15}},
        {"new width again", {}, doubled, kMade, {23, 15}, {25, 15}},
        {"unchanged", {}, doubled, kReused, {23, 15}, {25, 15}},
    };
    // Holds the previous step's device geometry, so a reused step can be checked for identity
    // rather than equality.
    const TVelkGPPath* last = nullptr;
    for (const auto& step : steps) {
        if (step.Change)
            step.Change();
        const QImage image = DrawElement(*shape, QSize(30, 30), step.M);
        EXPECT_EQ(shape->DeviceShape() != nullptr, step.Kept != kNone) << step.Name;
        if (step.Kept == kReused) {
            EXPECT_EQ(shape->DeviceShape(), last) << step.Name;
        }
        EXPECT_EQ(image.pixel(step.Inside), qRgb(255, 0, 0)) << step.Name;
        EXPECT_EQ(qAlpha(image.pixel(step.Outside)), 0) << step.Name;
        last = shape->DeviceShape();
    }

    // The fill rule is part of the device geometry, also when it comes from a parent:
    // a changed rule repaints the hole.
    TSVGDocument star;
    // The centre (10,10) of this five-pointed star lies in the inner pentagon. It is filled under
    // the default nonzero rule and a hole under even-odd.
    star.LoadFromText(uR"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
        <g id="g"><path d="M10 1 L16 19 L1 7 L19 7 L4 19 Z" fill="#0000ff"/></g></svg>)svg"_qs);
    // Three paints, so the device geometry is kept and reused before the rule changes.
    for (int paint = 0; paint < 3; ++paint)
        EXPECT_EQ(RenderSVG(star, QSize(20, 20)).pixel(10, 10), qRgb(0, 0, 255));
    // The rule is set on the parent group and reaches the path only by inheritance; the device
    // geometry still has to be rebuilt.
    star.AllItems().Get(u"g"_qs)->AsGraphicElement()->SetFillRule(frEvenOdd);
    EXPECT_EQ(qAlpha(RenderSVG(star, QSize(20, 20)).pixel(10, 10)), 0);
}

// Drawing a group does not measure its subtree: bounds are only for laying out paint
// servers, and neither the group nor its children refer to one.
TEST_F(PipelineDrawing, DrawingMeasuresNoBoundsWithoutPaintServers)
{
    // The first shape covers 2..8 inside two groups, and the second covers 4..10 inside the outer
    // group only.
    TSVGDocument document;
    auto* outer = document.Add(std::make_unique<TSVGGroup>(&document));
    auto* inner = outer->Add(std::make_unique<TSVGGroup>(&document));
    TTestShape* first = AddShape(*inner, &document, 2, 2, 6, 6, u"fill:#ff0000; stroke:#000000");
    TTestShape* second = AddShape(*outer, &document, 4, 4, 6, 6, u"fill:#00ff00");
    const QImage image = DrawElement(*outer, QSize(12, 12));
    // The single query per shape comes from building its geometry, not from the groups.
    EXPECT_EQ(first->BoundsQueries, 1); // the geometry's own rebuild
    EXPECT_EQ(second->BoundsQueries, 1);
    // (3,3) is in the first shape only and (9,9) in the second only.
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(9, 9), qRgb(0, 255, 0));
}

// Drawing and hit testing only read the tree: no element reports a change (which would
// throw away its cached geometry and paint).
TEST_F(PipelineDrawing, DrawingChangesNothing)
{
    TSVGDocument document;
    // The content covers every basic shape, a percentage stroke width, dashes, group opacity and a
    // nested viewport. So drawing and hit testing go through many code paths.
    document.LoadFromText(uR"svg(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="60"
        viewBox="0 0 30 30"><g opacity="0.8" stroke="#000000" stroke-dasharray="1 1">
        <rect x="1" y="1" width="8" height="8" rx="2"/><circle cx="15" cy="5" r="4"/>
        <ellipse cx="25" cy="5" rx="4" ry="2"/><line x1="1" y1="12" x2="29" y2="12"/>
        <polyline points="1,15 5,20 9,15"/><polygon points="11,15 15,20 19,15"/>
        <path d="M21 15 L29 15 Q25 25 21 15Z" stroke-width="5%"/>
        <svg x="0" y="22" width="8" height="8" viewBox="0 0 4 4"><rect width="4" height="4"/></svg>
        </g></svg>)svg"_qs);
    int changes = 0;
    // Counts every change report during two renders and one hit test.
    document.OnChange = [&](TObject*) { ++changes; };
    const QImage first = RenderSVG(document, QSize(60, 60));
    TVelkGPCanvas canvas;
    // A hit test at (10,10) on a canvas with no target, between the two renders.
    document.ElementAtPos(canvas, {10, 10}, TRectF{0, 0, 60, 60}, {});
    const QImage second = RenderSVG(document, QSize(60, 60));
    EXPECT_EQ(changes, 0);
    // The images must match exactly, and the first must not be blank, so an empty render cannot
    // pass the comparison by accident.
    EXPECT_EQ(first, second);
    EXPECT_FALSE(IsBlank(first));
}

// Non-finite matrices and geometry that overflows on its way into device space never
// reach the painter.
TEST_F(PipelineDrawing, NonFiniteGeometryDrawsNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    TSVGDocument document;
    TTestShape* shape = AddShape(document, &document, 2, 2, 6, 6, u"fill:#ff0000; stroke:#000000");
    int drawn = 0;
    // Counts OnDrawing calls; none may happen for any of the non-finite matrices.
    document.OnDrawing = [&](TSVGElement*, const TMatrix&, TVelkGPCanvas&, const TRectF&) { ++drawn; };

    // A NaN entry in the incoming matrix.
    EXPECT_TRUE(IsBlank(DrawElement(*shape, QSize(10, 10), TMatrix{nan, 0, 0, 0, 1, 0, 0, 0, 1})));
    // An infinite entry in the incoming matrix.
    EXPECT_TRUE(IsBlank(DrawElement(*shape, QSize(10, 10), TMatrix{1, 0, 0, 0, 1, 0, inf, 0, 1})));
    // The non-finite value now sits in the element's own matrix instead.
    shape->SetMatrix(TMatrix{1, 0, 0, 0, 1, 0, 0, nan, 1});
    EXPECT_TRUE(IsBlank(DrawElement(*shape, QSize(10, 10))));
    EXPECT_EQ(drawn, 0);

    // Finite, but beyond the float range once scaled.
    shape->SetMatrix(IdentityMatrix);
    // 1e30 × 1e10 = 1e40, which is above the largest float (about 3.4e38).
    shape->SetX(1e30f);
    EXPECT_TRUE(IsBlank(DrawElement(*shape, QSize(10, 10), CreateScalingMatrix(1e10f, 1e10f))));
    // A stroke width that overflows strokes as thinly as 0.
    shape->SetX(2);
    shape->Style().SetStyle(u"fill:none; stroke:#000000; stroke-width:1e30");
    // Re-applies the style so the new stroke settings take effect on the shape.
    shape->ApplyStyles();
    EXPECT_TRUE(IsBlank(DrawElement(*shape, QSize(10, 10), CreateScalingMatrix(1e10f, 1e10f))));
}

TEST_F(PipelineDrawing, PlainElementsCannotDraw)
{
    // A plain element has no drawing of its own.
    TSVGElement element;
    TVelkGPCanvas canvas;
    EXPECT_EQ(MessageOf<EAbstractError>([&] { element.Draw(canvas, TRectF{0, 0, 1, 1}); }), u"Abstract Error"_qs);

    QImage image(QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The painter overload wraps the painter in a temporary canvas; the throw must still leave the
    // painter usable.
    EXPECT_THROW(element.Draw(painter, TRect{0, 0, 4, 4}), EAbstractError);
    // The temporary canvas handed the painter back.
    EXPECT_TRUE(painter.isActive());
    // Painting after the throw proves the painter still targets the image.
    painter.fillRect(0, 0, 1, 1, Qt::red);
    painter.end();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(PipelineDrawing, DrawsOnAPainter)
{
    TSVGDocument document;
    // The shape spans 1..3 in user space, so scale(2) maps it to device 2..6.
    TTestShape* shape = AddShape(document, &document, 1, 1, 2, 2, u"fill:#00ff00");
    QImage image(QSize(8, 8), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        shape->Draw(CreateScalingMatrix(2, 2), painter, TRect{0, 0, 8, 8});
    }
    // (3,3) lies inside the scaled square, while (6,6) is on its far edge, which is exclusive, so
    // it stays empty.
    EXPECT_EQ(image.pixel(3, 3), qRgb(0, 255, 0));
    EXPECT_EQ(qAlpha(image.pixel(6, 6)), 0);
}
