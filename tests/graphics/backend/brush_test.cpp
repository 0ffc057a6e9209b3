/*
 * Checks the brush backend both by reading its settings back and by painting its Qt brush into
 * small images whose pixels are then compared. The local helpers render a brush over a whole image
 * or a clipped path, read rows and columns as colours, build test images from colour lists, and
 * turn a brush into a gradient with given stops. Gradient brushes get Prepare with the target area
 * before Render, since Prepare lays the gradient out over that area and applies opacity; solid,
 * hatch and texture brushes can render straight from Handle. Blended levels are checked with
 * EXPECT_NEAR and a few steps of tolerance.
 */
#include "graphics/backend/brush.h"
#include "graphics/backend/gp_color.h"
#include "graphics/backend/gp_exception.h"
#include "graphics/backend/gradient.h"
#include "tests/graphics/backend/gradient_test_support.h"
#include "tests/support/test_support.h"

#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

using namespace velk;
using namespace velk::testing;

namespace {

// Fills a Width × Height image with the brush (inside Area when given).
QImage Render(TVelkGPBrush& Brush, int Width, int Height, const std::optional<QPainterPath>& Area = std::nullopt)
{
    // Painting in premultiplied form and converting at the end means pixel() returns plain ARGB,
    // so 0x26FF0000 reads back as such rather than as scaled red.
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // With Area the brush fills only that path and the rest stays transparent 0, which the clamped
    // texture test relies on.
    if (Area)
        painter.fillPath(*Area, Brush.Handle());
    else
        painter.fillRect(image.rect(), Brush.Handle());
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32); // probes read plain colours
}

// A row (or column) of pixels, as colours.
std::vector<TVelkGPColor> Row(const QImage& Image, int Y)
{
    std::vector<TVelkGPColor> row;
    for (int x = 0; x < Image.width(); ++x)
        row.push_back(Image.pixel(x, Y));
    return row;
}
std::vector<TVelkGPColor> Column(const QImage& Image, int X)
{
    std::vector<TVelkGPColor> column;
    for (int y = 0; y < Image.height(); ++y)
        column.push_back(Image.pixel(X, y));
    return column;
}

// Colors needs at least Width × Height entries, taken row by row from the top left, so {R, G, B,
// W} on 2 × 2 puts R and G on the top row.
QImage Pixels(int Width, int Height, std::initializer_list<TVelkGPColor> Colors)
{
    QImage image(Width, Height, QImage::Format_ARGB32);
    auto color = Colors.begin();
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            image.setPixel(x, y, *color++);
    return image;
}

// Makes Brush a gradient brush of that style with these stops.
void MakeGradient(TVelkGPBrush& Brush, const std::vector<TVelkGPBlendStop>& Stops,
                  TVelkGPGradientStyle Style = gsLinear)
{
    // SetKind(bkGradient) also switches the wrap mode to wmClamp, so a test wanting another mode
    // sets it after calling this.
    Brush.SetKind(bkGradient);
    Brush.Gradient()->SetStyle(Style);
    SetStops(*Brush.Gradient(), Stops);
}

} // namespace

TEST(GPBrush, Defaults)
{
    TVelkGPBrush brush;
    // A default brush is solid white over an opaque black back colour, tiled, with an identity
    // matrix and no bitmap.
    EXPECT_EQ(brush.Color(), White);
    EXPECT_EQ(brush.Kind(), bkSolid);
    EXPECT_EQ(brush.BackColor(), 0xFF000000u);
    EXPECT_EQ(brush.HatchStyle(), hsHorizontal);
    EXPECT_EQ(brush.WrapMode(), wmTile);
    EXPECT_EQ(brush.Matrix(), IdentityMatrix);
    EXPECT_TRUE(brush.Bitmap().isNull());
    EXPECT_EQ(brush.DefaultKind(), bkSolid);
    EXPECT_EQ(brush.DefaultColor(), White);
    EXPECT_EQ(brush.Gradient()->Color(), 0xFF000000u); // the mirror starts with the first change

    // The kind and colour passed to the constructor become both the current and the default
    // values.
    const TVelkGPBrush hatch(nullptr, bkHatchFill, Red);
    EXPECT_EQ(hatch.Kind(), bkHatchFill);
    EXPECT_EQ(hatch.DefaultKind(), bkHatchFill);
    EXPECT_EQ(hatch.Color(), Red);
    EXPECT_EQ(hatch.DefaultColor(), Red);
}

