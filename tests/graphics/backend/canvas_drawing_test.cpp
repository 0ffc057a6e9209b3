/*
 * Tests the drawing calls of TVelkGPCanvas by rendering each drawing into a small transparent
 * image and probing single pixels. Render builds a canvas whose fill is OpaqueRed and whose stroke
 * is OpaqueBlue and 2 wide, runs the test's lambda, and destroys the canvas before the image is
 * read. Pixels are checked either with QImage::pixel, which gives straight ARGB, or with
 * Premultiplied, which gives the stored premultiplied value. The guard cases need a wholly blank
 * image, and the last test compares a smooth composite with a stored reference image instead of
 * probing it.
 */
#include "graphics/backend/canvas.h"

#include "graphics/backend/backend_path.h"
#include "graphics/backend/brush.h"
#include "graphics/backend/gradient.h"
#include "graphics/backend/pen.h"
#include "graphics/geometry/path_data.h"
#include "tests/support/gui_application.h"
#include "tests/support/image_compare.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace velk {
namespace {

using TDrawing = std::function<void(TVelkGPCanvas&)>;

// Expected values in the form QImage::pixel returns them; 0 is what the fill with Qt::transparent
// leaves, so any drawn pixel differs from it.
constexpr QRgb Transparent = 0;
constexpr QRgb OpaqueRed = 0xFFFF0000;
constexpr QRgb OpaqueBlue = 0xFF0000FF;

// Draws on a transparent premultiplied image through a canvas that is gone (its painter
// ended) when the image is returned. Aliased unless Smooth.
QImage Render(const TDrawing& Drawing, int Width = 32, int Height = 32, bool Smooth = false)
{
    // A premultiplied format lets Premultiplied() read the stored value directly, while pixel()
    // converts it back to straight ARGB.
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        TVelkGPCanvas canvas(image);
        if (Smooth)
            canvas.SetSmoothingMode(2);
        // Defaults every drawing starts from unless it overrides them: fills come out OpaqueRed
        // and strokes OpaqueBlue, 2 units wide.
        canvas.Fill().SetColor(0xFFFF0000);
        canvas.Stroke().SetColor(0xFF0000FF);
        canvas.Stroke().SetThickness(2);
        Drawing(canvas);
    }
    return image;
}

// Scans every pixel, so even one faint, almost transparent pixel counts as drawn; an image of no
// pixels is blank.
bool IsBlank(const QImage& Image)
{
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixel(x, y) != Transparent)
                return false;
    return true;
}

// Reads the raw 32-bit word of row Y without pixel()'s unpremultiply, so half-opacity results can
// be compared exactly; X and Y are not range-checked and the image must be a 32-bit format such as
// the one Render makes.
QRgb Premultiplied(const QImage& Image, int X, int Y)
{
    return reinterpret_cast<const QRgb*>(Image.constScanLine(Y))[X];
}

// Returns the path on the heap so a test can pass *Rectangle(...) as a temporary straight into
// FillPath or DrawPath.
std::unique_ptr<TVelkGPPath> Rectangle(const TRectF& R)
{
    auto path = std::make_unique<TVelkGPPath>();
    path->AddRectangle(R);
    return path;
}

class CanvasDrawing : public ::testing::Test {
protected:
    // gtest calls this once before the first test of the suite, so every canvas here is created
    // after it.
    static void SetUpTestSuite() { testing::EnsureGuiApplication(); }
};

// Name feeds SCOPED_TRACE so a failure reports which degenerate drawing left pixels behind.
struct TGuardCase {
    const char* Name;
    TDrawing Drawing;
};

