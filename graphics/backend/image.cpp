/*
 * Loads, holds, transforms and saves a raster image kept as one premultiplied ARGB32 QImage. Every
 * load goes the same way. ReadImageFile or ReadLimited gathers the bytes under the
 * MaxImageFileSize cap. LoadFromData then sniffs the format from the content, checks sizes and
 * decodes, installing the pixels through SetHandle before overwriting the format, flags and
 * resolution that SetHandle reset. The canvas is made lazily and is freed before the pixels it
 * paints on are replaced or dropped, while getters go through Image(), which raises while no
 * pixels are held.
 */
#include "graphics/backend/image.h"

#include "graphics/backend/bitmap_size.h"
#include "graphics/backend/canvas.h"
#include "graphics/backend/gp_exception.h"
#include "graphics/backend/image_encoders.h"
#include "platform/format.h"
#include "platform/numbers.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velk {

namespace {

constexpr double MetersPerInch = 0.0254;
// ReadLimited pulls a stream in pieces of this many bytes, so the size cap is checked after each
// piece rather than after the whole stream.
constexpr qint64 ReadChunk = 1024 * 1024;

// The decoders an image is read with: the raster formats the classic API decodes, and
// WebP, which web pages embed. Other
// Qt plugins (SVG among them) are never asked, so a file cannot turn into a document.
struct TDecoder {
    // Compared with the format name QImageReader::imageFormat sniffs from the data.
    const char* QtFormat;
    // Points at one of the ImageFormat constants, which LoadFromData copies into FRawFormat after
    // a successful decode.
    const QUuid* RawFormat;
};
// Built once on first call; LoadFromData searches it linearly and refuses any sniffed format that
// is not listed.
const std::array<TDecoder, 7>& Decoders()
{
    static const std::array<TDecoder, 7> decoders{{{"bmp", &ImageFormat::BMP},
                                                   {"jpeg", &ImageFormat::JPEG},
                                                   {"gif", &ImageFormat::GIF},
                                                   {"tiff", &ImageFormat::TIFF},
                                                   {"png", &ImageFormat::PNG},
                                                   {"ico", &ImageFormat::Icon},
                                                   {"webp", &ImageFormat::WEBP}}};
    return decoders;
}

// The classic pixel-format code of the format Qt decoded into.
TVelkGPPixelFormatRec SourcePixelFormat(QImage::Format Format)
{
    // Formats sharing a case report the same code; any format not listed, Format_ARGB32 among
    // them, falls to PixelFormat32bppARGB.
    switch (Format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return {0x00030101};
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8: return {0x00030803};
    case QImage::Format_Grayscale16: return {0x00101004};
    case QImage::Format_RGB555: return {0x00021005};
    case QImage::Format_RGB16: return {0x00021006};
    // Qt decodes 24-bit files (JPEG, BMP) into 32-bit RGB.
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGB32: return {0x00021808};
    case QImage::Format_RGBX8888: return {0x00022009};
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888_Premultiplied: return PixelFormat32bppPARGB;
    case QImage::Format_RGBX64: return {0x0010300C};
    case QImage::Format_RGBA64: return {0x0034400D};
    case QImage::Format_RGBA64_Premultiplied: return {0x001C400E};
    default: return PixelFormat32bppARGB;
    }
}

// Owns a POSIX descriptor and closes it on every exit from ReadRegularFile, each throw after open
// included; a negative value from a failed open is never closed. Copying is deleted so two owners
// cannot close the same descriptor.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int Fd) : FFd(Fd) {}
    ~TFileDescriptor()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

// The bytes of a regular file. Opened without blocking and checked before a byte is
// read: a FIFO would block forever and a device never ends.
QByteArray ReadRegularFile(const QString& Filename)
{
    if (Filename.isEmpty())
        throw EGDIPException(gpsFileNotFound);
    // O_NONBLOCK keeps open from waiting for a writer on a FIFO; O_CLOEXEC keeps the descriptor
    // out of child processes.
    const TFileDescriptor fd(::open(QFile::encodeName(Filename).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0)
        throw EGDIPException(errno == EACCES || errno == EPERM ? gpsAccessDenied : gpsFileNotFound);
    struct stat info {};
    // fstat on the open descriptor checks the very file that was opened, not whatever the path
    // names later; directories, FIFOs and devices all fail here.
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw EGDIPException(gpsFileNotFound);
    // Refused before any allocation, so an oversized file costs no memory.
    if (info.st_size > MaxImageFileSize)
        throw EGDIPException(gpsOutOfMemory);

    QByteArray data;
    // The buffer is sized once from st_size, so a file that grew after fstat has only its first
    // st_size bytes read.
    data.resize(static_cast<qsizetype>(info.st_size));
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t count = ::read(fd.Get(), data.data() + done, static_cast<size_t>(data.size() - done));
        // A read interrupted by a signal is retried at the same offset.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw EGDIPException(gpsWin32Error, QString::fromLocal8Bit(std::strerror(errno)));
        if (count == 0)
            break; // the file shrank meanwhile
        done += count;
    }
    // Shrinks the array to the bytes actually read when the loop stopped early at end of file.
    data.truncate(done);
    return data;
}

// At most MaxImageFileSize bytes from Stream's position to its end; more raises.
QByteArray ReadLimited(QIODevice& Stream)
{
    // A stream not open for reading is refused before any read.
    if (!Stream.isReadable())
        throw EGDIPException(gpsInvalidParameter);
    QByteArray data;
    for (;;) {
        const QByteArray chunk = Stream.read(ReadChunk);
        // QIODevice::read returns an empty array both at end of stream and on error, so an error
        // ends the loop with the bytes read so far.
        if (chunk.isEmpty())
            break;
        // Checked before appending, so memory never grows past the cap: with the 64 MiB cap, 64
        // full chunks pass and a 65th raises.
        if (data.size() + chunk.size() > MaxImageFileSize)
            throw EGDIPException(gpsOutOfMemory);
        data += chunk;
    }
    return data;
}


// 3780 dots per metre give 3780 × 0.0254 = 96.012 dpi.
float DpiOf(int DotsPerMeter)
{
    return static_cast<float>(DotsPerMeter * MetersPerInch);
}

int DotsPerMeterOf(float Dpi)
{
    // 96 dpi give lround(96 / 0.0254) = lround(3779.53) = 3780, which DpiOf turns back into
    // 96.012, so a resolution does not survive a round trip exactly.
    return static_cast<int>(std::lround(Dpi / MetersPerInch));
}

} // namespace

