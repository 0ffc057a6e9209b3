/*
 * Tests the canvas clip region: combining shapes, partial coverage at edges between pixels, world
 * versus device coordinates under a matrix, hit tests on a canvas with no painter, empty and
 * cleared clips, copies and change events. Each drawing test clips a 10 x 10 white image, fills
 * all of it red through FillAll, and probes which pixels turned red. Bounds are read both from
 * ClipArea, in device pixels, and from ClipRegion, in world units.
 */
#include "graphics/backend/canvas_region.h"

#include "graphics/backend/brush.h"
#include "graphics/backend/canvas.h"
#include "platform/exceptions.h"
#include "tests/support/gui_application.h"
#include "tests/support/test_support.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace velk {
namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Red = 0xFFFF0000;

class CanvasRegion : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::EnsureGuiApplication(); }
    // QImage's constructor leaves the pixels uninitialised, so each test starts from a known white
    // image.
    void SetUp() override { FImage.fill(White); }

    // Fills the whole image in red through the canvas's clip.
    void FillAll(TVelkGPCanvas& Canvas)
    {
        // Resets the matrix so the rectangle covers every device pixel whatever matrix the test
        // set; only the clip limits the fill.
        Canvas.Fill().SetColor(Red);
        Canvas.SetMatrix(IdentityMatrix);
        Canvas.FillRect(TRectF{0, 0, 10, 10}, 1);
    }

    QImage FImage{10, 10, QImage::Format_ARGB32_Premultiplied};
};

TEST_F(CanvasRegion, CombiningClipsTheDrawing)
{
    TVelkGPCanvas canvas(FImage);
    canvas.ClipRegion().Combine(TRectF{0, 0, 5, 10}, cmIntersect);
    canvas.ClipRegion().Combine(TRect{3, 0, 8, 10}, cmUnion);
    // Intersecting with 0..5 and then uniting with 3..8 leaves 0..8.
    EXPECT_EQ(canvas.GetClipRect(), (TRect{0, 0, 8, 10}));
    FillAll(canvas);
    EXPECT_EQ(FImage.pixel(7, 5), Red);
    EXPECT_EQ(FImage.pixel(8, 5), White);
}

TEST_F(CanvasRegion, RectangleBetweenPixelsClipsWithCoverage)
{
    // Qt would clip a plain rectangle to whole pixels; with antialiasing the pixels the
    // edges cross are covered in part, and whole pixels stay whole.
    for (const bool antialiased : {true, false}) {
        SCOPED_TRACE(antialiased);
        FImage.fill(White);
        TVelkGPCanvas canvas(FImage);
        // The test passes 4 for the antialiased case and 3 for the other.
        canvas.SetSmoothingMode(antialiased ? 4 : 3);
        canvas.ClipRegion().Combine(TRectF{2.5f, 0, 7, 10}, cmIntersect);
        FillAll(canvas);
        // Green of red over white tracks the uncovered share: pixel 2 is half inside the clip edge
        // at 2.5, so it should be near 128.
        const int green = qGreen(FImage.pixel(2, 5));
        if (antialiased) {
            EXPECT_GT(green, 64);
            EXPECT_LT(green, 192);
        } else {
            EXPECT_TRUE(green == 0 || green == 255) << green;
        }
        EXPECT_EQ(FImage.pixel(1, 5), White);
        EXPECT_EQ(FImage.pixel(3, 5), Red);
        EXPECT_EQ(FImage.pixel(6, 5), Red);
        EXPECT_EQ(FImage.pixel(7, 5), White);
    }
}

TEST_F(CanvasRegion, WholePixelSidesKeepTheCoverageOfAPartialRow)
{
    // Qt takes a clip whose rows all cover the same pixels for a hard rectangle: a top or
    // bottom between pixels must still be covered in part.
    struct TCase {
        // PartialRow is the row the fractional edge crosses; WholeRow is its neighbour inside the
        // clip, probed at columns 1, 4 and 7 against the clip's 2..7.
        const char* Name;
        TRectF Clip;
        int PartialRow;
        int WholeRow;
    } cases[] = {
        {"top between pixels", TRectF{2, 2.5f, 7, 10}, 2, 3},
        {"bottom between pixels", TRectF{2, 0, 7, 7.5f}, 7, 6},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FImage.fill(White);
        TVelkGPCanvas canvas(FImage);
        canvas.SetSmoothingMode(4);
        canvas.ClipRegion().Combine(c.Clip, cmIntersect);
        FillAll(canvas);
        const int green = qGreen(FImage.pixel(4, c.PartialRow));
        EXPECT_GT(green, 64);
        EXPECT_LT(green, 192);
        EXPECT_EQ(FImage.pixel(4, c.WholeRow), Red);
        EXPECT_EQ(FImage.pixel(1, c.WholeRow), White);
        EXPECT_EQ(FImage.pixel(7, c.WholeRow), White);
    }
}