TEST_F(CanvasDrawing, GuardsLeaveTheImageUntouched)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case must draw nothing: empty paths or path data, rectangles with equal left and right
    // or top and bottom (e.g. {2, 5, 30, 5} has height 0), an opacity of 0, below 0 or NaN, and
    // brushes or pens of kind bkNone.
    const TGuardCase cases[] = {
        {"stroke of an empty path", [](TVelkGPCanvas& c) { c.DrawPath(TVelkGPPath(), 1); }},
        {"fill of a horizontal line", [](TVelkGPCanvas& c) { c.FillPath(*Rectangle({2, 5, 30, 5}), 1); }},
        {"fill of an empty path", [](TVelkGPCanvas& c) { c.FillPath(TVelkGPPath(), 1); }},
        {"fill of empty path data", [](TVelkGPCanvas& c) { c.FillPath(TVelkPathData(), 1); }},
        {"fill of a zero-width rectangle", [](TVelkGPCanvas& c) { c.FillRect({5, 2, 5, 30}, 1); }},
        {"fill of a zero-height rounded rectangle",
         [](TVelkGPCanvas& c) { c.FillRect({2, 5, 30, 5}, 3, 3, AllCorners, 1); }},
        {"fill at opacity 0", [](TVelkGPCanvas& c) { c.FillRect({2, 2, 30, 30}, 0); }},
        {"fill at a negative opacity", [](TVelkGPCanvas& c) { c.FillPath(*Rectangle({2, 2, 30, 30}), -1); }},
        {"fill at opacity NaN", [nan](TVelkGPCanvas& c) { c.FillRect({2, 2, 30, 30}, nan); }},
        {"fill with a brush of kind bkNone",
         [](TVelkGPCanvas& c) {
             // Changes the canvas's own fill, so all three fills below use the bkNone brush.
             c.Fill().SetKind(bkNone);
             c.FillPath(*Rectangle({2, 2, 30, 30}), 1);
             c.FillEllipse({2, 2, 30, 30}, 1);
             c.FillArc({16, 16}, {10, 10}, 0, 270, 1);
         }},
        {"strokes with a pen of kind bkNone",
         [](TVelkGPCanvas& c) {
             c.Stroke().SetKind(bkNone);
             c.DrawPath(*Rectangle({2, 2, 30, 30}), 1);
             // Zero radii and an empty corner set, so this is a plain rectangle outline.
             c.DrawRect({2, 2, 30, 30}, 0, 0, {}, 1);
             c.DrawLine(TPointF{2, 2}, TPointF{30, 30}, 1);
             c.DrawEllipse({2, 2, 30, 30}, 1);
         }},
        {"strokes at opacity 0",
         [](TVelkGPCanvas& c) {
             // All four sides are listed, so only the zero opacity can keep this blank.
             c.DrawRectSides({2, 2, 30, 30}, 0, 0, {}, 0, {sdTop, sdLeft, sdBottom, sdRight});
             c.DrawArc({16, 16}, {10, 10}, 0, 270, 0);
             // The integer TPoint overload is covered as well as the TPointF one above.
             c.DrawLine(TPoint{2, 2}, TPoint{30, 30}, 0);
         }},
    };
    for (const TGuardCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // A fresh image per case keeps one case's output from hiding another's.
        EXPECT_TRUE(IsBlank(Render(test.Drawing)));
    }
}

// However small a path is, its stroke is drawn: a 0.5 x 0.5 square under a 10x matrix,
// and figures of no length, which show their round and square caps.
TEST_F(CanvasDrawing, TinyPathsAreStroked)
{
    const QImage square = Render([](TVelkGPCanvas& c) {
        // Scales both axes by 10: the square 1..1.5 lands on device 10..15 and the 0.2 pen becomes
        // 2 pixels wide.
        c.SetMatrix({10, 0, 0, 0, 10, 0, 0, 0, 1});
        c.Stroke().SetThickness(0.2f);
        c.DrawPath(*Rectangle({1, 1, 1.5f, 1.5f}), 1);
    });
    // x = 10 is the square's left edge, inside the 2-pixel pen band 9..11.
    EXPECT_EQ(square.pixel(10, 12), OpaqueBlue);
    // (12, 12) is inside the square, more than the half-pen of 1 away from every edge.
    EXPECT_EQ(square.pixel(12, 12), Transparent);

    // Two subpaths of zero length at (8, 16) and (24, 16); only their caps can give them any area.
    const QImage dots = Render([](TVelkGPCanvas& c) {
        TVelkGPPath path;
        path.MoveTo({8, 16});
        path.LineTo({8, 16});
        path.MoveTo({24, 16});
        path.LineTo({24, 16});
        c.Stroke().SetThickness(8);
        c.Stroke().SetStartCap(lcSquare);
        c.Stroke().SetEndCap(lcSquare);
        c.DrawPath(path, 1);
        c.Stroke().SetStartCap(lcFlat);
        c.Stroke().SetEndCap(lcFlat);
        // A translation of 8 down, held in the last row, so the flat-capped copy would sit around
        // y = 24.
        c.SetMatrix({1, 0, 0, 0, 1, 0, 0, 8, 1});
        c.DrawPath(path, 1);
    });
    // Squares of side 8 centred on the points; flat caps leave the shifted copy undrawn.
    EXPECT_EQ(dots.pixel(5, 13), OpaqueBlue);
    EXPECT_EQ(dots.pixel(27, 19), OpaqueBlue);
    // (16, 16) falls between the two squares, which span x 4..12 and 20..28.
    EXPECT_EQ(dots.pixel(16, 16), Transparent);
    EXPECT_EQ(dots.pixel(8, 22), Transparent);
    EXPECT_EQ(dots.pixel(8, 26), Transparent);
}