TEST(GPBrush, ColoursMirrorTheFirstTwoStops)
{
    TVelkGPBrush brush;
    // Counts OnChange calls to show which setters report a change.
    int changes = 0;
    brush.OnChange = [&](TObject*) { ++changes; };

    // Color and BackColor are written into the gradient's Color and Color1, each setter firing
    // OnChange once.
    brush.SetColor(Red);
    brush.SetBackColor(Blue);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(brush.Gradient()->Color(), Red);
    EXPECT_EQ(brush.Gradient()->Color1(), Blue);

    changes = 0;
    // The mirror runs both ways: a gradient colour set directly updates the brush colour and fires
    // a single change, not one per side.
    brush.Gradient()->SetColor(Green);
    EXPECT_EQ(brush.Color(), Green);
    EXPECT_EQ(changes, 1);

    changes = 0;
    // Values equal to the current ones fire no change at all.
    brush.SetColor(Green);
    brush.SetKind(bkSolid);
    brush.SetHatchStyle(hsHorizontal);
    EXPECT_EQ(changes, 0);

    // With the gradient's stop list emptied there is nothing to mirror into, yet SetColor still
    // takes effect on the brush.
    brush.Gradient()->Points()->Clear(); // no stops left to mirror
    brush.SetColor(Blue);
    EXPECT_EQ(brush.Color(), Blue);
}

TEST(GPBrush, BecomingAGradientClampsAndLosingTheBitmapClearsTheKind)
{
    TVelkGPBrush brush;
    brush.SetKind(bkGradient);
    EXPECT_EQ(brush.WrapMode(), wmClamp);

    brush.SetBitmap(Pixels(1, 1, {Red}));
    brush.SetKind(bkBitmap);
    // A bitmap brush whose bitmap is cleared falls back to bkNone instead of remaining a texture
    // with nothing to draw.
    brush.SetBitmap(QImage());
    EXPECT_EQ(brush.Kind(), bkNone);
}

