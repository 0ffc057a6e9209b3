#pragma once
// The gradient paint servers: linearGradient and radialGradient with their stop
// elements. A gradient is never drawn where it stands; an element whose fill or stroke
// is url(#id) asks it for a brush (MakePaint), which is laid out in device space: the
// gradient's own geometry in gradient space, through gradientTransform, the element's
// bounding box (objectBoundingBox units) and the element's matrix (see docs/rendering.md,
// "Paint servers").
//
//   <linearGradient id="lg" x2="1"><stop offset="0" stop-color="red"/>
//     <stop offset="1" stop-color="blue"/></linearGradient>
//   <rect width="100" height="10" fill="url(#lg)"/>     <!-- red to blue, left to right -->
//
// What a gradient leaves unset it takes along its xlink:href chain: its stops from the
// first gradient in the chain that has any; units, spread and gradientTransform from any
// gradient; the geometry (x1.., cx..) from gradients of its own kind. A chain that loops
// ends where it would meet a gradient again (TSVGReferenceGuard).

#include "svg/core/graphic_element.h"
#include "svg/values/keywords.h"

#include <QGradient>
#include <QString>

#include <memory>
#include <span>
#include <optional>

namespace velk {

class TSVGCustomGradient;

class TSVGGradientStop : public TSVGGraphicElement {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    // Offset 0, stop-color black, stop-opacity 1.
    explicit TSVGGradientStop(TSVGDocument* aOwner = nullptr);
    ~TSVGGradientStop() override;

    std::unique_ptr<TSVGElement> Create(TSVGDocument* aOwner) const override;
    TSVGElementType SVGType() const override { return etGradientStop; }
    TSVGElementTypes ChildSVGTypes() const override { return SVGDescriptiveElementTypes; }
    bool IsDisplayed() const override { return false; }

    // Published. The offset as written: "50%" and "0.5" both give 0.5 (a gradient clamps
    // it into 0..1 and keeps the stops in order).
    float Offset() const;
    void SetOffset(float Value);
    TSVGLength& OffsetLength() const { return *FOffset; }
    // stop-color (its alpha is ignored) and stop-opacity, each with a change event.
    TVelkGPColor StopColor() const { return FStopColor; }
    void SetStopColor(TVelkGPColor Value);
    float StopOpacity() const { return FStopOpacity; }
    void SetStopOpacity(float Value);

    // The colour the stop paints: stop-color (currentColor: the element's color; inherit:
    // the nearest ancestor's declared stop-color, black without one) with stop-opacity as
    // its alpha.
    TVelkGPColor PaintColor() const;

    // Also the offset, stop-color and stop-opacity.
    void AssignProperties(const TPersistent* Source) override;
    // Also offset 0, black, opacity 1.
    void Clear() override;
    // "StopColorSource" ("currentColor" or "inherit") when stop-color names no colour of
    // its own; then the graphic element's.
    void DefineProperties(TFiler& Filer) override;

protected:
    // The graphic element's; then offset.
    void ReadAttributes(TXMLNode Node) override;
    // The graphic element's; then offset (omitted when 0 in compact export), stop-color
    // and stop-opacity (each omitted when it is the default).
    void WriteAttributes(TXMLNode Node) override;
    // The graphic element's; then stop-color and stop-opacity.
    void ApplyStyle(const TSVGStyle& aStyle) override;
    // Also tells the gradient that holds the stop to build its stops again.
    void Changed() override;

private:
    enum class TColorSource { Given, CurrentColor, Inherit };

    std::unique_ptr<TSVGLength> FOffset;
    TVelkGPColor FStopColor = 0xFF000000;
    TColorSource FColorSource = TColorSource::Given;
    float FStopOpacity = 1;
};

class TSVGCustomGradient : public TSVGGraphicElement {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    using TSVGGraphicElement::TSVGGraphicElement;
    ~TSVGCustomGradient() override;

