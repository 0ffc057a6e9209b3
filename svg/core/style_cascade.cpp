// The cascade: which declaration lists reach an element, in which order, and how one
// list becomes the element's property values.

#include "svg/core/graphic_element.h"

#include "svg/core/cascade_rules.h"
#include "svg/core/selector_matching.h"
#include "svg/document/document.h"
#include "svg/values/angle.h"
#include "svg/values/clip_syntax.h"
#include "svg/values/color.h"
#include "svg/values/font_family.h"
#include "svg/values/font_shorthand.h"
#include "svg/values/length_syntax.h"
#include "svg/values/number_lists.h"
#include "svg/values/uri.h"

#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace velk {

namespace {

// The declared text of every property of one declaration list (empty when it has none),
// without "!important": the cascade has ordered the lists by importance already.
class TDeclaredTexts {
public:
    explicit TDeclaredTexts(const TSVGStyle& Style)
    {
        bool important = false;
        for (const auto& [property, text] : Style.Declarations()) {
            FTexts[property] = SVGWithoutImportant(text, important);
            // The shorthand sets its longhands; the list is in property order, so a
            // longhand of the same list wins wherever it was written.
            if (property == ipFont)
                if (const std::optional<TSVGFontShorthand> font = SVGParseFontShorthand(FTexts[ipFont])) {
                    FTexts[ipFontStyle] = font->Style;
                    FTexts[ipFontVariant] = font->Variant;
                    FTexts[ipFontWeight] = font->Weight;
                    FTexts[ipFontStretch] = font->Stretch;
                    FTexts[ipFontSize] = font->Size;
                    FTexts[ipFontFamily] = font->Family;
                }
        }
    }

    QStringView operator[](TSVGStyleProperty Property) const { return FTexts[Property]; }

private:
    std::array<QStringView, SVGStylePropertyCount> FTexts{};
};

// Whether Text reads as a number with an optional unit (so that a length parsed from it
// takes a new value).
bool IsLengthText(QStringView Text)
{
    TSVGUnit unit = suNone;
    return !std::isnan(SVGStrToPixels(Text, unit, DefaultUnitFactors, std::numeric_limits<float>::quiet_NaN()));
}

TVelkGPDashCap DashCapOf(TVelkGPLineCap Cap)
{
    switch (Cap) {
    case lcRound:
        return dcRound;
    case lcTriangle:
        return dcTriangle;
    case lcSquare:
        return dcSquare;
    default:
        return dcFlat;
    }
}

} // namespace

namespace {

// Keeps Document's rules grouped while a cascade runs over it (nested runs share them).
class TCascadeRun {
public:
    explicit TCascadeRun(const TSVGDocument* Document)
        : FDocument(Document), FRules(Document ? &Document->BeginCascade() : nullptr)
    {
    }
    ~TCascadeRun()
    {
        if (FDocument)
            FDocument->EndCascade();
    }
    TCascadeRun(const TCascadeRun&) = delete;
    TCascadeRun& operator=(const TCascadeRun&) = delete;

    const TSVGCascadeRules* Rules() const { return FRules; }

private:
    const TSVGDocument* FDocument;
    const TSVGCascadeRules* FRules;
};

} // namespace

void TSVGGraphicElement::ApplyStyles()
{
    const TCascadeRun run(Owner());
    WithinUpdate(*this, [this] {
        ApplyMatchingStyles(Owner());
        TSVGElement::ApplyStyles();
    });
}

