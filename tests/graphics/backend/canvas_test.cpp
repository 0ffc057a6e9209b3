/*
 * Tests drawing through a canvas onto a QImage, a backend bitmap, a caller's QPainter, or no
 * target at all for a measuring canvas. Results are read back as pixels of white 12 x 12 images,
 * or from the painter that Handle returns, which the canvas opens only on its first drawing or its
 * first Handle call. Tables of cases map each mode setter onto Qt render hints and composition
 * modes, and probe pixel colours after each compatibility shape. Other tests cover the exceptions
 * for bad parameters, failed allocations and refused pixel operations, and the platform-canvas
 * calls that draw nothing.
 */
#include "graphics/backend/canvas.h"

#include "graphics/backend/backend_path.h"
#include "graphics/backend/bitmap.h"
#include "graphics/backend/brush.h"
#include "graphics/backend/font.h"
#include "graphics/backend/gp_exception.h"
#include "graphics/backend/pen.h"
#include "graphics/geometry/path_data.h"
#include "platform/exceptions.h"
#include "tests/support/gui_application.h"
#include "tests/support/test_support.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace velk {
namespace {

// Opaque white as a QRgb, for direct comparison with QImage::pixel.
constexpr QRgb White = 0xFFFFFFFF;
constexpr TVelkGPColor Red = 0xFFFF0000;
constexpr TVelkGPColor Blue = 0xFF0000FF;

// A premultiplied image filled white, 12 x 12 unless a size is given, so any drawn colour stands
// out.
QImage WhiteImage(int Width = 12, int Height = 12)
{
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(White);
    return image;
}

class Canvas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::EnsureGuiApplication(); }
};

TEST_F(Canvas, MeasuringCanvasDrawsWithoutATarget)
{
    // A canvas without a target opens its painter on the first drawing; that painter's device is 1
    // pixel wide, while the canvas still reports 96 pixels per inch.
    TVelkGPCanvas canvas;
    EXPECT_FALSE(canvas.HandleAllocated());
    canvas.FillRect(TRectF{0, 0, 10, 10}, 1);
    EXPECT_TRUE(canvas.HandleAllocated());
    EXPECT_EQ(canvas.Handle().device()->width(), 1);
    EXPECT_EQ(canvas.PixelsPerInchX(), 96);
}

// Each mode lands on the painter the same way whether set before or after it opens.
TEST_F(Canvas, ModesMapOntoThePainter)
{
    // Each case pairs a setter with a check on the opened painter; an empty setter tests the
    // default.
    struct Case {
        const char* Name;
        std::function<void(TVelkGPCanvas&)> Set;
        std::function<bool(const QPainter&)> Holds;
    };
    const auto hint = [](QPainter::RenderHint Hint, bool On) {
        return [Hint, On](const QPainter& P) { return P.testRenderHint(Hint) == On; };
    };
    // Smoothing 2, 4 and 5 turn antialiasing on, while 3 and the default leave it off;
    // interpolation 7 turns smooth pixmap transforms on and 5 turns them off.
    const Case cases[] = {
        {"smoothing high quality", [](TVelkGPCanvas& C) { C.SetSmoothingMode(2); }, hint(QPainter::Antialiasing, true)},
        {"smoothing anti-alias", [](TVelkGPCanvas& C) { C.SetSmoothingMode(4); }, hint(QPainter::Antialiasing, true)},
        {"smoothing 8x8", [](TVelkGPCanvas& C) { C.SetSmoothingMode(5); }, hint(QPainter::Antialiasing, true)},
        {"smoothing none", [](TVelkGPCanvas& C) { C.SetSmoothingMode(3); }, hint(QPainter::Antialiasing, false)},
        {"smoothing default", [](TVelkGPCanvas&) {}, hint(QPainter::Antialiasing, false)},
        {"text single bit", [](TVelkGPCanvas& C) { C.SetTextRenderingHint(trhSingleBitPerPixel); },
         hint(QPainter::TextAntialiasing, false)},
        {"text anti-alias", [](TVelkGPCanvas& C) { C.SetTextRenderingHint(trhAntiAliasGridFit); },
         hint(QPainter::TextAntialiasing, true)},
        {"interpolation bicubic", [](TVelkGPCanvas& C) { C.SetInterpolationMode(7); },
         hint(QPainter::SmoothPixmapTransform, true)},
        {"interpolation nearest", [](TVelkGPCanvas& C) { C.SetInterpolationMode(5); },
         hint(QPainter::SmoothPixmapTransform, false)},
        {"source copy", [](TVelkGPCanvas& C) { C.SetCompositingMode(cmSourceCopy); },
         [](const QPainter& P) { return P.compositionMode() == QPainter::CompositionMode_Source; }},
        {"source over", [](TVelkGPCanvas&) {},
         [](const QPainter& P) { return P.compositionMode() == QPainter::CompositionMode_SourceOver; }},
    };
    for (const Case& c : cases) {
        // Each case runs twice: set before the painter exists, where the value must be kept and
        // handed over when Handle opens it, and set after, where it must reach the open painter at
        // once.
        for (const bool before : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (before ? " before" : " after"));
            QImage image = WhiteImage();
            TVelkGPCanvas canvas(image);
            if (before) {
                c.Set(canvas);
                // Setting a mode must not open the painter by itself.
                EXPECT_FALSE(canvas.HandleAllocated());
                canvas.Handle();
            } else {
                canvas.Handle();
                c.Set(canvas);
            }
            EXPECT_TRUE(c.Holds(canvas.Handle()));
        }
    }
}

