// Gradients in the binary stream: the coordinates a gradient gives itself.

#include "svg/paint_servers/gradient.h"

#include "platform/binary_reader.h"
#include "platform/binary_writer.h"
#include "platform/exceptions.h"

#include <algorithm>

namespace velk {

void TSVGGradientStop::DefineProperties(TFiler& Filer)
{
    // Stored only when stop-color came from currentColor or inherit; a given colour needs no
    // entry.
    Filer.DefineProperty(
        QStringLiteral("StopColorSource"),
        [this](TReader& Reader) {
            const QString source = Reader.ReadString();
            // Only the two keywords are accepted; any other string fails the read with EReadError.
            if (source == u"currentColor")
                FColorSource = TColorSource::CurrentColor;
            else if (source == u"inherit")
                FColorSource = TColorSource::Inherit;
            else
                throw EReadError(messages::InvalidPropertyValue);
            // Changed also makes the holding gradient rebuild its stops, so the new source takes
            // effect.
            Changed();
        },
        [this](TWriter& Writer) {
            // Only reached when the source is not Given, so anything other than CurrentColor is
            // Inherit.
            Writer.WriteString(FColorSource == TColorSource::CurrentColor ? u"currentColor"_qs : u"inherit"_qs);
        },
        FColorSource != TColorSource::Given);
    TSVGGraphicElement::DefineProperties(Filer);
}

void TSVGCustomGradient::DefineProperties(TFiler& Filer)
{
    // The lengths go whole (raw number, percent flag, unit), not through the published
    // numbers: a coordinate that is not given keeps the gradient's own initial value,
    // which the stream cannot express as a default.
    const std::span<bool> given = CoordinatesGiven();
    // Stored only when at least one coordinate was given; otherwise all are left to the href
    // chain.
    Filer.DefineProperty(
        QStringLiteral("GivenAttributes"),
        [this](TReader& Reader) {
            const std::span<const QString> names = CoordinateNames();
            const std::span<bool> flags = CoordinatesGiven();
            // Each list entry holds four items in order: name, raw number, percent flag, unit
            // identifier.
            Reader.ReadListBegin();
            while (!Reader.EndOfList()) {
                const QString name = Reader.ReadString();
                const auto at = std::find(names.begin(), names.end(), name);
                if (at == names.end())
                    throw EReadError(messages::InvalidPropertyValue);
                // Coordinates and CoordinatesGiven share CoordinateNames' order, so one index
                // addresses all three.
                const auto index = static_cast<std::size_t>(at - names.begin());
                const float raw = Reader.ReadSingle();
                const bool percent = Reader.ReadBoolean();
                // The unit is matched by its enum name; an unknown name fails the read, as an
                // unknown coordinate name does.
                const std::optional<std::size_t> unit = FindName(EnumNames<TSVGUnit>::Names, Reader.ReadIdent());
                if (!unit)
                    throw EReadError(messages::InvalidPropertyValue);
                Coordinates()[index]->Initialize(raw, percent, static_cast<TSVGUnit>(*unit));
                // Each coordinate read is marked as given, so it overrides the chain from then on.
                flags[index] = true;
            }
            Reader.ReadListEnd();
        },
        [this](TWriter& Writer) {
            const std::span<const QString> names = CoordinateNames();
            const std::span<bool> flags = CoordinatesGiven();
            Writer.WriteListBegin();
            // Only given coordinates are written, in CoordinateNames order, with the same four
            // items the reader expects.
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (!flags[i])
                    continue;
                const TSVGLength& length = *Coordinates()[i];
                Writer.WriteString(names[i]);
                Writer.WriteSingle(length.Raw());
                Writer.WriteBoolean(length.IsPercent());
                Writer.WriteIdent(NameText(EnumNames<TSVGUnit>::Names[static_cast<std::size_t>(length.aUnit())]));
            }
            Writer.WriteListEnd();
        },
        std::any_of(given.begin(), given.end(), [](bool Given) { return Given; }));
    TSVGGraphicElement::DefineProperties(Filer);
}

} // namespace velk
