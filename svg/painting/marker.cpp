/*
 * Draws and hit-tests the markers an element names in marker-start, marker-mid and marker-end, and
 * implements the marker element's properties, attribute reading and writing, and placement
 * geometry. Each public call looks up the named markers, has the placement code fill a per-thread
 * list that is reused between calls, then walks it: DrawMarkers in order, MarkersAtPos in reverse.
 * Around each placement a TSVGReferenceGuard on the marker skips a marker reached again through
 * its own content. PlacementMatrix combines the stroke-width scale, the placement angle, the
 * vertex translation and the referrer's matrix. TPlacementList's thread-local depth must rise and
 * fall in strict nesting.
 */
#include "svg/painting/marker.h"

#include "platform/float_format.h"
#include "svg/core/reference_guard.h"
#include "svg/painting/marker_placement.h"
#include "svg/values/angle.h"
#include "svg/values/length_attribute.h"
#include "svg/values/length_syntax.h"
#include "svg/values/xml_attributes.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace velk {

namespace {

// The initial markerWidth and markerHeight, set again by the constructor, Clear and
// ReadAttributes.
constexpr float DefaultMarkerSize = 3;

// The marker element ID names in Referrer's owner, or nil.
TSVGMarker* FindMarker(const TSVGGraphicElement& Referrer, const QString& ID)
{
    TSVGElement* element = Referrer.FindReferenced(ID);
    // An ID that names an element other than a marker counts as naming no marker.
    return element && element->SVGType() == etMarker ? static_cast<TSVGMarker*>(element) : nullptr;
}

// The marker of each position Referrer names, and the positions that have one.
struct TReferredMarkers {
    // Indexed by mpStart, mpMid and mpEnd.
    TSVGMarker* ByPosition[3] = {};
    TSVGMarkerPositions Positions;
};

TReferredMarkers ReferredMarkers(const TSVGGraphicElement& Referrer)
{
    TReferredMarkers markers;
    markers.ByPosition[mpStart] = FindMarker(Referrer, Referrer.MarkerStartURI());
    markers.ByPosition[mpMid] = FindMarker(Referrer, Referrer.MarkerMidURI());
    markers.ByPosition[mpEnd] = FindMarker(Referrer, Referrer.MarkerEndURI());
    // DrawMarkers and MarkersAtPos dereference ByPosition for each placement without a null check,
    // so they depend on Positions holding only the positions that have a marker.
    for (const TSVGMarkerPosition position : {mpStart, mpMid, mpEnd})
        if (markers.ByPosition[position])
            markers.Positions.Include(position);
    return markers;
}

// The placement list of a drawing or hit test of markers, one per nesting level on the
// thread (a marker's content places markers of its own while the outer list is walked).
// Each level's list keeps its capacity, so placing allocates only when a level is first
// reached or a longer path comes.
class TPlacementList {
public:
    // When Depth equals the number of lists, this nesting level is reached for the first time and
    // a new list is appended; otherwise that level's earlier list is reused. For example, an outer
    // drawing takes Lists[0] (Depth 0 to 1), and a marker's path inside it takes Lists[1] (1 to
    // 2). Because the vector holds unique_ptrs, appending never moves a list that an outer FList
    // still points to.
    TPlacementList()
    {
        if (Depth == Lists.size())
            Lists.push_back(std::make_unique<TSVGMarkerPlacements>());
        FList = Lists[Depth++].get();
    }
    // Objects must be destroyed in reverse order of construction, as scoped locals are; otherwise
    // a level would be handed out twice.
    ~TPlacementList() { --Depth; }
    TPlacementList(const TPlacementList&) = delete;
    TPlacementList& operator=(const TPlacementList&) = delete;

