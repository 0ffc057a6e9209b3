// TSVGGraphicElement: the effective-value getters and the setters of the presentation
// properties.

#include "svg/core/graphic_element.h"

#include "svg/values/transform_syntax.h"

#include <algorithm>
#include <cmath>

namespace velk {

// True when Property is in InheritedProperties(). Every getter below then reads the graphic
// parent's value instead of its own stored field.
bool TSVGGraphicElement::IsInherited(TSVGStyleProperty Property) const
{
    return InheritedProperties().Contains(Property);
}

// The set is made on the first call through MadeOnFirstUse, starting from SVGDefaultInherits, with
// GraphicsObjectChanged passed along as its change handler. An element that never touches its
// inheritance flags never creates one.
TSVGStylePropertiesSet& TSVGGraphicElement::Inherits() const
{
    const auto make = [] { return std::make_unique<TSVGStylePropertiesSet>(SVGDefaultInherits); };
    return MadeOnFirstUse(FInherits, make, &TSVGGraphicElement::GraphicsObjectChanged);
}

// Made empty on first use, with SubObjectChanged as its handler. PreferredStyles() returns this
// set unless the element defers to its parent's.
TSVGStylePropertiesSet& TSVGGraphicElement::OwnPreferredStyles() const
{
    const auto make = [] { return std::make_unique<TSVGStylePropertiesSet>(); };
    return MadeOnFirstUse(FPreferredStyles, make, &TSVGGraphicElement::SubObjectChanged);
}

// Writes only when the flag actually differs, so an unchanged flag leaves Inherits() untouched.
void TSVGGraphicElement::SetInheritedFlag(TSVGStyleProperty Property, bool Inherited)
{
    if (IsInherited(Property) != Inherited)
        Inherits().SetByIndex(Property, Inherited);
}

// Returns false and changes nothing when Field already holds Value and the effective value also
// matches it. Otherwise it stores Value, clears the inherited flag so the own value wins, and
// calls Changed(). Example: the own field is red and the property is inherited from a blue parent.
// Setting red finds Field == Value, but the effective blue differs, so red is stored and
// inheritance ends. With a red parent, the call returns false and the element keeps inheriting.
// Callers must read Effective through the getter before this call, because the getter depends on
// the flag cleared here.
template <typename T>
bool TSVGGraphicElement::StoreProperty(T& Field, const T& Value, const T& Effective, TSVGStyleProperty Property)
{
    if (Field == Value && !(IsInherited(Property) && Effective != Value))
        return false;
    Field = Value;
    SetInheritedFlag(Property, false);
    Changed();
    return true;
}

// Falls back to one shared empty TReferences, so reading a reference never allocates FReferences.
const TSVGGraphicElement::TReferences& TSVGGraphicElement::StoredReferences() const
{
    static const TReferences none;
    return FReferences ? *FReferences : none;
}

// Allocates FReferences only when a differing value arrives. Unlike StoreReference, it neither
// clears the inherited flag nor calls Changed().
void TSVGGraphicElement::SetReference(QString TReferences::*Field, const QString& Value)
{
    if (StoredReferences().*Field == Value)
        return;
    if (!FReferences)
        FReferences = std::make_unique<TReferences>();
    (*FReferences).*Field = Value;
}

// Repeats StoreProperty's early test before allocating, so an unchanged reference does not create
// FReferences just to be compared again.
bool TSVGGraphicElement::StoreReference(QString TReferences::*Field, const QString& Value, const QString& Effective,
                                        TSVGStyleProperty Property)
{
    if (StoredReferences().*Field == Value && !(IsInherited(Property) && Effective != Value))
        return false;
    if (!FReferences)
        FReferences = std::make_unique<TReferences>();
    return StoreProperty((*FReferences).*Field, Value, Effective, Property);
}

// Null both when the property is not inherited and when there is no graphic parent. In both cases
// the getters fall back to the element's own field.
const TSVGGraphicElement* TSVGGraphicElement::InheritedFrom(TSVGStyleProperty Property) const
{
    return IsInherited(Property) ? GetGraphicParent() : nullptr;
}

// Climbs one parent per call until it reaches an ancestor that does not inherit the property, or
// the root. Example: if a child and its parent both inherit ipTextAnchor, the child returns the
// grandparent's FTextAlign. All the getters of this file that test InheritedFrom follow the same
// pattern.
TSVGTextAlign TSVGGraphicElement::TextAlign() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipTextAnchor))
        return parent->TextAlign();
    return FTextAlign;
}

void TSVGGraphicElement::SetTextAlign(TSVGTextAlign Value)
{
    // The effective value is taken before the store, because StoreProperty clears the flag that
    // TextAlign() reads.
    StoreProperty(FTextAlign, Value, TextAlign(), ipTextAnchor);
}

