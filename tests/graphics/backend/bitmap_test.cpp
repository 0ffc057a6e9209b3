/*
 * Exercises the bitmap backend through its public calls: the size check that guards allocation,
 * the default one-pixel image, resizing, resolution, per-pixel access, locked pixel blocks, and
 * conversion to and from Qt images, icons and resources. Failures are read through StatusOf, which
 * turns what a call throws into a status so each case can be compared with gpsOk or an error code.
 * Pixels are handed out as non-premultiplied ARGB while the image underneath keeps them
 * premultiplied, so several tests read both sides. The tests share no state apart from the
 * resource file that the last test registers and releases.
 */
#include "graphics/backend/bitmap.h"
#include "graphics/backend/bitmap_size.h"
#include "graphics/backend/canvas.h"
#include "graphics/backend/gp_exception.h"
#include "graphics/backend/pen.h"
#include "tests/graphics/backend/gp_status_test_support.h"
#include "tests/support/gui_application.h"
#include "tests/support/test_support.h"

#include <QIcon>
#include <QPixmap>
#include <QResource>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using namespace velk;
using velk::testing::StatusOf;

namespace {

TEST(CheckedBitmapSize, AcceptsSensibleSizesOnly)
{
    // Infinity of both signs sits next to NaN so that every non-finite side is shown to be refused
    // as a bad parameter, while large finite sides such as 1e300 fail as out of memory instead.
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Each row gives the requested sides, the size expected back when the check passes and the
    // status it must end with; failing rows expect an empty QSize.
    const struct {
        double Width, Height;
        QSize Size;
        TVelkGPStatus Status;
    } cases[] = {
        {10, 20, {10, 20}, gpsOk},
        {0.5, 1.2, {1, 2}, gpsOk}, // fractions round up
        {MaxBitmapSide, MaxBitmapSide / 2, {MaxBitmapSide, MaxBitmapSide / 2}, gpsOk},
        {1, MaxBitmapSide, {1, MaxBitmapSide}, gpsOk},
        {0, 5, {}, gpsInvalidParameter},
        {5, -1, {}, gpsInvalidParameter},
        {std::nan(""), 5, {}, gpsInvalidParameter},
        {5, inf, {}, gpsInvalidParameter},
        {-inf, 5, {}, gpsInvalidParameter},
        {MaxBitmapSide + 1, 1, {}, gpsOutOfMemory},
        {1, MaxBitmapSide + 0.5, {}, gpsOutOfMemory},
        {MaxBitmapSide, MaxBitmapSide, {}, gpsOutOfMemory}, // beyond the pixel budget
        {1e300, 1e300, {}, gpsOutOfMemory},
    };
    // MaxBitmapSide + 0.5 rounds up to MaxBitmapSide + 1 and so fails like the row before it, and
    // MaxBitmapSide × MaxBitmapSide fails although each side alone is allowed.
    for (const auto& c : cases) {
        // size is only assigned when CheckedBitmapSize returns, so a thrown error leaves it empty
        // and the second expectation shows no partial size escaped.
        QSize size;
        EXPECT_EQ(StatusOf([&] { size = CheckedBitmapSize(c.Width, c.Height); }), c.Status)
            << c.Width << " x " << c.Height;
        EXPECT_EQ(size, c.Size) << c.Width << " x " << c.Height;
    }
}

TEST(TVelkGPBitmap, NewBitmapIsOneTransparentArgbPixel)
{
    // A default bitmap holds one 32-bit ARGB pixel at 96 dpi whose value 0 is fully transparent.
    TVelkGPBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 1u);
    EXPECT_EQ(bitmap.Height(), 1u);
    EXPECT_EQ(bitmap.PixelFormatCode(), PixelFormat32bppARGB);
    EXPECT_EQ(bitmap.PixelFormat(), pf32bppARGB);
    EXPECT_EQ(bitmap.BitsPerPixel(), 32);
    EXPECT_EQ(bitmap.PixelFormatFlags(), (TVelkGPPixelFormatFlags{pffGDI, pffAlpha, pffCanonical}));
    EXPECT_EQ(bitmap.Flags(), TVelkGPImageFlags{ifHasAlpha});
    EXPECT_EQ(bitmap.RawFormat(), ImageFormat::MemoryBMP);
    EXPECT_EQ(bitmap.HorizontalResolution(), 96);
    EXPECT_EQ(bitmap.VerticalResolution(), 96);
    EXPECT_EQ(bitmap.Pixels(0, 0), 0u);
}