QByteArray ReadImageFile(const QString& Filename)
{
    // Qt resources live in memory: nothing can block there.
    if (Filename.startsWith(u':')) {
        QFile file(Filename);
        // A resource that cannot be opened is reported as a missing file; one that opens is still
        // capped by ReadLimited.
        if (!file.open(QIODevice::ReadOnly))
            throw EGDIPException(gpsFileNotFound);
        return ReadLimited(file);
    }
    return ReadRegularFile(Filename);
}

TRect TruncBounds(float X, float Y, float W, float H)
{
    // Right and bottom are summed in double so X + W is not rounded to float first; truncation
    // toward zero turns X = -0.5 into 0 and X + W = 10.9 into 10.
    return {Trunc<std::int32_t>(X), Trunc<std::int32_t>(Y), Trunc<std::int32_t>(double(X) + W),
            Trunc<std::int32_t>(double(Y) + H)};
}

// Registers the class under its parent's info with a factory and one published Boolean whose
// default is false.
const TClassInfo& TVelkGPImage::StaticClass()
{
    using C = TVelkGPImage;
    static const TClassInfo info(u"TVelkGPImage"_qs, &TVelkGPGraphicsObject::StaticClass(), &CreateInstance<C>,
                                 TPublished<C>()
                                     .Boolean(u"EmbeddedColorManagement"_qs, &C::EmbeddedColorManagement,
                                              &C::SetEmbeddedColorManagement, false)
                                     .Take());
    return info;
}

TVelkGPImage::TVelkGPImage(TVelkGPCanvas* AOwner) : TVelkGPGraphicsObject(AOwner) {}

TVelkGPImage::TVelkGPImage(const QString& Filename, bool useEmbeddedColorManagement)
    : FEmbeddedColorManagement(useEmbeddedColorManagement)
{
    // A failure here propagates out of the constructor, so no object is made.
    LoadFromFile(Filename);
}

TVelkGPImage::TVelkGPImage(QIODevice* Stream, bool useEmbeddedColorManagement)
    : FEmbeddedColorManagement(useEmbeddedColorManagement)
{
    // A null stream leaves the object without pixels, like the owner constructor.
    if (Stream)
        LoadFromStream(*Stream);
}

// FCanvas is declared after FHandle, so the canvas (and its painter) goes first.
TVelkGPImage::~TVelkGPImage() = default;

std::unique_ptr<TVelkGPGraphicsObject> TVelkGPImage::CreateSame(TVelkGPCanvas* AOwner) const
{
    return std::make_unique<TVelkGPImage>(AOwner);
}