    TSVGMarkerPlacements& operator*() const { return *FList; }

private:
    static thread_local std::vector<std::unique_ptr<TSVGMarkerPlacements>> Lists;
    static thread_local std::size_t Depth;
    TSVGMarkerPlacements* FList;
};

thread_local std::vector<std::unique_ptr<TSVGMarkerPlacements>> TPlacementList::Lists;
thread_local std::size_t TPlacementList::Depth = 0;

// Draws the markers at Placements (in drawing order).
void DrawMarkers(TSVGGraphicElement& Referrer, const TReferredMarkers& Markers, const TSVGMarkerPlacements& Placements,
                 const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    // The stroke width in user units, the same for every placement of this referrer.
    const auto strokeWidth = static_cast<float>(Referrer.UserStrokeWidth());
    for (const TSVGMarkerPlacement& placement : Placements) {
        TSVGMarker& marker = *Markers.ByPosition[placement.Position];
        // A marker whose content names it again draws nothing the second time.
        const TSVGReferenceGuard guard(marker);
        TMatrix matrix;
        TRectF viewport;
        // A placement is skipped when the guard was not entered or no drawable matrix results; the
        // loop still goes on to the remaining placements.
        if (guard.Entered() && marker.PlacementMatrix(placement, strokeWidth, M, matrix, viewport))
            marker.DrawViewport(matrix, Canvas, viewport, aRect);
    }
}

// The first marker hit at Placements, from the last drawn to the first.
TSVGGraphicElement* MarkersAtPos(TSVGGraphicElement& Referrer, const TReferredMarkers& Markers,
                                 const TSVGMarkerPlacements& Placements, const TMatrix& M, TVelkGPCanvas& Canvas,
                                 const TPointF& Pt, const TRectF& aRect, TSVGFindOptions Options)
{
    const auto strokeWidth = static_cast<float>(Referrer.UserStrokeWidth());
    // Walked in reverse so that the marker drawn last, which lies on top, is tested first.
    for (auto placement = Placements.rbegin(); placement != Placements.rend(); ++placement) {
        TSVGMarker& marker = *Markers.ByPosition[placement->Position];
        const TSVGReferenceGuard guard(marker);
        TMatrix matrix;
        TRectF viewport;
        if (guard.Entered() && marker.PlacementMatrix(*placement, strokeWidth, M, matrix, viewport) &&
            marker.ElementAtViewportPos(matrix, Canvas, Pt, viewport, aRect, Options))
            return Referrer.DoElementFound(&Referrer);
    }
    return nullptr;
}

} // namespace

// --- TSVGMarker ---

const TClassInfo& TSVGMarker::StaticClass()
{
    using E = TSVGMarker;
    // Units and AutomaticOrientation are published with the same defaults the fields start with;
    // the length objects are reached through the RefX, RefY and marker size accessors.
    static const TClassInfo info(
        QStringLiteral("TSVGMarker"), &TSVGCustomViewBox::StaticClass(), &CreateInstance<TSVGMarker>,
        TPublished<TSVGMarker>()
            .Object(QStringLiteral("AspectRatio"), [](const E& e) { return &e.AspectRatio(); })
            .Boolean(QStringLiteral("AutomaticOrientation"), &E::AutomaticOrientation, &E::SetAutomaticOrientation,
                     false)
            .Object(QStringLiteral("MarkerHeight"), [](const E& e) { return &e.MarkerHeight(); })
            .Object(QStringLiteral("MarkerWidth"), [](const E& e) { return &e.MarkerWidth(); })
            .Single(QStringLiteral("Orientation"), &E::Orientation, &E::SetOrientation)
            .Object(QStringLiteral("RefX"), [](const E& e) { return &e.RefX(); })
            .Object(QStringLiteral("RefY"), [](const E& e) { return &e.RefY(); })
            .Enumeration(QStringLiteral("Units"), &E::Units, &E::SetUnits, muStrokeWidth)
            .String(QStringLiteral("ViewBoxRect"), &E::ViewBoxRect, &E::SetViewBoxRect)
            .Take());
    return info;
}

TSVGMarker::TSVGMarker(TSVGDocument* aOwner) : TSVGCustomViewBox(aOwner)
{
    // The viewport's width and height are markerWidth and markerHeight.
    SetWidth(DefaultMarkerSize);
    SetHeight(DefaultMarkerSize);
}

std::unique_ptr<TSVGElement> TSVGMarker::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGMarker>(aOwner);
}

TSVGElementTypes TSVGMarker::ChildSVGTypes() const
{
    return SVGGroupChildTypes;
}

bool TSVGMarker::IsDisplayed() const
{
    // True only while a guard on this marker is entered, that is, while DrawMarkers or
    // MarkersAtPos is processing a placement of it.
    return TSVGReferenceGuard::IsFollowed(*this);
}

void TSVGMarker::AssignProperties(const TPersistent* Source)
{
    // Assigning a marker to itself copies nothing here; the base still takes the lengths and the
    // view box.
    if (const auto* source = dynamic_cast<const TSVGMarker*>(Source); source && source != this) {
        FUnits = source->FUnits;
        FOrientation = source->FOrientation;
        FAutomaticOrientation = source->FAutomaticOrientation;
    }
    TSVGCustomViewBox::AssignProperties(Source);
}

void TSVGMarker::Clear()
{
    // The marker's lengths and fields are reset after the base's Clear, so the marker's own
    // initial values replace whatever the base sets.
    WithinUpdate(*this, [this] {
        TSVGCustomViewBox::Clear();
        SetX(0);
        SetY(0);
        SetWidth(DefaultMarkerSize);
        SetHeight(DefaultMarkerSize);
        SetUnits(muStrokeWidth);
        SetOrientation(0);
        SetAutomaticOrientation(false);
    });
}

