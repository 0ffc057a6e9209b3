/*
 * Tests TVelkGPImage and TVelkGPBitmap. Images load from files and streams with their format,
 * pixel format, resolution and flags. Anything that is no regular file, is too large or cannot be
 * decoded is refused with a specific status and leaves Handle null. The tests also cover
 * operations on an empty image, Assign, Clone, canvas replacement, the RotateFlip codes,
 * thumbnails, bounds truncation and the change signal. Encoded and BmpHeader build the input
 * bytes.
 */
#include "graphics/backend/bitmap.h"
#include "graphics/backend/bitmap_size.h"
#include "graphics/backend/canvas.h"
#include "graphics/backend/gp_exception.h"
#include "graphics/backend/image.h"
#include "graphics/backend/image_encoders.h"
#include "graphics/backend/pen.h"
#include "platform/exceptions.h"
#include "tests/graphics/backend/gp_status_test_support.h"
#include "tests/support/gui_application.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sys/stat.h>

using namespace velk;
using velk::testing::MessageOf;
using velk::testing::StatusOf;

namespace {

QString StatusText(TVelkGPStatus Status)
{
    return EGDIPException::StatusMessage(Status);
}

QByteArray Encoded(const QImage& Image, const char* Format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encode fails the test but still returns whatever bytes were written.
    EXPECT_TRUE(Image.save(&buffer, Format));
    return bytes;
}

// A BMP header that declares Width x Height at 32 bits per pixel, without pixels.
QByteArray BmpHeader(qint32 Width, qint32 Height)
{
    // 54 bytes are the 14-byte file header plus the 40-byte info header, with no pixel data after
    // them. The loader must decide from the declared size alone.
    QByteArray bytes(54, '\0');
    auto put32 = [&bytes](int At, qint32 Value) {
        for (int i = 0; i < 4; ++i)
            bytes[At + i] = char((Value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Little-endian fields at the standard offsets: file size, pixel data offset, info header
    // size, width and height; planes and bit depth follow.
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, Width);
    put32(22, Height);
    bytes[26] = 1;
    bytes[28] = 32;
    return bytes;
}

void WriteFile(const QString& Path, const QByteArray& Bytes)
{
    QFile file(Path);
    // Inside a void helper the assertion returns only from WriteFile, not from the test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}

QImage TestPicture()
{
    // The red and half-transparent green pixels make the image asymmetric, so each rotation or
    // flip can be told apart.
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 255, 255));
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 255, 0, 128));
    return image;
}