void TVelkGPImage::SetEmbeddedColorManagement(bool Value)
{
    // An unchanged value raises no change event.
    if (Value == FEmbeddedColorManagement)
        return;
    FEmbeddedColorManagement = Value;
    Changed();
}

// Shared guard: the getters below call it and discard the result only so that they raise
// gpsInvalidParameter while no pixels are held.
QImage& TVelkGPImage::Image() const
{
    if (!FHandle)
        throw EGDIPException(gpsInvalidParameter);
    return *FHandle;
}

void TVelkGPImage::DestroyHandle()
{
    // The canvas goes first so that it never outlives the QImage it paints on.
    FCanvas.reset();
    FHandle.reset();
}

void TVelkGPImage::SetHandle(QImage AImage)
{
    // The old pixels are dropped first, so a failed conversion leaves no image rather than the old
    // one.
    DestroyHandle();
    if (AImage.format() != QImage::Format_ARGB32_Premultiplied)
        AImage.convertTo(QImage::Format_ARGB32_Premultiplied);
    // A null result covers both a null input and a conversion that could not allocate, and both
    // are reported as out of memory.
    if (AImage.isNull())
        throw EGDIPException(gpsOutOfMemory);
    FHandle = std::make_unique<QImage>(std::move(AImage));
    // Defaults of a bitmap made in memory; LoadFromData overwrites them after this call.
    FRawFormat = ImageFormat::MemoryBMP;
    FPixelFormat = PixelFormat32bppARGB;
    FFlags = {ifHasAlpha};
    // Calls Image(), so it must come after FHandle is set.
    SetResolution(96, 96);
}

void TVelkGPImage::SetResolution(float DpiX, float DpiY)
{
    // Raises before any field changes when there are no pixels.
    QImage& image = Image();
    FDpiX = DpiX;
    FDpiY = DpiY;
    // Kept in the QImage too, so that encoders write it.
    image.setDotsPerMeterX(DotsPerMeterOf(DpiX));
    image.setDotsPerMeterY(DotsPerMeterOf(DpiY));
}

std::uint32_t TVelkGPImage::Width() const
{
    return static_cast<std::uint32_t>(Image().width());
}

std::uint32_t TVelkGPImage::Height() const
{
    return static_cast<std::uint32_t>(Image().height());
}

TVelkGPImageType TVelkGPImage::ImageType() const
{
    Image();
    return itBitmap;
}

float TVelkGPImage::HorizontalResolution() const
{
    Image();
    return FDpiX;
}

float TVelkGPImage::VerticalResolution() const
{
    Image();
    return FDpiY;
}

QUuid TVelkGPImage::RawFormat() const
{
    Image();
    return FRawFormat;
}

TVelkGPImageFlags TVelkGPImage::Flags() const
{
    Image();
    return FFlags;
}

TVelkGPPixelFormatRec TVelkGPImage::PixelFormatCode() const
{
    Image();
    return FPixelFormat;
}

TVelkGPCanvas& TVelkGPImage::Canvas()
{
    Image();
    // Made on the first call and kept until DestroyHandle or RotateFlip resets it; the returned
    // reference is valid only until then.
    if (!FCanvas)
        FCanvas = std::make_unique<TVelkGPCanvas>(*this);
    return *FCanvas;
}

void TVelkGPImage::LoadFromFile(const QString& Filename)
{
    // Dropped before reading, so a failed read or decode leaves no image.
    DestroyHandle();
    LoadFromData(ReadImageFile(Filename));
}

void TVelkGPImage::LoadFromStream(QIODevice& Stream)
{
    DestroyHandle();
    LoadFromData(ReadLimited(Stream));
}