void TSVGGraphicElement::ApplyMatchingStyles(const TSVGDocument* Rules)
{
    // The children are styled next and mark themselves for re-resolution then: while
    // this element takes its declarations, its changes need not walk the subtree.
    const bool wasStylingSelf = std::exchange(FStylingSelf, true);
    const auto restore = qScopeGuard([&] { FStylingSelf = wasStylingSelf; });
    // Resolved once afresh: the parent may have changed in this cascade (its marks did
    // not reach here). Between the declaration lists, the change events of the brush,
    // pen, font and inherit set mark what each list changes.
    MarkForResolution({true, true, true});
    const TCascadeRun run(Rules);
    if (!run.Rules()) {
        ApplyStyle(*FStyle);
        return;
    }
    const TSVGCascadeRules& rules = *run.Rules();
    std::vector<std::pair<const TSVGCascadeRules::TRule*, TSVGSpecificity>> matching;
    for (const int position : rules.Candidates(*this)) {
        const TSVGCascadeRules::TRule& rule = rules.Rule(position);
        if (rule.Selector.Matches(*this, rules.Siblings()))
            matching.emplace_back(&rule, rule.Selector.Specificity());
    }
    if (matching.empty()) {
        ApplyStyle(*FStyle);
        return;
    }
    // CSS's order, weakest first: presentation attributes (the own declarations, of
    // which the style attribute's are applied again later), normal rule declarations by
    // specificity, the later rule of equal specificity last (the candidates come in
    // source order), the style attribute, important rule declarations in the same
    // order, important declarations of the style attribute.
    std::stable_sort(matching.begin(), matching.end(),
                     [](const auto& A, const auto& B) { return A.second < B.second; });
    ApplyStyle(*FStyle);
    for (const auto& [rule, specificity] : matching)
        ApplyStyle(*rule->Normal);
    const auto applyImportantRules = [&] {
        for (const auto& [rule, specificity] : matching)
            if (rule->Important)
                ApplyStyle(*rule->Important);
    };
    if (FStyleAttributeProperties.Empty()) {
        applyImportantRules();
        return;
    }
    TSVGStyle attribute;
    std::unique_ptr<TSVGStyle> importantAttribute; // made only when needed
    bool important = false;
    for (int i = ipNone + 1; i < SVGStylePropertyCount; ++i) {
        const auto property = static_cast<TSVGStyleProperty>(i);
        if (!FStyleAttributeProperties.Contains(property))
            continue;
        const QString text = FStyle->GetStyleProp(property);
        const QString value = SVGWithoutImportant(text, important).toString();
        if (important && !importantAttribute)
            importantAttribute = std::make_unique<TSVGStyle>();
        (important ? *importantAttribute : attribute).SetStyleProp(property, value);
    }
    ApplyStyle(attribute);
    applyImportantRules();
    if (importantAttribute)
        ApplyStyle(*importantAttribute);
}

void TSVGDocument::ApplyStyles()
{
    const TCascadeRun run(this);
    WithinUpdate(*this, [this] {
        ApplyMatchingStyles(this);
        TSVGCustomViewBox::ApplyStyles();
    });
}

