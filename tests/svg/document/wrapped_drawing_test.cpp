/*
 * Tests CalcWrapRect, which computes the rectangle a loaded SVG document occupies within a target
 * rectangle for each wrap mode and scale. It also tests DrawToBitmap, which renders a whole
 * document or a single graphic element into a bitmap. A 200 x 100 picture with a blue corner
 * square serves both, and pixels are read back through the bitmap's QImage handle.
 */
#include "svg/document/wrapped_drawing.h"

#include "graphics/backend/bitmap.h"
#include "svg/document/document.h"
#include "tests/support/gui_application.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// 200 x 100 user units, red with a 20 x 20 blue square at its top left.
const QString Picture = QStringLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
    "<rect width=\"200\" height=\"100\" fill=\"red\"/><rect id=\"corner\" width=\"20\" height=\"20\" "
    "fill=\"blue\"/></svg>");

TEST(CalcWrapRect, TheRectangleThePictureLiesIn)
{
    TSVGDocument document;
    document.LoadFromText(Picture);
    struct Case {
        const char* Name;
        TSVGImageWrapMode Mode;
        float Scale;
        TRectF R;
        TRectF Expected;
    };
    // Fit example: the 200 x 100 picture in a 100 x 100 square scales to 100 x 50, leaving (100 -
    // 50) / 2 = 25 above and below, hence top 25 and bottom 75.
    const Case cases[] = {
        {"fit into a square: centred vertically", iwFit, 1, {0, 0, 100, 100}, {0, 25, 100, 75}},
        {"fit enlarges", iwFit, 1, {0, 0, 400, 400}, {0, 100, 400, 300}},
        {"stretch", iwStretch, 1, {0, 0, 30, 70}, {0, 0, 30, 70}},
        // (301 - 200) / 2 = 50.5 and (151 - 100) / 2 = 25.5 round to the even 50 and 26.
        {"center, odd difference", iwCenter, 1, {0, 0, 301, 151}, {50, 26, 250, 126}},
        {"center scaled", iwCenter, 0.5f, {0, 0, 200, 100}, {50, 25, 150, 75}},
        {"original scaled", iwOriginal, 2, {0, 0, 10, 10}, {0, 0, 400, 200}},
        {"tile", iwTile, 1, {0, 0, 700, 100}, {0, 0, 200, 100}},
    };
    for (const Case& c : cases) {
        // Starting every field at -1 shows that each case writes all four fields.
        TRectF w{-1, -1, -1, -1};
        CalcWrapRect(&document, c.R, c.Mode, w, c.Scale);
        EXPECT_EQ(w, c.Expected) << c.Name;
    }
    TRectF untouched{1, 2, 3, 4};
    // With no document the output rectangle must be left exactly as it was.
    CalcWrapRect(nullptr, {0, 0, 10, 10}, iwFit, untouched, 1);
    EXPECT_EQ(untouched, (TRectF{1, 2, 3, 4}));
}

TEST(DrawToBitmap, FitsThePictureOnePixelInsideTheBitmap)
{
    // Rendering into a bitmap needs the Qt GUI application set up before drawing.
    testing::EnsureGuiApplication();
    TSVGDocument document;
    document.LoadFromText(Picture);
    // 201 x 101 pixels hold the 200 x 100 picture unscaled: its area ends at 200, 100.
    TVelkGPBitmap bitmap(201, 101);
    DrawToBitmap(bitmap, &document, 2, true);
    const QImage& pixels = *bitmap.Handle();
    EXPECT_EQ(pixels.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(pixels.pixel(19, 19), qRgb(0, 0, 255));
    EXPECT_EQ(pixels.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(pixels.pixel(199, 99), qRgb(255, 0, 0));
    // Column 200 and row 100 lie just outside the 200 x 100 picture and must stay fully
    // transparent.
    EXPECT_EQ(qAlpha(pixels.pixel(200, 50)), 0);
    EXPECT_EQ(qAlpha(pixels.pixel(100, 100)), 0);

    // One element alone fills the bitmap, fitted by its own bounds.
    TSVGElement* corner = nullptr;
    ASSERT_TRUE(document.FindID(QStringLiteral("corner"), corner));
    TVelkGPBitmap small(11, 11);
    // The 20 x 20 square is fitted to the small bitmap the same way, so pixel (9, 9) falls inside
    // it.
    DrawToBitmap(small, dynamic_cast<TSVGGraphicElement*>(corner), 2, true);
    EXPECT_EQ(small.Handle()->pixel(9, 9), qRgb(0, 0, 255));
}

} // namespace
} // namespace velk