TEST_F(CanvasDrawing, OpacityDrawsWithAPreparedCloneAndLeavesTheCanvasObjects)
{
    std::size_t objectsBefore = 0;
    std::size_t objectsAfter = 0;
    TVelkGPColor fillAfter = 0;
    TVelkGPColor strokeAfter = 0;
    const QImage image = Render([&](TVelkGPCanvas& c) {
        // The count is taken around both draws, so any object made for the faded brush or pen must
        // be gone afterwards.
        objectsBefore = c.GPObjects().size();
        c.FillRect({0, 0, 16, 32}, 0.5f);
        c.DrawLine(TPointF{16, 10}, TPointF{32, 10}, 0.5f);
        objectsAfter = c.GPObjects().size();
        fillAfter = c.Fill().Color();
        strokeAfter = c.Stroke().Color();
    });
    // Alpha 255 * 0.5 truncated to 127, premultiplied.
    EXPECT_EQ(Premultiplied(image, 8, 20), qRgba(127, 0, 0, 127));
    EXPECT_EQ(Premultiplied(image, 24, 10), qRgba(0, 0, 127, 127));
    // The canvas's fill and stroke keep full alpha: the halved alpha was not written into Fill()
    // or Stroke().
    EXPECT_EQ(fillAfter, 0xFFFF0000u);
    EXPECT_EQ(strokeAfter, 0xFF0000FFu);
    EXPECT_EQ(objectsAfter, objectsBefore);
}

TEST_F(CanvasDrawing, ExplicitBrushesAndPathDataDraw)
{
    TVelkGPBrush green(nullptr, bkSolid, 0xFF00FF00);
    TVelkPathData triangle;
    // A closed triangle over the upper-left half of the image, bounded by the diagonal x + y = 32.
    triangle.SetData(u"M0,0 L32,0 L0,32 Z");
    const QImage image = Render([&](TVelkGPCanvas& c) { c.FillPath(triangle, 1, green); });
    EXPECT_EQ(image.pixel(4, 4), 0xFF00FF00);
    // (28, 28) has x + y = 56, beyond the diagonal; (4, 4) shows the explicit green brush replaced
    // the canvas's red fill.
    EXPECT_EQ(image.pixel(28, 28), Transparent);
}

// Expected colours one pixel inside the top-left and top-right corners; the bottom-left one is
// derived from Corners in the test.
struct TCornerCase {
    TVelkCorners Corners;
    QRgb TopLeft;
    QRgb TopRight;
};

TEST_F(CanvasDrawing, RoundedRectanglesRoundOnlyTheGivenCorners)
{
    // With radius 10 the top-left arc is centred at (12, 12); (3, 3) is about 12 away from it,
    // outside the arc, so it is transparent when rounded and red when square.
    const TCornerCase cases[] = {
        {AllCorners, Transparent, Transparent},
        {{crTopLeft}, Transparent, OpaqueRed},
        {{crTopRight}, OpaqueRed, Transparent},
        {{}, OpaqueRed, OpaqueRed},
    };
    for (const TCornerCase& test : cases) {
        SCOPED_TRACE(test.Corners.Value());
        const QImage image =
            Render([&](TVelkGPCanvas& c) { c.FillRect({2, 2, 30, 30}, 10, 10, test.Corners, 1); });
        EXPECT_EQ(image.pixel(3, 3), test.TopLeft);
        EXPECT_EQ(image.pixel(28, 3), test.TopRight);
        EXPECT_EQ(image.pixel(3, 28), test.Corners.Contains(crBottomLeft) ? Transparent : OpaqueRed);
        // The centre is filled whichever corners are rounded.
        EXPECT_EQ(image.pixel(16, 16), OpaqueRed);
    }
}

TEST_F(CanvasDrawing, RectSidesSkipTheSidesNotAsked)
{
    // The empty set must draw no side at all.
    const TVelkSides cases[] = {{sdTop, sdLeft, sdBottom, sdRight}, {sdTop}, {sdLeft, sdRight}, {sdBottom}, {}};
    const struct {
        TVelkSide Side;
        int X;
        int Y;
    } probes[] = {{sdTop, 16, 4}, {sdLeft, 4, 16}, {sdBottom, 16, 27}, {sdRight, 27, 16}};
    for (const TVelkSides& sides : cases) {
        SCOPED_TRACE(sides.Value());
        const QImage image =
            Render([&](TVelkGPCanvas& c) { c.DrawRectSides({4, 4, 28, 28}, 0, 0, {}, 1, sides); });
        for (const auto& probe : probes)
            EXPECT_EQ(image.pixel(probe.X, probe.Y), sides.Contains(probe.Side) ? OpaqueBlue : Transparent)
                << EnumName(probe.Side).toStdString();
        // Only strokes are drawn, so the interior never changes.
        EXPECT_EQ(image.pixel(16, 16), Transparent);
    }
}

