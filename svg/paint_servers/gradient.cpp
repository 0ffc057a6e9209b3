/*
 * Turns SVG gradients into brush paint. Stop elements give colour, opacity and offset. A gradient
 * takes its stops and each attribute from the gradient that Specifying finds along its href chain
 * (through SVGAlongHref), so an attribute that is not given falls through to a referenced
 * gradient, and the FGiven arrays and optionals record what was given. EffectiveStops builds the
 * Qt stop list and caches it on the gradient that holds the stops; Changed and ItemsNotify drop
 * that cache, and a stop's Changed tells its parent gradient through StopsChanged. MakePaint
 * settles the units, spread and matrix, then asks the linear or radial subclass (MakeQtGradient)
 * for the geometry, falling back to a solid brush of the last stop colour.
 */
#include "svg/paint_servers/gradient.h"

#include "graphics/backend/brush.h"
#include "graphics/backend/gp_color.h"
#include "graphics/backend/gradient.h"
#include "graphics/backend/qt_conversions.h"
#include "svg/paint_servers/href_chain.h"
#include "svg/paint_servers/paint_server_units.h"
#include "svg/values/color.h"
#include "svg/values/length_attribute.h"
#include "svg/values/length_syntax.h"
#include "svg/values/number_lists.h"
#include "svg/values/transform_syntax.h"
#include "svg/values/uri.h"
#include "svg/values/xml_attributes.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace velk {

namespace {

// The steps between two stops of different opacity.
constexpr int OpacitySteps = 16;

// Paints Color (the gradient has one colour or no extent).
void PaintSolid(TVelkGPBrush& Brush, TVelkGPColor Color)
{
    // A solid brush stands in wherever a real gradient cannot be made: a single stop, or geometry
    // MakeQtGradient refuses or a matrix IsDrawable rejects.
    Brush.SetKind(bkSolid);
    Brush.SetColor(Color);
}

// spreadMethod as Qt's spread: reflect and repeat map across, while gsPad, gsNone (not given) and
// anything unmatched become pad, SVG's default.
QGradient::Spread QtSpread(TSVGGradientSpread Spread)
{
    switch (Spread) {
    case gsReflect:
        return QGradient::ReflectSpread;
    case gsRepeat:
        return QGradient::RepeatSpread;
    case gsNone:
    case gsPad:
        break;
    }
    return QGradient::PadSpread;
}

// True for a matrix Qt can invert whose determinant and translation are finite; MakePaint paints
// the last stop colour instead of a gradient through any other matrix, such as one with a zero
// scale.
bool IsDrawable(const TMatrix& M)
{
    const QTransform t = ToQTransform(M);
    return t.isInvertible() && std::isfinite(t.determinant()) && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

} // namespace

// --- TSVGGradientStop ---

const TClassInfo& TSVGGradientStop::StaticClass()
{
    using E = TSVGGradientStop;
    // StopColor is published as the colour's integer bits, with opaque black as its default;
    // StopOpacity defaults to 1.
    static const TClassInfo info(
        QStringLiteral("TSVGGradientStop"), &TSVGGraphicElement::StaticClass(), &CreateInstance<E>,
        TPublished<E>()
            .Single(QStringLiteral("Offset"), &E::Offset, &E::SetOffset)
            // The offset as written ("50%" stays a percentage), after the number.
            .Object(QStringLiteral("OffsetLength"), [](const E& e) { return &e.OffsetLength(); })
            .Integer(
                QStringLiteral("StopColor"), [](const E& e) { return ColorBits(e.StopColor()); },
                [](E& e, std::int32_t v) { e.SetStopColor(static_cast<TVelkGPColor>(v)); }, ColorBits(0xFF000000))
            .Single(QStringLiteral("StopOpacity"), &E::StopOpacity, &E::SetStopOpacity, 1)
            .Take());
    return info;
}

// The offset length gets no unit-factor callback: an offset is read only as a number or a
// percentage.
TSVGGradientStop::TSVGGradientStop(TSVGDocument* aOwner)
    : TSVGGraphicElement(aOwner), FOffset(CreateLength(nullptr, nullptr))
{
}

TSVGGradientStop::~TSVGGradientStop() = default;

std::unique_ptr<TSVGElement> TSVGGradientStop::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGGradientStop>(aOwner);
}

