#pragma once
// TSVGClipPath: the clipPath element. Its shapes (and uses of shapes, and text) united
// are the area an element that names it in clip-path stays visible in; the rest of the
// element is not painted and not hit. It is never drawn where it stands.
//
//   <clipPath id="c"><circle cx="50" cy="50" r="40"/></clipPath>
//   <rect width="100" height="100" clip-path="url(#c)"/>   <!-- a disc -->
//
// Each child clips with its own clip-rule and may be cut down by its own clip-path; the
// clipPath's clip-path intersects the whole. A clip path that leads back to itself skips
// the reference that closes the cycle (see docs/rendering.md, "Clipping").

#include "graphics/backend/region.h"
#include "svg/structure/group.h"

namespace velk {

class TSVGClipPath : public TSVGCustomGroup {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    using TSVGCustomGroup::TSVGCustomGroup;

    std::unique_ptr<TSVGElement> Create(TSVGDocument* aOwner) const override;
    TSVGElementType SVGType() const override { return etClipPath; }
    // The children of a g element: anything is kept (a use elsewhere may show it), but
    // only shapes, uses and text clip.
    TSVGElementTypes ChildSVGTypes() const override;
    // Never drawn where it stands.
    bool IsDisplayed() const override { return false; }

    // clipPathUnits: userSpaceOnUse (the referrer's user space) or objectBoundingBox (the
    // referrer's bounding box is the unit square).
    TSVGCoordinateSystemUnit ClipPathUnits() const { return FUnits; }
    void SetClipPathUnits(TSVGCoordinateSystemUnit Value);

    // Also the units.
    void AssignProperties(const TPersistent* Source) override;
    // Units userSpaceOnUse, then the group's.
    void Clear() override;

    // What the clip path leaves visible of Referrer drawn through M, intersected into
    // Region: the union of the displayed, visible shape, use and text children through
    // the content matrix (child transform, bounding-box units, own transform, M), cut
    // down by the clip path's own clip-path. Without anything that contributes, nothing
    // is left visible; a reference back to a clip path being followed is skipped.
    void IntersectClipRegion(TVelkGPRegion& Region, TSVGGraphicElement& Referrer, const TMatrix& M,
                             const TRectF& aRect) override;
    // The clip region of the children for an element drawn through the identity in user
    // space units, built anew on each call; the clip path owns it (for Canvas).
    TVelkGPRegion& GetClipPath(TVelkGPCanvas& Canvas);

protected:
    // The group's; then clipPathUnits (a missing or unknown value: userSpaceOnUse).
    void ReadAttributes(TXMLNode Node) override;
    // The group's; then clipPathUnits when it is objectBoundingBox.
    void WriteAttributes(TXMLNode Node) override;

private:
    // Unites the displayed, visible children that clip (AddToClipRegion with Matrix, the
    // content matrix) into Region.
    void AddChildren(TVelkGPRegion& Region, const TMatrix& Matrix, const TRectF& aRect);

    TSVGCoordinateSystemUnit FUnits = csuUserSpaceOnUse;
    std::unique_ptr<TVelkGPRegion> FClipPath;
};

} // namespace velk