TEST(GPBrush, AssignCopiesEverySettingSoThatTheCopyDrawsAlike)
{
    // Every setting differs from the defaults so each expectation shows a field really copied; the
    // kind becomes gradient before the wrap mode is set, so the clamp that SetKind imposes is
    // replaced by wmTileFlipX.
    TVelkGPBrush source(nullptr, bkHatchFill, Blue);
    source.SetColor(Red);
    source.SetBackColor(Green);
    source.SetHatchStyle(hsWeave);
    source.SetMatrix(CreateScalingMatrix(2, 2));
    source.SetBitmap(Pixels(1, 1, {Red}));
    source.SetBitmapSrcRect({0, 0, 1, 1});
    source.Gradient()->StopPosition()->SetPoint({1, 0});
    source.SetKind(bkGradient);
    source.SetWrapMode(wmTileFlipX);

    TVelkGPBrush copy;
    int changes = 0;
    copy.OnChange = [&](TObject*) { ++changes; };
    // The whole copy fires OnChange once, not once per field.
    copy.Assign(&source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(copy.Color(), Red);
    EXPECT_EQ(copy.BackColor(), Green);
    EXPECT_EQ(copy.DefaultColor(), Blue);
    EXPECT_EQ(copy.DefaultKind(), bkHatchFill);
    EXPECT_EQ(copy.HatchStyle(), hsWeave);
    EXPECT_EQ(copy.Matrix(), CreateScalingMatrix(2, 2));
    // Equal cacheKeys show the copy shares the source's image data.
    EXPECT_EQ(copy.Bitmap().cacheKey(), source.Bitmap().cacheKey());
    EXPECT_EQ(copy.BitmapSrcRect(), (TRectF{0, 0, 1, 1}));
    EXPECT_TRUE(copy.Gradient()->Equal(source.Gradient()));
    // Becoming a gradient keeps the source's wrap mode.
    EXPECT_EQ(copy.Kind(), bkGradient);
    EXPECT_EQ(copy.WrapMode(), wmTileFlipX);

    // CloneAs yields the same kind and wrap mode as Assign.
    const auto clone = source.CloneAs<TVelkGPBrush>();
    EXPECT_EQ(clone->Kind(), bkGradient);
    EXPECT_EQ(clone->WrapMode(), wmTileFlipX);
}

TEST(GPBrush, AssignFromAPlatformBrush)
{
    struct TCase {
        Qt::BrushStyle Style;
        TVelkGPBrushKind Kind;
        TVelkGPHatchStyle Hatch;
    };
    // Each Qt style maps to a kind and hatch style; a pattern with no hatch counterpart, such as
    // Dense4Pattern, becomes solid, and non-hatch kinds report the default hsHorizontal.
    const TCase cases[] = {
        {Qt::SolidPattern, bkSolid, hsHorizontal},       {Qt::NoBrush, bkNone, hsHorizontal},
        {Qt::HorPattern, bkHatchFill, hsHorizontal},     {Qt::VerPattern, bkHatchFill, hsVertical},
        {Qt::FDiagPattern, bkHatchFill, hsForwardDiagonal}, {Qt::BDiagPattern, bkHatchFill, hsBackwardDiagonal},
        {Qt::CrossPattern, bkHatchFill, hsCross},        {Qt::DiagCrossPattern, bkHatchFill, hsDiagonalCross},
        {Qt::Dense4Pattern, bkSolid, hsHorizontal},
    };
    for (const TCase& c : cases) {
        TVelkGPBrush brush;
        // The half-transparent 0x80102030 shows that alpha survives into both the current and the
        // default colour.
        brush.Assign(QBrush(QColor::fromRgba(0x80102030), c.Style));
        EXPECT_EQ(brush.Kind(), c.Kind) << c.Style;
        EXPECT_EQ(brush.DefaultKind(), c.Kind) << c.Style;
        EXPECT_EQ(brush.HatchStyle(), c.Hatch) << c.Style;
        EXPECT_EQ(brush.Color(), 0x80102030u) << c.Style;
        EXPECT_EQ(brush.DefaultColor(), 0x80102030u) << c.Style;
    }
}

TEST(GPBrush, PrepareScalesAlphaByOpacity)
{
    TVelkGPBrush brush(nullptr, bkSolid, 0x80FF0000);
    // Prepare multiplies alpha by the opacity: 0x80 = 128, × 0.5 = 64 = 0x40.
    brush.Prepare({0, 0, 10, 10}, 0.5f);
    EXPECT_EQ(brush.Color(), 0x40FF0000u);

    TVelkGPBrush other(nullptr, bkSolid, 0x80FF0000);
    // 128 × 0.3 = 38.4 becomes 38 = 0x26; the back colour fades too, 255 × 0.3 = 76.5 becoming 76
    // = 0x4C.
    other.Prepare({0, 0, 10, 10}, 0.3f);
    EXPECT_EQ(other.Color(), 0x26FF0000u); // trunc(38.4)
    EXPECT_EQ(other.BackColor(), 0x4C000000u);
    // The faded colour reaches the Qt brush that Render paints with.
    EXPECT_EQ(Render(other, 1, 1).pixel(0, 0), 0x26FF0000u);

    TVelkGPBrush gradient;
    MakeGradient(gradient, {{Red, 0}, {Green, 0.5f}, {Blue, 1}});
    // Every stop is faded: 255 × 0.5 = 127.5, truncated to 0x7F.
    gradient.Prepare({0, 0, 10, 10}, 0.5f);
    EXPECT_EQ(gradient.Gradient()->GetColor(0), 0x7FFF0000u);
    EXPECT_EQ(gradient.Gradient()->GetColor(1), 0x7F00FF00u);
    EXPECT_EQ(gradient.Gradient()->GetColor(2), 0x7F0000FFu);
}

TEST(GPBrush, SolidAndNoBrush)
{
    TVelkGPBrush brush(nullptr, bkSolid, 0xFF336699);
    EXPECT_EQ(Render(brush, 4, 4).pixel(2, 2), 0xFF336699u);
    brush.SetColor(0xFF996633); // the Qt brush follows
    EXPECT_EQ(Render(brush, 4, 4).pixel(2, 2), 0xFF996633u);
    brush.SetKind(bkNone);
    // bkNone gives a Qt::NoBrush handle, so rendering leaves the image transparent.
    EXPECT_EQ(brush.Handle().style(), Qt::NoBrush);
    EXPECT_EQ(Render(brush, 4, 4).pixel(2, 2), 0u);
}

TEST(GPBrush, LinearGradientLaysTheBlendAcrossTheArea)
{
    // Red and blue levels at the left edge, the middle and the right edge of a
    // 100-pixel-wide area.
    struct TCase {
        const char* Name;
        std::vector<TVelkGPBlendStop> Stops;
        TPointF Start;
        TPointF Stop;
        int Red[3];
        int Blue[3];
    };
    // Start and stop points are fractions of the 100 × 10 area passed to Prepare, and x = 0, 50,
    // 99 sit near 0, 0.5 and 1 of its width. For the line twice as wide, x = 50 is a quarter
    // along, red 255 × 0.75 ≈ 191, and x = 99 near half, 127; for the line from −1 to 1, x = 0 is
    // its middle, 127.
    const TCase cases[] = {
        {"stops at 0.2 and 0.8: the end colours fill the ends",
         {{Red, 0.2f}, {Blue, 0.8f}}, {0, 0}, {1, 0}, {255, 127, 0}, {0, 127, 255}},
        {"a line running backwards: the gradient runs right to left",
         {{Red, 0}, {Blue, 1}}, {1, 0}, {0, 0}, {0, 127, 255}, {255, 127, 0}},
        {"a line twice the area: cut at the colour halfway",
         {{Red, 0}, {Blue, 1}}, {0, 0}, {2, 0}, {255, 191, 127}, {0, 63, 127}},
        {"a line starting before the area: cut at the colour there",
         {{Red, 0}, {Blue, 1}}, {-1, 0}, {1, 0}, {127, 63, 0}, {127, 191, 255}},
    };
    for (const TCase& c : cases) {
        TVelkGPBrush brush;
        MakeGradient(brush, c.Stops);
        brush.Gradient()->StartPosition()->SetPoint(c.Start);
        brush.Gradient()->StopPosition()->SetPoint(c.Stop);
        // Prepare runs before Render so the gradient is laid over this area.
        brush.Prepare({0, 0, 100, 10}, 1);
        const QImage image = Render(brush, 100, 10);
        const int xs[] = {0, 50, 99};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(qRed(image.pixel(xs[i], 5)), c.Red[i], 4) << c.Name << " at " << xs[i];
            EXPECT_NEAR(qBlue(image.pixel(xs[i], 5)), c.Blue[i], 4) << c.Name << " at " << xs[i];
        }
    }
}