float TSVGGradientStop::Offset() const
{
    // The length's raw number, which EffectiveStops clamps into 0..1 before use.
    return FOffset->Raw();
}

void TSVGGradientStop::SetOffset(float Value)
{
    FOffset->SetRaw(Value);
}

void TSVGGradientStop::SetStopColor(TVelkGPColor Value)
{
    // Returns early only when the value is already a given colour: setting the same value while
    // the source is currentColor or inherit still switches the source to Given and calls Changed.
    if (Value == FStopColor && FColorSource == TColorSource::Given)
        return;
    FStopColor = Value;
    FColorSource = TColorSource::Given;
    Changed();
}

void TSVGGradientStop::SetStopOpacity(float Value)
{
    // The new value is clamped first (the current opacity is passed as the fallback), so an
    // out-of-range value that clamps to the present one changes nothing.
    Value = SVGClampOpacity(Value, FStopOpacity);
    if (Value == FStopOpacity)
        return;
    FStopOpacity = Value;
    Changed();
}

// The colour a gradient paints for this stop: the given colour, the element's own Color() for
// currentColor, or for inherit the stop-color of the nearest graphic ancestor that declares one;
// stop-opacity is then applied on top.
TVelkGPColor TSVGGradientStop::PaintColor() const
{
    TVelkGPColor color = FStopColor;
    if (FColorSource == TColorSource::CurrentColor) {
        color = Color();
    } else if (FColorSource == TColorSource::Inherit) {
        // Black when no ancestor declares a stop colour. Example: a stop saying inherit under a
        // gradient saying inherit under a group saying blue gets blue; under a parent with no
        // stop-color, it gets black.
        color = 0xFF000000;
        // stop-color is not inherited by default: the parent's own, black when it
        // declares none, its parent's when it says inherit too.
        for (const TSVGGraphicElement* e = GetGraphicParent(); e; e = e->GetGraphicParent()) {
            const QString text = e->Style().Stop_Color().trimmed();
            if (text == u"inherit")
                continue;
            if (!text.isEmpty()) {
                bool isNone = false;
                bool inherit = false;
                // The ancestor's text is parsed with black as the fallback and with that
                // ancestor's own Color() for currentColor.
                color = SVGParseColor(text, color, isNone, e->Color(), inherit);
            }
            break;
        }
    }
    return SVGSetColorOpacity(color, FStopOpacity);
}

void TSVGGradientStop::AssignProperties(const TPersistent* Source)
{
    // Only another stop gives offset, colour, colour source and opacity; the graphic element's
    // properties are then copied from any source.
    if (const auto* stop = dynamic_cast<const TSVGGradientStop*>(Source)) {
        FOffset->Assign(stop->FOffset.get());
        FStopColor = stop->FStopColor;
        FColorSource = stop->FColorSource;
        FStopOpacity = stop->FStopOpacity;
    }
    TSVGGraphicElement::AssignProperties(Source);
}

void TSVGGradientStop::Clear()
{
    // All resets happen inside one update of the element, the base's first.
    WithinUpdate(*this, [this] {
        TSVGGraphicElement::Clear();
        FOffset->Clear();
        // Back to opaque black, a given colour and full opacity, the same defaults StaticClass
        // publishes.
        FStopColor = 0xFF000000;
        FColorSource = TColorSource::Given;
        FStopOpacity = 1;
    });
}

void TSVGGradientStop::ReadAttributes(TXMLNode Node)
{
    TSVGGraphicElement::ReadAttributes(Node);
    // The offset is cleared before reading, so a stop without an offset attribute sits at 0.
    FOffset->Clear();
    bool inherit = false;
    SVGReadStyleLength(Node, QStringLiteral("offset"), *FOffset, inherit, 0, 1);
    // A number or a percentage; anything else ("0.5mm") is not an offset: 0.
    if (!FOffset->IsPercent() && FOffset->aUnit() != suNone)
        FOffset->Clear();
}

