/*
 * Keeps the link target of an a element inside text: published as Href, copied and cleared along
 * with the span's own properties, read from xlink:href or href, and written back as xlink:href.
 */
#include "svg/text/text_anchor.h"

#include "svg/values/xml_attributes.h"

namespace velk {

const TClassInfo& TSVGTextAnchor::StaticClass()
{
    static const TClassInfo info(QStringLiteral("TSVGTextAnchor"), &TSVGTextSpan::StaticClass(),
                                 &CreateInstance<TSVGTextAnchor>,
                                 TPublished<TSVGTextAnchor>()
                                     .String(QStringLiteral("Href"), &TSVGTextAnchor::Href, &TSVGTextAnchor::SetHref)
                                     .Take());
    return info;
}

std::unique_ptr<TSVGElement> TSVGTextAnchor::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGTextAnchor>(aOwner);
}

void TSVGTextAnchor::SetHref(const QString& Value)
{
    // An unchanged target is neither stored nor signalled as a change.
    if (Value == FHref)
        return;
    FHref = Value;
    Changed();
}

void TSVGTextAnchor::AssignProperties(const TPersistent* Source)
{
    // Only another anchor copies its target, while any source still goes on to the span.
    if (const auto* source = dynamic_cast<const TSVGTextAnchor*>(Source); source && source != this)
        SetHref(source->FHref);
    TSVGTextSpan::AssignProperties(Source);
}

void TSVGTextAnchor::Clear()
{
    SetHref(QString());
    TSVGTextSpan::Clear();
}

void TSVGTextAnchor::ReadAttributes(TXMLNode Node)
{
    TSVGTextSpan::ReadAttributes(Node);
    // Read straight into the field without Changed; an element without an href gets an empty
    // target.
    FHref = SVGFindHref(Node).value_or(QString());
}

void TSVGTextAnchor::WriteAttributes(TXMLNode Node)
{
    TSVGTextSpan::WriteAttributes(Node);
    // An empty target writes no attribute.
    if (!FHref.isEmpty())
        SVGWriteXLinkAttribute(Node, QStringLiteral("href"), FHref);
}

} // namespace velk
