/*
 * Resolves a tref's characters: each GetText call looks up the ID it holds and gathers the
 * target's character data, own text before children, depth first. The tref listens to the element
 * its reference names, set again after the cascade and on every change of the reference. That lets
 * later changes of the target reach it. Reading and writing go through href, with the '#' stripped
 * on read and added back on write.
 */
#include "svg/text/text_ref.h"

#include "svg/document/document.h"
#include "svg/values/uri.h"
#include "svg/values/xml_attributes.h"

namespace velk {

namespace {

// The character data of Element and its text descendants in document order; a tref
// inside contributes nothing (its text is another reference, which could lead back).
void CollectText(const TSVGElement& Element, QString& Text)
{
    // Elements that are not text stop the walk, their descendants included.
    const auto* text = dynamic_cast<const TSVGCustomText*>(&Element);
    if (!text || Element.SVGType() == etTRef)
        return;
    Text += text->GetText();
    for (const TSVGElement* child : Element.Items())
        CollectText(*child, Text);
}

} // namespace

const TClassInfo& TSVGTextRef::StaticClass()
{
    using E = TSVGTextRef;
    static const TClassInfo info(
        QStringLiteral("TSVGTextRef"), &TSVGCustomTextContentChild::StaticClass(), &CreateInstance<TSVGTextRef>,
        TPublished<E>()
            .String(QStringLiteral("Reference"), &E::Reference, &E::SetReference)
            // The referenced element's characters, not the element's own.
            .String(QStringLiteral("Text"), &E::Text, &E::SetText)
            .NeverStored()
            .Take());
    return info;
}

std::unique_ptr<TSVGElement> TSVGTextRef::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGTextRef>(aOwner);
}

void TSVGTextRef::AssignProperties(const TPersistent* Source)
{
    if (const auto* source = dynamic_cast<const TSVGTextRef*>(Source); source && source != this)
        SetReference(source->FReference);
    TSVGCustomTextContentChild::AssignProperties(Source);
}

void TSVGTextRef::Clear()
{
    SetReference(QString());
    TSVGCustomTextContentChild::Clear();
}

void TSVGTextRef::ApplyStyles()
{
    TSVGCustomTextContentChild::ApplyStyles();
    ListenToReference();
}

void TSVGTextRef::SetReference(const QString& Value)
{
    if (Value == FReference)
        return;
    FReference = Value;
    // Listening moves to the new target before Changed is signalled.
    ListenToReference();
    Changed();
}

QString TSVGTextRef::GetText() const
{
    QString text;
    // A reference that names no element yields an empty string.
    if (const TSVGElement* target = FindReferenced(FReference))
        CollectText(*target, text);
    return text;
}

void TSVGTextRef::ListenToReference()
{
    ListenInsteadOf(FListened, FindReferenced(FReference));
}

void TSVGTextRef::ElementNotification(TSVGElement* Sender, int Flag)
{
    // A nonzero flag from the listened element clears the pointer so it is not used again; every
    // notification still goes on to the base.
    if (Flag != 0 && Sender == FListened)
        FListened = nullptr;
    TSVGCustomTextContentChild::ElementNotification(Sender, Flag);
}

void TSVGTextRef::ReadAttributes(TXMLNode Node)
{
    TSVGCustomTextContentChild::ReadAttributes(Node);
    const std::optional<QString> href = SVGFindHref(Node);
    // A missing href leaves no reference rather than the previous one.
    FReference = href ? SVGParseURI(*href) : QString();
    ListenToReference();
}

void TSVGTextRef::WriteAttributes(TXMLNode Node)
{
    TSVGCustomTextContentChild::WriteAttributes(Node);
    // The reference is stored without '#', so it is added back here.
    if (!FReference.isEmpty())
        SVGWriteXLinkAttribute(Node, QStringLiteral("href"), u'#' + FReference);
}

} // namespace velk