// Writes the offset as it was read, the colour source as its keyword, and stop-color and
// stop-opacity only when they differ from black and 1.
void TSVGGradientStop::WriteAttributes(TXMLNode Node)
{
    TSVGGraphicElement::WriteAttributes(Node);
    SVGWriteLengthAttribute(Node, QStringLiteral("offset"), *FOffset, NumberFormat(), IsCompactExport());
    QString color;
    if (FColorSource == TColorSource::CurrentColor)
        color = QStringLiteral("currentColor");
    else if (FColorSource == TColorSource::Inherit)
        color = QStringLiteral("inherit");
    else if ((FStopColor & 0xFFFFFF) != 0)
        color = SVGColorToStr(FStopColor);
    // The final argument skips the attribute: here when there is no colour text, below when the
    // opacity is 1.
    SVGWriteAttribute(Node, QStringLiteral("stop-color"), color, color.isEmpty());
    SVGWriteAttribute(Node, QStringLiteral("stop-opacity"), SVGFormatValue(FStopOpacity, suNone, NumberFormat()),
                      FStopOpacity == 1);
}

// Picks the colour source from the style's stop-color: inherit, currentColor (in any case), or a
// colour parsed against the current one; empty text leaves source and colour as they were.
void TSVGGradientStop::ApplyStyle(const TSVGStyle& aStyle)
{
    TSVGGraphicElement::ApplyStyle(aStyle);
    const QString color = aStyle.Stop_Color().trimmed();
    if (color == u"inherit") {
        FColorSource = TColorSource::Inherit;
    } else if (color.compare(u"currentColor", Qt::CaseInsensitive) == 0) {
        FColorSource = TColorSource::CurrentColor;
    } else if (!color.isEmpty()) {
        bool isNone = false;
        bool inherit = false;
        FStopColor = SVGParseColor(color, FStopColor, isNone, Color(), inherit);
        FColorSource = TColorSource::Given;
    }
    const QString opacity = aStyle.Stop_Opacity();
    if (!opacity.isEmpty()) {
        bool inherit = false;
        // stop-opacity is parsed with the current value as its fallback, then clamped.
        FStopOpacity = SVGClampOpacity(SVGParseNumber(opacity, inherit, FStopOpacity), FStopOpacity);
    }
    // Changed runs even when the style held no stop properties, so the parent gradient's stops are
    // rebuilt.
    Changed();
}

// After the base's Changed, the parent gradient (when the parent is one) is told that its stops
// changed, except while this stop is being destroyed.
void TSVGGradientStop::Changed()
{
    TSVGGraphicElement::Changed();
    if (ElementState().Contains(esDestroying))
        return;
    if (const auto* gradient = dynamic_cast<const TSVGCustomGradient*>(Parent()))
        gradient->StopsChanged();
}

// --- TSVGCustomGradient ---

const TClassInfo& TSVGCustomGradient::StaticClass()
{
    using E = TSVGCustomGradient;
    // Units, Spread and GradientTransform are stored only when given, so a gradient that leaves
    // them to a referenced one keeps doing so after a round trip.
    static const TClassInfo info(
        QStringLiteral("TSVGCustomGradient"), &TSVGGraphicElement::StaticClass(), nullptr,
        TPublished<E>()
            .String(QStringLiteral("Reference"), &E::Reference, &E::SetReference)
            // Written when given, whatever the value: setting one marks it as given.
            .Enumeration(QStringLiteral("Units"), &E::Units, &E::SetUnits)
            .StoredWhen([](const E& e) { return e.FUnits.has_value(); })
            .Enumeration(QStringLiteral("Spread"), &E::Spread, &E::SetSpread)
            .StoredWhen([](const E& e) { return e.FSpread.has_value(); })
            .String(QStringLiteral("GradientTransform"), &E::GradientTransform, &E::SetGradientTransform)
            .NoDefault()
            .StoredWhen([](const E& e) { return e.FGradientMatrix.has_value(); })
            .Take());
    return info;
}

TSVGCustomGradient::~TSVGCustomGradient() = default;

// The children a gradient accepts, although CreateChildElement makes only stops, desc and title
// while reading.
TSVGElementTypes TSVGCustomGradient::ChildSVGTypes() const
{
    return {etDesc, etTitle, etGradientStop, etMetadata};
}

void TSVGCustomGradient::SetReference(const QString& Value)
{
    if (Value == FReference)
        return;
    FReference = Value;
    Changed();
}

void TSVGCustomGradient::SetUnits(TSVGCoordinateSystemUnit Value)
{
    if (FUnits == Value)
        return;
    FUnits = Value;
    Changed();
}

void TSVGCustomGradient::SetSpread(TSVGGradientSpread Value)
{
    if (FSpread == Value)
        return;
    FSpread = Value;
    Changed();
}