TSVGFillRule TSVGGraphicElement::ClipRule() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipClipRule))
        return parent->ClipRule();
    return FClipRule;
}

void TSVGGraphicElement::SetClipRule(TSVGFillRule Value)
{
    // FClippingChanged is raised only when a store really happened, so setting an unchanged rule
    // causes no clipping work.
    if (StoreProperty(FClipRule, Value, ClipRule(), ipClipRule))
        FClippingChanged = true;
}

TSVGFillRule TSVGGraphicElement::FillRule() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipFillRule))
        return parent->FillRule();
    return FFillRule;
}

void TSVGGraphicElement::SetFillRule(TSVGFillRule Value)
{
    StoreProperty(FFillRule, Value, FillRule(), ipFillRule);
}

TVelkGPColor TSVGGraphicElement::Color() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipColor))
        return parent->Color();
    return FColor;
}

void TSVGGraphicElement::SetColor(TVelkGPColor Value)
{
    StoreProperty(FColor, Value, Color(), ipColor);
}

TSVGColorInterpolation TSVGGraphicElement::ColorInterpolation() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipColorInterpolation))
        return parent->ColorInterpolation();
    return FColorInterpolation;
}

void TSVGGraphicElement::SetColorInterpolation(TSVGColorInterpolation Value)
{
    StoreProperty(FColorInterpolation, Value, ColorInterpolation(), ipColorInterpolation);
}

TSVGColorRendering TSVGGraphicElement::ColorRendering() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipColorRendering))
        return parent->ColorRendering();
    return FColorRendering;
}

void TSVGGraphicElement::SetColorRendering(TSVGColorRendering Value)
{
    StoreProperty(FColorRendering, Value, ColorRendering(), ipColorRendering);
}

TSVGShapeRendering TSVGGraphicElement::ShapeRendering() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipShapeRendering))
        return parent->ShapeRendering();
    return FShapeRendering;
}

void TSVGGraphicElement::SetShapeRendering(TSVGShapeRendering Value)
{
    StoreProperty(FShapeRendering, Value, ShapeRendering(), ipShapeRendering);
}

TSVGTextRendering TSVGGraphicElement::TextRendering() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipTextRendering))
        return parent->TextRendering();
    return FTextRendering;
}

void TSVGGraphicElement::SetTextRendering(TSVGTextRendering Value)
{
    StoreProperty(FTextRendering, Value, TextRendering(), ipTextRendering);
}

TSVGVectorEffect TSVGGraphicElement::VectorEffect() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipVectorEffect))
        return parent->VectorEffect();
    return FVectorEffect;
}

void TSVGGraphicElement::SetVectorEffect(TSVGVectorEffect Value)
{
    StoreProperty(FVectorEffect, Value, VectorEffect(), ipVectorEffect);
}

TSVGDirection TSVGGraphicElement::Direction() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipDirection))
        return parent->Direction();
    return FDirection;
}

void TSVGGraphicElement::SetDirection(TSVGDirection Value)
{
    StoreProperty(FDirection, Value, Direction(), ipDirection);
}

TSVGAlignmentBaseline TSVGGraphicElement::AlignmentBaseline() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipAlignmentBaseline))
        return parent->AlignmentBaseline();
    return FAlignmentBaseline;
}

void TSVGGraphicElement::SetAlignmentBaseline(TSVGAlignmentBaseline Value)
{
    StoreProperty(FAlignmentBaseline, Value, AlignmentBaseline(), ipAlignmentBaseline);
}

TSVGDominantBaseline TSVGGraphicElement::DominantBaseline() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipDominantBaseline))
        return parent->DominantBaseline();
    return FDominantBaseline;
}

void TSVGGraphicElement::SetDominantBaseline(TSVGDominantBaseline Value)
{
    StoreProperty(FDominantBaseline, Value, DominantBaseline(), ipDominantBaseline);
}

TSVGGlyphOrientationHorizontal TSVGGraphicElement::GlyphOrientationHorizontal() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipGlyphOrientationHorizontal))
        return parent->GlyphOrientationHorizontal();
    return FGlyphOrientationHorizontal;
}

void TSVGGraphicElement::SetGlyphOrientationHorizontal(TSVGGlyphOrientationHorizontal Value)
{
    StoreProperty(FGlyphOrientationHorizontal, Value, GlyphOrientationHorizontal(), ipGlyphOrientationHorizontal);
}