TEST(GPBrush, LinearGradientKeepsHardEdgesInOrder)
{
    // Qt keeps one stop per position: the second stop of an edge must still win after it.
    TVelkGPBrush brush;
    // The two stops at 0.5 form a hard edge: pixel 48 is still pure red and pixel 51, just past
    // it, is nearly pure blue with the blend towards green barely begun.
    MakeGradient(brush, {{Red, 0}, {Red, 0.5f}, {Blue, 0.5f}, {Green, 1}});
    brush.Gradient()->StopPosition()->SetPoint({1, 0});
    brush.Prepare({0, 0, 100, 1}, 1);
    const QImage image = Render(brush, 100, 1);
    EXPECT_EQ(image.pixel(48, 0), Red);
    EXPECT_GT(qBlue(image.pixel(51, 0)), 245);
    EXPECT_LT(qGreen(image.pixel(51, 0)), 10);
}

TEST(GPBrush, LinearGradientRunsInTheLineDirectionFromCornerToCorner)
{
    TVelkGPBrush brush;
    MakeGradient(brush, {{Red, 0}, {Blue, 1}});
    // With the default points the line runs down the middle of the area; {10, 20, 110, 70} being
    // left, top, right, bottom, that is from (60, 20) to (60, 70).
    brush.Prepare({10, 20, 110, 70}, 1);
    const auto* vertical = static_cast<const QLinearGradient*>(brush.Handle().gradient());
    EXPECT_EQ(vertical->start(), QPointF(60, 20));
    EXPECT_EQ(vertical->finalStop(), QPointF(60, 70));

    // Start (1, 1) and stop (0, 0) map to the bottom right and top left corners of the 100 × 100
    // area.
    brush.Gradient()->StartPosition()->SetPoint({1, 1});
    brush.Gradient()->StopPosition()->SetPoint({0, 0}); // up and to the left, 45°
    brush.Prepare({0, 0, 100, 100}, 1);
    const auto* diagonal = static_cast<const QLinearGradient*>(brush.Handle().gradient());
    EXPECT_NEAR(diagonal->start().x(), 100, 1e-9);
    EXPECT_NEAR(diagonal->start().y(), 100, 1e-9);
    EXPECT_NEAR(diagonal->finalStop().x(), 0, 1e-9);
    EXPECT_NEAR(diagonal->finalStop().y(), 0, 1e-9);
}

TEST(GPBrush, AGradientOverAnAreaWithoutHeightUsesAHundredthOfAPixel)
{
    TVelkGPBrush brush;
    MakeGradient(brush, {{Red, 0}, {Blue, 1}});
    // Top and bottom are both 10, so the area has no height; the gradient line still gets a length
    // of 0.01 instead of zero.
    brush.Prepare({0, 10, 100, 10}, 1);
    const auto* gradient = static_cast<const QLinearGradient*>(brush.Handle().gradient());
    ASSERT_NE(gradient, nullptr);
    EXPECT_NEAR(gradient->finalStop().y() - gradient->start().y(), 0.01, 1e-6);
}