QString TSVGCustomGradient::GradientTransform() const
{
    // The effective matrix (GradientMatrix) as transform text, also when none was given.
    return SVGTransformToStr(GradientMatrix());
}

void TSVGCustomGradient::SetGradientTransform(const QString& Value)
{
    // Parsed then set; because the optional is compared with a value, setting even the identity on
    // a gradient that had none marks the transform as given.
    SetGradientMatrix(SVGParseTransform(Value));
}

void TSVGCustomGradient::SetGradientMatrix(const TMatrix& Value)
{
    if (FGradientMatrix == Value)
        return;
    FGradientMatrix = Value;
    Changed();
}

TSVGCustomGradient* TSVGCustomGradient::ReferencedGradient() const
{
    // The element the reference names, or null when it names nothing or something that is not a
    // gradient, which ends the chain.
    return dynamic_cast<TSVGCustomGradient*>(FindReferenced(FReference));
}

template <typename Predicate>
const TSVGCustomGradient* TSVGCustomGradient::Specifying(Predicate Has) const
{
    // The gradient SVGAlongHref finds, starting at this one and following ReferencedGradient, for
    // which Has holds; null when none does.
    return SVGAlongHref(*this, &TSVGCustomGradient::ReferencedGradient, Has);
}

// The first gradient along the chain with at least one stop child supplies the stops. Example: A
// refers to B and has no stops, so B's are used, built and cached on B, not A.
const QGradientStops& TSVGCustomGradient::EffectiveStops() const
{
    const auto hasStops = [](const TSVGCustomGradient& g) {
        return std::any_of(g.Items().begin(), g.Items().end(),
                           [](const TSVGElement* e) { return e->SVGType() == etGradientStop; });
    };
    const TSVGCustomGradient* holder = Specifying(hasStops);
    if (!holder) {
        // A shared empty list when no gradient in the chain has stops; MakePaint then paints
        // nothing.
        static const QGradientStops none;
        return none;
    }
    if (!holder->FStopsBuilt) {
        // SVG's offsets: clamped into 0..1, each at least the one before.
        TVelkGPBlend blend;
        float previous = 0;
        for (const TSVGElement* item : holder->Items()) {
            const auto* stop = dynamic_cast<const TSVGGradientStop*>(item);
            if (!stop)
                continue;
            // Offsets are clamped into 0..1 and never go back. Example: 0.6, 0.3, 1.4 become 0.6,
            // 0.6, 1.
            const float offset = std::max(previous, std::clamp(stop->Offset(), 0.0f, 1.0f));
            const TVelkGPColor color = stop->PaintColor();
            // Qt mixes premultiplied colours; SVG mixes colour and opacity apart, which
            // a fade between different opacities shows: steps in between keep to it.
            if (!blend.empty() && ColorAlpha(blend.back().Color) != ColorAlpha(color) && offset > previous) {
                const TVelkGPBlendStop from = blend.back();
                for (int step = 1; step < OpacitySteps; ++step) {
                    const float t = float(step) / OpacitySteps;
                    blend.push_back({LerpColor(from.Color, color, t), previous + (offset - previous) * t});
                }
            }
            blend.push_back({color, offset});
            previous = offset;
        }
        // The cache lives on the holder, so every gradient that refers to it shares one list until
        // the holder's Changed or ItemsNotify drops it.
        holder->FStops = QtGradientStops(std::move(blend));
        holder->FStopsBuilt = true;
    }
    return holder->FStops;
}

