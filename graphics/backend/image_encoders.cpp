/*
 * Builds the list of built-in encoders from a fixed five-row table and answers lookups against it.
 * Entries holds the raw table; MakeEncoderList turns each row into a TVelkGPImageCodecInfo;
 * Encoders keeps that list in a function-local static; the public functions copy it, pick one
 * entry by format number, or map a class identifier back to the Qt format name. Both statics are
 * built on first use and shared by every later call.
 */
#include "graphics/backend/image_encoders.h"

#include "graphics/backend/gp_exception.h"
#include "graphics/backend/image.h"

#include <QImageWriter>

#include <array>

namespace velk {

namespace {

// One table row. The texts are UTF-16 literals that MakeEncoderList copies into QStrings, FormatID
// points at a shared format identifier, and QtFormat is the name handed to Qt's image writer.
struct TEncoderEntry {
    const char16_t* Clsid;
    const QUuid* FormatID;
    const char16_t* Name;
    const char16_t* Extensions;
    const char16_t* MimeType;
    const char* QtFormat;
    // SigCount signatures of equal size, one after the other, and their masks.
    std::uint32_t SigCount;
    QByteArrayView Signatures;
};

const std::array<TEncoderEntry, 5>& Entries()
{
    static const std::array<TEncoderEntry, 5> entries{{
        {u"{557CF400-1A04-11D3-9A73-0000F81EF32E}", &ImageFormat::BMP, u"BMP", u"*.BMP;*.DIB;*.RLE",
         u"image/bmp", "bmp", 1, "BM"},
        {u"{557CF401-1A04-11D3-9A73-0000F81EF32E}", &ImageFormat::JPEG, u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF",
         u"image/jpeg", "jpeg", 1, "\xFF\xD8"},
        {u"{557CF402-1A04-11D3-9A73-0000F81EF32E}", &ImageFormat::GIF, u"GIF", u"*.GIF", u"image/gif", "gif", 2,
         "GIF89aGIF87a"},
        {u"{557CF405-1A04-11D3-9A73-0000F81EF32E}", &ImageFormat::TIFF, u"TIFF", u"*.TIF;*.TIFF", u"image/tiff",
         "tiff", 2, "IIMM"},
        {u"{557CF406-1A04-11D3-9A73-0000F81EF32E}", &ImageFormat::PNG, u"PNG", u"*.PNG", u"image/png", "png", 1,
         "\x89PNG\r\n\x1A\n"},
    }};
    return entries;
}

// Every entry gets the same flags and version. The signature mask is all 0xFF and as long as the
// pattern, so every byte of a signature must match.
TVelkGPImageCodecInfos MakeEncoderList()
{
    TVelkGPImageCodecInfos result;
    for (const TEncoderEntry& entry : Entries()) {
        TVelkGPImageCodecInfo info;
        info.Clsid = QUuid(QStringView(entry.Clsid));
        info.FormatID = *entry.FormatID;
        const QString name = QString::fromUtf16(entry.Name);
        info.CodecName = u"Built-in "_qs + name + u" Codec"_qs;
        info.FormatDescription = name;
        info.FilenameExtension = QString::fromUtf16(entry.Extensions);
        info.MimeType = QString::fromUtf16(entry.MimeType);
        info.Flags = icfEncoder | icfDecoder | icfSupportBitmap | icfBuiltin;
        info.Version = 1;
        info.SigCount = entry.SigCount;
        // Signature size is the total length divided by the count. For example, GIF has 12 bytes
        // over 2 signatures, giving SigSize 6, and TIFF has 4 bytes over 2, giving 2.
        info.SigSize = static_cast<std::uint32_t>(entry.Signatures.size()) / entry.SigCount;
        info.SigPattern = entry.Signatures.toByteArray();
        info.SigMask = QByteArray(info.SigPattern.size(), '\xFF');
        result.push_back(std::move(info));
    }
    return result;
}

// Built by the first caller. C++ static initialisation makes concurrent first calls wait for that
// one build.
const TVelkGPImageCodecInfos& Encoders()
{
    static const TVelkGPImageCodecInfos encoders = MakeEncoderList();
    return encoders;
}

} // namespace

TVelkGPImageCodecInfos ImageEncoderList()
{
    return Encoders();
}

// Format indexes formats, whose order matches the table, and the identifier found is then looked
// up in the built list. For example, 4 gives ImageFormat::PNG and its index. -1 or 5 skip the
// lookup, leave index at -1 and throw.
TVelkGPImageCodecInfo ImageEncoderInfo(int Format)
{
    static const std::array<const QUuid*, 5> formats{&ImageFormat::BMP, &ImageFormat::JPEG, &ImageFormat::GIF,
                                                     &ImageFormat::TIFF, &ImageFormat::PNG};
    const TVelkGPImageCodecInfos& encoders = Encoders();
    const int index = Format >= 0 && Format < int(formats.size())
                          ? TVelkGPImage::IndexOfCodec(encoders, *formats[std::size_t(Format)])
                          : -1;
    if (index < 0)
        throw EGDIPException(QString::fromUtf16(messages::GPInvalidCodec));
    return encoders[std::size_t(index)];
}

// Linear search that parses each row's identifier string on every call. An unknown Clsid falls
// through to an empty QByteArray.
QByteArray EncoderQtFormat(const QUuid& Clsid)
{
    for (const TEncoderEntry& entry : Entries())
        if (QUuid(QStringView(entry.Clsid)) == Clsid)
            return entry.QtFormat;
    return {};
}

// Needs a known Clsid and a Qt writer for that format. Qt's list depends on the image plugins
// available at run time.
bool CanEncode(const QUuid& Clsid)
{
    const QByteArray format = EncoderQtFormat(Clsid);
    return !format.isEmpty() && QImageWriter::supportedImageFormats().contains(format);
}

} // namespace velk
