#pragma once
// TSVGTextSpan: the tspan element, and the anonymous span that holds a text node coming
// after an element child of a text element (so that the characters keep document order).
// An anonymous span has no attributes of its own, is written back as its text node and
// reports its parent when hit.

#include "svg/text/custom_text.h"

namespace velk {

class TSVGTextSpan : public TSVGCustomTextContentChild {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    using TSVGCustomTextContentChild::TSVGCustomTextContentChild;

    std::unique_ptr<TSVGElement> Create(TSVGDocument* aOwner) const override;
    TSVGElementType SVGType() const override { return etTSpan; }
    TSVGElementTypes ChildSVGTypes() const override;

    void AssignProperties(const TPersistent* Source) override;
    // An anonymous span reads the text node's text; a tspan element as every text element.
    void LoadFromXML(TXMLNode Node) override;
    // An anonymous span is written by its parent as a plain text node.
    bool Anonymous() const { return FAnonymous; }
    void SetAnonymous(bool Value) { FAnonymous = Value; }

protected:
    // An anonymous span's hit reports its parent, the element the author wrote.
    TSVGGraphicElement* HitTestSelf(const TMatrix& M, TVelkGPCanvas& Canvas, TSVGFindOptions Options,
                                    const TRectF& aRect, const TPointF& Pt) override;

private:
    bool FAnonymous = false;
};

} // namespace velk
