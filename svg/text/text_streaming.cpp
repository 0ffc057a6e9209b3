// Text elements in the binary stream: the attributes that have no published property.

#include "svg/text/custom_text.h"

#include "platform/binary_reader.h"
#include "platform/binary_writer.h"
#include "platform/exceptions.h"

namespace velk {

namespace {

// Indexed by the TSVGXMLSpace value, in both the reader (cast from the found index) and the writer
// (indexed by FXMLSpace), so the order of these names must follow that enumeration.
constexpr std::array<std::u16string_view, 3> XMLSpaceNames{u"", u"default", u"preserve"};

} // namespace

// Each DefineProperty call takes a name, a reader, a writer and a flag saying whether to write.
// The flags are evaluated here, from the current field values.
void TSVGCustomText::DefineProperties(TFiler& Filer)
{
    Filer.DefineProperty(
        QStringLiteral("XMLSpace"),
        [this](TReader& Reader) {
            const std::optional<std::size_t> value = FindName(XMLSpaceNames, Reader.ReadString());
            // The inherit value is never written because the write flag excludes it, so finding it
            // in a stream is treated like an unknown name and fails the read.
            if (!value || *value == xsInherit)
                throw EReadError(messages::InvalidPropertyValue);
            SetXMLSpace(static_cast<TSVGXMLSpace>(*value));
        },
        [this](TWriter& Writer) { Writer.WriteString(NameText(XMLSpaceNames[FXMLSpace])); }, FXMLSpace != xsInherit);
    Filer.DefineProperty(
        QStringLiteral("TextLength"),
        [this](TReader& Reader) {
            // Stream layout: a list of the raw number, the percent flag and the unit identifier,
            // in the same order the writer below uses.
            Reader.ReadListBegin();
            const float raw = Reader.ReadSingle();
            const bool percent = Reader.ReadBoolean();
            const std::optional<std::size_t> unit = FindName(EnumNames<TSVGUnit>::Names, Reader.ReadIdent());
            // A negative length is an error in XML too, and is never written.
            if (!unit || raw < 0)
                throw EReadError(messages::InvalidPropertyValue);
            // The list end is consumed only after validation; a bad unit or a negative number
            // throws first and leaves FTextLength as it was.
            Reader.ReadListEnd();
            auto length = std::make_unique<TSVGLength>();
            length->Initialize(raw, percent, static_cast<TSVGUnit>(*unit));
            // Any previous length is replaced, and Changed runs only once the new object is in
            // place.
            FTextLength = std::move(length);
            Changed();
        },
        [this](TWriter& Writer) {
            Writer.WriteListBegin();
            Writer.WriteSingle(FTextLength->Raw());
            Writer.WriteBoolean(FTextLength->IsPercent());
            Writer.WriteIdent(NameText(EnumNames<TSVGUnit>::Names[static_cast<std::size_t>(FTextLength->aUnit())]));
            Writer.WriteListEnd();
        },
        FTextLength != nullptr);
    Filer.DefineProperty(
        QStringLiteral("LengthAdjust"),
        [this](TReader& Reader) {
            FLengthAdjust = Reader.ReadString();
            Changed();
        },
        [this](TWriter& Writer) { Writer.WriteString(FLengthAdjust); }, !FLengthAdjust.isEmpty());
    Filer.DefineProperty(
        QStringLiteral("UnicodeBidi"),
        [this](TReader& Reader) {
            FUnicodeBidi = Reader.ReadString();
            Changed();
        },
        [this](TWriter& Writer) { Writer.WriteString(FUnicodeBidi); }, !FUnicodeBidi.isEmpty());
    // The inherited properties are defined after this class's own.
    TSVGGraphicElement::DefineProperties(Filer);
}

} // namespace velk