void TSVGGraphicElement::ApplyStyle(const TSVGStyle& aStyle)
{
    const TDeclaredTexts text(aStyle);
    // The factors depend on the resolved font: taken (before any change) only when a
    // property read with them is declared.
    const TSVGUnitFactors factors =
        text[ipStrokeWidth].isEmpty() && text[ipFontSize].isEmpty() && text[ipClip].isEmpty() ? DefaultUnitFactors
                                                                                               : GetUnitFactors();
    // The style form of a property read by Read(text, inherit): it runs only for a value
    // to take; the flag is written back for any declared text. Most properties are not
    // declared in a list, and an empty text keeps value and flag: nothing to do.
    const auto apply = [&](TSVGStyleProperty Property, auto&& Read) {
        const QStringView value = text[Property];
        if (value.isEmpty())
            return;
        bool inherit = IsInherited(Property);
        if (SVGTakesStyleText(value, inherit))
            Read(value);
        SetInheritedFlag(Property, inherit);
    };
    const auto keyword = [&](TSVGStyleProperty Property, auto& Field) {
        apply(Property, [&](QStringView Value) { Field = SVGParseKeyword(Value, Field); });
    };
    // A reference read without touching the property's flag (the colour steps set it).
    const auto paintURI = [&](TSVGStyleProperty Property, const QString& Current) {
        if (text[Property].isEmpty())
            return Current;
        bool inherit = IsInherited(Property);
        return SVGParseStylePaintURI(text[Property], Current, inherit);
    };

    // 1. Paint references written as a color; fill and stroke take theirs in step 5.
    if (!text[ipColor].isEmpty()) {
        OwnBrush().SetURI(paintURI(ipColor, OwnBrush().URI()));
        OwnPen().SetURI(paintURI(ipColor, OwnPen().URI()));
    }

    // 2. visibility and display, kept apart: a hidden group still shows a visible
    //    child, while display none removes the whole subtree.
    apply(ipVisibility, [&](QStringView Value) { FVisible = SVGParseVisibility(Value); });
    apply(ipDisplay, [&](QStringView Value) { FDisplay = SVGParseDisplay(Value); });

    // 3. Baselines and rendering hints.
    keyword(ipAlignmentBaseline, FAlignmentBaseline);
    {
        const QStringView value = text[ipBaselineShift];
        if (value == u"inherit") {
            BaselineShift().SetParentValue(true);
        } else if (!value.isEmpty()) {
            const TSVGBaselineShift shift = SVGParseKeyword<TSVGBaselineShift>(value);
            if (shift == bsBaseline || shift == bsSubscript || shift == bsSuperscript) {
                BaselineShift().SetShift(shift);
            } else if (IsLengthText(value)) {
                bool inherit = false;
                TSVGBaselineShiftLength& length = BaselineShift();
                SVGParseStyleLength(value, length, inherit, 0, 1);
                length.SetShift(length.IsPercent() ? bsPercentage : bsLength);
                length.SetParentValue(false);
            }
        }
    }
    keyword(ipDominantBaseline, FDominantBaseline);
    keyword(ipColorInterpolation, FColorInterpolation);
    keyword(ipColorRendering, FColorRendering);
    keyword(ipShapeRendering, FShapeRendering);
    keyword(ipTextRendering, FTextRendering);

    // 4. color; currentColor is the effective colour before this step.
    if (!text[ipColor].isEmpty()) {
        bool inherit = IsInherited(ipColor);
        bool isNone = false;
        const TVelkGPColor color = SVGParseColor(text[ipColor], FColor, isNone, Color(), inherit);
        FColor = isNone ? 0 : color;
        SetInheritedFlag(ipColor, inherit);
    }

    // 5. fill and stroke: kind, colour, reference and the currentColor flag, all from
    //    the one value, so that a later declaration replaces an earlier one entirely.
    //    The backend's kind setter keeps the paint reference, which the SVG setter
    //    would drop.
    const auto paint = [&](TSVGStyleProperty Property, auto Own, auto&& SetKind) {
        apply(Property, [&](QStringView Value) {
            auto& target = (this->*Own)();
            const TSVGPaint value = SVGParsePaint(Value, target.Color(), Color());
            target.SetColor(value.Color);
            target.SetURI(value.URI);
            target.SetCurrentColor(value.CurrentColor);
            SetKind(target, value.Kind);
        });
    };
    paint(ipFill, &TSVGGraphicElement::OwnBrush,
          [](TSVGBrush& Brush, TVelkGPBrushKind Kind) { Brush.TVelkGPBrush::SetKind(Kind); });
    paint(ipStroke, &TSVGGraphicElement::OwnPen,
          [](TSVGPen& Pen, TVelkGPBrushKind Kind) { Pen.TVelkGPPen::SetKind(Kind); });

    // 6. Fill opacity and rule.
    apply(ipFillOpacity, [&](QStringView Value) {
        bool inherit = false;
        OwnBrush().SetOpacity(SVGParseNumber(Value, inherit, OwnBrush().Opacity()));
    });
    keyword(ipFillRule, FFillRule);

    // 7. Caps (the dash caps follow the line caps), miter limit, join.
    apply(ipStrokeLinecap, [&](QStringView Value) {
        const TVelkGPLineCap cap = SVGParseLineCap(Value);
        OwnPen().SetEndCap(cap);
        OwnPen().SetStartCap(cap);
        OwnPen().SetDashCap(DashCapOf(cap));
    });
    apply(ipStrokeMiterLimit, [&](QStringView Value) {
        bool inherit = false;
        OwnPen().SetMiterLimit(SVGParseMiterLimit(Value, inherit, OwnPen().MiterLimit()));
    });
    apply(ipStrokeLineJoin, [&](QStringView Value) { OwnPen().SetJoin(SVGParseLineJoin(Value)); });

    // 8. Stroke width; a percentage is kept as a fraction.
    apply(ipStrokeWidth, [&](QStringView Value) {
        bool inherit = false;
        TSVGUnit unit = suNone;
        OwnPen().SetThickness(SVGParseStylePixels(Value, inherit, unit, 0, 1, factors, OwnPen().Thickness()));
        OwnPen().SetThicknessPreferredUnit(unit);
        OwnPen().SetThicknessIsPercent(unit == suPercent);
    });

    // 9. Dashes: the offset first, so that a new pattern takes it; a new offset alone
    //    moves the current pattern.
    apply(ipStrokeDashOffset, [&](QStringView Value) {
        bool inherit = false;
        SVGParseStyleLength(Value, *OwnPen().SVGDashOffset(), inherit, 0, 1);
        if (OwnPen().Dash() == sdCustom)
            OwnPen().SetDashOffset(OwnPen().SVGDashOffset()->Value());
    });
    apply(ipStrokeDasharray, [&](QStringView Value) { OwnPen().SetCustomDashArray(Value.toString()); });

    // 10. Stroke opacity, vector effect, opacity (kept as given; the setter clamps).
    apply(ipStrokeOpacity, [&](QStringView Value) {
        bool inherit = false;
        OwnPen().SetOpacity(SVGParseNumber(Value, inherit, OwnPen().Opacity()));
    });
    keyword(ipVectorEffect, FVectorEffect);
    apply(ipOpacity, [&](QStringView Value) {
        bool inherit = false;
        FOpacity = SVGParseNumber(Value, inherit, FOpacity);
    });

    // 11. Font and text anchor.
    apply(ipFontFamily, [&](QStringView Value) {
        bool inherit = false;
        SVGParseFontFamily(Value, *OwnFont().Families(), inherit);
    });
    apply(ipFontSize, [&](QStringView Value) {
        const TSVGGraphicElement* parent = GetGraphicParent();
        const float parentSize = parent ? parent->FontSize() : OwnFont().Size();
        bool inherit = false;
        TSVGUnit unit = suNone;
        OwnFont().SetSize(SVGParseFontSize(Value, inherit, unit, parentSize, factors, OwnFont().Size()));
        OwnFont().SetSizePreferredUnit(unit);
    });
    apply(ipFontStyle, [&](QStringView Value) {
        TFontStyles styles = OwnFont().Style();
        if (SVGParseFontStyle(Value))
            styles.Include(fsItalic);
        else
            styles.Exclude(fsItalic);
        OwnFont().SetStyle(styles);
    });
    apply(ipFontVariant, [&](QStringView Value) { OwnFont().SetFontVariant(SVGParseKeyword(Value, OwnFont().FontVariant())); });
    apply(ipFontWeight, [&](QStringView Value) { OwnFont().SetWeight(SVGParseKeyword(Value, OwnFont().Weight())); });
    apply(ipFontStretch, [&](QStringView Value) { OwnFont().SetStretch(SVGParseKeyword(Value, OwnFont().Stretch())); });
    apply(ipTextAnchor, [&](QStringView Value) { FTextAlign = SVGParseTextAnchor(Value); });
    apply(ipTextDecoration, [&](QStringView Value) {
        const TSVGTextDecoration decoration = SVGParseTextDecoration(Value);
        TFontStyles styles = OwnFont().Style();
        for (const auto& [style, on] : {std::pair{fsUnderline, decoration.Underline},
                                        std::pair{fsStrikeOut, decoration.StrikeOut}}) {
            if (on)
                styles.Include(style);
            else
                styles.Exclude(style);
        }
        OwnFont().SetStyle(styles);
        OwnFont().SetExtendStyles(decoration.Extended);
    });

    // 12. Spacing: "inherit" takes the parent's length, the keyword makes the length
    //     automatic, a length sets it.
    //     The length is made only when declared.
    using TLengthGetter = TSVGStylePropertyAutoLength& (TSVGGraphicElement::*)() const;
    const auto spacing = [&](TSVGStyleProperty Property, TLengthGetter Get, std::u16string_view Automatic) {
        const QStringView value = text[Property];
        if (value.isEmpty())
            return;
        TSVGStylePropertyAutoLength& length = (this->*Get)();
        if (value == u"inherit") {
            length.SetParentValue(true);
        } else if (value == Automatic) {
            length.SetAutomatic(true);
        } else if (IsLengthText(value)) {
            bool inherit = false;
            SVGParseStyleLength(value, length, inherit, 0, 1);
            length.SetAutomatic(false);
            length.SetParentValue(false);
        }
    };
    spacing(ipLetterSpacing, &TSVGGraphicElement::LetterSpacing, u"normal");
    spacing(ipKerning, &TSVGGraphicElement::Kerning, u"auto");
    spacing(ipWordSpacing, &TSVGGraphicElement::WordSpacing, u"normal");

    // 13. Direction, glyph orientations (a text that is no angle keeps the value),
    //     writing mode, cursor.
    keyword(ipDirection, FDirection);
    apply(ipGlyphOrientationHorizontal, [&](QStringView Value) {
        if (const auto orientation = SVGParseGlyphOrientationHorizontal(Value); orientation != ohNone)
            FGlyphOrientationHorizontal = orientation;
    });
    apply(ipGlyphOrientationVertical, [&](QStringView Value) {
        if (const auto orientation = SVGParseGlyphOrientationVertical(Value); orientation != ovNone)
            FGlyphOrientationVertical = orientation;
    });
    keyword(ipWritingMode, FWritingMode);
    apply(ipCursor, [&](QStringView Value) { FCursor = SVGParseCursor(Value); });

    // 14. Clipping.
    apply(ipClipPath, [&](QStringView Value) {
        bool inherit = false;
        SetReference(&TReferences::Clip, SVGParseStyleURI(Value, ClipURI(), inherit));
    });
    keyword(ipClipRule, FClipRule);
    apply(ipClip, [&](QStringView Value) {
        bool inherit = false;
        FClipRect = SVGParseClip(Value, FClipRect, inherit, factors);
    });
    apply(ipOverflow, [&](QStringView Value) { FOverflow = SVGParseOverflow(Value); });
    FClippingChanged = true;

    // 15. Markers: a marker shorthand sets all three and hides the three longhands.
    const bool shorthand = !text[ipMarker].isEmpty();
    const auto marker = [&](TSVGStyleProperty Property, QString TReferences::*Field) {
        const QStringView value = text[shorthand ? ipMarker : Property];
        if (value.isEmpty())
            return;
        bool inherit = IsInherited(Property);
        SetReference(Field, SVGParseStyleURI(value, StoredReferences().*Field, inherit));
        SetInheritedFlag(Property, inherit);
    };
    marker(ipMarkerStart, &TReferences::MarkerStart);
    marker(ipMarkerMid, &TReferences::MarkerMid);
    marker(ipMarkerEnd, &TReferences::MarkerEnd);

    if (!FStylingSelf)
        MarkForResolution({true, true, true});
    Changed();
}

} // namespace velk