TEST(TVelkGPImage, LoadsFilesWithTheirFormatAndResolution)
{
    QTemporaryDir dir;
    QImage picture = TestPicture();
    picture.setDotsPerMeterX(11811); // 300 dpi
    picture.setDotsPerMeterY(3937);  // 100 dpi
    WriteFile(dir.filePath(u"a.png"_qs), Encoded(picture, "PNG"));
    WriteFile(dir.filePath(u"a.jpg"_qs), Encoded(TestPicture(), "JPEG"));

    TVelkGPImage png(dir.filePath(u"a.png"_qs));
    EXPECT_EQ(png.Width(), 3u);
    EXPECT_EQ(png.Height(), 2u);
    EXPECT_EQ(png.ImageType(), itBitmap);
    EXPECT_EQ(png.RawFormat(), ImageFormat::PNG);
    EXPECT_EQ(png.PixelFormat(), pf32bppARGB);
    EXPECT_NEAR(png.HorizontalResolution(), 300, 0.01);
    EXPECT_NEAR(png.VerticalResolution(), 100, 0.01);
    EXPECT_EQ(png.Flags(), (TVelkGPImageFlags{ifHasAlpha, ifColorSpaceRGB, ifHasRealDPI, ifHasRealPixelSize,
                                              ifReadOnly}));
    // Pixels are stored premultiplied even though PixelFormat reports pf32bppARGB; opaque red
    // reads back exact.
    EXPECT_EQ(png.Handle()->format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(png.Handle()->pixel(0, 0), qRgba(255, 0, 0, 255));

    TVelkGPImage jpeg(dir.filePath(u"a.jpg"_qs));
    EXPECT_EQ(jpeg.RawFormat(), ImageFormat::JPEG);
    // JPEG has no alpha channel, so the image is 24-bit RGB without ifHasAlpha.
    EXPECT_EQ(jpeg.PixelFormat(), pf24bppRGB);
    EXPECT_EQ(jpeg.BitsPerPixel(), 24);
    EXPECT_FALSE(jpeg.Flags().Contains(ifHasAlpha));
}

TEST(TVelkGPImage, RefusesWhatIsNoRegularImageFileAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"fifo"_qs);
    // A named pipe would block a reader. The case expects gpsFileNotFound, which means the file is
    // refused before it is read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = dir.filePath(u"large.png"_qs);
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The sparse file is one byte over the limit without writing any data.
        ASSERT_TRUE(file.resize(MaxImageFileSize + 1)); // sparse
    }
    WriteFile(dir.filePath(u"text.png"_qs), "not an image");
    WriteFile(dir.filePath(u"empty.png"_qs), {});
    // 8000 x 8000 at 4 bytes per pixel declares 256,000,000 bytes and is refused as out of memory.
    // wide.bmp exceeds MaxBitmapSide, and flat.bmp has zero height and counts as an unknown
    // format.
    WriteFile(dir.filePath(u"huge.bmp"_qs), BmpHeader(8000, 8000));
    WriteFile(dir.filePath(u"wide.bmp"_qs), BmpHeader(MaxBitmapSide + 1, 1));
    WriteFile(dir.filePath(u"flat.bmp"_qs), BmpHeader(1, 0));
    WriteFile(dir.filePath(u"a.svg"_qs), "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");

    const struct {
        QString Path;
        TVelkGPStatus Status;
    } cases[] = {
        {dir.filePath(u"missing.png"_qs), gpsFileNotFound},
        {QString(), gpsFileNotFound},
        {dir.path(), gpsFileNotFound},
        {fifo, gpsFileNotFound},
        {u"/dev/zero"_qs, gpsFileNotFound},
        {large, gpsOutOfMemory},
        {dir.filePath(u"huge.bmp"_qs), gpsOutOfMemory},
        {dir.filePath(u"wide.bmp"_qs), gpsOutOfMemory},
        {dir.filePath(u"text.png"_qs), gpsUnknownImageFormat},
        {dir.filePath(u"empty.png"_qs), gpsUnknownImageFormat},
        {dir.filePath(u"flat.bmp"_qs), gpsUnknownImageFormat},
        {dir.filePath(u"a.svg"_qs), gpsUnknownImageFormat},
    };
    for (const auto& c : cases) {
        // Starting from a 2 x 2 bitmap shows that a failed load also drops the previous image.
        TVelkGPBitmap bitmap(2, 2);
        EXPECT_EQ(StatusOf([&] { bitmap.LoadFromFile(c.Path); }), c.Status) << c.Path.toStdString();
        EXPECT_EQ(bitmap.Handle(), nullptr) << c.Path.toStdString();
    }
}

// An endless stream of zero bytes.
class TZeroDevice : public QIODevice {
public:
    // Opens itself read-only on construction and, being sequential, reports no size, so only a
    // read limit can stop a loader.
    TZeroDevice() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* Data, qint64 MaxSize) override
    {
        std::memset(Data, 0, size_t(MaxSize));
        // Every read is filled completely, so the stream never ends.
        return MaxSize;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
};

TEST(TVelkGPImage, LoadsStreamsFromTheirPositionWithinTheSizeLimit)
{
    QByteArray bytes = "prefix" + Encoded(TestPicture(), "PNG");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Skips the six-byte prefix; decoding starts at the stream's current position.
    buffer.seek(6);
    TVelkGPImage image(&buffer);
    EXPECT_EQ(image.Width(), 3u);
    EXPECT_EQ(image.RawFormat(), ImageFormat::PNG);

    TZeroDevice endless;
    // The endless stream hits the size limit, and the earlier image is discarded.
    EXPECT_EQ(StatusOf([&] { image.LoadFromStream(endless); }), gpsOutOfMemory);
    EXPECT_EQ(image.Handle(), nullptr);

    // A null device gives an empty image and no exception.
    EXPECT_EQ(TVelkGPImage(static_cast<QIODevice*>(nullptr)).Handle(), nullptr);
}