void TSVGMarker::SetUnits(TSVGMarkerUnit Value)
{
    // An equal value returns early, so Changed is not called.
    if (FUnits == Value)
        return;
    FUnits = Value;
    Changed();
}

void TSVGMarker::SetOrientation(float Value)
{
    if (FOrientation == Value)
        return;
    FOrientation = Value;
    Changed();
}

void TSVGMarker::SetAutomaticOrientation(bool Value)
{
    if (FAutomaticOrientation == Value)
        return;
    FAutomaticOrientation = Value;
    Changed();
}

float TSVGMarker::PlacementAngle(const TSVGMarkerPlacement& Placement) const
{
    if (!FAutomaticOrientation)
        return FOrientation;
    const TPointF& prev = Placement.PrevPoint;
    const TPointF& point = Placement.Point;
    const TPointF& next = Placement.NextPoint;
    // A zero-length segment has no direction, so that side is ignored.
    const bool incoming = !SamePointF(prev, point);
    const bool outgoing = !SamePointF(point, next);
    // Directions in [0, 2 pi), computed in double so that a reversal is exactly half a
    // turn.
    constexpr double turn = 2 * std::numbers::pi;
    const auto direction = [](const TPointF& From, const TPointF& To) {
        const double angle = std::atan2(double(To.Y) - From.Y, double(To.X) - From.X);
        return angle < 0 ? angle + turn : angle;
    };
    if (incoming && outgoing) {
        // Halfway between the two directions, on the side of the smaller turn (SVG's
        // bisector); a path that reverses turns by a quarter, clockwise from the
        // incoming direction.
        const double in = direction(prev, point);
        const double half = (direction(point, next) - in) / 2;
        double angle = in + half;
        // When more than a quarter turn lies on either side, the raw midpoint is on the side of
        // the larger turn and is flipped by half a turn. Example: in 350 degrees (6.109), out 10
        // degrees (0.175): half = -2.967, angle = 3.142 - pi = 0. A reversal from 0 to pi gives
        // half = pi/2, which is not flipped, so the result is pi/2.
        if (std::abs(half) > std::numbers::pi / 2)
            angle -= std::numbers::pi;
        return static_cast<float>(angle);
    }
    if (incoming)
        return static_cast<float>(direction(prev, point));
    // A start has only an outgoing direction and an end only an incoming one; an isolated point
    // gets 0.
    return outgoing ? static_cast<float>(direction(point, next)) : 0.0f;
}

bool TSVGMarker::PlacementMatrix(const TSVGMarkerPlacement& Placement, float StrokeWidth, const TMatrix& M,
                                 TMatrix& Matrix, TRectF& Viewport) const
{
    // Without markerUnits userSpaceOnUse the viewport and the content are measured in
    // stroke widths.
    const float scale = FUnits == muUserSpaceOnUse ? 1.0f : StrokeWidth;
    const float width = GetWidth();
    const float height = GetHeight();
    // SVG: a size of 0 disables the marker, a negative one is an error.
    if (!(width > 0 && height > 0 && scale > 0))
        return false;
    // The reference point, taken through the view box's fit, lands on the vertex.
    const TRectF size{0, 0, width, height};
    // The reference point is mapped through the view box fit of a viewport at the origin. The
    // viewport is then shifted by minus that point, so the point sits at the origin that the
    // translation puts on the vertex. Example: ref maps to (5, 5) with size 10 by 10, giving
    // Viewport (-5, -5, 5, 5).
    const TPointF ref = PointTimesMatrix({GetX(), GetY()}, GetViewMatrix(IdentityMatrix, size));
    Viewport = {-ref.X, -ref.Y, width - ref.X, height - ref.Y};
    const TMatrix turned =
        MatrixMultiply(CreateScalingMatrix(scale, scale), CreateRotationMatrix(PlacementAngle(Placement)));
    // Under PointTimesMatrix's row-vector order the content is scaled, then turned, then moved to
    // the vertex, then taken through the referrer's matrix.
    Matrix = MatrixMultiply(turned, MatrixMultiply(CreateTranslationMatrix(Placement.Point.X, Placement.Point.Y), M));
    // A non-finite result, such as one from an overflowing stroke width, skips the placement.
    return IsFiniteMatrix(Matrix);
}