TEST(GPBrush, LinearWrapModesRepeatOrMirrorBeyondTheStopPosition)
{
    struct TCase {
        TVelkGPWrapMode Mode;
        int Low;
        int High;
    };
    // From black at x = 0 to white at x = 50; x = 60 is 0.2 past the stop position.
    const TCase cases[] = {{wmTile, 40, 60}, {wmTileFlipX, 195, 215}, {wmTileFlipXY, 195, 215}};
    // With wmTile the ramp restarts at the stop, so x = 60 is 0.2 into a new run, about 255 × 0.2
    // = 51; mirrored modes run back from white, 255 × 0.8 = 204. A linear gradient has no second
    // axis, so wmTileFlipXY matches wmTileFlipX.
    for (const TCase& c : cases) {
        TVelkGPBrush brush;
        MakeGradient(brush, {{0xFF000000, 0}, {White, 1}});
        brush.Gradient()->StopPosition()->SetPoint({0.5f, 0});
        brush.SetWrapMode(c.Mode);
        brush.Prepare({0, 0, 100, 1}, 1);
        const int level = qRed(Render(brush, 100, 1).pixel(60, 0));
        EXPECT_GE(level, c.Low) << EnumName(c.Mode).toStdString();
        EXPECT_LE(level, c.High) << EnumName(c.Mode).toStdString();
    }
}

TEST(GPBrush, RadialGradientRunsFromTheEllipseToTheCentrePoint)
{
    // Position 0 is the boundary, 1 the centre point; plateaus make both exact.
    TVelkGPBrush brush;
    MakeGradient(brush, {{Red, 0}, {Red, 0.2f}, {Blue, 0.8f}, {Blue, 1}}, gsRadial);
    brush.Prepare({0, 0, 100, 100}, 1);
    QImage image = Render(brush, 100, 100);
    EXPECT_EQ(image.pixel(50, 50), Blue);
    EXPECT_EQ(image.pixel(2, 50), Red);
    EXPECT_EQ(image.pixel(50, 97), Red);
    EXPECT_EQ(image.pixel(0, 0), Red); // outside the ellipse: the boundary colour
    // Path is the gradient's ellipse: (50, 1) lies just inside its top and (3, 3) in the corner
    // outside it.
    EXPECT_TRUE(brush.Gradient()->Path().contains(QPointF(50, 1)));
    EXPECT_FALSE(brush.Gradient()->Path().contains(QPointF(3, 3)));

    // Moving the centre point to a quarter of the width shifts the blue plateau to (25, 50) while
    // the ellipse stays put, so both side edges remain red.
    brush.Gradient()->RadialTransform()->RotationCenter()->SetPoint({0.25f, 0.5f});
    brush.Prepare({0, 0, 100, 100}, 1);
    image = Render(brush, 100, 100);
    EXPECT_EQ(image.pixel(25, 50), Blue);
    EXPECT_NE(image.pixel(50, 50), Blue);
    EXPECT_EQ(image.pixel(2, 50), Red);
    EXPECT_EQ(image.pixel(97, 50), Red);
}

TEST(GPBrush, RadialGradientIsAnEllipseOverAWideArea)
{
    TVelkGPBrush brush;
    MakeGradient(brush, {{Red, 0}, {Red, 0.2f}, {Blue, 0.8f}, {Blue, 1}}, gsRadial);
    // The ellipse fills the 200 × 50 area with half axes 100 and 25: 15 pixels right of centre is
    // distance 0.15, position 0.85, in the blue plateau; 22 pixels down is 0.88 of the half
    // height, position about 0.12, in the red one.
    brush.Prepare({0, 0, 200, 50}, 1);
    const QImage image = Render(brush, 200, 50);
    EXPECT_EQ(image.pixel(100, 25), Blue);
    EXPECT_EQ(image.pixel(100 + 15, 25), Blue); // 0.15 of the half width
    EXPECT_EQ(image.pixel(100, 25 + 22), Red);  // 0.9 of the half height
}