TEST_F(Canvas, InvalidModeValuesRaiseAndKeepTheMode)
{
    // Each setter gets one out-of-range value: smoothing 6, interpolation 8, pixel offset 5,
    // compositing quality 5, text contrast 13, and a page scale of zero or infinity.
    const std::function<void(TVelkGPCanvas&)> setters[] = {
        [](TVelkGPCanvas& C) { C.SetSmoothingMode(6); },
        [](TVelkGPCanvas& C) { C.SetInterpolationMode(8); },
        [](TVelkGPCanvas& C) { C.SetPixelOffsetMode(5); },
        [](TVelkGPCanvas& C) { C.SetCompositingQuality(5); },
        [](TVelkGPCanvas& C) { C.SetTextContrast(13); },
        [](TVelkGPCanvas& C) { C.SetPageScale(0); },
        [](TVelkGPCanvas& C) { C.SetPageScale(std::numeric_limits<float>::infinity()); },
    };
    for (const auto& set : setters) {
        TVelkGPCanvas canvas;
        // Each raises EGDIPException with the invalid-parameter message and leaves every mode at
        // its default, so a failing setter stores nothing.
        EXPECT_EQ(testing::MessageOf<EGDIPException>([&] { set(canvas); }), u"Invalid Parameter for GDI+ function"_qs);
        EXPECT_EQ(canvas.SmoothingMode(), 0);
        EXPECT_EQ(canvas.InterpolationMode(), 0);
        EXPECT_EQ(canvas.PixelOffsetMode(), 0);
        EXPECT_EQ(canvas.CompositingQuality(), 0);
        EXPECT_EQ(canvas.TextContrast(), 0);
        EXPECT_EQ(canvas.PageScale(), 1);
    }
}

TEST_F(Canvas, TrySmoothingModeReportsInsteadOfRaising)
{
    TVelkGPCanvas canvas;
    // TrySmoothingMode returns false instead of raising: 99 is refused, the earlier mode 2 stays,
    // and mode 2 reaches the painter as antialiasing.
    EXPECT_TRUE(canvas.TrySmoothingMode(2));
    EXPECT_EQ(canvas.SmoothingMode(), 2);
    EXPECT_FALSE(canvas.TrySmoothingMode(99));
    EXPECT_EQ(canvas.SmoothingMode(), 2);
    EXPECT_TRUE(canvas.Handle().testRenderHint(QPainter::Antialiasing));

    // No painter can be opened on a null image.
    QImage null;
    // A null image gives no painter, so even a valid mode is refused and left at 0, and Handle
    // raises the invalid-parameter exception.
    TVelkGPCanvas nowhere(null);
    EXPECT_FALSE(nowhere.TrySmoothingMode(2));
    EXPECT_EQ(nowhere.SmoothingMode(), 0);
    EXPECT_EQ(testing::MessageOf<EGDIPException>([&] { nowhere.Handle(); }), u"Invalid Parameter for GDI+ function"_qs);
}

