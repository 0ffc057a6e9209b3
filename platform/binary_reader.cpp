/*
 * Reads the binary property stream from a QIODevice. Small reads are served from a look-ahead
 * buffer filled with peek, and the device is advanced only past the bytes actually consumed, so
 * after Consume its position matches what was parsed. Typed readers first check a one-byte value
 * tag. ReadRoot and ReadEmbedded drive ReadProperties: dotted names are resolved through nested
 * objects, and published properties are set through their TPropertyInfo. Any other name is offered
 * to DefineProperties, whose DefineProperty callbacks read the entry when the name matches.
 * TNestingGuard bounds the depth, and malformed input throws EReadError.
 */
#include "platform/binary_reader.h"

#include "platform/exceptions.h"
#include "platform/extended_float.h"
#include "platform/streams.h"

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

namespace velk {

namespace {
// A sequential device does not tell how much is left, so data of a declared length
// grows by this much at a time: a lying length fails at the end of the data.
constexpr qint64 SequentialChunk = 64 * 1024;

// Marked noreturn so that a switch whose default calls it needs no return after it.
[[noreturn]] void InvalidValue()
{
    throw EReadError(messages::InvalidPropertyValue);
}

TValueType CheckedValueType(char byte)
{
    const auto value = static_cast<std::uint8_t>(byte);
    // Tags above vaDouble are rejected as a corrupt image rather than cast to an enumerator.
    if (value > vaDouble)
        throw EReadError(messages::InvalidImage);
    return static_cast<TValueType>(value);
}

// The ordinal of Name among the value names of an enumeration or set.
std::size_t OrdinalOf(std::span<const std::u16string_view> names, QStringView name)
{
    // A name's position in the list is its ordinal; an unknown name is an invalid property value.
    if (const std::optional<std::size_t> ordinal = FindName(names, name))
        return *ordinal;
    InvalidValue();
}
} // namespace

TReader::TNestingGuard::TNestingGuard(TReader& Reader, int Levels) : FReader(Reader), FLevels(Levels)
{
    // Written as FNesting > Max - Levels so that the sum cannot overflow. With Levels 0, it throws
    // only if the depth is already over the limit.
    if (FReader.FNesting > MaxStreamNesting - FLevels)
        throw EReadError(messages::StreamNestingTooDeep, MaxStreamNesting);
    FReader.FNesting += FLevels;
}

TReader::TNestingGuard::~TNestingGuard()
{
    // Runs during unwinding too, so a throw from nested reading leaves the depth balanced.
    FReader.FNesting -= FLevels;
}

TReader::TReader(QIODevice& Stream) : FStream(Stream) {}

TReader::~TReader()
{
    // Leaves the device just past the consumed bytes; peeked but unused bytes stay unread.
    Consume();
}

void TReader::Consume()
{
    // The bytes were peeked, so the device holds them: skipping cannot fall short.
    if (FPeekedUsed > 0)
        FStream.skip(FPeekedUsed);
    FPeekedUsed = 0;
    FPeekedLength = 0;
}

bool TReader::Refill()
{
    Consume();
    // peek does not move the device. An unreadable device or a peek error (-1) counts as no data.
    const qint64 peeked = FStream.isReadable() ? FStream.peek(FPeeked, sizeof FPeeked) : 0;
    FPeekedLength = peeked > 0 ? static_cast<int>(peeked) : 0;
    return FPeekedLength > 0;
}

void TReader::Read(void* Buffer, qint64 Count)
{
    // Fast path: the whole request lies in the unused part of the look-ahead.
    if (Count > 0 && Count <= FPeekedLength - FPeekedUsed) {
        std::memcpy(Buffer, FPeeked + FPeekedUsed, static_cast<std::size_t>(Count));
        FPeekedUsed += static_cast<int>(Count);
        return;
    }
    // A small request refills the buffer, which first skips the consumed bytes, and is served from
    // the fresh data if enough came. If not, FPeekedUsed is 0, so the Consume below skips nothing
    // and the device reads from the same position.
    if (Count > 0 && Count < qint64(sizeof FPeeked) && Refill() && Count <= FPeekedLength) {
        std::memcpy(Buffer, FPeeked, static_cast<std::size_t>(Count));
        FPeekedUsed = static_cast<int>(Count);
        return;
    }
    // Large reads, and what the look-ahead cannot serve (the end of the data, or a
    // sequential device with less at hand), go to the device as they are.
    Consume();
    ReadBuffer(FStream, Buffer, Count);
}

qint64 TReader::BytesLeftToRead() const
{
    // Peeked bytes are still in the device, so only the used ones are subtracted. For example, 100
    // left with 4 of 16 peeked bytes used gives 96.
    return BytesLeft(FStream) - FPeekedUsed;
}

template <typename T>
T TReader::ReadLittleEndian()
{
    T value;
    // Raw bytes are converted from little-endian, so the result does not depend on host byte
    // order.
    Read(&value, sizeof value);
    return qFromLittleEndian(value);
}

std::int32_t TReader::ReadLength()
{
    const auto length = ReadLittleEndian<std::int32_t>();
    // A negative 32-bit length cannot be valid and is rejected before any allocation.
    if (length < 0)
        throw EReadError(messages::InvalidImage);
    return length;
}

QByteArray TReader::ReadBytes(qint64 Count)
{
    if (!FStream.isSequential()) {
        // For a random-access device, a length beyond the remaining data fails before allocating.
        if (Count > BytesLeftToRead())
            throw EReadError(messages::ReadError);
        QByteArray bytes(static_cast<qsizetype>(Count), Qt::Uninitialized);
        Read(bytes.data(), Count);
        return bytes;
    }
    QByteArray bytes;
    // A sequential device is read in chunks of at most SequentialChunk, so 150 KiB is read as 64,
    // 64 and 22 KiB.
    while (bytes.size() < Count) {
        const qsizetype done = bytes.size();
        const qint64 chunk = std::min(Count - done, SequentialChunk);
        bytes.resize(done + static_cast<qsizetype>(chunk));
        Read(bytes.data() + done, chunk);
    }
    return bytes;
}

void TReader::SkipBytes(qint64 Count)
{
    // Inside the look-ahead, skipping only advances the used count. A negative Count goes to the
    // device path.
    if (Count >= 0 && Count <= FPeekedLength - FPeekedUsed) {
        FPeekedUsed += static_cast<int>(Count);
        return;
    }
    Consume();
    // For a random-access device, skipping past the end is rejected up front. A sequential device
    // is judged by skip's return value.
    if (!FStream.isSequential() && Count > BytesLeft(FStream))
        throw EReadError(messages::ReadError);
    if (FStream.skip(Count) != Count)
        throw EReadError(messages::ReadError);
}

TValueType TReader::ReadValue()
{
    char byte;
    Read(&byte, 1);
    return CheckedValueType(byte);
}

char TReader::PeekByte()
{
    // Refills only when the buffer is exhausted. No data at all means the stream ended where a
    // value was expected.
    if (FPeekedUsed < FPeekedLength || Refill())
        return FPeeked[FPeekedUsed];
    throw EReadError(messages::ReadError);
}

TValueType TReader::NextValue()
{
    return CheckedValueType(PeekByte());
}

bool TReader::EndOfList()
{
    // Compares the raw byte, so a bad tag here is not rejected; the next ReadValue rejects it.
    return PeekByte() == vaNull;
}

void TReader::CheckValue(TValueType Expected)
{
    if (ReadValue() != Expected)
        InvalidValue();
}

std::int64_t TReader::ReadInt64()
{
    switch (ReadValue()) {
    case vaInt8:
        // Each stored width is widened with its sign into int64.
        return ReadLittleEndian<std::int8_t>();
    case vaInt16:
        return ReadLittleEndian<std::int16_t>();
    case vaInt32:
        return ReadLittleEndian<std::int32_t>();
    case vaInt64:
        return ReadLittleEndian<std::int64_t>();
    default:
        InvalidValue();
    }
}

std::int32_t TReader::ReadInteger()
{
    const std::int64_t value = ReadInt64();
    // For example, a vaInt64 holding 2^31 is out of range for a 32-bit property and is invalid.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        InvalidValue();
    return static_cast<std::int32_t>(value);
}

bool TReader::ReadBoolean()
{
    switch (ReadValue()) {
    case vaFalse:
        return false;
    case vaTrue:
        return true;
    default:
        InvalidValue();
    }
}

QString TReader::ReadIdent()
{
    CheckValue(vaIdent);
    return ReadStr();
}

QStringList TReader::ReadSet()
{
    CheckValue(vaSet);
    // Each name takes at least two bytes of the stream, so the list stays bounded.
    QStringList members;
    // A zero length byte, read as an empty name, ends the set.
    for (QString name = ReadStr(); !name.isEmpty(); name = ReadStr())
        members += name;
    return members;
}

QString TReader::ReadString()
{
    switch (ReadValue()) {
    case vaString:
        // The short form has a one-byte length (0–255) and is decoded as Latin-1.
        return QString::fromLatin1(ReadBytes(ReadLittleEndian<std::uint8_t>()));
    case vaLString:
        return QString::fromLatin1(ReadBytes(ReadLength()));
    case vaUTF8String:
        return QString::fromUtf8(ReadBytes(ReadLength()));
    case vaWString: {
        // The length counts UTF-16 units and is doubled in 64 bits, so 3 units read 6 bytes
        // without overflow.
        const QByteArray units = ReadBytes(2 * static_cast<qint64>(ReadLength()));
        QString result(units.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < result.size(); ++i)
            result[i] = QChar(qFromLittleEndian<char16_t>(units.constData() + 2 * i));
        return result;
    }
    default:
        InvalidValue();
    }
}

bool TReader::ReadLatin1StringAsUtf8(QByteArray& Bytes)
{
    // The tag is only peeked, so a non-Latin-1 value is left unread for another reader and false
    // is returned.
    const TValueType kind = NextValue();
    if (kind != vaString && kind != vaLString)
        return false;
    ReadValue();
    const qint64 length = kind == vaString ? qint64{ReadLittleEndian<std::uint8_t>()} : qint64{ReadLength()};
    const qsizetype start = Bytes.size();
    // Appends straight from the look-ahead when the text is already buffered, which saves a
    // temporary array.
    if (length <= FPeekedLength - FPeekedUsed) {
        Bytes.append(FPeeked + FPeekedUsed, static_cast<qsizetype>(length));
        FPeekedUsed += static_cast<int>(length);
    } else {
        Bytes.append(ReadBytes(length));
    }
    const QByteArrayView text = QByteArrayView(Bytes).sliced(start);
    // Only the newly appended part is checked. Pure ASCII is already UTF-8; otherwise that part is
    // re-encoded, e.g. byte E9 becomes C3 A9.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        const QByteArray utf8 = QString::fromLatin1(text).toUtf8();
        Bytes.truncate(start);
        Bytes.append(utf8);
    }
    return true;
}