    // desc, title, stop and metadata.
    TSVGElementTypes ChildSVGTypes() const override;
    // Never drawn where it stands.
    bool IsDisplayed() const override { return false; }

    // Published. The ID of the gradient this one takes what it leaves unset from
    // (xlink:href), empty for none.
    const QString& Reference() const { return FReference; }
    void SetReference(const QString& Value);
    // gradientUnits (objectBoundingBox until given), spreadMethod (pad until given) and
    // gradientTransform (its text; identity until given). Setting one marks it as given.
    TSVGCoordinateSystemUnit Units() const { return FUnits.value_or(csuObjectBoundingBox); }
    void SetUnits(TSVGCoordinateSystemUnit Value);
    TSVGGradientSpread Spread() const { return FSpread.value_or(gsPad); }
    void SetSpread(TSVGGradientSpread Value);
    QString GradientTransform() const;
    void SetGradientTransform(const QString& Value);
    // Public: the matrix of gradientTransform.
    const TMatrix& GradientMatrix() const { return FGradientMatrix ? *FGradientMatrix : IdentityMatrix; }
    void SetGradientMatrix(const TMatrix& Value);

    // The gradient Reference names in the owner's ID table (nil when it names none).
    TSVGCustomGradient* ReferencedGradient() const;

    // Brush paints Referrer with this gradient (see the header): no stops along the chain
    // paint nothing, one stop or a gradient without extent (equal end points, a zero
    // radius, a singular transform) that stop's colour. objectBoundingBox units on a
    // referrer whose bounding box has no width or height leave Brush to the paint's
    // fallback (false).
    bool MakePaint(TSVGGraphicElement& Referrer, const TMatrix& M, TVelkGPBrush& Brush) override;

    // Also the reference, units, spread and gradientTransform.
    void AssignProperties(const TPersistent* Source) override;
    // "GivenAttributes" (when a coordinate was given): each given coordinate's name and
    // its length (raw number, percent flag, unit), so that what the gradient leaves to
    // its href chain stays left; then the graphic element's.
    void DefineProperties(TFiler& Filer) override;
    // Also no reference, nothing given.
    void Clear() override;

    // The stops to paint with (built once per change of the stops): the own, or those
    // along the href chain; empty when no gradient of the chain has any.
    const QGradientStops& EffectiveStops() const;
    // The own stops are built again when next used.
    void StopsChanged() const { FStopsBuilt = false; }

protected:
    // The graphic element's, then xlink:href, gradientUnits, spreadMethod and
    // gradientTransform (a keyword that is not one keeps what was there).
    void ReadAttributes(TXMLNode Node) override;
    // The graphic element's, then each of those that was given.
    void WriteAttributes(TXMLNode Node) override;
    // A stop child becomes a TSVGGradientStop; desc and title as for any element;
    // anything else is ignored.
    int CreateChildElement(TXMLNode Node) override;
    void ItemsNotify(TSVGElement* Item, TCollectionNotification Action) override;
    void Changed() override;

    // The first gradient along the chain (this one first) for which Has holds; nil when
    // none does or the chain loops first.
    template <typename Predicate>
    const TSVGCustomGradient* Specifying(Predicate Has) const;

    // Qt's gradient in gradient space for Referrer, with the units the chain gives; false
    // when it has no extent (the last stop's colour is painted).
    virtual bool MakeQtGradient(TSVGGraphicElement& Referrer, TSVGCoordinateSystemUnit Units,
                                QGradient& Gradient) const = 0;
    // The coordinates (attribute names, lengths and given flags) for "GivenAttributes".
    virtual std::span<const QString> CoordinateNames() const = 0;
    virtual std::span<const std::unique_ptr<TSVGLength>> Coordinates() const = 0;
    virtual std::span<bool> CoordinatesGiven() = 0;

private:
    QString FReference;
    std::optional<TSVGCoordinateSystemUnit> FUnits;
    std::optional<TSVGGradientSpread> FSpread;
    std::optional<TMatrix> FGradientMatrix;
    mutable QGradientStops FStops;
    mutable bool FStopsBuilt = false;
};

class TSVGLinearGradient : public TSVGCustomGradient {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    // x1 = y1 = y2 = 0, x2 = 100%, none given.
    explicit TSVGLinearGradient(TSVGDocument* aOwner = nullptr);
    ~TSVGLinearGradient() override;