TEST_F(Canvas, MatrixAndPageScaleTransformTheDrawing)
{
    QImage image = WhiteImage();
    TVelkGPCanvas canvas(image);
    canvas.Fill().SetColor(Red);
    // The translation by 6 is applied and the painter opened, then replaced by (1, 2); with page
    // scale 2 applied after it, the unit square maps to device (2, 4) to (4, 6), which fills x 2
    // to 3 and y 4 to 5.
    canvas.SetMatrix(CreateTranslationMatrix(6, 0));
    canvas.Handle();
    canvas.SetMatrix(CreateTranslationMatrix(1, 2)); // replaces, never composes
    canvas.SetPageScale(2);                          // then the page scale
    canvas.FillRect(TRectF{0, 0, 1, 1}, 1);
    EXPECT_EQ(image.pixel(2, 4), 0xFFFF0000);
    EXPECT_EQ(image.pixel(3, 5), 0xFFFF0000);
    EXPECT_EQ(image.pixel(4, 6), White);
    EXPECT_EQ(image.pixel(1, 3), White);
}

TEST_F(Canvas, ClearFillsInsideTheClipReplacingPixels)
{
    QImage image = WhiteImage();
    {
        // The canvas is destroyed at the end of this block, before the pixels are read.
        TVelkGPCanvas canvas(image);
        // The clip is in device pixels as well: it ends at x 6, not 18, so columns 0 to 5 are
        // cleared and column 6 stays white.
        canvas.SetMatrix(CreateScalingMatrix(3, 3)); // Clear ignores the transform
        canvas.SetClipArea(TVelkGPRegionArea::FromRect({0, 0, 6, 12}));
        canvas.Clear(0x80FF0000);
    }
    // Reads the stored word directly, because QImage::pixel would undo the premultiplication;
    // 0x80FF0000 premultiplied by alpha 0x80 gives 0x80800000.
    const auto raw = [&](int X, int Y) { return reinterpret_cast<const QRgb*>(image.constScanLine(Y))[X]; };
    EXPECT_EQ(raw(1, 1), 0x80800000u); // premultiplied, not blended with the white
    EXPECT_EQ(raw(5, 11), 0x80800000u);
    EXPECT_EQ(raw(6, 1), White);
}

TEST_F(Canvas, DrawsOnABackendImage)
{
    // The left part, x 0 to 3, is drawn blue; an untouched pixel of the bitmap reads 0.
    TVelkGPBitmap bitmap(6, 6);
    {
        TVelkGPCanvas canvas(bitmap);
        canvas.Fill().SetColor(Blue);
        canvas.FillRect(TRectF{0, 0, 3, 6}, 1);
    }
    EXPECT_EQ(bitmap.Pixels(1, 1), Blue);
    EXPECT_EQ(bitmap.Pixels(4, 1), 0u);

    // A default-constructed image has nothing to paint on, so building a canvas on it raises the
    // invalid-parameter exception.
    TVelkGPImage empty;
    EXPECT_EQ(testing::MessageOf<EGDIPException>([&] { TVelkGPCanvas canvas(empty); }),
              u"Invalid Parameter for GDI+ function"_qs);
}

TEST_F(Canvas, PlatformPainterTransformIsTheBase)
{
    QImage image = WhiteImage();
    // The caller's painter has a scale of 2, a blue brush and a green pen 3 wide.
    QPainter painter(&image);
    painter.scale(2, 2); // as a widget painter scaled for a high-density screen
    painter.setBrush(QColor(0, 0, 255));
    painter.setPen(QPen(QColor(0, 255, 0), 3));
    {
        // The canvas picks up its brush and pen from the painter and applies its own matrix and
        // clip on top of the painter's transform.
        TVelkGPCanvas canvas(painter);
        EXPECT_EQ(canvas.Brush().Color(), Blue);
        EXPECT_EQ(canvas.Pen().Color(), 0xFF00FF00u);
        EXPECT_EQ(canvas.Pen().Thickness(), 3);
        canvas.SetMatrix(CreateTranslationMatrix(1, 0));
        canvas.SetClipArea(TVelkGPRegionArea::FromRect({0, 0, 3, 6})); // device space = the painter's base
        canvas.FillRect(TRectF{0, 0, 4, 4}, 1);
    }
    // Drawn at x 1 ... 3 (clipped) under the painter's scale: device pixels 2 ... 5.
    EXPECT_EQ(image.pixel(1, 1), White);
    // In y the rectangle spans 0 to 4 and the clip 0 to 6, which gives device rows 0 to 7, so row
    // 7 is blue and row 8 white.
    EXPECT_EQ(image.pixel(2, 1), 0xFF0000FF);
    EXPECT_EQ(image.pixel(5, 7), 0xFF0000FF);
    EXPECT_EQ(image.pixel(6, 1), White);
    EXPECT_EQ(image.pixel(2, 8), White);
    // The painter got its own state back.
    EXPECT_EQ(painter.worldTransform(), QTransform::fromScale(2, 2));
    EXPECT_FALSE(painter.hasClipping());
}