TEST(TVelkGPBitmap, SetSizeMapsZeroToOneAndChecksTheRest)
{
    const struct {
        std::uint32_t Width, Height, ExpectedWidth, ExpectedHeight;
    } cases[] = {{0, 200, 1, 1}, {200, 0, 1, 1}, {0, 0, 1, 1}, {7, 5, 7, 5}};
    for (const auto& c : cases) {
        TVelkGPBitmap bitmap;
        bitmap.SetSize(c.Width, c.Height);
        EXPECT_EQ(bitmap.Width(), c.ExpectedWidth);
        EXPECT_EQ(bitmap.Height(), c.ExpectedHeight);
    }
    TVelkGPBitmap bitmap;
    // A side over MaxBitmapSide fails with gpsOutOfMemory and leaves the bitmap with no image at
    // all, as the null Handle shows.
    EXPECT_EQ(StatusOf([&] { bitmap.SetSize(MaxBitmapSide + 1, 1); }), gpsOutOfMemory);
    EXPECT_EQ(bitmap.Handle(), nullptr);
    // The constructor runs the same check, so the largest unsigned sides throw rather than
    // allocate.
    EXPECT_EQ(StatusOf([&] { TVelkGPBitmap(0xFFFFFFFFu, 0xFFFFFFFFu); }), gpsOutOfMemory);
}

TEST(TVelkGPBitmap, WidthWriterRecreatesOnlyOnChange)
{
    // The Qt GUI application exists before a canvas and pen are attached to the bitmap.
    velk::testing::EnsureGuiApplication();
    TVelkGPBitmap bitmap(4, 3);
    bitmap.SetPixels(1, 1, 0xFF123456);
    TVelkGPPen pen(&bitmap.Canvas());
    // Setting width and height to their current values keeps the image, so the pixel written
    // before survives and the pen stays attached to the canvas.
    bitmap.SetWidth(4);
    bitmap.SetHeight(3);
    EXPECT_EQ(bitmap.Pixels(1, 1), 0xFF123456);
    EXPECT_EQ(pen.Owner(), &bitmap.Canvas());

    // A real change recreates the image: pixels go back to transparent 0 and the pen loses its
    // owner.
    bitmap.SetWidth(6);
    EXPECT_EQ(pen.Owner(), nullptr);
    EXPECT_EQ(bitmap.Width(), 6u);
    EXPECT_EQ(bitmap.Height(), 3u);
    EXPECT_EQ(bitmap.Pixels(1, 1), 0u);
    // Height can change on its own; the width set just before stays 6.
    bitmap.SetHeight(2);
    EXPECT_EQ(bitmap.Width(), 6u);
    EXPECT_EQ(bitmap.Height(), 2u);
}

