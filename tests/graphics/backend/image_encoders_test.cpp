/*
 * Tests the image encoder list and saving. ImageEncoderList holds five built-in encoders in a
 * fixed order, each with an identifier, format, name, extension list, MIME type and signatures;
 * ImageEncoderInfo picks one by index. TVelkGPImage::IndexOfCodec finds a format in a list. Saving
 * through each encoder is checked by reading the bytes back, choosing the encoder from an
 * upper-case file extension, and leaving no file behind on failure. Errors arrive as
 * EGDIPException, whose message MessageOf extracts.
 */
#include "graphics/backend/bitmap.h"
#include "graphics/backend/gp_exception.h"
#include "graphics/backend/image_encoders.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace velk;
using velk::testing::MessageOf;

namespace {

QString StatusText(TVelkGPStatus Status)
{
    // The expected exception text for a status code.
    return EGDIPException::StatusMessage(Status);
}

// Opaque, so every encoder keeps the colours.
QImage OpaquePicture()
{
    // Full alpha everywhere keeps the lossless encoders exact; each pixel's red and green come
    // from its position.
    QImage image(8, 6, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 30, y * 40, 200));
    return image;
}

TEST(ImageEncoderList, HoldsTheFiveBuiltInEncodersInOrder)
{
    const struct {
        const char16_t* Clsid;
        const QUuid& FormatID;
        const char16_t* Name;
        const char16_t* Extensions;
        const char16_t* MimeType;
    } expected[] = {
        {u"{557CF400-1A04-11D3-9A73-0000F81EF32E}", ImageFormat::BMP, u"Built-in BMP Codec", u"*.BMP;*.DIB;*.RLE",
         u"image/bmp"},
        {u"{557CF401-1A04-11D3-9A73-0000F81EF32E}", ImageFormat::JPEG, u"Built-in JPEG Codec",
         u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg"},
        {u"{557CF402-1A04-11D3-9A73-0000F81EF32E}", ImageFormat::GIF, u"Built-in GIF Codec", u"*.GIF",
         u"image/gif"},
        {u"{557CF405-1A04-11D3-9A73-0000F81EF32E}", ImageFormat::TIFF, u"Built-in TIFF Codec", u"*.TIF;*.TIFF",
         u"image/tiff"},
        {u"{557CF406-1A04-11D3-9A73-0000F81EF32E}", ImageFormat::PNG, u"Built-in PNG Codec", u"*.PNG",
         u"image/png"},
    };
    const TVelkGPImageCodecInfos list = ImageEncoderList();
    // Stops before indexing when the count differs.
    ASSERT_EQ(list.size(), std::size(expected));
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].Clsid, QUuid(QStringView(expected[i].Clsid))) << i;
        EXPECT_EQ(list[i].FormatID, expected[i].FormatID) << i;
        EXPECT_EQ(list[i].CodecName, QString::fromUtf16(expected[i].Name)) << i;
        EXPECT_EQ(list[i].FilenameExtension, QString::fromUtf16(expected[i].Extensions)) << i;
        EXPECT_EQ(list[i].MimeType, QString::fromUtf16(expected[i].MimeType)) << i;
        // SigPattern holds SigCount signatures of SigSize bytes each, back to back.
        EXPECT_EQ(list[i].SigPattern.size(), qsizetype(list[i].SigCount * list[i].SigSize)) << i;
        // The index passed to ImageEncoderInfo is the position in this list.
        EXPECT_EQ(ImageEncoderInfo(int(i)).Clsid, list[i].Clsid) << i;
    }
    EXPECT_EQ(list[4].SigPattern, QByteArray("\x89PNG\r\n\x1A\n"));
}

TEST(ImageEncoderInfo, RefusesUnknownFormats)
{
    // Valid indices are 0 to 4; one past the end, negative and far out of range all raise.
    for (const int format : {5, -1, 100})
        EXPECT_EQ(MessageOf<EGDIPException>([&] { ImageEncoderInfo(format); }), u"Invalid codec specified"_qs);
}

TEST(TVelkGPImage, IndexOfCodecFindsFormatIdentifiers)
{
    // An empty list and a format with no encoder, MemoryBMP, both give -1.
    EXPECT_EQ(TVelkGPImage::IndexOfCodec({}, ImageFormat::PNG), -1);
    EXPECT_EQ(TVelkGPImage::IndexOfCodec(ImageEncoderList(), ImageFormat::JPEG), 1);
    EXPECT_EQ(TVelkGPImage::IndexOfCodec(ImageEncoderList(), ImageFormat::MemoryBMP), -1);
}