void TSVGMarker::ReadAttributes(TXMLNode Node)
{
    TSVGCustomViewBox::ReadAttributes(Node);
    // The base read x, y, width and height, which a marker does not have.
    SetX(0);
    SetY(0);
    SetWidth(DefaultMarkerSize);
    SetHeight(DefaultMarkerSize);
    SVGReadLength(Node, QStringLiteral("refX"), RefX());
    SVGReadLength(Node, QStringLiteral("refY"), RefY());
    SVGReadLength(Node, QStringLiteral("markerWidth"), MarkerWidth());
    SVGReadLength(Node, QStringLiteral("markerHeight"), MarkerHeight());
    // muNone marks a missing or unknown keyword, which keeps the current units.
    const TSVGMarkerUnit units = SVGParseKeyword(SVGReadAttribute(Node, QStringLiteral("markerUnits")), muNone);
    if (units != muNone)
        FUnits = units;
    FOrientation = SVGParseAngle(SVGReadAttribute(Node, QStringLiteral("orient")), FAutomaticOrientation,
                                 FOrientation);
    // SVG gives a marker no transform: the referring element places it.
    SetMatrix(IdentityMatrix);
}

void TSVGMarker::WriteAttributes(TXMLNode Node)
{
    TSVGCustomViewBox::WriteAttributes(Node);
    const QString format = NumberFormat();
    const bool compact = IsCompactExport();
    SVGWriteLengthAttribute(Node, QStringLiteral("refX"), RefX(), format, compact);
    SVGWriteLengthAttribute(Node, QStringLiteral("refY"), RefY(), format, compact);
    SVGWriteLengthAttribute(Node, QStringLiteral("markerWidth"), MarkerWidth(), format, compact);
    SVGWriteLengthAttribute(Node, QStringLiteral("markerHeight"), MarkerHeight(), format, compact);
    // The final flag is true for the initial values (strokeWidth here, an angle of 0 below), which
    // the header describes as left unwritten.
    SVGWriteAttribute(Node, QStringLiteral("markerUnits"), SVGKeywordToStr(FUnits), FUnits != muUserSpaceOnUse);
    if (FAutomaticOrientation)
        SVGWriteAttribute(Node, QStringLiteral("orient"), QStringLiteral("auto"));
    else
        SVGWriteAttribute(Node, QStringLiteral("orient"),
                          FormatFloat(format, static_cast<double>(FOrientation) * 180 / std::numbers::pi),
                          FOrientation == 0);
}

// --- The markers of an element ---

void SVGDrawPointMarkers(TSVGGraphicElement& Referrer, std::span<const TPointF> Points, bool Closed,
                         const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    const TReferredMarkers markers = ReferredMarkers(Referrer);
    if (markers.Positions.Empty())
        return;
    // Declared after the empty check, so no nesting level is taken when no marker is named.
    const TPlacementList placements;
    SVGPointMarkerPlacements(Points, Closed, markers.Positions, mnDistinct, *placements);
    DrawMarkers(Referrer, markers, *placements, M, Canvas, aRect);
}

void SVGDrawPathMarkers(TSVGGraphicElement& Referrer, const TVelkPathData& Data, const TMatrix& M,
                        TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    const TReferredMarkers markers = ReferredMarkers(Referrer);
    if (markers.Positions.Empty())
        return;
    const TPlacementList placements;
    // Path data goes through SVGPathMarkerPlacements; everything else matches the point-list
    // version.
    SVGPathMarkerPlacements(Data, markers.Positions, mnDistinct, *placements);
    DrawMarkers(Referrer, markers, *placements, M, Canvas, aRect);
}

TSVGGraphicElement* SVGPointMarkersAtPos(TSVGGraphicElement& Referrer, std::span<const TPointF> Points,
                                         bool Closed, const TMatrix& M, TVelkGPCanvas& Canvas, const TPointF& Pt,
                                         const TRectF& aRect, TSVGFindOptions Options)
{
    const TReferredMarkers markers = ReferredMarkers(Referrer);
    if (markers.Positions.Empty())
        return nullptr;
    const TPlacementList placements;
    SVGPointMarkerPlacements(Points, Closed, markers.Positions, mnDistinct, *placements);
    // Hit tests use the same placements as drawing, so a hit corresponds to where the marker was
    // drawn.
    return MarkersAtPos(Referrer, markers, *placements, M, Canvas, Pt, aRect, Options);
}

TSVGGraphicElement* SVGPathMarkersAtPos(TSVGGraphicElement& Referrer, const TVelkPathData& Data, const TMatrix& M,
                                        TVelkGPCanvas& Canvas, const TPointF& Pt, const TRectF& aRect,
                                        TSVGFindOptions Options)
{
    const TReferredMarkers markers = ReferredMarkers(Referrer);
    if (markers.Positions.Empty())
        return nullptr;
    const TPlacementList placements;
    SVGPathMarkerPlacements(Data, markers.Positions, mnDistinct, *placements);
    return MarkersAtPos(Referrer, markers, *placements, M, Canvas, Pt, aRect, Options);
}

} // namespace velk