void TVelkGPImage::LoadFromData(const QByteArray& Data)
{
    DestroyHandle();
    // The buffer serves the bytes from memory, so sniffing and decoding never touch the original
    // file or stream.
    QBuffer buffer;
    buffer.setData(Data);
    buffer.open(QIODevice::ReadOnly);
    // The format is sniffed from the content alone; a file's name or extension plays no part.
    const QByteArray format = QImageReader::imageFormat(&buffer);
    const TDecoder* decoder = nullptr;
    // A format outside Decoders is refused here, before a reader exists, so no other Qt plugin
    // sees the data.
    for (const TDecoder& candidate : Decoders())
        if (format == candidate.QtFormat)
            decoder = &candidate;
    if (!decoder)
        throw EGDIPException(gpsUnknownImageFormat);

    // Giving the reader the sniffed format keeps it from picking another plugin.
    QImageReader reader(&buffer, format);
    // Room for the largest accepted size at 8 bytes per pixel (16-bit channels); the
    // size check below refuses larger headers before decoding starts.
    reader.setAllocationLimit(static_cast<int>(MaxBitmapPixels * 8 / (1024 * 1024) + 1));
    const QSize declared = reader.size();
    // A header that reports no size skips this check; the check after decoding catches those
    // images.
    if (declared.isValid() && !declared.isEmpty())
        CheckedBitmapSize(declared.width(), declared.height());
    QImage image;
    // Only the first frame is decoded; a decoder error and an empty result both count as an
    // unknown format.
    if (!reader.read(&image) || image.isNull())
        throw EGDIPException(gpsUnknownImageFormat);
    CheckedBitmapSize(image.width(), image.height());

    // Qt gives images whose file states no resolution its own default.
    const QImage plain(1, 1, QImage::Format_ARGB32);
    // A file that states exactly Qt's default is treated as stating no resolution.
    const bool realDpi = image.dotsPerMeterX() != plain.dotsPerMeterX() ||
                         image.dotsPerMeterY() != plain.dotsPerMeterY();
    // A stated but non-positive density also falls back to 96 dpi.
    const float dpiX = realDpi && image.dotsPerMeterX() > 0 ? DpiOf(image.dotsPerMeterX()) : 96;
    const float dpiY = realDpi && image.dotsPerMeterY() > 0 ? DpiOf(image.dotsPerMeterY()) : 96;
    // Taken before SetHandle converts the pixels to premultiplied ARGB.
    const QImage::Format sourceFormat = image.format();
    // 1-bit formats are kept out of the isGrayscale test, so they are flagged RGB even with a
    // black-and-white palette.
    const bool gray = sourceFormat == QImage::Format_Grayscale8 || sourceFormat == QImage::Format_Grayscale16 ||
                      (image.isGrayscale() && sourceFormat != QImage::Format_Mono &&
                       sourceFormat != QImage::Format_MonoLSB);

    // SetHandle resets format, flags and resolution to in-memory defaults, so the loaded values
    // are written after it.
    SetHandle(std::move(image));
    FRawFormat = *decoder->RawFormat;
    FPixelFormat = SourcePixelFormat(sourceFormat);
    FFlags = {ifHasRealPixelSize, ifReadOnly, gray ? ifColorSpaceGRAY : ifColorSpaceRGB};
    // Alpha comes from the source pixel format, not from the stored pixels, which always carry an
    // alpha channel.
    FFlags.Set(ifHasAlpha, FPixelFormat.Flags().Contains(pffAlpha));
    FFlags.Set(ifHasRealDPI, realDpi);
    // Last, so the QImage holds the resolution that encoders will write.
    SetResolution(dpiX, dpiY);
}

void TVelkGPImage::Assign(const TPersistent* Source)
{
    // Any other source is handed to the base class's Assign.
    const auto* source = dynamic_cast<const TVelkGPImage*>(Source);
    if (!source) {
        TVelkGPGraphicsObject::Assign(Source);
        return;
    }
    // Self-assignment returns before DestroyHandle could drop the pixels it would copy.
    if (source == this)
        return;
    // The deep copy is taken before DestroyHandle, so a source without pixels raises while this
    // image keeps its own.
    QImage copy = source->Image().copy();
    FEmbeddedColorManagement = source->FEmbeddedColorManagement;
    DestroyHandle();
    FHandle = std::make_unique<QImage>(std::move(copy));
    FRawFormat = source->FRawFormat;
    FPixelFormat = source->FPixelFormat;
    FFlags = source->FFlags;
    FDpiX = source->FDpiX;
    FDpiY = source->FDpiY;
}

void TVelkGPImage::Assign(const QImage& Source)
{
    // Dropped before the checks, so a null or oversized source leaves no image.
    DestroyHandle();
    if (Source.isNull())
        throw EGDIPException(gpsInvalidParameter);
    CheckedBitmapSize(Source.width(), Source.height());
    // SetHandle gives the copy in-memory defaults: MemoryBMP, 32-bit ARGB and 96 dpi.
    SetHandle(Source.copy());
}

