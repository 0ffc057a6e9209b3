/*
 * Lets a switch draw, hit-test and measure only one child: the first graphic child whose feature,
 * extension and language tests all pass. ChosenChild is worked out afresh on every call.
 * DrawChildren, HitTest and ForEachRenderedChild all go through it, so they agree on which child
 * counts.
 */
#include "svg/structure/switch.h"

namespace velk {

const TClassInfo& TSVGSwitch::StaticClass()
{
    static const TClassInfo info(QStringLiteral("TSVGSwitch"), &TSVGCustomGroup::StaticClass(),
                                 &CreateInstance<TSVGSwitch>);
    return info;
}

std::unique_ptr<TSVGElement> TSVGSwitch::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGSwitch>(aOwner);
}

bool TSVGSwitch::IsDisplayed() const
{
    // Calls TSVGElement's test directly, bypassing the group's override, then adds the switch's
    // own display.
    return TSVGElement::IsDisplayed() && Display();
}

TSVGGraphicElement* TSVGSwitch::ChosenChild() const
{
    // Children that are not graphic elements are skipped, and the earliest passing child in Items
    // order wins.
    for (TSVGElement* child : Items())
        if (TSVGGraphicElement* graphic = child->AsGraphicElement())
            if (graphic->HasFeatures() && graphic->HasExtensions() && graphic->HasLanguages())
                return graphic;
    return nullptr;
}

void TSVGSwitch::DrawChildren(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    if (TSVGGraphicElement* chosen = ChosenChild())
        chosen->Draw(M, Canvas, aRect);
}

TSVGGraphicElement* TSVGSwitch::HitTest(const TMatrix& aMatrix, TVelkGPCanvas& Canvas, TSVGFindOptions Options,
                                        const TRectF& aRect, const TPointF& Pt)
{
    TSVGGraphicElement* chosen = ChosenChild();
    if (!chosen)
        return nullptr;
    // The switch's own matrix is put in front of aMatrix before the chosen child is searched. Any
    // hit is then passed through ReportGroup with the options.
    return ReportGroup(chosen->ElementAtPos(MatrixMultiply(Matrix(), aMatrix), Canvas, Pt, aRect, Options), Options);
}

void TSVGSwitch::ForEachRenderedChild(const std::function<void(const TSVGGraphicElement&)>& Action) const
{
    // Unlike drawing, the bounds also need the chosen child to be displayed.
    if (const TSVGGraphicElement* chosen = ChosenChild(); chosen && chosen->IsDisplayed())
        Action(*chosen);
}

} // namespace velk