TEST(TVelkGPBitmap, ResolutionsAreIndependent)
{
    TVelkGPBitmap bitmap;
    // Setting one axis leaves the other at its default of 96.
    bitmap.SetHorizontalResolution(300);
    EXPECT_EQ(bitmap.HorizontalResolution(), 300);
    EXPECT_EQ(bitmap.VerticalResolution(), 96);
    bitmap.SetVerticalResolution(72);
    EXPECT_EQ(bitmap.HorizontalResolution(), 300);
    EXPECT_EQ(bitmap.VerticalResolution(), 72);
    bitmap.SetDPIResolution(150, 200);
    EXPECT_EQ(bitmap.HorizontalResolution(), 150);
    EXPECT_EQ(bitmap.VerticalResolution(), 200);
    // Qt stores resolution in dots per metre: 150 dpi / 0.0254 m per inch ≈ 5905.5, rounded to
    // 5906, showing the value reaches the QImage and not only the bitmap's own fields.
    EXPECT_EQ(bitmap.Handle()->dotsPerMeterX(), 5906); // written with the pixels
    // Zero, negative, NaN and infinite resolutions are refused, and the last good value stays.
    for (const float bad : {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(StatusOf([&] { bitmap.SetHorizontalResolution(bad); }), gpsInvalidParameter);
    EXPECT_EQ(bitmap.HorizontalResolution(), 150);
}

TEST(TVelkGPBitmap, PixelsAreNonPremultipliedArgb)
{
    TVelkGPBitmap bitmap(3, 2);
    // 0x80FF0000 is half-transparent red; Pixels returns it unchanged while the QImage holds red
    // scaled by the alpha: 255 · 128 / 255 = 128 = 0x80, giving 0x80800000.
    bitmap.SetPixels(2, 1, 0x80FF0000);
    EXPECT_EQ(bitmap.Pixels(2, 1), 0x80FF0000);
    EXPECT_EQ(bitmap.Handle()->pixel(2, 1), 0x80800000u); // kept premultiplied
    // Points one past each edge of the 3 × 2 bitmap are refused by both the reader and the writer.
    const std::array<QPoint, 4> outside{QPoint(-1, 0), QPoint(3, 0), QPoint(0, 2), QPoint(0, -1)};
    for (const QPoint& p : outside) {
        EXPECT_EQ(StatusOf([&] { bitmap.Pixels(p.x(), p.y()); }), gpsInvalidParameter);
        EXPECT_EQ(StatusOf([&] { bitmap.SetPixels(p.x(), p.y(), 0); }), gpsInvalidParameter);
    }
}

TEST(TVelkGPBitmap, LockBitsReadsAndWritesInBothFormats)
{
    TVelkGPBitmap bitmap(4, 3);
    bitmap.SetPixels(1, 1, 0x80FF0000);
    TVelkGPBitmapData data;
    // The rectangle is left, top, right, bottom, so {1, 1, 3.9, 3} is a block 2 pixels wide and 2
    // high starting at pixel (1, 1), the one set just before.
    bitmap.LockBits({1, 1, 3.9f, 3}, {ilfRead}, PixelFormat32bppARGB, data);
    EXPECT_EQ(data.Width, 2u); // Trunc(3.9 - 1)
    EXPECT_EQ(data.Height, 2u);
    // Two 4-byte pixels need at least 8 bytes per row; the stride may be padded beyond that.
    EXPECT_GE(data.Stride, 8);
    EXPECT_EQ(static_cast<const QRgb*>(data.Scan0)[0], 0x80FF0000u);
    // UnlockBits clears Scan0, so the released block cannot be reached through the same record.
    bitmap.UnlockBits(data);
    EXPECT_EQ(data.Scan0, nullptr);

    // Asked for 32bppPARGB, the same pixel comes out premultiplied; it is the second pixel of the
    // second row, hence Scan0 plus one stride, index 1.
    bitmap.LockBits({0, 0, 4, 3}, {ilfRead}, PixelFormat32bppPARGB, data);
    EXPECT_EQ(reinterpret_cast<const QRgb*>(static_cast<const char*>(data.Scan0) + data.Stride)[1], 0x80800000u);
    bitmap.UnlockBits(data);

    // A write-only lock from x = 2 covers columns 2 and 3 of row 0, so index 1 is pixel (3, 0);
    // unlocking copies it back and leaves pixel (1, 1) untouched.
    bitmap.LockBits({2, 0, 4, 1}, {ilfWrite}, PixelFormat32bppARGB, data);
    static_cast<QRgb*>(data.Scan0)[1] = 0x4000FF00;
    bitmap.UnlockBits(data);
    EXPECT_EQ(bitmap.Pixels(3, 0), 0x4000FF00u);
    EXPECT_EQ(bitmap.Pixels(1, 1), 0x80FF0000u);

    // The caller's buffer.
    std::array<QRgb, 6> buffer{};
    // With ilfUserInputBuf the caller supplies Scan0 and Stride; 12 bytes is one row of three
    // pixels, the width of the block {1, 0, 4, 2}.
    data.Scan0 = buffer.data();
    data.Stride = 3 * 4;
    bitmap.LockBits({1, 0, 4, 2}, {ilfRead, ilfWrite, ilfUserInputBuf}, PixelFormat32bppARGB, data);
    EXPECT_EQ(data.Scan0, buffer.data());
    // buffer[3] is the first pixel of the second row, bitmap pixel (1, 1); buffer[0] is pixel (1,
    // 0), written back on unlock because ilfWrite was asked for too.
    EXPECT_EQ(buffer[3], 0x80FF0000u);
    buffer[0] = 0xFF0000FF;
    bitmap.UnlockBits(data);
    EXPECT_EQ(bitmap.Pixels(1, 0), 0xFF0000FFu);
}

TEST(TVelkGPBitmap, LockBitsRefusesWhatItCannotHandOut)
{
    TVelkGPBitmap bitmap(4, 3);
    TVelkGPBitmapData data;
    // Each case breaks one thing: a pixel format other than 32 bits, no read or write flag, a
    // right edge past the width of 4, a negative left edge, zero width, a NaN edge, an edge beyond
    // int, or a caller buffer requested while Scan0 is null.
    const struct {
        TRectF Rect;
        TVelkGPImageLockFlags Flags;
        TVelkGPPixelFormatRec Format;
        TVelkGPStatus Status;
    } cases[] = {
        {{0, 0, 4, 3}, {ilfRead}, {0x00021808}, gpsInvalidParameter}, // 24 bits
        {{0, 0, 4, 3}, {}, PixelFormat32bppARGB, gpsInvalidParameter},
        {{0, 0, 5, 3}, {ilfRead}, PixelFormat32bppARGB, gpsInvalidParameter},
        {{-1, 0, 2, 3}, {ilfRead}, PixelFormat32bppARGB, gpsInvalidParameter},
        {{1, 1, 1, 2}, {ilfRead}, PixelFormat32bppARGB, gpsInvalidParameter}, // no width
        {{0, 0, std::nanf(""), 2}, {ilfRead}, PixelFormat32bppARGB, gpsInvalidParameter},
        {{2e9f, 0, 4e9f, 3}, {ilfRead}, PixelFormat32bppARGB, gpsInvalidParameter}, // right beyond int
        {{0, 0, 4, 3}, {ilfRead, ilfUserInputBuf}, PixelFormat32bppARGB, gpsInvalidParameter}, // no buffer
    };
    for (const auto& c : cases) {
        // data is reset each time so the buffer case sees a null Scan0 and no case inherits a
        // block from the one before.
        data = {};
        EXPECT_EQ(StatusOf([&] { bitmap.LockBits(c.Rect, c.Flags, c.Format, data); }), c.Status);
    }

    // Only one lock may be open: a second lock fails with gpsWrongState until the first is
    // released.
    bitmap.LockBits({0, 0, 4, 3}, {ilfRead}, PixelFormat32bppARGB, data);
    TVelkGPBitmapData second;
    EXPECT_EQ(StatusOf([&] { bitmap.LockBits({0, 0, 1, 1}, {ilfRead}, PixelFormat32bppARGB, second); }),
              gpsWrongState);
    // A record the bitmap did not hand out, and one already unlocked, are both refused.
    EXPECT_EQ(StatusOf([&] { bitmap.UnlockBits(second); }), gpsInvalidParameter);
    bitmap.UnlockBits(data);
    EXPECT_EQ(StatusOf([&] { bitmap.UnlockBits(data); }), gpsInvalidParameter);
}

TEST(TVelkGPBitmap, SaveToBitmapCompositesOverTheBackground)
{
    TVelkGPBitmap bitmap(2, 1);
    bitmap.SetPixels(0, 0, 0x80FF0000);
    // With no background the saved image keeps transparency and stores the pixel premultiplied;
    // the untouched pixel stays 0.
    const QImage kept = bitmap.SaveToBitmap();
    EXPECT_EQ(kept.pixel(0, 0), 0x80800000u);
    EXPECT_EQ(kept.pixel(1, 0), 0u);
    // Over opaque white the half-transparent red keeps red at 255, while green and blue become 255
    // · (1 − 128/255) = 127 = 0x7F; the transparent pixel turns plain white.
    const QImage onWhite = bitmap.SaveToBitmap(0xFFFFFFFF);
    EXPECT_EQ(onWhite.pixel(0, 0), 0xFFFF7F7Fu);
    EXPECT_EQ(onWhite.pixel(1, 0), 0xFFFFFFFFu);
}

TEST(TVelkGPBitmap, IconsAndQtBitmapsRoundTrip)
{
    velk::testing::EnsureGuiApplication();
    QIcon icon;
    QPixmap small(16, 16);
    small.fill(Qt::red);
    QPixmap large(32, 24);
    large.fill(Qt::blue);
    // Two sizes of solid colour go into the icon so the test shows which one LoadFromIcon picks.
    icon.addPixmap(small);
    icon.addPixmap(large);

    TVelkGPBitmap bitmap;
    bitmap.LoadFromIcon(icon);
    EXPECT_EQ(bitmap.Width(), 32u); // the largest size
    EXPECT_EQ(bitmap.Height(), 24u);
    // Qt::blue as opaque ARGB is 0xFF0000FF, taken from the 32 × 24 pixmap.
    EXPECT_EQ(bitmap.Pixels(5, 5), 0xFF0000FFu);

    // SaveToIcon gives back a single image at the bitmap's own size.
    const QIcon saved = bitmap.SaveToIcon();
    EXPECT_EQ(saved.availableSizes(), QList<QSize>{QSize(32, 24)});

    // An icon with no pixmaps is refused and leaves no image behind.
    EXPECT_EQ(StatusOf([&] { bitmap.LoadFromIcon(QIcon()); }), gpsInvalidParameter);
    EXPECT_EQ(bitmap.Handle(), nullptr);

    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    // An RGB32 image without alpha still loads as a 32bppARGB bitmap with opaque pixels.
    bitmap.LoadFromBitmap(image);
    EXPECT_EQ(bitmap.Pixels(1, 1), 0xFF00FF00u);
    EXPECT_EQ(bitmap.PixelFormat(), pf32bppARGB);
}

TEST(TVelkGPBitmap, LoadsQtResources)
{
    const QString resources = QStringLiteral(VELK_TEST_DATA_DIR "/graphics/image_resource.rcc");
    // The compiled resource file must be registered before any resource path resolves; the test
    // stops here if that fails.
    ASSERT_TRUE(QResource::registerResource(resources));
    // The name works with and without the ":/" prefix; both load the same 3-pixel-wide image,
    // recorded as PNG.
    for (const QString& name : {u":/velk_tests/images/dot.png"_qs, u"velk_tests/images/dot.png"_qs}) {
        TVelkGPBitmap bitmap;
        bitmap.LoadFromResourceName(name);
        EXPECT_EQ(bitmap.Width(), 3u);
        EXPECT_EQ(bitmap.Pixels(0, 0), 0xFFFF0000u);
        EXPECT_EQ(bitmap.RawFormat(), ImageFormat::PNG);
    }
    TVelkGPBitmap bitmap;
    // A name with no resource behind it fails with gpsFileNotFound.
    EXPECT_EQ(StatusOf([&] { bitmap.LoadFromResourceName(u"velk_tests/none.png"_qs); }), gpsFileNotFound);
    QResource::unregisterResource(resources);
}

} // namespace