TEST_F(Canvas, ScreenshotIsATransparentBitmapOfTheSize)
{
    TVelkGPCanvas canvas;
    // The bitmap has the requested size and the probed pixel reads 0; a huge size raises
    // out-of-memory, and a negative width raises invalid-parameter.
    const auto shot = canvas.MakeScreenshot(3, 4);
    EXPECT_EQ(shot->Width(), 3u);
    EXPECT_EQ(shot->Height(), 4u);
    EXPECT_EQ(shot->Pixels(2, 3), 0u);
    EXPECT_EQ(testing::MessageOf<EGDIPException>([&] { canvas.MakeScreenshot(100000, 100000); }),
              u"Out Of Memory in GDI+ layer"_qs);
    EXPECT_EQ(testing::MessageOf<EGDIPException>([&] { canvas.MakeScreenshot(-1, 4); }),
              u"Invalid Parameter for GDI+ function"_qs);
}

TEST_F(Canvas, BackendPathFromPathData)
{
    TVelkGPCanvas canvas;
    TVelkPathData data;
    data.MoveTo({1, 2});
    data.LineTo({5, 2});
    // Converts path data into a backend path owned by the canvas; the move and the line give two
    // points.
    const auto path = canvas.VelkGPPath(data);
    EXPECT_EQ(path->Owner(), &canvas);
    EXPECT_EQ(path->Count(), 2);
}

TEST_F(Canvas, PixelOperationsAreRefused)
{
    TVelkGPCanvas canvas;
    // Pixel reads and writes, flood fill and orientation are refused, and each raises
    // EInvalidOperation with the same message.
    const std::function<void()> operations[] = {
        [&] { canvas.GetPixel(0, 0); },
        [&] { canvas.SetPixel(0, 0, Qt::red); },
        [&] { canvas.FloodFill(0, 0, Qt::red, fsSurface); },
        [&] { canvas.GetCanvasOrientation(); },
    };
    for (const auto& operation : operations)
        EXPECT_EQ(testing::MessageOf<EInvalidOperation>(operation), u"Invalid canvas operation"_qs);
}

TEST_F(Canvas, UnsupportedRasterOperationsDrawNothing)
{
    QImage image = WhiteImage();
    const QImage before = image;
    TVelkGPCanvas canvas(image);
    canvas.Fill().SetColor(Red);
    // None of these calls may change the image, which must still equal the copy taken before them.
    canvas.Arc(0, 0, 10, 10, 0, 5, 10, 5);
    canvas.ArcTo(0, 0, 10, 10, 0, 5, 10, 5);
    canvas.AngleArc(5, 5, 4, 0, 90);
    canvas.Chord(0, 0, 10, 10, 0, 5, 10, 5);
    canvas.Pie(0, 0, 10, 10, 0, 5, 10, 5);
    canvas.RoundRect(0, 0, 10, 10, 2, 2);
    canvas.BrushCopy({0, 0, 5, 5}, before, {0, 0, 5, 5}, Qt::red);
    canvas.StretchDraw({0, 0, 5, 5}, before);
    TRect rect{0, 0, 10, 10};
    QString text = u"x"_qs;
    canvas.TextRect(rect, text);
    canvas.Refresh();
    EXPECT_EQ(image, before);
}

