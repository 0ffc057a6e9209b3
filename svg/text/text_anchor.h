#pragma once
// TSVGTextAnchor: an a element inside text, a link around characters. Its characters are
// laid out and drawn as a tspan's; the link target (xlink:href) is data it keeps and
// writes back, as the a element around other elements does.
//
//   <text>A <a xlink:href="https://example.org/">link</a> inside</text>

#include "svg/text/text_span.h"

namespace velk {

class TSVGTextAnchor : public TSVGTextSpan {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    using TSVGTextSpan::TSVGTextSpan;

    std::unique_ptr<TSVGElement> Create(TSVGDocument* aOwner) const override;
    // Written back as the a element it was.
    TSVGElementType SVGType() const override { return etAnchor; }

    // The link target as written (any IRI, not only a reference into the document).
    const QString& Href() const { return FHref; }
    void SetHref(const QString& Value);

    // Also the link target.
    void AssignProperties(const TPersistent* Source) override;
    // Also the link target.
    void Clear() override;

protected:
    // The span's attributes, then the link (SVGFindHref).
    void ReadAttributes(TXMLNode Node) override;
    // The span's attributes, then xlink:href when there is a target.
    void WriteAttributes(TXMLNode Node) override;

private:
    QString FHref;
};

} // namespace velk
