#pragma once
// TSVGPattern: the pattern paint server. It is never drawn where it stands; an element
// whose fill or stroke is url(#id) asks it for a brush (MakePaint): one tile of the
// content is rendered into a bitmap at device resolution and the brush tiles it, placed
// by a brush transform (see docs/rendering.md, "Paint servers").
//
//   <pattern id="p" width="10" height="10" patternUnits="userSpaceOnUse">
//     <rect width="5" height="5" fill="green"/></pattern>
//   <rect width="100" height="100" fill="url(#p)"/>     <!-- a green checker, 10 px -->
//
// What a pattern leaves unset it takes along its xlink:href chain: x, y, width, height,
// both unit systems, patternTransform, viewBox and preserveAspectRatio, and its content
// from the first pattern of the chain that has children. A pattern whose content paints
// with the same pattern (directly or through others) paints nothing there
// (TSVGReferenceGuard), and a tile whose bitmap would be too large paints nothing.

#include "svg/structure/view_box.h"
#include "svg/values/keywords.h"

#include <QString>

#include <optional>

namespace velk {

class TSVGPattern : public TSVGCustomViewBox {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    explicit TSVGPattern(TSVGDocument* aOwner = nullptr);
    ~TSVGPattern() override;

    std::unique_ptr<TSVGElement> Create(TSVGDocument* aOwner) const override;
    TSVGElementType SVGType() const override { return etPattern; }
    // The children of a g element.
    TSVGElementTypes ChildSVGTypes() const override;
    // Never drawn where it stands.
    bool IsDisplayed() const override { return false; }

    // Published. The ID of the pattern this one takes what it leaves unset from
    // (xlink:href), empty for none.
    const QString& Reference() const { return FReference; }
    void SetReference(const QString& Value);
    // patternUnits (objectBoundingBox until given), patternContentUnits (userSpaceOnUse
    // until given) and patternTransform (its text; identity until given). Setting one
    // marks it as given.
    TSVGCoordinateSystemUnit Units() const { return FUnits.value_or(csuObjectBoundingBox); }
    void SetUnits(TSVGCoordinateSystemUnit Value);
    TSVGCoordinateSystemUnit ContentUnits() const { return FContentUnits.value_or(csuUserSpaceOnUse); }
    void SetContentUnits(TSVGCoordinateSystemUnit Value);
    QString PatternTransformMatrix() const;
    void SetPatternTransformMatrix(const QString& Value);
    // Public: the matrix of patternTransform.
    const TMatrix& PatternMatrix() const { return FPatternMatrix ? *FPatternMatrix : IdentityMatrix; }
    void SetPatternMatrix(const TMatrix& Value);

    // The pattern Reference names in the owner's ID table (nil when it names none).
    TSVGPattern* ReferencedPattern() const;

    // Brush tiles Referrer's paint with this pattern (see the header); a tile without
    // area, a tile too large for a bitmap and a pattern met again inside its own content
    // paint nothing. objectBoundingBox units (either) on a referrer whose bounding box
    // has no width or height leave Brush to the paint's fallback (false).
    bool MakePaint(TSVGGraphicElement& Referrer, const TMatrix& M, TVelkGPBrush& Brush) override;

    // Also the reference, both units and patternTransform.
    void AssignProperties(const TPersistent* Source) override;
    // "GivenAttributes" (when one was given): the names of the given x, y, width, height
    // and preserveAspectRatio; then the viewport's.
    void DefineProperties(TFiler& Filer) override;
    // Also no reference, nothing given.
    void Clear() override;

protected:
    // The view box's, then xlink:href, patternUnits, patternContentUnits and
    // patternTransform (a keyword that is not one keeps what was there).
    void ReadAttributes(TXMLNode Node) override;
    // The view box's, then each attribute that was given (x, y, width, height, the
    // reference, both units, patternTransform).
    void WriteAttributes(TXMLNode Node) override;

private:
    // The first pattern along the chain (this one first) for which Has holds; nil when
    // none does or the chain loops first.
    template <typename Predicate>
    const TSVGPattern* Specifying(Predicate Has) const;
    // The tile in pattern space for Referrer (bounding box Box).
    TRectF TileRect(TSVGGraphicElement& Referrer, const TRectF& Box) const;

    QString FReference;
    std::optional<TSVGCoordinateSystemUnit> FUnits;
    std::optional<TSVGCoordinateSystemUnit> FContentUnits;
    std::optional<TMatrix> FPatternMatrix;
    // x, y, width, height and preserveAspectRatio given as attributes.
    bool FGiven[5] = {};
};

} // namespace velk