    std::unique_ptr<TSVGElement> Create(TSVGDocument* aOwner) const override;
    TSVGElementType SVGType() const override { return etLinearGradient; }

    // Published: x1, y1, x2, y2. Setting one marks it as given.
    float X1() const { return FPoints[0]->Value(); }
    void SetX1(float Value) { SetPoint(0, Value); }
    float Y1() const { return FPoints[1]->Value(); }
    void SetY1(float Value) { SetPoint(1, Value); }
    float X2() const { return FPoints[2]->Value(); }
    void SetX2(float Value) { SetPoint(2, Value); }
    float Y2() const { return FPoints[3]->Value(); }
    void SetY2(float Value) { SetPoint(3, Value); }

    void AssignProperties(const TPersistent* Source) override;
    void Clear() override;

protected:
    void ReadAttributes(TXMLNode Node) override;
    void WriteAttributes(TXMLNode Node) override;
    bool MakeQtGradient(TSVGGraphicElement& Referrer, TSVGCoordinateSystemUnit Units,
                        QGradient& Gradient) const override;

    std::span<const QString> CoordinateNames() const override;
    std::span<const std::unique_ptr<TSVGLength>> Coordinates() const override { return FPoints; }
    std::span<bool> CoordinatesGiven() override { return FGiven; }

private:
    void SetPoint(int Index, float Value);
    void ResetPoints();

    // x1, y1, x2, y2 and whether each was given.
    std::unique_ptr<TSVGLength> FPoints[4];
    bool FGiven[4] = {};
};

class TSVGRadialGradient : public TSVGCustomGradient {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    // cx = cy = r = 50%, the focal point at the centre, none given.
    explicit TSVGRadialGradient(TSVGDocument* aOwner = nullptr);
    ~TSVGRadialGradient() override;

    std::unique_ptr<TSVGElement> Create(TSVGDocument* aOwner) const override;
    TSVGElementType SVGType() const override { return etRadialGradient; }

    // Published: cx, cy, r, fx, fy. Setting one marks it as given; fx and fy that were
    // not given are cx and cy.
    float CenterX() const { return FValues[0]->Value(); }
    void SetCenterX(float Value) { SetValue(0, Value); }
    float CenterY() const { return FValues[1]->Value(); }
    void SetCenterY(float Value) { SetValue(1, Value); }
    float Radius() const { return FValues[2]->Value(); }
    void SetRadius(float Value) { SetValue(2, Value); }
    float FocalX() const { return FValues[FGiven[3] ? 3 : 0]->Value(); }
    void SetFocalX(float Value) { SetValue(3, Value); }
    float FocalY() const { return FValues[FGiven[4] ? 4 : 1]->Value(); }
    void SetFocalY(float Value) { SetValue(4, Value); }

    void AssignProperties(const TPersistent* Source) override;
    void Clear() override;

protected:
    void ReadAttributes(TXMLNode Node) override;
    void WriteAttributes(TXMLNode Node) override;
    // The focal point is kept just inside the circle, where SVG moves one that lies
    // outside it.
    bool MakeQtGradient(TSVGGraphicElement& Referrer, TSVGCoordinateSystemUnit Units,
                        QGradient& Gradient) const override;

    std::span<const QString> CoordinateNames() const override;
    std::span<const std::unique_ptr<TSVGLength>> Coordinates() const override { return FValues; }
    std::span<bool> CoordinatesGiven() override { return FGiven; }

private:
    void SetValue(int Index, float Value);
    void ResetValues();

    // cx, cy, r, fx, fy and whether each was given.
    std::unique_ptr<TSVGLength> FValues[5];
    bool FGiven[5] = {};
};

} // namespace velk