// Returns false only when bounding-box units meet a box with no width or height, leaving the
// referrer's fallback to the caller; otherwise the brush is none, solid or a gradient and the
// result is true.
bool TSVGCustomGradient::MakePaint(TSVGGraphicElement& Referrer, const TMatrix& M, TVelkGPBrush& Brush)
{
    const QGradientStops& stops = EffectiveStops();
    if (stops.isEmpty()) {
        // No stops anywhere in the chain: the paint is none.
        Brush.SetKind(bkNone);
        return true;
    }
    const TVelkGPColor last = FromQColor(stops.constLast().second);
    // A single stop paints its colour everywhere, whatever the geometry.
    if (stops.size() == 1) {
        PaintSolid(Brush, last);
        return true;
    }
    const TSVGCustomGradient* units = Specifying([](const TSVGCustomGradient& g) { return g.FUnits.has_value(); });
    // Units given nowhere along the chain default to objectBoundingBox.
    const TSVGCoordinateSystemUnit unit = units ? units->Units() : csuObjectBoundingBox;
    const TSVGCustomGradient* spread = Specifying([](const TSVGCustomGradient& g) { return g.FSpread.has_value(); });
    const TSVGCustomGradient* transform =
        Specifying([](const TSVGCustomGradient& g) { return g.FGradientMatrix.has_value(); });

    TMatrix matrix = transform ? transform->GradientMatrix() : IdentityMatrix;
    // The matrix goes in order: gradient transform first, then (for bounding-box units) the box
    // mapping of the unit square, then M into device space.
    if (unit != csuUserSpaceOnUse) {
        // The unit square onto a box without area: the paint's fallback, if any.
        const TRectF box = Referrer.ObjectBoundingBox();
        if (box.Width() == 0 || box.Height() == 0)
            return false;
        matrix = MatrixMultiply(matrix, SVGBoundingBoxMatrix(box));
    }
    matrix = MatrixMultiply(matrix, M);
    QGradient gradient;
    // Also a solid brush when the subclass refuses the geometry: coordinates that are not finite,
    // a linear start equal to its end, or a radius that is not above 0.
    if (!IsDrawable(matrix) || !MakeQtGradient(Referrer, unit, gradient)) {
        PaintSolid(Brush, last);
        return true;
    }
    gradient.setStops(stops);
    // The spread comes from the first gradient in the chain that gives one, else pad.
    gradient.setSpread(QtSpread(spread ? spread->Spread() : gsPad));
    Brush.SetKind(bkGradient);
    Brush.SetDeviceGradient(gradient);
    // The gradient stays in its own coordinates; the brush matrix maps them through transform, box
    // and M.
    Brush.SetMatrix(matrix);
    return true;
}

void TSVGCustomGradient::AssignProperties(const TPersistent* Source)
{
    if (const auto* gradient = dynamic_cast<const TSVGCustomGradient*>(Source)) {
        FReference = gradient->FReference;
        FUnits = gradient->FUnits;
        FSpread = gradient->FSpread;
        FGradientMatrix = gradient->FGradientMatrix;
        // Only another gradient gives reference, units, spread and transform; the copied
        // gradient's stops are rebuilt on next use.
        FStopsBuilt = false;
    }
    TSVGGraphicElement::AssignProperties(Source);
}

void TSVGCustomGradient::Clear()
{
    WithinUpdate(*this, [this] {
        TSVGGraphicElement::Clear();
        FReference.clear();
        FUnits.reset();
        FSpread.reset();
        FGradientMatrix.reset();
        // All given flags are reset, so a cleared gradient again takes everything from defaults.
        FStopsBuilt = false;
    });
}

void TSVGCustomGradient::ReadAttributes(TXMLNode Node)
{
    TSVGGraphicElement::ReadAttributes(Node);
    // A missing href leaves no reference; a present one keeps only what SVGParseURI takes from it.
    const std::optional<QString> href = SVGFindHref(Node);
    FReference = href ? SVGParseURI(*href) : QString();
    if (const std::optional<QString> units = SVGFindAttribute(Node, QStringLiteral("gradientUnits"))) {
        // An unknown keyword leaves the units unset, as if the attribute were missing, so they
        // come from a referenced gradient or the default.
        const auto value = SVGParseKeyword(*units, csuNone);
        if (value != csuNone)
            FUnits = value;
    }
    if (const std::optional<QString> spread = SVGFindAttribute(Node, QStringLiteral("spreadMethod"))) {
        const auto value = SVGParseKeyword(*spread, gsNone);
        if (value != gsNone)
            FSpread = value;
    }
    if (const std::optional<QString> transform = SVGFindAttribute(Node, QStringLiteral("gradientTransform")))
        FGradientMatrix = SVGParseTransform(*transform);
}

void TSVGCustomGradient::WriteAttributes(TXMLNode Node)
{
    TSVGGraphicElement::WriteAttributes(Node);
    if (!FReference.isEmpty())
        SVGWriteXLinkAttribute(Node, QStringLiteral("href"), u'#' + FReference);
    if (FUnits)
        SVGWriteAttribute(Node, QStringLiteral("gradientUnits"), SVGKeywordToStr(*FUnits));
    if (FSpread)
        SVGWriteAttribute(Node, QStringLiteral("spreadMethod"), SVGKeywordToStr(*FSpread));
    if (FGradientMatrix)
        SVGWriteAttribute(Node, QStringLiteral("gradientTransform"), SVGTransformToStr(*FGradientMatrix));
}