TSVGGlyphOrientationVertical TSVGGraphicElement::GlyphOrientationVertical() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipGlyphOrientationVertical))
        return parent->GlyphOrientationVertical();
    return FGlyphOrientationVertical;
}

void TSVGGraphicElement::SetGlyphOrientationVertical(TSVGGlyphOrientationVertical Value)
{
    StoreProperty(FGlyphOrientationVertical, Value, GlyphOrientationVertical(), ipGlyphOrientationVertical);
}

TSVGWritingMode TSVGGraphicElement::GetWritingMode() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipWritingMode))
        return parent->GetWritingMode();
    return FWritingMode;
}

void TSVGGraphicElement::SetWritingMode(TSVGWritingMode Value)
{
    StoreProperty(FWritingMode, Value, GetWritingMode(), ipWritingMode);
}

// Returns a reference either into an ancestor's references, into this element's own, or to the
// shared empty value. The caller must not keep it past a change of those references.
const QString& TSVGGraphicElement::MarkerStartURI() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipMarkerStart))
        return parent->MarkerStartURI();
    return StoredReferences().MarkerStart;
}

void TSVGGraphicElement::SetMarkerStartURI(const QString& Value)
{
    StoreReference(&TReferences::MarkerStart, Value, MarkerStartURI(), ipMarkerStart);
}

const QString& TSVGGraphicElement::MarkerMidURI() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipMarkerMid))
        return parent->MarkerMidURI();
    return StoredReferences().MarkerMid;
}

void TSVGGraphicElement::SetMarkerMidURI(const QString& Value)
{
    StoreReference(&TReferences::MarkerMid, Value, MarkerMidURI(), ipMarkerMid);
}

const QString& TSVGGraphicElement::MarkerEndURI() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipMarkerEnd))
        return parent->MarkerEndURI();
    return StoredReferences().MarkerEnd;
}

void TSVGGraphicElement::SetMarkerEndURI(const QString& Value)
{
    StoreReference(&TReferences::MarkerEnd, Value, MarkerEndURI(), ipMarkerEnd);
}

bool TSVGGraphicElement::Overflow() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipOverflow))
        return parent->Overflow();
    return FOverflow;
}

void TSVGGraphicElement::SetOverflow(bool Value)
{
    // Overflow affects clipping too, so a real change raises FClippingChanged like the clip rule
    // does.
    if (StoreProperty(FOverflow, Value, Overflow(), ipOverflow))
        FClippingChanged = true;
}

float TSVGGraphicElement::Opacity() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipOpacity))
        return parent->Opacity();
    return FOpacity;
}

void TSVGGraphicElement::SetOpacity(float Value)
{
    // std::clamp gives NaN back unchanged, so NaN is rejected here rather than stored.
    if (std::isnan(Value))
        return;
    // Values are clamped into 0..1 before the comparison. Example: 1.5 is stored as 1.0 and -0.2
    // as 0.0, so a repeated out-of-range call counts as unchanged.
    StoreProperty(FOpacity, std::clamp(Value, 0.0f, 1.0f), Opacity(), ipOpacity);
}

bool TSVGGraphicElement::Visible() const
{
    const TSVGGraphicElement* parent = InheritedFrom(ipVisibility);
    return parent ? parent->Visible() : FVisible;
}

void TSVGGraphicElement::SetVisible(bool Value)
{
    StoreProperty(FVisible, Value, Visible(), ipVisibility);
}

bool TSVGGraphicElement::Display() const
{
    const TSVGGraphicElement* parent = InheritedFrom(ipDisplay);
    return parent ? parent->Display() : FDisplay;
}

void TSVGGraphicElement::SetDisplay(bool Value)
{
    StoreProperty(FDisplay, Value, Display(), ipDisplay);
}

Qt::CursorShape TSVGGraphicElement::Cursor() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipCursor))
        return parent->Cursor();
    return FCursor;
}

// Compares against the effective cursor, not the own field, so it differs from StoreProperty.
// Example: a parent shows a crosshair and the element inherits it. Setting a crosshair does
// nothing and inheritance stays on. Setting the own field's value while the parent's differs does
// store it.
void TSVGGraphicElement::SetCursor(Qt::CursorShape Value)
{
    if (Value == Cursor())
        return;
    FCursor = Value;
    SetInheritedFlag(ipCursor, false);
    Changed();
}

float TSVGGraphicElement::GetAbsoluteOpacity() const
{
    const TSVGGraphicElement* parent = GetGraphicParent();
    return parent ? Opacity() * parent->GetAbsoluteOpacity() : Opacity();
}

