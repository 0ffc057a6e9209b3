/*
 * Tests how a bitmap is sized and placed for an image element in each wrap mode. CalcBitmapSize
 * picks a bitmap size from the mode, a scale, the element's size and the control's size.
 * DrawBitmapWrapped draws a bitmap into a rectangle on a canvas. ForEachTile hands out the tile
 * rectangles that cover an area. The fixture draws a small opaque bitmap into a transparent image
 * and probes single pixels.
 */
#include "svg/values/image_wrap.h"

#include "graphics/backend/bitmap.h"
#include "graphics/backend/canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>

namespace velk {
namespace {

TEST(CalcBitmapSize, SizesPerModeAndTheSideLimit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* Name;
        TSVGImageWrapMode Mode;
        float Scale, ElementWidth, ElementHeight, ControlWidth, ControlHeight;
        TSizeF Expected;
    };
    // Sides are capped at 8096 and the aspect ratio is kept: 10000 x 5000 becomes 8096 x 4048,
    // while 10000 x 20000 first becomes 8096 x 16192 and then 4048 x 8096. Fit divides by the
    // larger ratio: 200/100 = 2 against 100/100 = 1 gives 100 x 50. For 20 x 10 in 100 x 100 it
    // multiplies by 5. Stretch ignores the scale.
    const Case cases[] = {
        {"original at the width limit", iwOriginal, 1, 10000, 5000, 100, 100, {8096, 4048}},
        {"original at the height limit", iwOriginal, 1, 5000, 10000, 100, 100, {4048, 8096}},
        {"both limits: width first, then height", iwTile, 1, 10000, 20000, 100, 100, {4048, 8096}},
        {"original scaled", iwCenter, 0.5f, 200, 100, 10, 10, {100, 50}},
        {"fit: the larger ratio", iwFit, 1, 200, 100, 100, 100, {100, 50}},
        {"fit enlarges", iwFit, 1, 20, 10, 100, 100, {100, 50}},
        {"stretch: the control", iwStretch, 3, 200, 100, 120, 30, {120, 30}},
        {"an element without area counts as stretch", iwOriginal, 1, 0, 100, 120, 30, {120, 30}},
        {"fit into a control without area", iwFit, 1, 200, 100, 0, 100, {0, 0}},
        {"a NaN size", iwOriginal, 1, nan, 100, 100, 100, {0, 0}},
    };
    for (const Case& c : cases) {
        const TSizeF size =
            CalcBitmapSize(c.Mode, c.Scale, c.ElementWidth, c.ElementHeight, c.ControlWidth, c.ControlHeight);
        EXPECT_FLOAT_EQ(size.Width, c.Expected.Width) << c.Name;
        EXPECT_FLOAT_EQ(size.Height, c.Expected.Height) << c.Name;
    }
}

// A 20 x 10 bitmap: red, with its top left pixel blue, drawn into a 60 x 40 image.
class DrawBitmapWrappedTest : public ::testing::Test {
protected:
    // The premultiplied ARGB target keeps an alpha channel, which Painted reads.
    DrawBitmapWrappedTest() : Bitmap(20, 10), Target(60, 40, QImage::Format_ARGB32_Premultiplied)
    {
        Bitmap.Handle()->fill(qRgb(255, 0, 0));
        Bitmap.Handle()->setPixel(0, 0, qRgb(0, 0, 255));
        Target.fill(Qt::transparent);
    }

    QImage Draw(TSVGImageWrapMode Mode, TRectF R = {0, 0, 60, 40}, float PixelRatio = 1)
    {
        {
            TVelkGPCanvas canvas(Target);
            DrawBitmapWrapped(canvas, Bitmap, R, 1, Mode, PixelRatio);
        }
        return Target;
    }