TEST(TVelkGPImage, RoundTripsThroughEveryEncoderQtWrites)
{
    const struct {
        int Format;
        int Tolerance; // -1: Qt cannot write it here
    } cases[] = {
        {0, 0},
        {1, 32},
        {2, -1},
        {3, CanEncode(ImageEncoderInfo(3).Clsid) ? 0 : -1},
        {4, 0},
    };
    EXPECT_FALSE(CanEncode(ImageEncoderInfo(2).Clsid)); // GIF is never written
    for (const auto& c : cases) {
        const TVelkGPImageCodecInfo encoder = ImageEncoderInfo(c.Format);
        TVelkGPBitmap source;
        source.LoadFromBitmap(OpaquePicture());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (c.Tolerance < 0) {
            // An encoder that cannot write raises instead of producing bytes.
            EXPECT_EQ(MessageOf<EGDIPException>([&] { source.SaveToStream(buffer, encoder.Clsid); }),
                      u"Not Implemented in GDI+"_qs);
            continue;
        }
        source.SaveToStream(buffer, encoder.Clsid);
        buffer.close();
        // Reopening the buffer reads the same bytes from the start.
        buffer.open(QIODevice::ReadOnly);
        TVelkGPBitmap loaded(&buffer);
        // The reader recognises the format from the content, and it must be the encoder's own.
        EXPECT_EQ(loaded.RawFormat(), encoder.FormatID) << c.Format;
        ASSERT_EQ(loaded.Width(), source.Width()) << c.Format;
        int worst = 0;
        for (int y = 0; y < int(source.Height()); ++y)
            for (int x = 0; x < int(source.Width()); ++x) {
                const QRgb a = source.Pixels(x, y);
                const QRgb b = loaded.Pixels(x, y);
                // The largest difference in any one channel over all pixels; JPEG is lossy and may
                // differ by up to 32.
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        EXPECT_LE(worst, c.Tolerance) << c.Format;
    }
}

TEST(TVelkGPImage, JpegQualityIsTheOneEncoderParameter)
{
    TVelkGPBitmap source;
    // The larger picture makes the quality setting show clearly in the output size.
    source.LoadFromBitmap(OpaquePicture().scaled(64, 64));
    auto size = [&](int Quality) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const TVelkGPEncoderParameters params{Quality};
        source.SaveToStream(buffer, ImageEncoderInfo(1).Clsid, &params);
        return buffer.size();
    };
    // Lower quality must give fewer bytes.
    EXPECT_LT(size(5), size(95));
}

TEST(TVelkGPImage, SaveToFileChoosesTheEncoderByExtensionCaseSensitively)
{
    QTemporaryDir dir;
    TVelkGPBitmap source;
    source.LoadFromBitmap(OpaquePicture());
    const struct {
        const char16_t* Name;
        const QUuid* Format; // nullptr: the message below
        QString Message;
    } cases[] = {
        {u"a.PNG", &ImageFormat::PNG, {}},
        {u"a.JPE", &ImageFormat::JPEG, {}},
        {u"a.DIB", &ImageFormat::BMP, {}},
        {u"a.png", nullptr, u"No codec found for file ext \".png\""_qs},
        {u"a", nullptr, u"No codec found for file ext \"\""_qs},
        {u"a.GIF", nullptr, u"Not Implemented in GDI+"_qs},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromUtf16(c.Name));
        if (!c.Format) {
            EXPECT_EQ(MessageOf<EGDIPException>([&] { source.SaveToFile(path); }), c.Message);
            // A failed save leaves nothing at the path.
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        source.SaveToFile(path);
        EXPECT_EQ(TVelkGPBitmap(path).RawFormat(), *c.Format);
    }
    // Only the three successful saves left files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3); // no temporary files left behind
}

TEST(TVelkGPImage, SaveFailuresLeaveNoFile)
{
    QTemporaryDir dir;
    TVelkGPBitmap source;
    // The parent directory does not exist, so opening fails; only the message prefix is checked
    // because the rest is the system's error text.
    const QString path = dir.filePath(u"missing/a.PNG"_qs);
    EXPECT_EQ(MessageOf<EGDIPException>([&] { source.SaveToFile(path, ImageEncoderInfo(4).Clsid); })
                  .startsWith(u"GDI+ Win32 Error: "_qs),
              true);
    // A null encoder identifier is reported as an unknown image format.
    EXPECT_EQ(MessageOf<EGDIPException>([&] { source.SaveToFile(dir.filePath(u"b"_qs), QUuid()); }),
              StatusText(gpsUnknownImageFormat));
    // Neither failure created a file or a directory.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