// Stops are created directly, desc and title through the base; anything else, metadata too,
// returns -1 and is not read.
int TSVGCustomGradient::CreateChildElement(TXMLNode Node)
{
    const TSVGElementType type = SVGNameToElementType(Node.LocalNameView());
    if (type == etGradientStop) {
        Add(std::make_unique<TSVGGradientStop>(ChildOwner()));
        return Count() - 1;
    }
    // Nothing else belongs in a gradient: it is left out.
    if (type == etDesc || type == etTitle)
        return TSVGGraphicElement::CreateChildElement(Node);
    return -1;
}

void TSVGCustomGradient::ItemsNotify(TSVGElement* Item, TCollectionNotification Action)
{
    TSVGGraphicElement::ItemsNotify(Item, Action);
    // Adding, removing or moving a child can change the stops, so the cache is dropped on any
    // notification.
    FStopsBuilt = false;
}

void TSVGCustomGradient::Changed()
{
    TSVGGraphicElement::Changed();
    // Any change of the gradient's own properties drops the cached stops as well.
    FStopsBuilt = false;
}

// --- TSVGLinearGradient ---

const TClassInfo& TSVGLinearGradient::StaticClass()
{
    using E = TSVGLinearGradient;
    // The coordinates are never written through the published properties; WriteAttributes writes
    // those that were given.
    static const TClassInfo info(QStringLiteral("TSVGLinearGradient"), &TSVGCustomGradient::StaticClass(),
                                 &CreateInstance<E>,
                                 TPublished<E>()
                                     .Single(QStringLiteral("X1"), &E::X1, &E::SetX1)
                                     .NeverStored()
                                     .Single(QStringLiteral("Y1"), &E::Y1, &E::SetY1)
                                     .NeverStored()
                                     .Single(QStringLiteral("X2"), &E::X2, &E::SetX2, 1)
                                     .NeverStored()
                                     .Single(QStringLiteral("Y2"), &E::Y2, &E::SetY2)
                                     .NeverStored()
                                     .Take());
    return info;
}

TSVGLinearGradient::TSVGLinearGradient(TSVGDocument* aOwner) : TSVGCustomGradient(aOwner)
{
    // The lengths ask the element for its unit factors each time they are resolved.
    const auto factors = [this](const TSVGLength*, TSVGUnitFactors& Factors) { Factors = GetUnitFactors(); };
    for (auto& point : FPoints)
        point = CreateLength(factors, nullptr);
    // x1, y1, x2 and y2 start at their defaults and not given.
    ResetPoints();
}

TSVGLinearGradient::~TSVGLinearGradient() = default;

std::unique_ptr<TSVGElement> TSVGLinearGradient::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGLinearGradient>(aOwner);
}

void TSVGLinearGradient::ResetPoints()
{
    for (int i = 0; i < 4; ++i) {
        // x2 starts at 1 with its percentage flag set; x1, y1 and y2 at 0; none counts as given.
        FPoints[i]->Initialize(i == 2 ? 1 : 0, i == 2, suNone);
        FGiven[i] = false;
    }
}

void TSVGLinearGradient::SetPoint(int Index, float Value)
{
    // A value set in code counts as given, as a plain number, and then shadows any referenced
    // gradient's.
    FGiven[Index] = true;
    FPoints[Index]->Initialize(Value, false, suNone);
}

void TSVGLinearGradient::AssignProperties(const TPersistent* Source)
{
    if (const auto* gradient = dynamic_cast<const TSVGLinearGradient*>(Source)) {
        for (int i = 0; i < 4; ++i) {
            FPoints[i]->Assign(gradient->FPoints[i].get());
            FGiven[i] = gradient->FGiven[i];
        }
    }
    TSVGCustomGradient::AssignProperties(Source);
}

void TSVGLinearGradient::Clear()
{
    WithinUpdate(*this, [this] {
        TSVGCustomGradient::Clear();
        ResetPoints();
    });
}

namespace {

// Attribute names in the same order as FPoints and FGiven, and as the radial FValues.
const QString LinearNames[4] = {QStringLiteral("x1"), QStringLiteral("y1"), QStringLiteral("x2"),
                                QStringLiteral("y2")};
const QString RadialNames[5] = {QStringLiteral("cx"), QStringLiteral("cy"), QStringLiteral("r"),
                                QStringLiteral("fx"), QStringLiteral("fy")};

} // namespace

