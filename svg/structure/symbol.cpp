/*
 * Keeps the symbol element's rectangle in step with its view box. After the viewport reading,
 * ReadAttributes copies the view box's corners into x, y, width and height. IsDisplayed shows the
 * symbol only under a use.
 */
#include "svg/structure/symbol.h"

namespace velk {

const TClassInfo& TSVGSymbol::StaticClass()
{
    static const TClassInfo info(QStringLiteral("TSVGSymbol"), &TSVGCustomViewBox::StaticClass(),
                                 &CreateInstance<TSVGSymbol>,
                                 PublishViewBox(PublishPositionAndSize(TPublished<TSVGSymbol>())).Take());
    return info;
}

std::unique_ptr<TSVGElement> TSVGSymbol::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGSymbol>(aOwner);
}

TSVGElementTypes TSVGSymbol::ChildSVGTypes() const
{
    return SVGGroupChildTypes;
}

bool TSVGSymbol::IsDisplayed() const
{
    const TSVGElement* parent = Parent();
    // A symbol whose parent is anything but a use, or that has no parent, is never displayed.
    return parent && parent->SVGType() == etUse && TSVGCustomViewBox::IsDisplayed();
}

void TSVGSymbol::ReadAttributes(TXMLNode Node)
{
    TSVGCustomViewBox::ReadAttributes(Node);
    // Without a viewBox attribute, the viewport reading built the view box from x, y, width and
    // height, so these setters leave them as they were.
    const TRectF& box = ViewBox();
    SetX(box.Left);
    SetY(box.Top);
    // Sizes come from the corners: Left 10 and Right 60 give a width of 50.
    SetWidth(box.Right - box.Left);
    SetHeight(box.Bottom - box.Top);
    // SVG 1.1 gives a symbol no transform: the use that shows it places it.
    SetMatrix(IdentityMatrix);
}

void TSVGSymbol::WriteAttributes(TXMLNode Node)
{
    TSVGCustomViewBox::WriteAttributes(Node);
    WriteSizeAttributes(Node);
}

} // namespace velk
