// TSVGGraphicElement: the lazy resolution of the fill, the stroke and the font, which
// take from the parent what the element inherits.

#include "svg/core/graphic_element.h"

namespace velk {

namespace {

constexpr TVelkGPColor OpaqueBlack = 0xFF000000;

// SVG's initial fill and stroke: solid black, and no stroke with flat caps, miter joins
// and a miter limit of 4.
std::unique_ptr<TSVGBrush> NewBrush()
{
    // Built with no owner. It serves both as the shared default and as the start of each element's
    // own brush, so both begin equal.
    return std::make_unique<TSVGBrush>(nullptr, bkSolid, OpaqueBlack);
}

std::unique_ptr<TSVGPen> NewPen()
{
    auto pen = std::make_unique<TSVGPen>(nullptr, bkNone, OpaqueBlack);
    pen->SetStartCap(lcFlat);
    pen->SetEndCap(lcFlat);
    pen->SetDashCap(dcFlat);
    pen->SetMiterLimit(4);
    pen->SetJoin(sjMiter);
    return pen;
}

// These groups are intersected with InheritedProperties() by the Paint* methods. All of a group
// inherited lets the parent's object be reused; only part of it forces an own resolved object.
constexpr TSVGStyleProperties FillProperties{ipFill, ipFillOpacity};
constexpr TSVGStyleProperties StrokeProperties{ipStroke,           ipStrokeWidth,    ipStrokeOpacity,
                                               ipStrokeLinecap,    ipStrokeMiterLimit, ipStrokeLineJoin,
                                               ipStrokeDashOffset, ipStrokeDasharray};
constexpr TSVGStyleProperties FontProperties{ipFontFamily, ipFontSize,    ipFontWeight,    ipFontStretch,
                                             ipFontStyle,  ipFontVariant, ipTextDecoration};

} // namespace

// --- The stored objects, made on first use ---

const TSVGBrush& TSVGGraphicElement::DefaultBrush()
{
    // A function-local static, built on the first call and shared, read-only, by every element
    // that neither owns a brush nor inherits any fill property.
    static const std::unique_ptr<TSVGBrush> brush = NewBrush();
    return *brush;
}

const TSVGPen& TSVGGraphicElement::DefaultPen()
{
    static const std::unique_ptr<TSVGPen> pen = NewPen();
    return *pen;
}

const TSVGFont& TSVGGraphicElement::DefaultFont()
{
    static const TSVGFont font;
    return font;
}

TSVGBrush& TSVGGraphicElement::OwnBrush() const
{
    // Created on the first call. Together with FBrushChanged, it is what GetBrush resolves into.
    return MadeOnFirstUse(FBrush, NewBrush, &TSVGGraphicElement::GraphicsObjectChanged);
}

TSVGPen& TSVGGraphicElement::OwnPen() const
{
    const auto make = [this] {
        std::unique_ptr<TSVGPen> pen = NewPen();
        // The pen measures its lengths with this element's unit factors. The lambda captures this,
        // and the pen lives in the element's own FPen.
        pen->OnUnitFactors = [this](const TSVGPen*, TSVGUnitFactors& Factors) { Factors = GetUnitFactors(); };
        return pen;
    };
    return MadeOnFirstUse(FPen, make, &TSVGGraphicElement::GraphicsObjectChanged);
}

TSVGFont& TSVGGraphicElement::OwnFont() const
{
    const auto make = [] { return std::make_unique<TSVGFont>(); };
    return MadeOnFirstUse(FFont, make, &TSVGGraphicElement::GraphicsObjectChanged);
}

// --- What drawing uses ---

const TSVGBrush& TSVGGraphicElement::PaintBrush(const TMatrix& aMatrix, const TRectF& aRect) const
{
    // Without an own brush there are three cases. With nothing inherited, or no parent, the shared
    // default is returned. With all of FillProperties inherited, the parent's brush is shared when
    // it has no paint server and no diverging currentColor. Any other case, including partial
    // inheritance such as ipFill without ipFillOpacity, falls through to GetBrush, which creates
    // FBrush. After that, this shortcut no longer applies.
    if (!FBrush) {
        const TSVGGraphicElement* parent = GetGraphicParent();
        // Without a parent the set is empty, so the default is used even if inheritance flags are
        // set.
        const TSVGStyleProperties inherited = parent ? InheritedProperties() * FillProperties : TSVGStyleProperties{};
        if (inherited.Empty())
            return DefaultBrush();
        if (inherited == FillProperties) {
            const TSVGBrush& brush = parent->PaintBrush(aMatrix, aRect);
            // A paint server is laid out over the element's own bounds, and currentColor
            // is the colour of the element that paints.
            if (brush.URI().isEmpty() && (!brush.CurrentColor() || brush.Color() == Color()))
                return brush;
        }
    }
    return GetBrush(aMatrix, aRect);
}

const TSVGPen& TSVGGraphicElement::PaintPen(const TMatrix& aMatrix, const TRectF& aRect) const
{
    // Same three cases as PaintBrush, with one more condition for sharing: the parent's pen must
    // be solid.
    if (!FPen) {
        const TSVGGraphicElement* parent = GetGraphicParent();
        const TSVGStyleProperties inherited = parent ? InheritedProperties() * StrokeProperties : TSVGStyleProperties{};
        if (inherited.Empty())
            return DefaultPen();
        if (inherited == StrokeProperties) {
            const TSVGPen& pen = parent->PaintPen(aMatrix, aRect);
            // Dashes are measured with the element's own font and view box.
            if (pen.URI().isEmpty() && (!pen.CurrentColor() || pen.Color() == Color()) && pen.Dash() == sdSolid)
                return pen;
        }
    }
    return GetPen(aMatrix, aRect);
}

// Unlike brush and pen, a fully inherited font is shared with no further test.
const TSVGFont& TSVGGraphicElement::PaintFont() const
{
    if (!FFont) {
        const TSVGGraphicElement* parent = GetGraphicParent();
        const TSVGStyleProperties inherited = parent ? InheritedProperties() * FontProperties : TSVGStyleProperties{};
        if (inherited.Empty())
            return DefaultFont();
        if (inherited == FontProperties)
            return parent->PaintFont();
    }
    return GetFont();
}

// Answers without creating FFont. A font-less element that inherits ipFontSize asks its parent,
// which can recurse; otherwise it gets the default font's size.
float TSVGGraphicElement::FontSize() const
{
    if (FFont)
        return GetFont().Size();
    const TSVGGraphicElement* parent = GetGraphicParent();
    return parent && IsInherited(ipFontSize) ? parent->FontSize() : DefaultFont().Size();
}

// --- Resolution ---

TSVGBrush& TSVGGraphicElement::GetBrush(const TMatrix& aMatrix, const TRectF& aRect) const
{
    OwnBrush();
    // FBrushChanged marks the resolved brush as stale. The TQuietChanges guard covers only this
    // refresh. aMatrix and aRect are used only here, so a later call with other values returns the
    // cached brush until the flag is raised again.
    if (FBrushChanged) {
        const TQuietChanges quiet(*FBrush);
        InheritFill(aMatrix, aRect);
        // currentColor means the color of the element that paints, which may differ from
        // the one of the element that declared the fill.
        if (FBrush->CurrentColor())
            FBrush->SetColor(Color());
        FBrushChanged = false;
    }
    return *FBrush;
}

TSVGPen& TSVGGraphicElement::GetPen(const TMatrix& aMatrix, const TRectF& aRect) const
{
    OwnPen();
    if (FPenChanged) {
        const TQuietChanges quiet(*FPen);
        InheritStroke(aMatrix, aRect);
        if (FPen->CurrentColor())
            FPen->SetColor(Color());
        FPenChanged = false;
    }
    return *FPen;
}

TSVGBrush& TSVGGraphicElement::GetBrush() const
{
    // While the element is being read, the own brush is returned unresolved, so parsed values land
    // in it and are not overwritten by inherited ones. Otherwise it resolves with the identity
    // matrix and the element's bounds.
    if (ElementState().Contains(esReading))
        return OwnBrush();
    return GetBrush(IdentityMatrix, GetBoundsRect());
}

TSVGPen& TSVGGraphicElement::GetPen() const
{
    if (ElementState().Contains(esReading))
        return OwnPen();
    return GetPen(IdentityMatrix, GetBoundsRect());
}

TSVGFont& TSVGGraphicElement::GetFont() const
{
    OwnFont();
    // The esReading test leaves FFontChanged set while reading, so inheritance is applied on the
    // first call after reading ends.
    if (FFontChanged && !ElementState().Contains(esReading)) {
        const TQuietChanges quiet(*FFont);
        InheritFont();
        FFontChanged = false;
    }
    return *FFont;
}

void TSVGGraphicElement::InheritFill(const TMatrix& aMatrix, const TRectF& aRect) const
{
    const TSVGGraphicElement* parent = GetGraphicParent();
    if (!parent)
        return;
    const bool fill = IsInherited(ipFill);
    const bool opacity = IsInherited(ipFillOpacity);
    if (!fill && !opacity)
        return;
    // The parent's PaintBrush may itself resolve further up the chain, or return the shared
    // default.
    const TSVGBrush& source = parent->PaintBrush(aMatrix, aRect);
    if (fill) {
        FBrush->SetColor(source.Color());
        // The kind first: none and solid empty the reference.
        FBrush->SetKind(source.Kind());
        FBrush->SetURI(source.URI());
        FBrush->SetCurrentColor(source.CurrentColor());
    }
    if (opacity)
        FBrush->SetOpacity(source.Opacity());
}

void TSVGGraphicElement::InheritStroke(const TMatrix& aMatrix, const TRectF& aRect) const
{
    const TSVGGraphicElement* parent = GetGraphicParent();
    if (!parent)
        return;
    // The stroke is copied property by property, each group only when it is inherited.
    const TSVGStyleProperties inherited = InheritedProperties() * StrokeProperties;
    if (inherited.Empty())
        return;
    const TSVGPen& source = parent->PaintPen(aMatrix, aRect);
    if (inherited.Contains(ipStroke)) {
        FPen->SetColor(source.Color());
        FPen->SetKind(source.Kind());
        FPen->SetURI(source.URI());
        FPen->SetCurrentColor(source.CurrentColor());
    }
    if (inherited.Contains(ipStrokeWidth)) {
        FPen->SetThicknessIsPercent(source.ThicknessIsPercent());
        FPen->SetThicknessPreferredUnit(source.ThicknessPreferredUnit());
        FPen->SetThickness(source.Thickness());
    }
    if (inherited.Contains(ipStrokeOpacity))
        FPen->SetOpacity(source.Opacity());
    if (inherited.Contains(ipStrokeLinecap)) {
        // All three caps follow the parent together, although stroke-linecap is written from
        // StartCap alone.
        FPen->SetEndCap(source.EndCap());
        FPen->SetDashCap(source.DashCap());
        FPen->SetStartCap(source.StartCap());
    }
    if (inherited.Contains(ipStrokeMiterLimit))
        FPen->SetMiterLimit(source.MiterLimit());
    if (inherited.Contains(ipStrokeLineJoin))
        FPen->SetJoin(source.Join());
    if (inherited.Contains(ipStrokeDashOffset))
        FPen->SetSVGDashOffset(source.DashOffsetLength());
    // Only a dash pattern of the parent's own: an inherited solid line leaves the own.
    if (inherited.Contains(ipStrokeDasharray) && source.Dash() == sdCustom) {
        // The parent's offset travels with the array, along with its percent flag and preferred
        // units.
        FPen->SetCustomDash(source.DashArray(), source.DashOffset());
        FPen->SetDashArrayIsPercent(source.DashArrayIsPercent());
        FPen->SetDashArrayPreferredUnits(source.DashArrayPreferredUnits());
    }
}

void TSVGGraphicElement::InheritFont() const
{
    const TSVGGraphicElement* parent = GetGraphicParent();
    if (!parent)
        return;
    const TSVGFont& source = parent->PaintFont();
    // Sets or clears one flag of the own style so it matches the source, leaving the other flags
    // as they are. Example: if the own style is italic and the source is bold, takeStyle(fsBold)
    // gives bold plus italic.
    const auto takeStyle = [&](TFontStyle Style) {
        TFontStyles styles = FFont->Style();
        FFont->SetStyle(styles.Set(Style, source.Style().Contains(Style)));
    };
    if (IsInherited(ipFontFamily))
        FFont->SetName(source.Name());
    if (IsInherited(ipFontSize))
        FFont->SetSize(source.Size());
    if (IsInherited(ipFontWeight)) {
        // The weight and the bold flag are inherited together, so they cannot disagree.
        FFont->SetWeight(source.Weight());
        takeStyle(fsBold);
    }
    if (IsInherited(ipFontStretch))
        FFont->SetStretch(source.Stretch());
    if (IsInherited(ipFontStyle))
        takeStyle(fsItalic);
    if (IsInherited(ipFontVariant))
        FFont->SetFontVariant(source.FontVariant());
    if (IsInherited(ipTextDecoration)) {
        // Underline, strike-out and the extended styles together make up text-decoration, so they
        // follow the parent as one group.
        takeStyle(fsUnderline);
        takeStyle(fsStrikeOut);
        FFont->SetExtendStyles(source.ExtendStyles());
    }
}

} // namespace velk