std::span<const QString> TSVGLinearGradient::CoordinateNames() const
{
    return LinearNames;
}

std::span<const QString> TSVGRadialGradient::CoordinateNames() const
{
    return RadialNames;
}

void TSVGLinearGradient::ReadAttributes(TXMLNode Node)
{
    TSVGCustomGradient::ReadAttributes(Node);
    for (int i = 0; i < 4; ++i) {
        // Only attributes present are read and marked given; absent ones keep their defaults and
        // stay ungiven, so MakeQtGradient looks further along the chain.
        if (!SVGFindAttribute(Node, LinearNames[i]))
            continue;
        SVGReadLength(Node, LinearNames[i], *FPoints[i]);
        FGiven[i] = true;
    }
}

void TSVGLinearGradient::WriteAttributes(TXMLNode Node)
{
    TSVGCustomGradient::WriteAttributes(Node);
    for (int i = 0; i < 4; ++i)
        if (FGiven[i])
            SVGWriteLengthAttribute(Node, LinearNames[i], *FPoints[i], NumberFormat(), false);
}

// Each coordinate comes from the first linear gradient along the chain that gives it, else this
// gradient's own default. Lengths resolve against the paint viewport in user-space units, against
// 1 by 1 in bounding-box units.
bool TSVGLinearGradient::MakeQtGradient(TSVGGraphicElement& Referrer, TSVGCoordinateSystemUnit Units,
                                        QGradient& Gradient) const
{
    const TSizeF viewport = Units == csuUserSpaceOnUse ? SVGPaintViewport(Referrer) : TSizeF{1, 1};
    double values[4];
    for (int i = 0; i < 4; ++i) {
        const auto* holder = static_cast<const TSVGLinearGradient*>(Specifying([i](const TSVGCustomGradient& g) {
            const auto* linear = dynamic_cast<const TSVGLinearGradient*>(&g);
            return linear && linear->FGiven[i];
        }));
        const TSVGLength& length = holder ? *holder->FPoints[i] : *FPoints[i];
        // Defaults are this gradient's own (unchanged when not given).
        values[i] = SVGPaintCoordinate(length, Units, i % 2 == 0 ? viewport.Width : viewport.Height);
    }
    // A coordinate that is not finite refuses the geometry, and MakePaint paints the last stop
    // colour.
    if (!std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); }))
        return false;
    const QPointF start(values[0], values[1]);
    const QPointF stop(values[2], values[3]);
    // Equal start and end give the gradient no direction: refused, so the last stop colour is
    // painted.
    if (start == stop)
        return false;
    Gradient = QLinearGradient(start, stop);
    return true;
}

// --- TSVGRadialGradient ---

const TClassInfo& TSVGRadialGradient::StaticClass()
{
    using E = TSVGRadialGradient;
    static const TClassInfo info(QStringLiteral("TSVGRadialGradient"), &TSVGCustomGradient::StaticClass(),
                                 &CreateInstance<E>,
                                 TPublished<E>()
                                     .Single(QStringLiteral("CenterX"), &E::CenterX, &E::SetCenterX, 0.5)
                                     .NeverStored()
                                     .Single(QStringLiteral("CenterY"), &E::CenterY, &E::SetCenterY, 0.5)
                                     .NeverStored()
                                     .Single(QStringLiteral("Radius"), &E::Radius, &E::SetRadius, 0.5)
                                     .NeverStored()
                                     .Single(QStringLiteral("FocalX"), &E::FocalX, &E::SetFocalX, 0.5)
                                     .NeverStored()
                                     .Single(QStringLiteral("FocalY"), &E::FocalY, &E::SetFocalY, 0.5)
                                     .NeverStored()
                                     .Take());
    return info;
}

TSVGRadialGradient::TSVGRadialGradient(TSVGDocument* aOwner) : TSVGCustomGradient(aOwner)
{
    // As in the linear gradient, the lengths resolve with the element's current unit factors.
    const auto factors = [this](const TSVGLength*, TSVGUnitFactors& Factors) { Factors = GetUnitFactors(); };
    for (auto& value : FValues)
        value = CreateLength(factors, nullptr);
    ResetValues();
}

TSVGRadialGradient::~TSVGRadialGradient() = default;