TEST(GPBrush, DegenerateGradientsFillWithTheColourOfTheirFarEnd)
{
    // Linear: the last stop. Radial: the boundary colour, stop 0 (the last stop as SVG
    // lists them, since radial lists are reversed). Never an error, never NaN for Qt.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct TCase {
        const char* Name;
        TVelkGPGradientStyle Style;
        std::function<void(TVelkGPBrush&)> Setup;
        TRectF Area;
        TVelkGPColor Expected;
    };
    const TRectF area{0, 0, 10, 10};
    // Each case breaks one input: start equal to stop, a NaN point, a NaN area, a zero radius or a
    // matrix with a zero scale; all three sampled pixels must then hold the far-end colour.
    const TCase cases[] = {
        {"linear without length", gsLinear,
         [](TVelkGPBrush& b) {
             b.Gradient()->StartPosition()->SetPoint({0.5f, 0.5f});
             b.Gradient()->StopPosition()->SetPoint({0.5f, 0.5f});
         },
         area, Blue},
        {"tiled linear without length", gsLinear,
         [](TVelkGPBrush& b) {
             b.SetWrapMode(wmTile);
             b.Gradient()->StopPosition()->SetPoint({0, 0});
         },
         area, Blue},
        {"linear with a NaN position", gsLinear, [&](TVelkGPBrush& b) { b.Gradient()->StopPosition()->SetX(nan); },
         area, Blue},
        {"linear over a NaN area", gsLinear, [](TVelkGPBrush&) {}, {0, 0, nan, 10}, Blue},
        {"linear with a singular matrix", gsLinear, [](TVelkGPBrush& b) { b.SetMatrix(CreateScalingMatrix(0, 1)); },
         area, Blue},
        {"radial of radius 0", gsRadial,
         [](TVelkGPBrush& b) { b.Gradient()->RadialTransform()->Scale()->SetPoint({0, 0}); }, area, Red},
        {"radial with a NaN centre point", gsRadial,
         [&](TVelkGPBrush& b) { b.Gradient()->RadialTransform()->RotationCenter()->SetY(nan); }, area, Red},
        {"radial over a NaN area", gsRadial, [](TVelkGPBrush&) {}, {nan, 0, 10, 10}, Red},
        {"radial with a singular matrix", gsRadial, [](TVelkGPBrush& b) { b.SetMatrix(CreateScalingMatrix(1, 0)); },
         area, Red},
    };
    for (const TCase& c : cases) {
        TVelkGPBrush brush;
        MakeGradient(brush, {{Red, 0}, {Green, 0.5f}, {Blue, 1}}, c.Style);
        c.Setup(brush);
        // Prepare meets the degenerate geometry here, and Render afterwards must still fill the
        // whole image.
        brush.Prepare(c.Area, 1);
        const QImage image = Render(brush, 10, 10);
        EXPECT_EQ(image.pixel(0, 0), c.Expected) << c.Name;
        EXPECT_EQ(image.pixel(5, 5), c.Expected) << c.Name;
        EXPECT_EQ(image.pixel(9, 9), c.Expected) << c.Name;
    }
}

TEST(GPBrush, TextureWrapModes)
{
    // A 2 × 2 texture with R G on top and B W below is painted over 6 × 6, so three tiles fit each
    // way.
    constexpr TVelkGPColor R = Red, G = Green, B = Blue, W = White;
    struct TCase {
        TVelkGPWrapMode Mode;
        std::vector<TVelkGPColor> FirstRow;
        std::vector<TVelkGPColor> FirstColumn;
    };
    // Flip modes mirror every second tile: with wmTileFlipX the second tile across reads G R,
    // giving R G G R R G, while the first column is unchanged because only X flips.
    const TCase cases[] = {
        {wmTile, {R, G, R, G, R, G}, {R, B, R, B, R, B}},
        {wmTileFlipX, {R, G, G, R, R, G}, {R, B, R, B, R, B}},
        {wmTileFlipY, {R, G, R, G, R, G}, {R, B, B, R, R, B}},
        {wmTileFlipXY, {R, G, G, R, R, G}, {R, B, B, R, R, B}},
    };
    for (const TCase& c : cases) {
        TVelkGPBrush brush(nullptr, bkBitmap, White);
        brush.SetBitmap(Pixels(2, 2, {R, G, B, W}));
        brush.SetWrapMode(c.Mode);
        const QImage image = Render(brush, 6, 6);
        EXPECT_EQ(Row(image, 0), c.FirstRow) << EnumName(c.Mode).toStdString();
        EXPECT_EQ(Column(image, 0), c.FirstColumn) << EnumName(c.Mode).toStdString();
    }
}

TEST(GPBrush, ClampedTexturePaintsTheImageOnce)
{
    TVelkGPBrush brush(nullptr, bkBitmap, White);
    brush.SetBitmap(Pixels(2, 1, {Red, Blue}));
    // A tiled texture has no paint limit, so PaintArea is empty; in clamp mode it is the image
    // outline through the matrix, the 2 × 1 image moved right by 1 spanning x from 1 to 3.
    EXPECT_FALSE(brush.PaintArea().has_value());
    brush.SetWrapMode(wmClamp);
    brush.SetMatrix(CreateTranslationMatrix(1, 0));
    const std::optional<QPainterPath> area = brush.PaintArea();
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(area->boundingRect(), QRectF(1, 0, 2, 1));
    QPainterPath everything;
    everything.addRect(0, 0, 5, 1);
    // Painting only where the area meets the 5-pixel row draws the image once, leaving pixels 0, 3
    // and 4 transparent.
    EXPECT_EQ(Row(Render(brush, 5, 1, everything.intersected(*area)), 0),
              (std::vector<TVelkGPColor>{0, Red, Blue, 0, 0}));
}