double TReader::ReadDouble()
{
    double value = 0;
    // Integer and currency tags are left for their own readers, which consume the tag; the other
    // tags are consumed by the second switch.
    switch (NextValue()) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
        return static_cast<double>(ReadInt64());
    case vaCurrency:
        // Currency is fixed-point with four decimals, e.g. 12345 gives 1.2345.
        return static_cast<double>(ReadCurrency()) / 10000.0;
    default:
        break;
    }
    switch (ReadValue()) {
    case vaExtended: {
        TExtended80 bytes;
        // The 10-byte extended format is converted by ExtendedToDouble.
        Read(bytes.data(), static_cast<qint64>(bytes.size()));
        value = ExtendedToDouble(bytes);
        break;
    }
    case vaSingle:
        value = std::bit_cast<float>(ReadLittleEndian<std::uint32_t>());
        break;
    case vaDouble:
    case vaDate:
        value = std::bit_cast<double>(ReadLittleEndian<std::uint64_t>());
        break;
    default:
        InvalidValue();
    }
    // NaN and infinities, whether stored or produced by conversion, are rejected.
    if (!std::isfinite(value))
        InvalidValue();
    return value;
}

float TReader::ReadSingle()
{
    const double value = ReadDouble();
    // For example, 1e39 would become infinity as a float, so it is treated as invalid.
    if (std::fabs(value) > std::numeric_limits<float>::max())
        InvalidValue();
    return static_cast<float>(value);
}