// Only used when writing: PropertyText emits opacity as a percentage when this is suPercent.
void TSVGGraphicElement::SetOpacityPreferredUnit(TSVGUnit Value)
{
    if (Value == FOpacityPreferredUnit)
        return;
    FOpacityPreferredUnit = Value;
    Changed();
}

void TSVGGraphicElement::SetClipURI(const QString& Value)
{
    // A real change of the clip-path reference raises FClippingChanged.
    if (StoreReference(&TReferences::Clip, Value, ClipURI(), ipClipPath))
        FClippingChanged = true;
}

// FClipRect holds per-side offsets, not a rectangle: each side of the bounds has its matching
// field subtracted. Example: bounds 0,0,100,50 with offsets 10,5,20,5 give -10,-5,80,45. All-zero
// offsets give the bounds themselves.
TRectF TSVGGraphicElement::GetClipRect() const
{
    if (const TSVGGraphicElement* parent = InheritedFrom(ipClip))
        return parent->GetClipRect();
    const TRectF bounds = GetBoundsRect();
    return {bounds.Left - FClipRect.Left, bounds.Top - FClipRect.Top, bounds.Right - FClipRect.Right,
            bounds.Bottom - FClipRect.Bottom};
}

void TSVGGraphicElement::SetClipRect(const TRectF& Value)
{
    // FClipRect itself is passed as the effective value. So setting the value already stored
    // returns false and leaves the property inherited, unlike the other setters.
    if (StoreProperty(FClipRect, Value, FClipRect, ipClip))
        FClippingChanged = true;
}

void TSVGGraphicElement::SetMatrix(const TMatrix& Value)
{
    // Exact comparison. The transform has no inheritance flag, so there is nothing else to clear.
    if (Value == FMatrix)
        return;
    FMatrix = Value;
    Changed();
}

QString TSVGGraphicElement::TransformMatrix() const
{
    return SVGTransformToStr(FMatrix);
}

void TSVGGraphicElement::SetTransformMatrix(const QString& Value)
{
    // Goes through SetMatrix, so text that parses to the current matrix raises no Changed().
    SetMatrix(SVGParseTransform(Value));
}

// --- Owned property objects ---

void TSVGGraphicElement::SetInherits(const TSVGStylePropertiesSet& Value)
{
    // Copies into the own set, creating it first if needed.
    Inherits().Assign(&Value);
}

// With FParentPreferredStyles on and a parent present, the parent is asked, and it may defer
// further up. The returned set can therefore belong to an ancestor, and changing it changes that
// ancestor's set. The root, or an element with the flag off, gets its own set.
TSVGStylePropertiesSet& TSVGGraphicElement::PreferredStyles() const
{
    if (FParentPreferredStyles)
        if (const TSVGGraphicElement* parent = GetGraphicParent())
            return parent->PreferredStyles();
    return OwnPreferredStyles();
}

void TSVGGraphicElement::SetPreferredStyles(const TSVGStylePropertiesSet& Value)
{
    // Copies first, then stops deferring, so the copy just made is the set that PreferredStyles()
    // returns.
    OwnPreferredStyles().Assign(&Value);
    SetParentPreferredStyles(false);
}

void TSVGGraphicElement::SetParentPreferredStyles(bool Value)
{
    if (Value == FParentPreferredStyles)
        return;
    FParentPreferredStyles = Value;
    Changed();
}

void TSVGGraphicElement::SetStyle(const TSVGStyle& Value)
{
    // Copies into the existing FStyle object rather than replacing it.
    FStyle->Assign(&Value);
}

void TSVGGraphicElement::SetKerning(const TSVGStylePropertyAutoLength& Value)
{
    // Like the setters that follow, this copies into the object the getter returns instead of
    // swapping objects.
    Kerning().Assign(&Value);
}

void TSVGGraphicElement::SetLetterSpacing(const TSVGStylePropertyAutoLength& Value)
{
    LetterSpacing().Assign(&Value);
}

void TSVGGraphicElement::SetWordSpacing(const TSVGStylePropertyAutoLength& Value)
{
    WordSpacing().Assign(&Value);
}

void TSVGGraphicElement::SetBaselineShift(const TSVGBaselineShiftLength& Value)
{
    BaselineShift().Assign(&Value);
}

void TSVGGraphicElement::SetBrush(const TSVGBrush& Value)
{
    // Creates FBrush if needed. From then on PaintBrush no longer borrows the parent's or the
    // default brush, because it tests FBrush for null.
    OwnBrush().Assign(&Value);
}

void TSVGGraphicElement::SetPen(const TSVGPen& Value)
{
    OwnPen().Assign(&Value);
}

void TSVGGraphicElement::SetFont(const TSVGFont& Value)
{
    OwnFont().Assign(&Value);
}

} // namespace velk