TEST(GPBrush, TextureSourceRectangleAndMatrix)
{
    TVelkGPBrush brush(nullptr, bkBitmap, White);
    brush.SetBitmap(Pixels(4, 1, {Red, Green, Blue, White}));
    // Source rectangle {1, 0, 3, 1} keeps columns 1 and 2, green and blue, and only those are
    // tiled.
    brush.SetBitmapSrcRect({1, 0, 3, 1});
    EXPECT_EQ(Row(Render(brush, 4, 1), 0), (std::vector<TVelkGPColor>{Green, Blue, Green, Blue}));

    // Scaling by 2 across doubles each texture pixel, so the two-pixel source repeats every four
    // pixels.
    brush.SetMatrix(CreateScalingMatrix(2, 1));
    EXPECT_EQ(Row(Render(brush, 6, 1), 0), (std::vector<TVelkGPColor>{Green, Green, Blue, Blue, Green, Green}));

    // A singular matrix squeezes the image to nothing.
    brush.SetMatrix(CreateScalingMatrix(0, 1));
    EXPECT_EQ(Row(Render(brush, 2, 1), 0), (std::vector<TVelkGPColor>{0, 0}));
    // In clamp mode a singular matrix gives an empty paint area rather than no limit.
    brush.SetWrapMode(wmClamp);
    EXPECT_TRUE(brush.PaintArea()->isEmpty());

    brush.SetMatrix(IdentityMatrix);
    // A right edge of 5 lies past the 4-pixel image, so building the Qt brush throws
    // EGDIPException with the invalid parameter message.
    brush.SetBitmapSrcRect({2, 0, 5, 1});
    EXPECT_EQ(MessageOf<EGDIPException>([&] { brush.Handle(); }), u"Invalid Parameter for GDI+ function"_qs);
}

TEST(GPBrush, TextureWithoutImagePaintsTheColourAndOpacityFadesTheImage)
{
    TVelkGPBrush brush(nullptr, bkBitmap, Green);
    // Without a bitmap a texture brush paints its colour.
    EXPECT_EQ(Render(brush, 2, 2).pixel(1, 1), Green);

    brush.SetBitmap(Pixels(1, 1, {Red}));
    // Opacity fades the image itself: alpha lands near 255 × 0.5 while the colour stays red with
    // no green.
    brush.Prepare({0, 0, 2, 2}, 0.5f);
    const QRgb pixel = Render(brush, 2, 2).pixel(1, 1);
    EXPECT_NEAR(qAlpha(pixel), 128, 1);
    EXPECT_EQ(qGreen(pixel), 0);

    // Also when the colours are transparent already (nothing else changes), after the
    // Qt brush has been built.
    TVelkGPBrush clear(nullptr, bkBitmap, 0);
    clear.SetBackColor(0);
    clear.SetBitmap(Pixels(1, 1, {Red}));
    EXPECT_EQ(Render(clear, 1, 1).pixel(0, 0), Red);
    // Opacity 0.5 still reaches the image although both colours are 0 and stay 0 after fading.
    clear.Prepare({0, 0, 1, 1}, 0.5f);
    EXPECT_NEAR(qAlpha(Render(clear, 1, 1).pixel(0, 0)), 128, 1);
}

TEST(GPBrush, HatchTilesThePatternInColorOnBackColor)
{
    TVelkGPBrush brush(nullptr, bkHatchFill, Red);
    brush.SetBackColor(Blue);
    brush.SetHatchStyle(hsCross);
    // Row 8 and pixel (8, 3) lie on the cross lines drawn in Color; (9, 3), beside the vertical
    // line, shows BackColor.
    const QImage image = Render(brush, 16, 16);
    EXPECT_EQ(Row(image, 8), std::vector<TVelkGPColor>(16, Red));
    EXPECT_EQ(image.pixel(8, 3), Red);
    EXPECT_EQ(image.pixel(9, 3), Blue);
}

