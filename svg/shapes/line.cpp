/*
 * Implements the line element as four lengths (StartX, StartY, EndX, EndY), published under those
 * names and read from and written to x1, y1, x2 and y2. Width and height are the absolute spans
 * between the two ends. The bounds rectangle uses the ends as given, without reordering them.
 * GetShape rebuilds the cached backend path from Ends() only when the shape cache is flagged.
 * Drawing and hit testing pass the same two ends, unclosed, to the point-marker helpers.
 */
#include "svg/shapes/basic_shapes.h"

#include "svg/painting/marker.h"
#include "svg/values/length_attribute.h"
#include "svg/values/length_syntax.h"

#include <cmath>

namespace velk {

const TClassInfo& TSVGLine::StaticClass()
{
    using E = TSVGLine;
    static const TClassInfo info(
        QStringLiteral("TSVGLine"), &TSVGGraphicElement::StaticClass(), &CreateInstance<TSVGLine>,
        TPublished<TSVGLine>()
            .Object(QStringLiteral("StartX"), [](const E& e) { return &e.StartX(); })
            .Object(QStringLiteral("StartY"), [](const E& e) { return &e.StartY(); })
            .Object(QStringLiteral("EndX"), [](const E& e) { return &e.EndX(); })
            .Object(QStringLiteral("EndY"), [](const E& e) { return &e.EndY(); })
            .Take());
    return info;
}

std::unique_ptr<TSVGElement> TSVGLine::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGLine>(aOwner);
}

float TSVGLine::GetWidth() const
{
    // The absolute difference keeps the width positive for a line drawn backwards: x1=30 and x2=10
    // give 20.
    return std::fabs(EndX().Value() - StartX().Value());
}

float TSVGLine::GetHeight() const
{
    return std::fabs(EndY().Value() - StartY().Value());
}

void TSVGLine::SetWidth(float Value)
{
    // The base setter gets the end coordinate, not the width: with x1=10 and Value=20 it receives
    // 30.
    TSVGGraphicElement::SetWidth(StartX().Value() + Value);
}

void TSVGLine::SetHeight(float Value)
{
    TSVGGraphicElement::SetHeight(StartY().Value() + Value);
}

TRectF TSVGLine::GetBoundsRect() const
{
    // Left may exceed Right, or Top exceed Bottom, for a line drawn backwards; nothing here
    // reorders them.
    TRectF bounds{StartX().Value(), StartY().Value(), EndX().Value(), EndY().Value()};
    // A horizontal or vertical line keeps an extent of one unit.
    if (bounds.Right == bounds.Left)
        bounds.Right = bounds.Left + 1;
    if (bounds.Bottom == bounds.Top)
        bounds.Bottom = bounds.Top + 1;
    return bounds;
}

void TSVGLine::ReadAttributes(TXMLNode Node)
{
    TSVGGraphicElement::ReadAttributes(Node);
    // Each length is cleared first, so what it holds afterwards comes from this node alone.
    const auto read = [Node](const QString& Name, TSVGLength& Length) {
        Length.Clear();
        SVGReadLength(Node, Name, Length);
    };
    read(QStringLiteral("x1"), StartX());
    read(QStringLiteral("y1"), StartY());
    read(QStringLiteral("x2"), EndX());
    read(QStringLiteral("y2"), EndY());
}

void TSVGLine::WriteAttributes(TXMLNode Node)
{
    TSVGGraphicElement::WriteAttributes(Node);
    const QString format = NumberFormat();
    SVGWriteLengthAttribute(Node, QStringLiteral("x1"), StartX(), format, true);
    SVGWriteLengthAttribute(Node, QStringLiteral("y1"), StartY(), format, true);
    SVGWriteLengthAttribute(Node, QStringLiteral("x2"), EndX(), format, true);
    SVGWriteLengthAttribute(Node, QStringLiteral("y2"), EndY(), format, true);
}

TVelkGPPath& TSVGLine::GetShape()
{
    if (ShapeCacheChanged()) {
        TVelkGPPath& path = ShapePath();
        path.Clear();
        const auto [start, end] = Ends();
        // Ends that count as the same point leave the path empty, which HitTestSelf reports as no
        // hit.
        if (!SamePointF(start, end))
            path.MoveTo(start).LineTo(end);
    }
    return TSVGGraphicElement::GetShape();
}

std::array<TPointF, 2> TSVGLine::Ends() const
{
    // Start first, end second; both marker helpers receive the points in this order.
    return {TPointF{StartX().Value(), StartY().Value()}, TPointF{EndX().Value(), EndY().Value()}};
}

bool TSVGLine::DrawShape(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    // The shape is drawn before the markers, which paint over it; the result is the base's flag
    // only.
    const bool drawn = TSVGGraphicElement::DrawShape(M, Canvas, aRect);
    SVGDrawPointMarkers(*this, Ends(), false, M, Canvas, aRect);
    return drawn;
}

TSVGGraphicElement* TSVGLine::HitTestSelf(const TMatrix& M, TVelkGPCanvas& Canvas, TSVGFindOptions Options,
                                          const TRectF& aRect, const TPointF& Pt)
{
    if (TSVGGraphicElement* found = SVGPointMarkersAtPos(*this, Ends(), false, M, Canvas, Pt, aRect, Options))
        return found;
    // The bounding box keeps one unit across, so it stays a fair test when asked for.
    if (Options.Contains(foUseBoundingBox))
        return TSVGGraphicElement::HitTestSelf(M, Canvas, Options, aRect, Pt);
    // Without foUseBoundingBox the real path is tested, and an empty path returns nullptr before
    // HitTestShape is called.
    const TVelkGPPath& shape = GetShape();
    if (shape.Count() == 0)
        return nullptr;
    return HitTestShape(M, Canvas, Options, shape, aRect, Pt);
}

} // namespace velk