std::unique_ptr<TSVGElement> TSVGRadialGradient::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGRadialGradient>(aOwner);
}

void TSVGRadialGradient::ResetValues()
{
    for (int i = 0; i < 5; ++i) {
        // All five start at 0.5 with the percentage flag set, and none counts as given.
        FValues[i]->Initialize(0.5f, true, suNone);
        FGiven[i] = false;
    }
}

void TSVGRadialGradient::SetValue(int Index, float Value)
{
    // A value set in code counts as given, as a plain number.
    FGiven[Index] = true;
    FValues[Index]->Initialize(Value, false, suNone);
}

void TSVGRadialGradient::AssignProperties(const TPersistent* Source)
{
    if (const auto* gradient = dynamic_cast<const TSVGRadialGradient*>(Source)) {
        for (int i = 0; i < 5; ++i) {
            FValues[i]->Assign(gradient->FValues[i].get());
            FGiven[i] = gradient->FGiven[i];
        }
    }
    TSVGCustomGradient::AssignProperties(Source);
}

void TSVGRadialGradient::Clear()
{
    WithinUpdate(*this, [this] {
        TSVGCustomGradient::Clear();
        ResetValues();
    });
}

void TSVGRadialGradient::ReadAttributes(TXMLNode Node)
{
    TSVGCustomGradient::ReadAttributes(Node);
    for (int i = 0; i < 5; ++i) {
        // Only attributes present are read and marked given, so an absent fx or fy can still fall
        // back to the centre.
        if (!SVGFindAttribute(Node, RadialNames[i]))
            continue;
        SVGReadLength(Node, RadialNames[i], *FValues[i]);
        FGiven[i] = true;
    }
}

void TSVGRadialGradient::WriteAttributes(TXMLNode Node)
{
    TSVGCustomGradient::WriteAttributes(Node);
    // Only given values are written, in the order of RadialNames.
    for (int i = 0; i < 5; ++i)
        if (FGiven[i])
            SVGWriteLengthAttribute(Node, RadialNames[i], *FValues[i], NumberFormat(), false);
}

bool TSVGRadialGradient::MakeQtGradient(TSVGGraphicElement& Referrer, TSVGCoordinateSystemUnit Units,
                                        QGradient& Gradient) const
{
    const TSizeF viewport = Units == csuUserSpaceOnUse ? SVGPaintViewport(Referrer) : TSizeF{1, 1};
    // Percentages of cx and fx resolve against the width, cy and fy against the height, and r
    // against the normalized diagonal.
    const double extents[5] = {viewport.Width, viewport.Height,
                               SVGNormalizedDiagonal(viewport.Width, viewport.Height), viewport.Width,
                               viewport.Height};
    const auto given = [this](int Index) {
        return static_cast<const TSVGRadialGradient*>(Specifying([Index](const TSVGCustomGradient& g) {
            const auto* radial = dynamic_cast<const TSVGRadialGradient*>(&g);
            return radial && radial->FGiven[Index];
        }));
    };
    double values[5];
    for (int i = 0; i < 5; ++i) {
        const TSVGRadialGradient* holder = given(i);
        // A focal coordinate given nowhere is the centre's.
        if (!holder && i >= 3) {
            values[i] = values[i - 3];
            continue;
        }
        const TSVGLength& length = holder ? *holder->FValues[i] : *FValues[i];
        values[i] = SVGPaintCoordinate(length, Units, extents[i]);
    }
    if (!std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); }))
        return false;
    const QPointF center(values[0], values[1]);
    const double radius = values[2];
    // A radius of zero or below refuses the geometry, and the last stop colour is painted.
    if (!(radius > 0))
        return false;
    QPointF focal(values[3], values[4]);
    const QPointF offset = focal - center;
    const double distance = std::hypot(offset.x(), offset.y());
    // On the circle or outside it: just inside, where the colours still have room.
    constexpr double inside = 0.999;
    // A focal point on the circle or beyond it is pulled in along its line. Example: centre (0.5,
    // 0.5), r 0.5, focal (1, 0.5): distance 0.5 exceeds 0.4995, so focal x becomes 0.9995.
    if (distance > radius * inside)
        focal = center + offset * (radius * inside / distance);
    // Centre, radius and focal point all in gradient space; MakePaint's brush matrix places them.
    Gradient = QRadialGradient(center, radius, focal);
    return true;
}

} // namespace velk
