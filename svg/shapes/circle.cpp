/*
 * Implements the circle and the ellipse on the graphic element's x, y, width and height lengths.
 * Reading, writing and the published properties all go through those lengths. GetBoundsRect turns
 * centre and radii into a rectangle, and GetShape rebuilds the cached ellipse path from it only
 * when the cache reports a change. A circle keeps its height length as a copy of r: reading,
 * SetRadius, SetWidth and SetHeight each refresh both.
 */
#include "svg/shapes/basic_shapes.h"

#include "svg/values/length_attribute.h"
#include "svg/values/length_syntax.h"

namespace velk {

namespace {

// The cached geometry: the ellipse of Bounds when they have a positive width and height.
void BuildEllipse(TVelkGPPath& Path, const TRectF& Bounds)
{
    // Cleared first, so that bounds which no longer qualify leave an empty path rather than the
    // previous ellipse.
    Path.Clear();
    if (Bounds.Width() > 0 && Bounds.Height() > 0)
        Path.AddEllipse(Bounds);
}

// Clears Length, then reads the attribute Name into it.
void ReadLength(TXMLNode Node, const QString& Name, TSVGLength& Length)
{
    // Cleared first, so the length keeps nothing from before this read.
    Length.Clear();
    SVGReadLength(Node, Name, Length);
}

} // namespace

// --- TSVGCircle ---

const TClassInfo& TSVGCircle::StaticClass()
{
    using E = TSVGCircle;
    // Only cx, cy and r are published; the height length stays internal as r's copy.
    static const TClassInfo info(
        QStringLiteral("TSVGCircle"), &TSVGGraphicElement::StaticClass(), &CreateInstance<TSVGCircle>,
        TPublished<TSVGCircle>()
            .Object(QStringLiteral("CenterX"), [](const E& e) { return &e.CenterX(); })
            .Object(QStringLiteral("CenterY"), [](const E& e) { return &e.CenterY(); })
            .Object(QStringLiteral("Radius"), [](const E& e) { return &e.Radius(); })
            .Take());
    return info;
}

TSVGCircle::TSVGCircle(TSVGDocument* aOwner) : TSVGGraphicElement(aOwner)
{
    // r is neither horizontal nor vertical: a percentage of it is one of the viewport's
    // normalised diagonal.
    WidthLength().OnRange = ViewBoxRange(pbDiagonal);
    // The copy of r gets the same range as r, so it resolves to the same number when r is a
    // percentage.
    HeightLength().OnRange = ViewBoxRange(pbDiagonal);
}

std::unique_ptr<TSVGElement> TSVGCircle::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGCircle>(aOwner);
}

void TSVGCircle::SetRadius(const TSVGLength& Value)
{
    SetWidthLength(Value);
    // Both lengths take the value, so the width and height lengths stay equal.
    SetHeightLength(Value);
}

void TSVGCircle::SetWidth(float Value)
{
    TSVGGraphicElement::SetWidth(Value);
    // Mirrors the new radius into the other length, so the two stay paired.
    HeightLength().SetValue(Value);
}

void TSVGCircle::SetHeight(float Value)
{
    TSVGGraphicElement::SetHeight(Value);
    WidthLength().SetValue(Value);
}

TRectF TSVGCircle::GetBoundsRect() const
{
    const float cx = GetX();
    const float cy = GetY();
    const float r = GetWidth();
    // Only the width length is read as r: cx 10, cy 20, r 5 give (5, 15, 15, 25).
    return {cx - r, cy - r, cx + r, cy + r};
}

void TSVGCircle::ReadAttributes(TXMLNode Node)
{
    TSVGGraphicElement::ReadAttributes(Node);
    ReadLength(Node, QStringLiteral("cx"), XLength());
    ReadLength(Node, QStringLiteral("cy"), YLength());
    ReadLength(Node, QStringLiteral("r"), WidthLength());
    // Copied after r has been read, so the copy holds the value just read.
    HeightLength().Assign(&WidthLength());
}

void TSVGCircle::WriteAttributes(TXMLNode Node)
{
    TSVGGraphicElement::WriteAttributes(Node);
    const QString format = NumberFormat();
    const bool compact = IsCompactExport();
    SVGWriteLengthAttribute(Node, QStringLiteral("cx"), XLength(), format, compact);
    SVGWriteLengthAttribute(Node, QStringLiteral("cy"), YLength(), format, compact);
    // The height length is not written: it only mirrors r.
    SVGWriteLengthAttribute(Node, QStringLiteral("r"), WidthLength(), format, compact);
}

TVelkGPPath& TSVGCircle::GetShape()
{
    // A negative r gives bounds with a negative width, so BuildEllipse leaves the path empty.
    if (ShapeCacheChanged())
        BuildEllipse(ShapePath(), GetBoundsRect());
    return TSVGGraphicElement::GetShape();
}

// --- TSVGEllipse ---

const TClassInfo& TSVGEllipse::StaticClass()
{
    using E = TSVGEllipse;
    static const TClassInfo info(
        QStringLiteral("TSVGEllipse"), &TSVGGraphicElement::StaticClass(), &CreateInstance<TSVGEllipse>,
        TPublished<TSVGEllipse>()
            .Object(QStringLiteral("CenterX"), [](const E& e) { return &e.CenterX(); })
            .Object(QStringLiteral("CenterY"), [](const E& e) { return &e.CenterY(); })
            .Object(QStringLiteral("RadiusX"), [](const E& e) { return &e.RadiusX(); })
            .Object(QStringLiteral("RadiusY"), [](const E& e) { return &e.RadiusY(); })
            .Take());
    return info;
}

std::unique_ptr<TSVGElement> TSVGEllipse::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGEllipse>(aOwner);
}

TRectF TSVGEllipse::GetBoundsRect() const
{
    const float cx = GetX();
    const float cy = GetY();
    const float rx = GetWidth();
    const float ry = GetHeight();
    // cx 0, cy 0, rx 4, ry 2 give (-4, -2, 4, 2).
    return {cx - rx, cy - ry, cx + rx, cy + ry};
}

void TSVGEllipse::ReadAttributes(TXMLNode Node)
{
    TSVGGraphicElement::ReadAttributes(Node);
    ReadLength(Node, QStringLiteral("cx"), XLength());
    ReadLength(Node, QStringLiteral("cy"), YLength());
    ReadLength(Node, QStringLiteral("rx"), WidthLength());
    // Unlike the circle's, the two radii are read independently and neither copies the other.
    ReadLength(Node, QStringLiteral("ry"), HeightLength());
}

void TSVGEllipse::WriteAttributes(TXMLNode Node)
{
    TSVGGraphicElement::WriteAttributes(Node);
    const QString format = NumberFormat();
    const bool compact = IsCompactExport();
    SVGWriteLengthAttribute(Node, QStringLiteral("cx"), XLength(), format, compact);
    SVGWriteLengthAttribute(Node, QStringLiteral("cy"), YLength(), format, compact);
    SVGWriteLengthAttribute(Node, QStringLiteral("rx"), WidthLength(), format, compact);
    SVGWriteLengthAttribute(Node, QStringLiteral("ry"), HeightLength(), format, compact);
}

TVelkGPPath& TSVGEllipse::GetShape()
{
    // An rx of 0 with an ry of 3 gives bounds of width 0, so the path stays empty.
    if (ShapeCacheChanged())
        BuildEllipse(ShapePath(), GetBoundsRect());
    return TSVGGraphicElement::GetShape();
}

} // namespace velk