TEST_F(CanvasDrawing, RectSidesKeepTheJoinsOfConnectedSides)
{
    // Top and right without the others: one figure through the top-right corner, so a
    // miter join fills the corner square of the wide pen.
    TVelkGPPen pen(nullptr, bkSolid, 0xFF0000FF);
    // Half-width 3: the top side covers y 5..11 and the right side x 21..27, so (26, 6) is in the
    // corner square only a join fills.
    pen.SetThickness(6);
    const QImage image = Render([&](TVelkGPCanvas& c) {
        c.DrawRectSides({8, 8, 24, 24}, 0, 0, {}, 1, {sdTop, sdRight}, pen);
    });
    EXPECT_EQ(image.pixel(26, 6), OpaqueBlue);
    // The bottom-left corner joins two sides that were not asked for.
    EXPECT_EQ(image.pixel(6, 26), Transparent);
}

TEST_F(CanvasDrawing, FocusRectIsAGreyDash)
{
    const QImage image = Render([](TVelkGPCanvas& c) { c.DrawFocusRect(TRect{2, 2, 30, 30}); });
    int grey = 0;
    int gaps = 0;
    // Scans 24 pixels of the top edge; each must be the dash grey or empty, with enough of both to
    // show a dash pattern.
    for (int x = 4; x < 28; ++x) {
        const QRgb pixel = image.pixel(x, 2);
        grey += pixel == 0xFF808080;
        gaps += pixel == Transparent;
    }
    EXPECT_GT(grey, 8);
    EXPECT_GT(gaps, 3);
    EXPECT_EQ(grey + gaps, 24);
    // Only the outline is drawn, and not in the canvas's blue stroke colour.
    EXPECT_EQ(image.pixel(16, 16), Transparent);
}

struct TRadialCase {
    const char* Name;
    // Stops as (colour, offset); offset 0 is the boundary, 1 the centre.
    std::vector<std::pair<TVelkGPColor, float>> Stops;
    float Opacity;
    QRgb Outside;
    QRgb Centre;
};

TEST_F(CanvasDrawing, RadialGradientsPaintTheSolidColourOutsideTheirEllipse)
{
    // The half-opacity case uses 255 * 0.5 truncated to 127, premultiplied, as the opacity test
    // does.
    const TRadialCase cases[] = {
        {"boundary colour is the brush colour", {{0xFF0000FF, 0}, {0xFFFF0000, 1}}, 1, OpaqueBlue, OpaqueRed},
        {"brush colour differs from the boundary", {{0xFF00FF00, 1}, {0xFF0000FF, 0}}, 1, 0xFF00FF00, 0xFF00FF00},
        {"half opacity", {{0xFF0000FF, 0}, {0xFFFF0000, 1}}, 0.5f, qRgba(0, 0, 127, 127), qRgba(127, 0, 0, 127)},
    };
    for (const TRadialCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // Black brush colour; the stops are replaced below, so only the listed ones apply.
        TVelkGPBrush brush(nullptr, bkGradient, 0xFF000000);
        brush.Gradient()->SetStyle(gsRadial);
        TVelkGPGradientPoints& points = *brush.Gradient()->Points();
        points.Clear();
        for (const auto& [color, offset] : test.Stops)
            points.Add(color, offset);
        // Kept so the test can check that painting with opacity leaves the caller's brush
        // unchanged.
        const TVelkGPColor colorBefore = brush.Color();
        // FillRect and FillPath must give the same pixels for the same rectangle.
        for (const bool usePath : {false, true}) {
            const QImage image = Render(
                [&](TVelkGPCanvas& c) {
                    if (usePath)
                        c.FillPath(*Rectangle({0, 0, 64, 32}), test.Opacity, brush);
                    else
                        c.FillRect({0, 0, 64, 32}, 0, 0, {}, test.Opacity, brush);
                    // Checked right after the fill: painting outside the ellipse must not leave a
                    // clip set on the canvas.
                    EXPECT_TRUE(c.ClipArea().Infinite);
                },
                64, 32);
            // The 64 x 32 rectangle's ellipse touches its sides, so pixels near the corners, such
            // as (1, 1) and (62, 30), lie outside it.
            EXPECT_EQ(Premultiplied(image, 1, 1), test.Outside);
            EXPECT_EQ(Premultiplied(image, 62, 30), test.Outside);
            const QRgb centre = Premultiplied(image, 32, 16);
            // Colour channels get a tolerance of 12 while alpha must match exactly.
            EXPECT_NEAR(qRed(centre), qRed(test.Centre), 12);
            EXPECT_NEAR(qGreen(centre), qGreen(test.Centre), 12);
            EXPECT_NEAR(qBlue(centre), qBlue(test.Centre), 12);
            EXPECT_EQ(qAlpha(centre), qAlpha(test.Centre));
        }
        EXPECT_EQ(brush.Kind(), bkGradient);
        EXPECT_EQ(brush.Color(), colorBefore);
    }
}

