#pragma once
// TSVGMarker: the marker element, a viewport whose content is drawn at the vertices of
// paths, lines, polylines and polygons that name it in marker-start, marker-mid or
// marker-end. Beside it the calls the shapes make after their fill and stroke: the
// markers of an element along its point list or path data, drawn or hit-tested.
//
//   // <marker id="m" refX="5" refY="5" markerWidth="10" markerHeight="10" orient="auto">
//   SVGDrawPathMarkers(path, path.Data(), M, Canvas, aRect);   // in TSVGPath::DrawShape

#include "svg/structure/view_box.h"

#include <span>

namespace velk {

class TVelkPathData;
struct TSVGMarkerPlacement;

class TSVGMarker : public TSVGCustomViewBox {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    // refX and refY 0, markerWidth and markerHeight 3, markerUnits strokeWidth, orient 0.
    explicit TSVGMarker(TSVGDocument* aOwner = nullptr);

    std::unique_ptr<TSVGElement> Create(TSVGDocument* aOwner) const override;
    TSVGElementType SVGType() const override { return etMarker; }
    // The children of a g element.
    TSVGElementTypes ChildSVGTypes() const override;
    // Only while a referring element draws or hit-tests it (TSVGReferenceGuard): a
    // marker is never drawn where it stands, and display does not apply to it.
    bool IsDisplayed() const override;
    // From a marker also the units and the orientation; then the viewport's.
    void AssignProperties(const TPersistent* Source) override;
    // Also the lengths, units and orientation back to their initial values.
    void Clear() override;

    // The reference point in the content's coordinates, and the viewport's size. They
    // are the element's x, y, width and height lengths, so percentages resolve against
    // the viewport the marker stands in.
    TSVGLength& RefX() const { return XLength(); }
    TSVGLength& RefY() const { return YLength(); }
    TSVGLength& MarkerWidth() const { return WidthLength(); }
    TSVGLength& MarkerHeight() const { return HeightLength(); }
    void SetRefX(const TSVGLength& Value) { SetXLength(Value); }
    void SetRefY(const TSVGLength& Value) { SetYLength(Value); }
    void SetMarkerWidth(const TSVGLength& Value) { SetWidthLength(Value); }
    void SetMarkerHeight(const TSVGLength& Value) { SetHeightLength(Value); }
    // markerUnits: muStrokeWidth scales the viewport and content by the referring
    // element's stroke width; muUserSpaceOnUse does not.
    TSVGMarkerUnit Units() const { return FUnits; }
    void SetUnits(TSVGMarkerUnit Value);
    // orient: a fixed angle in radians, or (AutomaticOrientation) the direction of the
    // path at the vertex.
    float Orientation() const { return FOrientation; }
    void SetOrientation(float Value);
    bool AutomaticOrientation() const { return FAutomaticOrientation; }
    void SetAutomaticOrientation(bool Value);

    // The angle (radians) the content turns by at Placement: the fixed angle, or along the
    // path: at a start the outgoing direction, at an end the incoming one, at a mid
    // vertex the angle halfway between the two. A vertex without a direction gets 0.
    float PlacementAngle(const TSVGMarkerPlacement& Placement) const;
    // The matrix of the content at Placement for a referrer whose full matrix is M and
    // stroke width (user units) StrokeWidth, and the viewport (in the space that matrix's
    // view matrix leaves, see DrawViewport) in Viewport. False when nothing is drawn
    // (an empty or negative size, a zero stroke width under muStrokeWidth).
    bool PlacementMatrix(const TSVGMarkerPlacement& Placement, float StrokeWidth, const TMatrix& M,
                         TMatrix& Matrix, TRectF& Viewport) const;

protected:
    // The viewport's reading; then refX, refY, markerWidth, markerHeight (x, y, width
    // and height are not a marker's attributes), markerUnits (an unknown keyword keeps
    // it), orient ("auto" or an angle, SVGParseAngle). A transform attribute is ignored:
    // the referring element places the marker.
    void ReadAttributes(TXMLNode Node) override;
    // The viewport's attributes, then refX, refY, markerWidth and markerHeight (each
    // unless it is 0 in a compact export), markerUnits when not strokeWidth, orient when
    // auto or not 0 (in degrees).
    void WriteAttributes(TXMLNode Node) override;

private:
    float FOrientation = 0;
    TSVGMarkerUnit FUnits = muStrokeWidth;
    bool FAutomaticOrientation = false;
};

// The markers Referrer names (marker-start, marker-mid, marker-end, each an ID of a
// marker element in its owner's table) drawn at the vertices of Points (a line, polyline
// or polygon; Closed: a polygon, whose end marker sits where the start does, as on a
// closed path) or of Data (a path), start first, then the mids, then the end. M is the
// referrer's full matrix. A marker already being followed (one whose content refers back
// to it) is skipped, so drawing always ends.
void SVGDrawPointMarkers(TSVGGraphicElement& Referrer, std::span<const TPointF> Points, bool Closed,
                         const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect);
void SVGDrawPathMarkers(TSVGGraphicElement& Referrer, const TVelkPathData& Data, const TMatrix& M,
                        TVelkGPCanvas& Canvas, const TRectF& aRect);
// Hit testing of those markers, topmost (last drawn) first: Referrer (through
// DoElementFound) when Pt hits a marker's content, else nil. A use element answers the
// same way for the content it shows.
TSVGGraphicElement* SVGPointMarkersAtPos(TSVGGraphicElement& Referrer, std::span<const TPointF> Points,
                                         bool Closed, const TMatrix& M, TVelkGPCanvas& Canvas, const TPointF& Pt,
                                         const TRectF& aRect, TSVGFindOptions Options);
TSVGGraphicElement* SVGPathMarkersAtPos(TSVGGraphicElement& Referrer, const TVelkPathData& Data, const TMatrix& M,
                                        TVelkGPCanvas& Canvas, const TPointF& Pt, const TRectF& aRect,
                                        TSVGFindOptions Options);

} // namespace velk
