/*
 * Implements polyline and polygon, which share one point list. SetPoints replaces the whole list
 * and then calls Changed. Polygon and SetPolygon convert the list to and from the points string in
 * the element's number format, and they make up the published property. GetShape joins the points
 * with line segments and closes the figure only when ClosedFigure() is true. Drawing and hit
 * testing pass the same points and the same closed flag to the point-marker helpers. TSVGPolygon
 * adds only its class info and Create.
 */
#include "svg/shapes/basic_shapes.h"

#include "svg/painting/marker.h"

#include "svg/values/points.h"
#include "svg/values/xml_attributes.h"

#include <algorithm>

namespace velk {

// --- TSVGPolyline ---

const TClassInfo& TSVGPolyline::StaticClass()
{
    using E = TSVGPolyline;
    static const TClassInfo info(QStringLiteral("TSVGPolyline"), &TSVGGraphicElement::StaticClass(),
                                 &CreateInstance<TSVGPolyline>,
                                 TPublished<TSVGPolyline>()
                                     .String(QStringLiteral("Polygon"), &E::Polygon, &E::SetPolygon)
                                     .Take());
    return info;
}

std::unique_ptr<TSVGElement> TSVGPolyline::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGPolyline>(aOwner);
}

void TSVGPolyline::AssignProperties(const TPersistent* Source)
{
    // A polygon source matches too, since TSVGPolygon derives from TSVGPolyline.
    if (const auto* source = dynamic_cast<const TSVGPolyline*>(Source))
        FPoints = source->FPoints;
    TSVGGraphicElement::AssignProperties(Source);
}

void TSVGPolyline::Clear()
{
    WithinUpdate(*this, [this] {
        // The points are cleared before the base's Clear, and both run inside one update bracket.
        FPoints.clear();
        TSVGGraphicElement::Clear();
    });
}

void TSVGPolyline::SetPoints(const TVelkPoints& Value)
{
    // Changed runs even when the new points equal the old ones, because the lists are never
    // compared.
    FPoints = Value;
    Changed();
}

QString TSVGPolyline::Polygon() const
{
    return SVGPointsToStr(FPoints, NumberFormat());
}

void TSVGPolyline::SetPolygon(const QString& Value)
{
    // The list becomes exactly what the parse returned.
    SetPoints(SVGParsePoints(Value));
}

TRectF TSVGPolyline::GetBoundsRect() const
{
    if (FPoints.isEmpty())
        return {};
    // The rectangle starts at the first point, not at infinities, so the result stays finite. For
    // example, (5,1) and (2,8) give Left 2, Top 1, Right 5, Bottom 8, and a single point gives a
    // zero-size rectangle.
    TRectF bounds{FPoints.front().X, FPoints.front().Y, FPoints.front().X, FPoints.front().Y};
    for (const TPointF& point : FPoints) {
        bounds.Left = std::min(bounds.Left, point.X);
        bounds.Top = std::min(bounds.Top, point.Y);
        bounds.Right = std::max(bounds.Right, point.X);
        bounds.Bottom = std::max(bounds.Bottom, point.Y);
    }
    return bounds;
}

void TSVGPolyline::ReadAttributes(TXMLNode Node)
{
    TSVGGraphicElement::ReadAttributes(Node);
    // Reading goes through SetPoints, so it always calls Changed.
    SetPoints(SVGReadPoints(Node, QStringLiteral("points")));
}

void TSVGPolyline::WriteAttributes(TXMLNode Node)
{
    TSVGGraphicElement::WriteAttributes(Node);
    SVGWriteAttribute(Node, QStringLiteral("points"), Polygon(), FPoints.isEmpty());
}

TVelkGPPath& TSVGPolyline::GetShape()
{
    if (ShapeCacheChanged()) {
        TVelkGPPath& path = ShapePath();
        path.Clear();
        // After the MoveTo to the first point, lines start at index 1; a single point gives a move
        // with no line.
        if (!FPoints.isEmpty()) {
            path.MoveTo(FPoints.front());
            for (qsizetype i = 1; i < FPoints.size(); ++i)
                path.LineTo(FPoints[i]);
            // Closed by a figure flag rather than a polygon of at least three points,
            // so that a two-point polygon still strokes its line there and back.
            if (ClosedFigure())
                path.ClosePath();
        }
    }
    return TSVGGraphicElement::GetShape();
}

std::span<const TPointF> TSVGPolyline::PointSpan() const
{
    // A view into FPoints without a copy; it holds only until the list next changes.
    return {FPoints.constData(), static_cast<std::size_t>(FPoints.size())};
}

bool TSVGPolyline::DrawShape(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    const bool drawn = TSVGGraphicElement::DrawShape(M, Canvas, aRect);
    // The closed flag matches GetShape's, so the markers follow the same figure.
    SVGDrawPointMarkers(*this, PointSpan(), ClosedFigure(), M, Canvas, aRect);
    return drawn;
}

TSVGGraphicElement* TSVGPolyline::HitTestSelf(const TMatrix& M, TVelkGPCanvas& Canvas, TSVGFindOptions Options,
                                              const TRectF& aRect, const TPointF& Pt)
{
    if (TSVGGraphicElement* found =
            SVGPointMarkersAtPos(*this, PointSpan(), ClosedFigure(), M, Canvas, Pt, aRect, Options))
        return found;
    return TSVGGraphicElement::HitTestSelf(M, Canvas, Options, aRect, Pt);
}

// --- TSVGPolygon ---

const TClassInfo& TSVGPolygon::StaticClass()
{
    // No published list is passed; the class chains to TSVGPolyline's class info.
    static const TClassInfo info(QStringLiteral("TSVGPolygon"), &TSVGPolyline::StaticClass(),
                                 &CreateInstance<TSVGPolygon>);
    return info;
}

std::unique_ptr<TSVGElement> TSVGPolygon::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGPolygon>(aOwner);
}

} // namespace velk