TEST_F(CanvasDrawing, ClampedTexturesPaintOnlyTheirImage)
{
    QImage texture(4, 4, QImage::Format_ARGB32_Premultiplied);
    texture.fill(Qt::green);
    TVelkGPBrush brush;
    brush.SetBitmap(texture);
    brush.SetKind(bkBitmap);
    brush.SetWrapMode(wmClamp);
    // A 4 x 4 texture clamped over a 32 x 32 rectangle: only pixels 0..3 in each direction may be
    // green.
    const QImage image = Render([&](TVelkGPCanvas& c) { c.FillRect({0, 0, 32, 32}, 0, 0, {}, 1, brush); });
    EXPECT_EQ(image.pixel(2, 2), 0xFF00FF00);
    EXPECT_EQ(image.pixel(6, 2), Transparent);
    EXPECT_EQ(image.pixel(2, 6), Transparent);
}

TEST_F(CanvasDrawing, EllipsesArcsAndLinesLandWhereAsked)
{
    const QImage image = Render([](TVelkGPCanvas& c) {
        c.FillEllipse({0, 0, 16, 16}, 1);
        // A quarter from 0 to 90 degrees (clockwise on screen): filled as its chord segment.
        c.FillArc({16, 16}, {16, 16}, 0, 90, 1);
        c.DrawLine(TPoint{0, 24}, TPoint{8, 24}, 1);
        c.DrawEllipse({16, 0, 32, 16}, 1);
    });
    EXPECT_EQ(image.pixel(8, 8), OpaqueRed);
    EXPECT_EQ(image.pixel(1, 1), Transparent);
    // 26 + 26 = 52 lies past the chord x + y = 48 from (32, 16) to (16, 32), and its distance from
    // (16, 16), about 14.1, is within the radius 16.
    EXPECT_EQ(image.pixel(26, 26), OpaqueRed); // inside the segment
    EXPECT_EQ(image.pixel(20, 20), Transparent); // centre side of the chord
    EXPECT_EQ(image.pixel(4, 24), OpaqueBlue);
    EXPECT_EQ(image.pixel(4, 26), Transparent);
    EXPECT_EQ(image.pixel(24, 0), OpaqueBlue); // top of the outlined ellipse
    EXPECT_EQ(image.pixel(24, 8), Transparent);
}

TEST_F(CanvasDrawing, ShapesMatchTheirReference)
{
    // A radial brush set through its colour and back colour, not through gradient points.
    TVelkGPBrush radial(nullptr, bkGradient, 0xFF000000);
    radial.Gradient()->SetStyle(gsRadial);
    radial.SetColor(0xFF2060C0);
    radial.SetBackColor(0xFFFFE040);
    // Smooth rendering gives edge pixels no exact value, so the composite is compared with the
    // stored reference instead of probed.
    const QImage image = Render(
        [&](TVelkGPCanvas& c) {
            c.FillRect({4, 4, 44, 36}, 8, 8, AllCorners, 1);
            c.DrawRect({4, 4, 44, 36}, 8, 8, {crTopLeft, crBottomRight}, 1);
            c.FillEllipse({52, 4, 92, 36}, 0.5f);
            c.DrawArc({72, 20}, {16, 12}, 180, 270, 1);
            c.DrawRectSides({100, 4, 124, 36}, 6, 6, AllCorners, 1, {sdLeft, sdTop, sdRight}, ctBevel);
            c.FillPath(*Rectangle({4, 44, 60, 76}), 1, radial);
            c.DrawFocusRect(TRectF{68, 44, 92, 76});
            c.DrawLine(TPointF{100, 44}, TPointF{124, 76}, 1);
        },
        128, 80, true);
    EXPECT_TRUE(testing::CompareWithReference(image, "graphics/canvas_shapes.png", 2, 4));
}

} // namespace
} // namespace velk