TEST(TVelkGPImage, OperationsWithoutPlatformImageRaise)
{
    TVelkGPImage image;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Every action on an image with no platform image raises the same invalid-parameter error.
    const std::function<void()> actions[] = {
        [&] { image.Width(); },
        [&] { image.Height(); },
        [&] { image.ImageType(); },
        [&] { image.HorizontalResolution(); },
        [&] { image.VerticalResolution(); },
        [&] { image.RawFormat(); },
        [&] { image.Flags(); },
        [&] { image.PixelFormat(); },
        [&] { image.GetBounds(); },
        [&] { image.Canvas(); },
        [&] { image.Clone(); },
        [&] { image.GetThumbnail(2, 2); },
        [&] { image.RotateFlip(1); },
        [&] { image.SaveToStream(buffer, ImageEncoderInfo(4).Clsid); },
    };
    for (const auto& action : actions)
        EXPECT_EQ(MessageOf<EGDIPException>(action), StatusText(gpsInvalidParameter));
}

TEST(TVelkGPImage, AssignCopiesImagesAndRefusesOtherSources)
{
    TVelkGPImage source;
    source.Assign(TestPicture());
    source.SetEmbeddedColorManagement(true);
    TVelkGPImage target;
    target.Assign(&source);
    EXPECT_TRUE(target.EmbeddedColorManagement());
    EXPECT_EQ(*target.Handle(), *source.Handle());
    // The pixels are copied into separate memory, and the flag is copied too; an image assigned
    // from memory reports MemoryBMP.
    EXPECT_NE(target.Handle()->constBits(), source.Handle()->constBits());
    EXPECT_EQ(target.RawFormat(), ImageFormat::MemoryBMP);

    TVelkGPPen pen;
    // A source that is no image raises EConvertError naming both classes; an empty QImage raises
    // and leaves the target empty.
    EXPECT_EQ(MessageOf<EConvertError>([&] { target.Assign(&pen); }),
              u"Cannot assign a TVelkGPPen to a TVelkGPImage"_qs);
    EXPECT_EQ(MessageOf<EGDIPException>([&] { target.Assign(QImage()); }), StatusText(gpsInvalidParameter));
    EXPECT_EQ(target.Handle(), nullptr);
}

TEST(TVelkGPImage, CloneIsIndependentOfItsSource)
{
    velk::testing::EnsureGuiApplication();
    TVelkGPBitmap source(4, 4);
    // The source's canvas is taken before cloning. Drawing on the clone leaves the source
    // untouched, and the canvas still draws on the source after the clone is gone.
    TVelkGPCanvas& canvas = source.Canvas();
    std::unique_ptr<TVelkGPImage> clone = source.Clone();
    ASSERT_NE(dynamic_cast<TVelkGPBitmap*>(clone.get()), nullptr);
    static_cast<TVelkGPBitmap&>(*clone).SetPixels(0, 0, 0xFF00FF00);
    EXPECT_EQ(source.Pixels(0, 0), 0u);
    clone.reset();
    canvas.Clear(0xFFFF0000);
    EXPECT_EQ(source.Pixels(3, 3), 0xFFFF0000);
}

TEST(TVelkGPImage, LoadingReplacesTheCanvas)
{
    velk::testing::EnsureGuiApplication();
    TVelkGPImage image;
    image.Assign(TestPicture());
    TVelkGPPen pen(&image.Canvas());
    EXPECT_EQ(pen.Owner(), &image.Canvas());
    // Assigning again replaces the canvas, and objects owned by the old canvas lose their owner.
    image.Assign(TestPicture());
    EXPECT_EQ(pen.Owner(), nullptr); // the canvas it was made on is gone
}