std::unique_ptr<TVelkGPImage> TVelkGPImage::GetThumbnail(std::uint32_t aWidth, std::uint32_t aHeight,
                                                         const TVelkGPImageAbort& Abort) const
{
    const QImage& image = Image();
    // The requested size is validated before scaling, and Abort is asked only once, before the
    // work starts.
    const QSize size = CheckedBitmapSize(aWidth, aHeight);
    if (Abort && Abort())
        throw EGDIPException(gpsAborted);
    auto result = std::make_unique<TVelkGPImage>();
    // IgnoreAspectRatio stretches to exactly the requested size; the result carries in-memory
    // defaults, not this image's format or resolution.
    result->SetHandle(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return result;
}

void TVelkGPImage::RotateFlip(int Value)
{
    QImage& image = Image();
    if (Value < 0 || Value > 7)
        throw EGDIPException(gpsInvalidParameter);
    // The low two bits count clockwise quarter turns and bit 2 adds a horizontal mirror after the
    // turn; 6 is two turns then a mirror, which equals a vertical flip.
    const int quarterTurns = Value & 3;
    QImage result = quarterTurns ? image.transformed(QTransform().rotate(90.0 * quarterTurns)) : image;
    if (Value & 4)
        result = result.mirrored(true, false);
    // The canvas paints on the old pixels; it goes with them.
    FCanvas.reset();
    image = std::move(result);
    // An odd number of quarter turns swaps width and height, so the two densities swap with them.
    if (quarterTurns & 1)
        std::swap(FDpiX, FDpiY);
    // Writes the densities into the new QImage as well.
    SetResolution(FDpiX, FDpiY);
}

void TVelkGPImage::SaveToStream(QIODevice& Stream, const QUuid& Clsid, const TVelkGPEncoderParameters* Params)
{
    const QImage& image = Image();
    // Empty when Clsid names none of the built-in encoders.
    const QByteArray format = EncoderQtFormat(Clsid);
    if (format.isEmpty())
        throw EGDIPException(gpsUnknownImageFormat);
    if (!CanEncode(Clsid))
        throw EGDIPException(gpsNotImplemented);
    QImageWriter writer(&Stream, format);
    // Only the encoder ImageEncoderInfo(1) receives a quality; a negative value keeps the writer's
    // default and values above 100 are capped at 100.
    if (Params && Params->Quality >= 0 && Clsid == ImageEncoderInfo(1).Clsid)
        writer.setQuality(std::min(Params->Quality, 100));
    if (!writer.write(image))
        throw EGDIPException(gpsWin32Error, writer.errorString());
}

void TVelkGPImage::SaveToFile(const QString& Filename, const QUuid& Clsid, const TVelkGPEncoderParameters* Params)
{
    // These checks repeat those of SaveToStream so that an unknown or unwritable format raises
    // before QSaveFile creates anything.
    Image();
    if (EncoderQtFormat(Clsid).isEmpty())
        throw EGDIPException(gpsUnknownImageFormat);
    if (!CanEncode(Clsid))
        throw EGDIPException(gpsNotImplemented);
    // Written beside the target and renamed over it on success; dropped otherwise.
    QSaveFile file(Filename);
    if (!file.open(QIODevice::WriteOnly))
        throw EGDIPException(gpsWin32Error, file.errorString());
    // A throw here skips commit, leaving the target file as it was.
    SaveToStream(file, Clsid, Params);
    if (!file.commit())
        throw EGDIPException(gpsWin32Error, file.errorString());
}

void TVelkGPImage::SaveToFile(const QString& Filename)
{
    // The extension with its dot, as it stands; none when the last dot is in a folder name.
    const QString name = QFileInfo(Filename).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // For "photo.Tar.PNG" the extension is ".PNG", and it must appear in that case in an encoder's
    // list; the first encoder in ImageEncoderList order that contains it wins.
    const QString ext = dot >= 0 ? name.sliced(dot) : QString();
    if (!ext.isEmpty())
        for (const TVelkGPImageCodecInfo& encoder : ImageEncoderList())
            if (encoder.FilenameExtension.contains(ext, Qt::CaseSensitive)) {
                SaveToFile(Filename, encoder.Clsid);
                return;
            }
    // Reached with no matching encoder or with no extension at all, in which case the message
    // names an empty extension.
    throw EGDIPException(Format(messages::GPNoCodecForExt, ext));
}

TRect TVelkGPImage::GetBounds() const
{
    const QImage& image = Image();
    // Widths and heights convert to float exactly up to 2^24, so this yields (0, 0, width,
    // height).
    return TruncBounds(0, 0, float(image.width()), float(image.height()));
}

int TVelkGPImage::IndexOfCodec(const TVelkGPImageCodecInfos& Codecs, const QUuid& aCodec)
{
    // Linear search; when FormatID repeats, the lowest index wins.
    for (std::size_t i = 0; i < Codecs.size(); ++i)
        if (Codecs[i].FormatID == aCodec)
            return static_cast<int>(i);
    return -1;
}

} // namespace velk
