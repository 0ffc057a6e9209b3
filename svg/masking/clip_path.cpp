#include "svg/masking/clip_path.h"

#include "svg/core/reference_guard.h"
#include "svg/values/xml_attributes.h"

namespace velk {

namespace {

// The children that clip (SVG's content model of clipPath); anything else inside is
// kept for references but contributes nothing.
constexpr TSVGElementTypes ClipContentTypes = SVGShapeElementTypes + TSVGElementTypes{etUse, etText};

} // namespace

const TClassInfo& TSVGClipPath::StaticClass()
{
    using E = TSVGClipPath;
    static const TClassInfo info(QStringLiteral("TSVGClipPath"), &TSVGCustomGroup::StaticClass(),
                                 &CreateInstance<TSVGClipPath>,
                                 TPublished<TSVGClipPath>()
                                     .Enumeration(QStringLiteral("ClipPathUnits"), &E::ClipPathUnits,
                                                  &E::SetClipPathUnits, csuUserSpaceOnUse)
                                     .Take());
    return info;
}

std::unique_ptr<TSVGElement> TSVGClipPath::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGClipPath>(aOwner);
}

TSVGElementTypes TSVGClipPath::ChildSVGTypes() const
{
    return SVGGroupChildTypes;
}

void TSVGClipPath::SetClipPathUnits(TSVGCoordinateSystemUnit Value)
{
    if (Value == FUnits)
        return;
    FUnits = Value;
    Changed();
}

void TSVGClipPath::AssignProperties(const TPersistent* Source)
{
    if (const auto* source = dynamic_cast<const TSVGClipPath*>(Source); source && source != this)
        FUnits = source->FUnits;
    TSVGCustomGroup::AssignProperties(Source);
}

void TSVGClipPath::Clear()
{
    FUnits = csuUserSpaceOnUse;
    TSVGCustomGroup::Clear();
}

void TSVGClipPath::ReadAttributes(TXMLNode Node)
{
    TSVGCustomGroup::ReadAttributes(Node);
    FUnits = SVGParseKeyword(SVGReadAttribute(Node, QStringLiteral("clipPathUnits")), csuUserSpaceOnUse);
    if (FUnits == csuNone)
        FUnits = csuUserSpaceOnUse;
}

void TSVGClipPath::WriteAttributes(TXMLNode Node)
{
    TSVGCustomGroup::WriteAttributes(Node);
    SVGWriteAttribute(Node, QStringLiteral("clipPathUnits"), SVGKeywordToStr(FUnits),
                      FUnits != csuObjectBoundingBox);
}

// --- Clipping ---

void TSVGClipPath::AddChildren(TVelkGPRegion& Region, const TMatrix& Matrix, const TRectF& aRect)
{
    // What would not be painted does not clip either.
    for (TSVGElement* child : Items())
        if (TSVGGraphicElement* graphic = child->AsGraphicElement();
            graphic && ClipContentTypes.Contains(graphic->SVGType()) && graphic->Visible() && graphic->IsDisplayed())
            graphic->AddToClipRegion(Region, Matrix, aRect);
}

void TSVGClipPath::IntersectClipRegion(TVelkGPRegion& Region, TSVGGraphicElement& Referrer, const TMatrix& M,
                                       const TRectF& aRect)
{
    // A clip path reached again through its own references (its clip-path, a child's,
    // a use) closes a cycle: that reference is skipped, as if it were not there.
    const TSVGReferenceGuard guard(*this);
    if (!guard.Entered())
        return;
    TMatrix content = MatrixMultiply(Matrix(), M);
    TVelkGPRegion area(Region.Owner());
    area.Clear();
    bool contributes = true;
    if (FUnits == csuObjectBoundingBox) {
        // The unit square is the referrer's bounding box in its user space (text's is
        // its characters' cells); an empty box leaves nothing visible.
        const TRectF box = Referrer.ObjectBoundingBox();
        contributes = box.Width() > 0 && box.Height() > 0;
        content = MatrixMultiply(MatrixMultiply(CreateScalingMatrix(box.Width(), box.Height()),
                                                CreateTranslationMatrix(box.Left, box.Top)),
                                 content);
    }
    if (contributes && IsFiniteMatrix(content))
        AddChildren(area, content, aRect);
    // The clip path's own clip-path, in the referrer's space like the clip path itself.
    // Asked first: whether the area is empty takes a path simplification (a tenth of
    // drawing a file with many clipped elements), and matters only for that.
    if (TSVGGraphicElement* outer = ClipURIElement(); outer && !area.IsEmpty())
        outer->IntersectClipRegion(area, Referrer, M, aRect);
    Region.Combine(area, cmIntersect);
}

TVelkGPRegion& TSVGClipPath::GetClipPath(TVelkGPCanvas& Canvas)
{
    if (!FClipPath || FClipPath->Owner() != &Canvas)
        FClipPath = std::make_unique<TVelkGPRegion>(&Canvas);
    FClipPath->Clear();
    AddChildren(*FClipPath, Matrix(), {0, 0, 100, 100});
    return *FClipPath;
}

} // namespace velk