    TVelkGPBitmap Bitmap;
    QImage Target;
};

bool Painted(const QImage& Image, int X, int Y)
{
    // Target starts fully transparent and the bitmap is opaque, so an alpha of 255 means the
    // bitmap covered this pixel.
    return qAlpha(Image.pixel(X, Y)) == 255;
}

TEST_F(DrawBitmapWrappedTest, PlacesTheBitmapPerMode)
{
    struct Probe {
        int X, Y;
        bool Painted;
    };
    struct Case {
        const char* Name;
        TSVGImageWrapMode Mode;
        TRectF R;
        std::vector<Probe> Probes;
    };
    // Each set of probes pairs a pixel just inside an edge of the expected placement with one just
    // outside it.
    const std::vector<Case> cases = {
        // At the top left, cut to R.
        {"original", iwOriginal, {0, 0, 60, 40}, {{0, 0, true}, {19, 9, true}, {20, 5, false}, {5, 10, false}}},
        {"original cut by R", iwOriginal, {0, 0, 10, 5}, {{9, 4, true}, {10, 4, false}, {9, 5, false}}},
        // 20 x 10 is not enlarged: centred at (20, 15).
        {"fit", iwFit, {0, 0, 60, 40}, {{19, 20, false}, {20, 15, true}, {39, 24, true}, {40, 20, false}, {30, 14, false}}},
        {"stretch", iwStretch, {0, 0, 60, 40}, {{0, 0, true}, {59, 39, true}}},
        // Three columns and four rows of tiles cover 60 x 40.
        {"tile", iwTile, {0, 0, 60, 40}, {{0, 0, true}, {59, 39, true}, {40, 30, true}}},
        // (60 - 20) / 2 = 20, (40 - 10) / 2 = 15.
        {"center", iwCenter, {0, 0, 60, 40}, {{19, 15, false}, {20, 15, true}, {20, 14, false}, {39, 24, true}}},
    };
    for (const Case& c : cases) {
        // Each mode draws onto a cleared target, so no pixels are left over from the previous
        // case.
        Target.fill(Qt::transparent);
        const QImage image = Draw(c.Mode, c.R);
        for (const Probe& p : c.Probes)
            EXPECT_EQ(Painted(image, p.X, p.Y), p.Painted) << c.Name << " at " << p.X << ", " << p.Y;
    }
    // Each tile starts with the bitmap's own top left pixel.
    Target.fill(Qt::transparent);
    const QImage tiled = Draw(iwTile);
    // Tiles of 20 x 10 start at multiples of 20 and 10. These points are therefore tile origins
    // and must show the blue corner pixel.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{20, 10}, std::pair{40, 30}})
        EXPECT_EQ(tiled.pixel(x, y), qRgb(0, 0, 255)) << x << ", " << y;
}

TEST_F(DrawBitmapWrappedTest, PixelRatioGivesTheBitmapItsLogicalSize)
{
    // At two pixels per unit the 20 x 10 bitmap is 10 x 5 units: centred at (25, 18).
    const QImage image = Draw(iwCenter, {0, 0, 60, 40}, 2);
    // With the centre at (30, 20), the 10 x 5 bitmap spans x 25 to 35 and y 17.5 to 22.5. The four
    // probes sit on either side of its left and right edges.
    EXPECT_FALSE(Painted(image, 24, 20));
    EXPECT_TRUE(Painted(image, 25, 18));
    EXPECT_TRUE(Painted(image, 34, 22));
    EXPECT_FALSE(Painted(image, 35, 20));
}

} // namespace
} // namespace velk

namespace velk {
namespace {

// Tiles cover the area from its top left with one more beyond each edge; a tiling finer
// than the cap (a tiny element, a hostile size) draws nothing rather than hang.
TEST(ForEachTile, CoversTheAreaAndStaysBounded)
{
    struct Case {
        const char* Name;
        TRectF R;
        float Width, Height;
        int Tiles;
        TRectF Last;
    };
    // These cases fit a count of (floor(width / tile width) + 2) columns times the same for rows.
    // 100 / 40 gives 2 + 2 = 4 columns and 50 / 20 gives 4 rows, so 16 tiles, the last spanning
    // 120 to 160 by 60 to 80. 254 x 254 in 1 x 1 tiles makes 256 x 256 = 65536, which is the cap.
    // 255 wide would make 257 x 256, so nothing is drawn.
    const Case cases[] = {
        {"100 x 50 in 40 x 20", {0, 0, 100, 50}, 40, 20, 16, {120, 60, 160, 80}},
        {"a whole number of tiles still gets one more", {0, 0, 80, 40}, 40, 20, 16, {120, 60, 160, 80}},
        {"tiny tiles", {0, 0, 100, 100}, 1e-4f, 1e-4f, 0, {}},
        {"not a number", {0, 0, 100, 100}, std::nanf(""), 10, 0, {}},
        {"just within the cap", {0, 0, 254, 254}, 1, 1, 65536, {255, 255, 256, 256}},
        {"just over it", {0, 0, 255, 254}, 1, 1, 0, {}},
    };
    for (const Case& c : cases) {
        int tiles = 0;
        TRectF last{};
        ForEachTile(c.R, c.Width, c.Height, [&](const TRectF& Tile) {
            ++tiles;
            last = Tile;
        });
        EXPECT_EQ(tiles, c.Tiles) << c.Name;
        EXPECT_EQ(last, c.Last) << c.Name;
    }
}

} // namespace
} // namespace velk
