#pragma once
// TSVGTextRef: the tref element. Its characters are all the character data of the
// element its xlink:href names (descendants included), looked up by ID whenever the text
// is laid out, so a target that changes lays the text out again and one that goes away
// leaves the tref empty. The tref listens to its target for that; the link goes when
// either end is destroyed or the reference changes.

#include "svg/text/custom_text.h"

namespace velk {

class TSVGTextRef : public TSVGCustomTextContentChild {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    using TSVGCustomTextContentChild::TSVGCustomTextContentChild;

    std::unique_ptr<TSVGElement> Create(TSVGDocument* aOwner) const override;
    TSVGElementType SVGType() const override { return etTRef; }
    TSVGElementTypes ChildSVGTypes() const override { return SVGDescriptiveElementTypes; }

    void AssignProperties(const TPersistent* Source) override;
    void Clear() override;
    // After the cascade: listens to a target read after this element.
    void ApplyStyles() override;

    // The ID of the referenced element, without "#".
    const QString& Reference() const { return FReference; }
    void SetReference(const QString& Value);
    // The target's character data, descendants included; empty without a target.
    QString GetText() const override;

    // A change of the target lays the text out again; its destruction drops the link.
    void ElementNotification(TSVGElement* Sender, int Flag) override;

protected:
    // xlink:href (or href) as an IRI reference.
    void ReadAttributes(TXMLNode Node) override;
    void WriteAttributes(TXMLNode Node) override;

private:
    // Listens to the element Reference names now (and no longer to the one before).
    void ListenToReference();

    QString FReference;
    // The element listened to: only the notification link, never read for the text.
    TSVGElement* FListened = nullptr;
};

} // namespace velk