TEST_F(CanvasRegion, RectangleEndingInTheOutermostPixelsStaysWholePixels)
{
    // A drawing fitted to an image of its size rounded up: a path clip would cost a
    // rasterisation on every restore for the sake of the last column alone.
    TVelkGPCanvas canvas(FImage);
    canvas.SetSmoothingMode(4);
    canvas.ClipRegion().Combine(TRectF{0, 0, 9.7f, 10}, cmIntersect);
    FillAll(canvas);
    // Pixel 9 is only 70% inside the clip yet comes out fully red.
    EXPECT_EQ(FImage.pixel(9, 5), Red);
}

TEST_F(CanvasRegion, IsInWorldCoordinates)
{
    TVelkGPCanvas canvas(FImage);
    // World x is doubled and then moved 4 right, so world 0..2 becomes device 4..8.
    canvas.SetMatrix(MatrixMultiply(CreateScalingMatrix(2, 1), CreateTranslationMatrix(4, 0)));
    canvas.ClipRegion().Combine(TRectF{0, 0, 2, 10}, cmIntersect);
    EXPECT_EQ(canvas.ClipArea().Bounds(), (TRectF{4, 0, 8, 10}));
    EXPECT_EQ(canvas.ClipRegion().GetBounds(), (TRectF{0, 0, 2, 10}));
    EXPECT_TRUE(canvas.ClipRegion().IsVisible(TPointF{1, 1}));
    canvas.ClipRegion().Translate(1.0f, 0.0f); // one world unit: two device pixels
    EXPECT_EQ(canvas.ClipArea().Bounds(), (TRectF{6, 0, 10, 10}));

    // World bounds now equal the device bounds 6..10.
    canvas.SetMatrix(IdentityMatrix); // the device clip stays where it is
    EXPECT_EQ(canvas.ClipRegion().GetBounds(), (TRectF{6, 0, 10, 10}));
    FillAll(canvas);
    EXPECT_EQ(FImage.pixel(6, 5), Red);
    EXPECT_EQ(FImage.pixel(5, 5), White);
}

TEST_F(CanvasRegion, HitTestsWithoutAPainter)
{
    TVelkGPCanvas canvas;
    canvas.ClipRegion().Combine(TRectF{0, 0, 5, 5}, cmIntersect);
    EXPECT_TRUE(canvas.ClipRegion().IsVisible(TPointF{1, 1}));
    EXPECT_FALSE(canvas.ClipRegion().IsVisible(TPointF{8, 8}));
    // A rectangle that only partly overlaps the clip still counts as visible.
    EXPECT_TRUE(canvas.ClipRegion().IsVisible(TRectF{4, 4, 9, 9}));
    EXPECT_FALSE(canvas.HandleAllocated());
}

TEST_F(CanvasRegion, EmptyClipDrawsNothingAndClearRemovesIt)
{
    TVelkGPCanvas canvas(FImage);
    canvas.ClipRegion().Combine(TRectF{0, 0, 2, 2}, cmIntersect);
    canvas.ClipRegion().Combine(TRectF{5, 5, 8, 8}, cmIntersect);
    // Two disjoint intersections leave nothing.
    EXPECT_TRUE(canvas.ClipRegion().IsEmpty());
    FillAll(canvas);
    EXPECT_EQ(FImage.pixel(1, 1), White);
    EXPECT_EQ(FImage.pixel(6, 6), White);

    canvas.ClipRegion().Clear();
    EXPECT_TRUE(canvas.ClipArea().Infinite);
    // Cleared, the canvas has no clip, yet the region does not report itself infinite.
    EXPECT_FALSE(canvas.ClipRegion().IsInfinite());
    FillAll(canvas);
    EXPECT_EQ(FImage.pixel(9, 9), Red);
}

TEST_F(CanvasRegion, AssignCloneAndRefusedInfinite)
{
    TVelkGPCanvas canvas;
    const TVelkGPRegion region(&canvas, TRectF{1, 2, 3, 4});
    canvas.SetClipRegion(region);
    EXPECT_EQ(canvas.ClipArea().Bounds(), (TRectF{1, 2, 3, 4}));

    // A clone of the canvas's clip, checked to keep the exact class and to be independent of it.
    const auto copy = canvas.ClipRegion().CloneAs<TVelkGPRegion>();
    EXPECT_EQ(&copy->ClassInfo(), &TVelkGPRegion::StaticClass());
    canvas.ClipRegion().Clear();
    EXPECT_EQ(copy->GetBounds(), (TRectF{1, 2, 3, 4})); // a copy, not the clip

    // The canvas's clip refuses to become infinite and raises instead.
    EXPECT_EQ(testing::MessageOf<EInvalidOperation>([&] { canvas.ClipRegion().MakeInfinite(); }),
              u"Invalid canvas operation"_qs);
}

TEST_F(CanvasRegion, ChangesRaiseTheRegionEvent)
{
    TVelkGPCanvas canvas;
    int changes = 0;
    canvas.ClipRegion().OnChange = [&](TObject*) { ++changes; };
    canvas.ClipRegion().Combine(TRectF{0, 0, 5, 5}, cmIntersect);
    canvas.ClipRegion().Clear();
    // One Combine and one Clear give one event each.
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace velk