// The platform-canvas shapes, probed on a 12 x 12 image with a red fill and a blue
// stroke two pixels wide (so aliased edges cover whole pixels).
TEST_F(Canvas, CompatibilityShapes)
{
    // A pixel to read after drawing, with the colour expected there.
    struct Probe {
        int X, Y;
        QRgb Color;
    };
    struct Case {
        const char* Name;
        std::function<void(TVelkGPCanvas&)> Draw;
        std::vector<Probe> Probes;
    };
    constexpr QRgb R = 0xFFFF0000, B = 0xFF0000FF;
    // A stroke 2 wide straddles an edge, so Rectangle's left edge at 2 colours x 1 and 2, and the
    // line at y 5 colours rows 4 and 5; FillRect has no stroke; the open Polyline leaves the left
    // side white; a three-point PolyBezier and an empty Polygon draw nothing.
    const Case cases[] = {
        {"Rectangle", [](TVelkGPCanvas& C) { C.Rectangle(2, 2, 9, 9); }, {{5, 5, R}, {1, 5, B}, {2, 5, B}, {0, 5, White}}},
        {"FillRect", [](TVelkGPCanvas& C) { C.FillRect(TRect{2, 2, 9, 9}); }, {{5, 5, R}, {2, 2, R}, {1, 5, White}}},
        {"Ellipse", [](TVelkGPCanvas& C) { C.Ellipse(1, 1, 11, 11); }, {{6, 6, R}, {0, 0, White}, {1, 6, B}}},
        {"LineTo",
         [](TVelkGPCanvas& C) {
             C.MoveTo(0, 5);
             C.LineTo(12, 5);
         },
         {{6, 4, B}, {6, 5, B}, {6, 7, White}}},
        {"Polygon", [](TVelkGPCanvas& C) { C.Polygon({{2, 2}, {9, 2}, {9, 9}, {2, 9}}); },
         {{2, 5, B}, {9, 5, B}, {5, 5, White}}},
        {"Polyline", [](TVelkGPCanvas& C) { C.Polyline({{2, 2}, {9, 2}, {9, 9}, {2, 9}}); },
         {{2, 5, White}, {9, 5, B}, {5, 9, B}}},
        {"PolyBezier", [](TVelkGPCanvas& C) { C.PolyBezier({{0, 5}, {4, 5}, {8, 5}, {12, 5}}); },
         {{6, 5, B}, {6, 7, White}}},
        {"PolyBezierTo relative", [](TVelkGPCanvas& C) { C.PolyBezierTo({{0, 5}, {4, 0}, {8, 0}, {12, 0}}); },
         {{6, 5, B}, {6, 7, White}}},
        {"PolyBezier, three points", [](TVelkGPCanvas& C) { C.PolyBezier({{0, 5}, {6, 5}, {12, 5}}); },
         {{6, 5, White}, {0, 5, White}}},
        {"Polygon, no points", [](TVelkGPCanvas& C) { C.Polygon({}); }, {{6, 6, White}}},
    };
    // A fresh image and canvas for each case; the canvas closes at the end of the inner block,
    // before the probes read the image.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QImage image = WhiteImage();
        {
            TVelkGPCanvas canvas(image);
            canvas.Fill().SetColor(Red);
            canvas.Stroke().SetColor(Blue);
            canvas.Stroke().SetThickness(2);
            c.Draw(canvas);
        }
        for (const Probe& p : c.Probes)
            EXPECT_EQ(image.pixel(p.X, p.Y), p.Color) << "at " << p.X << ", " << p.Y;
    }
}

TEST_F(Canvas, FrameRectOutlinesThePixelRectangle)
{
    QImage image = WhiteImage();
    TVelkGPCanvas canvas(image);
    canvas.Stroke().SetColor(Blue);
    // One-pixel edges inside the rectangle, in the stroke colour: columns 2 and 8 are blue, while
    // column 9 (the right bound) and the interior stay white.
    canvas.FrameRect({2, 2, 9, 9});
    EXPECT_EQ(image.pixel(2, 5), 0xFF0000FF);
    EXPECT_EQ(image.pixel(8, 5), 0xFF0000FF);
    EXPECT_EQ(image.pixel(5, 5), White);
    EXPECT_EQ(image.pixel(9, 5), White);

    // Nothing without a fill, as the platform canvas frames with its brush.
    QImage untouched = WhiteImage();
    TVelkGPCanvas other(untouched);
    other.Fill().SetKind(bkNone);
    other.FrameRect({2, 2, 9, 9});
    EXPECT_EQ(untouched.pixel(2, 5), White);
}

TEST_F(Canvas, PenPositionFollowsLineTo)
{
    TVelkGPCanvas canvas;
    // LineTo leaves the pen position at the end of the line, and SetPenPos replaces it directly.
    canvas.MoveTo(3, 4);
    EXPECT_EQ(canvas.PenPos(), (TPoint{3, 4}));
    canvas.LineTo(7, 8);
    EXPECT_EQ(canvas.PenPos(), (TPoint{7, 8}));
    canvas.SetPenPos({1, 1});
    EXPECT_EQ(canvas.PenPos(), (TPoint{1, 1}));
}

} // namespace
} // namespace velk