TEST(TVelkGPImage, RotateFlipFollowsTheClassicCodes)
{
    // Where the red pixel (0, 0) and the pixel (1, 0) of a 3 x 2 image go.
    const struct {
        int Code;
        QSize Size;
        QPoint Red, Next;
    } cases[] = {
        {0, {3, 2}, {0, 0}, {1, 0}}, {1, {2, 3}, {1, 0}, {1, 1}}, {2, {3, 2}, {2, 1}, {1, 1}},
        {3, {2, 3}, {0, 2}, {0, 1}}, {4, {3, 2}, {2, 0}, {1, 0}}, {5, {2, 3}, {0, 0}, {0, 1}},
        {6, {3, 2}, {0, 1}, {1, 1}}, {7, {2, 3}, {1, 2}, {1, 1}},
    };
    // A premultiplied source makes pixel() comparable with the stored result.
    const QImage picture = TestPicture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const auto& c : cases) {
        TVelkGPImage image;
        image.Assign(picture);
        image.RotateFlip(c.Code);
        EXPECT_EQ(image.Handle()->size(), c.Size) << c.Code;
        EXPECT_EQ(image.Handle()->pixel(c.Red), picture.pixel(0, 0)) << c.Code;
        EXPECT_EQ(image.Handle()->pixel(c.Next), picture.pixel(1, 0)) << c.Code;
    }
    TVelkGPImage image;
    image.Assign(picture);
    // Only codes 0 to 7 are accepted.
    EXPECT_EQ(StatusOf([&] { image.RotateFlip(8); }), gpsInvalidParameter);
    EXPECT_EQ(StatusOf([&] { image.RotateFlip(-1); }), gpsInvalidParameter);
}

TEST(TVelkGPImage, ThumbnailsAreNewImagesOfTheGivenSize)
{
    TVelkGPImage image;
    image.Assign(TestPicture());
    // A thumbnail may be larger than the source and change its aspect ratio, and the source keeps
    // its size.
    const std::unique_ptr<TVelkGPImage> thumbnail = image.GetThumbnail(6, 1);
    EXPECT_EQ(thumbnail->Width(), 6u);
    EXPECT_EQ(thumbnail->Height(), 1u);
    EXPECT_EQ(image.Width(), 3u);
    // A callback that returns true aborts the thumbnail; a zero width is an invalid parameter.
    EXPECT_EQ(MessageOf<EGDIPException>([&] { image.GetThumbnail(6, 1, [] { return true; }); }),
              u"Operation was aborted in GDI+"_qs);
    EXPECT_EQ(StatusOf([&] { image.GetThumbnail(0, 1); }), gpsInvalidParameter);
}

TEST(TVelkGPImage, BoundsTruncateTowardZero)
{
    // The left and top edges are truncated toward zero, and so are x + width and y + height. So
    // 0.5 + 10.7 = 11.2 gives 11, and with x = -0.5 the right edge 1.5 gives 1; with y = -1.5 the
    // bottom edge 0.5 gives 0.
    EXPECT_EQ(TruncBounds(0.5f, 0.5f, 10.7f, 10.7f), (TRect{0, 0, 11, 11}));
    EXPECT_EQ(TruncBounds(-0.5f, -1.5f, 2, 2), (TRect{0, -1, 1, 0}));
    EXPECT_EQ(TVelkGPBitmap(5, 3).GetBounds(), (TRect{0, 0, 5, 3}));
}

TEST(TVelkGPImage, EmbeddedColorManagementSignalsChangesOnly)
{
    TVelkGPImage image;
    int changes = 0;
    image.OnChange = [&](TObject*) { ++changes; };
    // False is the starting value, so only the first true raises a change; setting true again
    // raises nothing.
    image.SetEmbeddedColorManagement(false);
    image.SetEmbeddedColorManagement(true);
    image.SetEmbeddedColorManagement(true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(image.EmbeddedColorManagement());
}

} // namespace
