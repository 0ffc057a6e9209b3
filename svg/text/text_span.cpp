/*
 * Registers the span class with one published Boolean, Anonymous (default false), and overrides
 * loading, copying and hit testing only where that flag changes the outcome. Everything else is
 * handled by TSVGCustomTextContentChild.
 */
#include "svg/text/text_span.h"

namespace velk {

const TClassInfo& TSVGTextSpan::StaticClass()
{
    using E = TSVGTextSpan;
    static const TClassInfo info(
        QStringLiteral("TSVGTextSpan"), &TSVGCustomTextContentChild::StaticClass(), &CreateInstance<TSVGTextSpan>,
        TPublished<E>().Boolean(QStringLiteral("Anonymous"), &E::Anonymous, &E::SetAnonymous, false).Take());
    return info;
}

std::unique_ptr<TSVGElement> TSVGTextSpan::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGTextSpan>(aOwner);
}

TSVGElementTypes TSVGTextSpan::ChildSVGTypes() const
{
    return SVGDescriptiveElementTypes + TSVGElementTypes{etTSpan, etTRef, etAnchor};
}

void TSVGTextSpan::AssignProperties(const TPersistent* Source)
{
    // The self check skips copying the flag onto itself. The base call still runs either way, so
    // inherited properties are copied for any Source.
    if (const auto* source = dynamic_cast<const TSVGTextSpan*>(Source); source && source != this)
        FAnonymous = source->FAnonymous;
    TSVGCustomTextContentChild::AssignProperties(Source);
}

void TSVGTextSpan::LoadFromXML(TXMLNode Node)
{
    if (FAnonymous)
        SetText(Node.Text());
    else
        TSVGCustomTextContentChild::LoadFromXML(Node);
}

TSVGGraphicElement* TSVGTextSpan::HitTestSelf(const TMatrix& M, TVelkGPCanvas& Canvas, TSVGFindOptions Options,
                                              const TRectF& aRect, const TPointF& Pt)
{
    TSVGGraphicElement* found = TSVGCustomTextContentChild::HitTestSelf(M, Canvas, Options, aRect, Pt);
    // Only a hit on the span itself is redirected; a hit on one of its children passes through
    // unchanged. With no graphic parent, the span itself is reported.
    if (found == this && FAnonymous)
        if (TSVGGraphicElement* parent = GetGraphicParent())
            return parent;
    return found;
}

} // namespace velk