std::int64_t TReader::ReadCurrency()
{
    CheckValue(vaCurrency);
    return ReadLittleEndian<std::int64_t>();
}

QByteArray TReader::ReadBinary()
{
    CheckValue(vaBinary);
    return ReadBytes(ReadLength());
}

void TReader::ReadListBegin()
{
    CheckValue(vaList);
}

void TReader::ReadListEnd()
{
    CheckValue(vaNull);
}

void TReader::ReadCollectionBegin()
{
    CheckValue(vaCollection);
}

void TReader::SkipSetNames()
{
    // Each name is preceded by its length byte, and a zero length ends the set.
    while (const auto length = ReadLittleEndian<std::uint8_t>())
        SkipBytes(length);
}

void TReader::SkipValue()
{
    switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
        break;
    case vaList: {
        // One level per list, so deeply nested lists throw instead of recursing without bound.
        const TNestingGuard guard(*this);
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        break;
    }
    case vaCollection: {
        // Items are property entries framed by vaList ... vaNull.
        const TNestingGuard guard(*this);
        while (!EndOfList()) {
            ReadListBegin();
            while (!EndOfList()) {
                SkipBytes(ReadLittleEndian<std::uint8_t>()); // the property name
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        break;
    }
    case vaInt8:
        SkipBytes(1);
        break;
    case vaInt16:
        SkipBytes(2);
        break;
    case vaInt32:
    case vaSingle:
        SkipBytes(4);
        break;
    case vaInt64:
    case vaCurrency:
    case vaDate:
    case vaDouble:
        SkipBytes(8);
        break;
    case vaExtended:
        SkipBytes(10);
        break;
    case vaString:
    // An identifier has the same framing as a short string.
    case vaIdent:
        SkipBytes(ReadLittleEndian<std::uint8_t>());
        break;
    case vaBinary:
    case vaLString:
    case vaUTF8String:
        SkipBytes(ReadLength());
        break;
    case vaWString:
        SkipBytes(2 * static_cast<qint64>(ReadLength()));
        break;
    case vaSet:
        SkipSetNames();
        break;
    }
}

void TReader::ReadSignature()
{
    char signature[sizeof FilerSignature];
    Read(signature, sizeof signature);
    // Compared byte by byte against FilerSignature.
    if (!std::equal(std::begin(signature), std::end(signature), std::begin(FilerSignature)))
        throw EReadError(messages::InvalidImage);
}

QString TReader::ReadStr()
{
    // Names use a one-byte length and UTF-8.
    return QString::fromUtf8(ReadBytes(ReadLittleEndian<std::uint8_t>()));
}

void TReader::SkipPropName()
{
    SkipBytes(ReadLittleEndian<std::uint8_t>());
}

void TReader::ReadRoot(TPersistent& Root)
{
    ReadSignature();
    const QString className = ReadStr();
    // The stream's class must be exactly the root's class; no conversion is tried.
    if (className != Root.ClassName())
        throw EReadError(messages::ClassNameMismatch, className, Root.ClassName());
    SkipPropName(); // the instance name
    ReadProperties(Root);
    ReadListEnd(); // end of properties
    ReadListEnd(); // end of children
    // Leaves the device just after the root so that the caller can continue from there.
    Consume();
}

void TReader::ReadEmbedded(TPersistent& Instance)
{
    // Embedded form: a collection holding one item of properties, closed by the item's vaNull and
    // then the collection's vaNull.
    ReadCollectionBegin();
    ReadListBegin();
    ReadProperties(Instance);
    ReadListEnd();
    ReadListEnd();
    Consume();
}

void TReader::ReadProperties(TPersistent& Instance)
{
    while (!EndOfList())
        ReadProperty(Instance);
}

QStringView TReader::ReadNameInPlace()
{
    // Entry names are read for every value of a stream: decoded into one buffer that
    // keeps its capacity, plain ASCII (nearly every name) without the UTF-8 decoder.
    const auto length = ReadLittleEndian<std::uint8_t>();
    // The length is a single byte, so 256 bytes hold any name.
    char bytes[256];
    Read(bytes, length);
    bool ascii = true;
    for (int i = 0; i < length; ++i)
        ascii = ascii && static_cast<unsigned char>(bytes[i]) < 0x80;
    if (!ascii) {
        FNameText = QString::fromUtf8(bytes, length);
        return FNameText;
    }
    // Resizing the reused string keeps its capacity, so repeated names do not reallocate.
    FNameText.resize(length);
    QChar* text = FNameText.data();
    for (int i = 0; i < length; ++i)
        text[i] = QLatin1Char(bytes[i]);
    return FNameText;
}

void TReader::ReadProperty(TPersistent& Instance)
{
    // Valid until the next name is read: a defined property that reads objects reads
    // names of its own, and is the last use of this one.
    const QStringView name = ReadNameInPlace();
    // Each nested object the name goes through is one level deeper. Counted inline: Qt's
    // search calls showed in the profile for names this short.
    int dots = 0;
    for (const QChar c : name)
        dots += c == u'.' ? 1 : 0;
    // One level per dot; "a.b.c" adds 2.
    const TNestingGuard guard(*this, dots);

    TPersistent* target = &Instance;
    QStringView last = name;
    // Each segment before a dot must be a class property with an object. For example, on a
    // TVelkTransform, "Scale.X" selects the Scale position and leaves "X".
    for (qsizetype dot; dots > 0 && (dot = last.indexOf(u'.')) >= 0; last = last.sliced(dot + 1)) {
        const TPropertyInfo* owner = target->ClassInfo().FindProperty(last.first(dot));
        if (!owner || owner->Kind != tkClass)
            throw EReadError(messages::UnknownProperty, name.toString());
        target = std::get<TPersistent*>(owner->Get(*target));
        if (!target)
            InvalidValue();
    }

    // Published properties take precedence. Only other names, such as "Point" on a TVelkPosition,
    // go to DefineProperties.
    if (const TPropertyInfo* property = target->ClassInfo().FindProperty(last)) {
        ReadPropertyValue(*target, *property);
        return;
    }
    // Copied because name points into FNameText, which nested reads overwrite.
    FPropName = last.toString();
    FPropFound = false;
    target->DefineProperties(*this);
    // Nothing was read when no defined property took the entry: the name is intact.
    if (!FPropFound)
        throw EReadError(messages::UnknownProperty, name.toString());
}

void TReader::ReadPropertyValue(TPersistent& Instance, const TPropertyInfo& Property)
{
    if (!Property.Set)
        InvalidValue(); // events, nested objects and read-only properties take no entries
    TPropertyValue value;
    switch (Property.Kind) {
    case tkInteger:
        value = std::int64_t{ReadInteger()};
        break;
    case tkInt64:
        value = ReadInt64();
        break;
    case tkBoolean:
        value = ReadBoolean();
        break;
    case tkEnumeration:
        // The entry's name is no longer needed: the identifier takes its buffer.
        CheckValue(vaIdent);
        // Reuses the name buffer for the identifier, as the entry's name is no longer needed.
        value = static_cast<std::int64_t>(OrdinalOf(Property.ValueNames, ReadNameInPlace()));
        break;
    case tkSet: {
        std::uint64_t bits = 0;
        for (const QString& member : ReadSet()) {
            const std::size_t ordinal = OrdinalOf(Property.ValueNames, member);
            // A set is held in 64 bits, so only ordinals 0–63 fit.
            if (ordinal >= 64)
                InvalidValue();
            bits |= std::uint64_t{1} << ordinal;
        }
        value = static_cast<std::int64_t>(bits);
        break;
    }
    case tkFloat:
        value = Property.FloatType == ftSingle ? double{ReadSingle()} : ReadDouble();
        break;
    case tkString:
        value = ReadString();
        break;
    default:
        InvalidValue();
    }
    // The value is applied only after it has been fully read and checked.
    Property.Set(Instance, value);
}

void TReader::DefineProperty(const QString& Name, const std::function<void(TReader&)>& ReadData,
                             const std::function<void(TWriter&)>&, bool)
{
    // Only the first matching definition reads the entry; later calls, and calls with other names,
    // return without reading.
    if (FPropFound || Name != FPropName)
        return;
    {
        // The callback may read nested objects, so it counts as one level deeper.
        const TNestingGuard guard(*this);
        ReadData(*this);
    }
    // Set after reading: objects read by ReadData reuse these fields.
    FPropFound = true;
}

void TReader::DefineBinaryProperty(const QString& Name, const std::function<void(QIODevice&)>& ReadData,
                                   const std::function<void(QIODevice&)>&, bool)
{
    if (FPropFound || Name != FPropName)
        return;
    // The whole blob is read first, then passed as an in-memory device, so ReadData cannot read
    // past it.
    QByteArray bytes = ReadBinary();
    QBuffer data(&bytes);
    data.open(QIODevice::ReadOnly);
    ReadData(data);
    FPropFound = true;
}

} // namespace velk