TEST(GPBrush, LinearShapesBlendTowardsTheSecondColourAtTheFocus)
{
    struct TCase {
        TVelkGPLinearGradientShape Shape;
        float Focus;
        float Scale;
        int Start;
        int Focused;
        int End;
    };
    // Black to white across 100 pixels: the white share at the ends and at the focus.
    const TCase cases[] = {
        {lgsTriangular, 0.5f, 1, 0, 255, 0},
        {lgsTriangular, 0.5f, 0.5f, 0, 127, 0},
        {lgsTriangular, 0, 1, 255, 255, 0},
        {lgsTriangular, 1, 1, 0, 255, 255},
        {lgsBell, 0.5f, 1, 0, 255, 0},
    };
    for (const TCase& c : cases) {
        TVelkGPBrush brush;
        MakeGradient(brush, {{0xFF000000, 0}, {White, 1}});
        brush.Gradient()->StopPosition()->SetPoint({1, 0});
        brush.Gradient()->SetShape(c.Shape);
        brush.Gradient()->SetShapeFocus(c.Focus);
        brush.Gradient()->SetShapeScale(c.Scale);
        brush.Prepare({0, 0, 100, 1}, 1);
        const QImage image = Render(brush, 100, 1);
        // Focus × 100 clamped to the row, so focus 1 reads pixel 99 instead of a pixel 100 that
        // does not exist.
        const int focused = std::clamp(int(c.Focus * 100), 0, 99);
        const std::string name = EnumName(c.Shape).toStdString() + " " + std::to_string(c.Focus);
        EXPECT_NEAR(qRed(image.pixel(0, 0)), c.Start, 4) << name;
        EXPECT_NEAR(qRed(image.pixel(focused, 0)), c.Focused, 4) << name;
        EXPECT_NEAR(qRed(image.pixel(99, 0)), c.End, 4) << name;
    }
}

TEST(GPBrush, GammaCorrectionMixesInLinearLight)
{
    TVelkGPBrush brush;
    MakeGradient(brush, {{0xFF000000, 0}, {White, 1}});
    brush.Gradient()->StopPosition()->SetPoint({1, 0});
    brush.Prepare({0, 0, 100, 1}, 1);
    // Without gamma correction the middle is the plain average, 128 of 255.
    EXPECT_NEAR(qRed(Render(brush, 100, 1).pixel(50, 0)), 128, 4);
    brush.Gradient()->SetGammaCorrection(true);
    brush.Prepare({0, 0, 100, 1}, 1);
    EXPECT_NEAR(qRed(Render(brush, 100, 1).pixel(50, 0)), 186, 6); // 255·0.5^(1/2.2)
}

// A device gradient is drawn as given (geometry, spread) through the brush matrix, is
// not laid out over the area a canvas prepares, fades its stops by the opacity, and
// travels with Assign.
TEST(GPBrush, DeviceGradientDrawsAsGivenThroughTheMatrix)
{
    TVelkGPBrush brush(nullptr, bkGradient, 0xFF000000);
    QLinearGradient linear(0, 0, 2, 0);
    linear.setStops({{0, QColor(255, 0, 0)}, {1, QColor(0, 0, 255)}});
    linear.setSpread(QGradient::ReflectSpread);
    brush.SetDeviceGradient(linear);
    TMatrix scale = IdentityMatrix;
    scale.m11 = 4; // the gradient runs from x = 0 to x = 8
    brush.SetMatrix(scale);
    ASSERT_NE(brush.DeviceGradient(), nullptr);

    // Prepare over a 100 × 100 area does not stretch the device gradient, whose end stays at x =
    // 8.
    brush.Prepare(TRectF{0, 0, 100, 100}, 1);
    std::vector<TVelkGPColor> row = Row(Render(brush, 16, 1), 0);
    EXPECT_GT(ColorRed(row[0]), 230) << "the start";
    EXPECT_GT(ColorBlue(row[7]), 230) << "the end, not the prepared area's";
    // Reflect spread runs pixels 8 to 15 back from blue towards red.
    EXPECT_GT(ColorRed(row[15]), 230) << "reflected back to the start";

    TVelkGPBrush copy;
    // Assign carries the device gradient over; preparing the copy at opacity 0.5 halves the stop
    // alpha to about 127 while the colour stays red.
    copy.Assign(&brush);
    copy.Prepare(TRectF{0, 0, 100, 100}, 0.5f);
    row = Row(Render(copy, 16, 1), 0);
    EXPECT_NEAR(ColorAlpha(row[0]), 127, 1) << "faded by the opacity";
    EXPECT_GT(ColorRed(row[0]), 230);

    // ClearDeviceGradient drops it, so DeviceGradient returns null.
    copy.ClearDeviceGradient();
    EXPECT_EQ(copy.DeviceGradient(), nullptr);
}
