/*
 * Implements the anchor element on top of TSVGCustomGroup by adding one link string. The string is
 * published as Href, copied by AssignProperties, cleared by Clear, read through SVGFindHref and
 * written back as xlink:href.
 */
#include "svg/structure/anchor.h"

#include "svg/values/xml_attributes.h"

namespace velk {

const TClassInfo& TSVGAnchor::StaticClass()
{
    static const TClassInfo info(QStringLiteral("TSVGAnchor"), &TSVGCustomGroup::StaticClass(),
                                 &CreateInstance<TSVGAnchor>,
                                 TPublished<TSVGAnchor>()
                                     .String(QStringLiteral("Href"), &TSVGAnchor::Href, &TSVGAnchor::SetHref)
                                     .Take());
    return info;
}

std::unique_ptr<TSVGElement> TSVGAnchor::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGAnchor>(aOwner);
}

TSVGElementTypes TSVGAnchor::ChildSVGTypes() const
{
    return SVGGroupChildTypes;
}

void TSVGAnchor::SetHref(const QString& Value)
{
    // An equal value returns early, so Changed fires only on a real change.
    if (Value == FHref)
        return;
    FHref = Value;
    Changed();
}

void TSVGAnchor::AssignProperties(const TPersistent* Source)
{
    if (const auto* source = dynamic_cast<const TSVGAnchor*>(Source); source && source != this)
        SetHref(source->FHref);
    TSVGCustomGroup::AssignProperties(Source);
}

void TSVGAnchor::Clear()
{
    // Going through SetHref means Changed runs only if there was a link; the group's Clear
    // follows.
    SetHref(QString());
    TSVGCustomGroup::Clear();
}

void TSVGAnchor::ReadAttributes(TXMLNode Node)
{
    TSVGCustomGroup::ReadAttributes(Node);
    // The field is set directly, so SetHref and its Changed are bypassed; a node without a link
    // leaves it empty.
    FHref = SVGFindHref(Node).value_or(QString());
}

void TSVGAnchor::WriteAttributes(TXMLNode Node)
{
    TSVGCustomGroup::WriteAttributes(Node);
    if (!FHref.isEmpty())
        SVGWriteXLinkAttribute(Node, QStringLiteral("href"), FHref);
}

} // namespace velk
