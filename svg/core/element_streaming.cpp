// Elements in the binary form-file stream: the tree as the "ChildItems" collection, and
// the graphic element's inherit and preferred sets.

#include "svg/core/element.h"

#include "platform/binary_reader.h"
#include "platform/binary_writer.h"
#include "platform/exceptions.h"
#include "svg/core/graphic_element.h"
#include "svg/document/document.h"
#include "svg/document/element_registry.h"

#include <utility>

namespace velk {

namespace {

// Sets a state flag for the lifetime of the scope; the flag goes also when reading or
// writing raises.
template <TSVGElementStateItem Item>
class TStateScope {
public:
    explicit TStateScope(TSVGElementState& State) : FState(State) { FState.Include(Item); }
    ~TStateScope() { FState.Exclude(Item); }
    TStateScope(const TStateScope&) = delete;
    TStateScope& operator=(const TStateScope&) = delete;

private:
    TSVGElementState& FState;
};

} // namespace

void TSVGElement::DefineProperties(TFiler& Filer)
{
    TPersistent::DefineProperties(Filer);
    Filer.DefineProperty(
        QStringLiteral("ChildItems"), [this](TReader& Reader) { ReadChildItems(Reader); },
        [this](TWriter& Writer) { WriteChildItems(Writer); }, Count() > 0);
}

void TSVGElement::WriteChildItems(TWriter& Writer) const
{
    Writer.WriteCollectionBegin();
    for (TSVGElement* child : FItems) {
        Writer.WriteListBegin();
        Writer.WritePropName(QStringLiteral("ElementClass"));
        Writer.WriteString(child->ClassName());
        {
            // Disabled elements are written too: the binary form keeps the whole tree.
            const TStateScope<esWriting> writing(child->FElementState);
            Writer.WriteProperties(*child);
        }
        Writer.WriteListEnd();
    }
    Writer.WriteListEnd();
}

void TSVGElement::ReadChildItems(TReader& Reader)
{
    // The depth the children would take; the reader's own nesting count also covers
    // the nested objects inside each element, so the tree gets a bound of its own that
    // matches what the XML reader allows.
    int depth = 1;
    for (const TSVGElement* parent = FParent; parent; parent = parent->FParent)
        ++depth;
    if (depth >= SVGMaxElementDepth)
        throw EReadError(messages::StreamNestingTooDeep, SVGMaxElementDepth);

    FItems.Clear();
    if (TSVGDocument* document = dynamic_cast<TSVGDocument*>(this))
        document->FChildItemsRead = true;
    Reader.ReadCollectionBegin();
    while (!Reader.EndOfList()) {
        Reader.ReadListBegin();
        Reader.SkipPropName(); // "ElementClass"
        const TSVGElementClass& elementClass = GetSVGElementClass(Reader.ReadString());
        std::unique_ptr<TSVGElement> created = elementClass.Create(ChildOwner());
        created->FElementState.Include(esReading);
        TSVGElement* child = Add(std::move(created));
        {
            const TStateScope<esReading> reading(child->FElementState);
            WithinUpdate(*child, [&] {
                Reader.ReadProperties(*child);
                child->BinaryReadDone();
            });
        }
        Reader.ReadListEnd();
    }
    Reader.ReadListEnd();
}

namespace {

// A style property set as written: its bits as an integer. The set's text, which other
// writers use and which is read as well, takes some 700 bytes for a typical inherit set
// and made a drawing's binary form seven times its XML.
void WriteStyleSet(TWriter& Writer, const TSVGStylePropertiesSet& Set)
{
    Writer.WriteInteger(static_cast<std::int64_t>(Set.Value().Value()));
}

void ReadStyleSet(TReader& Reader, TSVGStylePropertiesSet& Set)
{
    switch (Reader.NextValue()) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: {
        constexpr std::uint64_t members = (std::uint64_t{1} << SVGStylePropertyCount) - 1;
        const auto bits = static_cast<std::uint64_t>(Reader.ReadInt64());
        if ((bits & ~members) != 0)
            throw EReadError(messages::InvalidPropertyValue);
        Set.SetValue(TSVGStyleProperties::FromValue(bits));
        break;
    }
    default:
        Set.FromString(Reader.ReadString());
    }
}

} // namespace

void TSVGGraphicElement::DefineProperties(TFiler& Filer)
{
    Filer.DefineProperty(
        QStringLiteral("InheritedProperties"),
        [this](TReader& Reader) {
            ReadStyleSet(Reader, Inherits());
            FInheritsRead = true;
        },
        [this](TWriter& Writer) { WriteStyleSet(Writer, Inherits()); }, InheritedProperties() != SVGDefaultInherits);
    Filer.DefineProperty(
        QStringLiteral("PreferredStyleProperties"), [this](TReader& Reader) { ReadStyleSet(Reader, OwnPreferredStyles()); },
        [this](TWriter& Writer) { WriteStyleSet(Writer, OwnPreferredStyles()); },
        FPreferredStyles && !FPreferredStyles->Value().Empty());
    TSVGElement::DefineProperties(Filer);
}

void TSVGGraphicElement::BinaryReadDone()
{
    if (!std::exchange(FInheritsRead, false) && FInherits)
        FInherits->SetValue(SVGDefaultInherits);
}

} // namespace velk
