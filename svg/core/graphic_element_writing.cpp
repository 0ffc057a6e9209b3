// Writing a graphic element's presentation properties: as attributes or "style"
// declarations of its node, and as the declarations of a TSVGStyle.

#include "svg/core/graphic_element.h"

#include "platform/float_format.h"
#include "svg/document/document.h"
#include "svg/style/style_writer.h"
#include "svg/values/angle.h"
#include "svg/values/color.h"
#include "svg/values/font_family.h"
#include "svg/values/length_syntax.h"
#include "svg/values/transform_syntax.h"
#include "svg/values/xml_attributes.h"


#include <array>
#include <cmath>

namespace velk {

namespace {

// The order in which WriteAttributes writes the properties.
constexpr std::array WrittenProperties{
    ipVisibility, ipDisplay,
    ipAlignmentBaseline, ipBaselineShift, ipDominantBaseline, ipColorInterpolation, ipColorRendering,
    ipShapeRendering, ipTextRendering,
    ipKerning, ipLetterSpacing, ipWordSpacing,
    ipWritingMode, ipGlyphOrientationHorizontal, ipGlyphOrientationVertical, ipDirection,
    ipFill, ipStroke,
    ipFillOpacity, ipFillRule, ipStrokeLinecap, ipStrokeMiterLimit, ipStrokeDashOffset, ipStrokeDasharray,
    ipStrokeLineJoin, ipStrokeWidth, ipStrokeOpacity, ipVectorEffect, ipOpacity,
    ipFontFamily, ipFontSize, ipFontStyle, ipFontWeight, ipFontStretch, ipFontVariant, ipTextAnchor, ipTextDecoration,
    ipCursor,
    ipClipPath,
    ipClipRule, ipClip, ipOverflow,
    ipMarkerStart, ipMarkerMid, ipMarkerEnd};

// Small differences from the identity come from rounding: not worth a transform.
constexpr float IdentityTolerance = 0.00001f;

// Checks all nine entries against IdentityMatrix. Example: a stray translation of 0.000001 still
// counts as identity; one of 0.001 does not.
bool IsNearIdentity(const TMatrix& M)
{
    for (int i = 0; i < 9; ++i)
        if (std::abs(M[i] - IdentityMatrix[i]) > IdentityTolerance)
            return false;
    return true;
}

QString URLText(const QString& ID)
{
    // Example: the ID clip1 becomes url(#clip1).
    return u"url(#"_qs + ID + u')';
}

// fill and stroke: "none", the paint server reference, or the colour.
QString PaintText(TVelkGPBrushKind Kind, const QString& URI, TVelkGPColor Color)
{
    // A reference keeps its fallback colour; without one it reads as kind none, which
    // must not hide the reference.
    if (!URI.isEmpty())
        return Kind == bkNone ? URLText(URI) : URLText(URI) + u' ' + SVGColorToStr(Color);
    // Example: with no reference, bkNone gives none; any other kind gives the colour text.
    return Kind == bkNone ? u"none"_qs : SVGColorToStr(Color);
}

// kerning, letter-spacing, word-spacing: the keyword while automatic, else the length.
QString AutoLengthText(const TSVGStylePropertyAutoLength& Length, TSVGStyleProperty Property,
                       QStringView FormatStr)
{
    // The automatic case writes the property's default keyword, as given by
    // SVGStylePropertyDefault.
    return Length.Automatic() ? SVGStylePropertyDefault(Property) : SVGLengthToStr(Length, FormatStr);
}

} // namespace

// Reads the element's own stored fields and objects, not the effective getters, so an inherited
// property still yields the text of its own field. Properties with no case here yield an empty
// string.
QString TSVGGraphicElement::PropertyText(TSVGStyleProperty Property, QStringView FormatStr) const
{
    const auto number = [FormatStr](float Value) { return FormatFloat(FormatStr, Value); };
    switch (Property) {
    case ipAlignmentBaseline:
        return SVGKeywordToStr(FAlignmentBaseline);
    case ipBaselineShift: {
        const TSVGBaselineShift shift = BaselineShift().Shift();
        // Percentage and length shifts are written as lengths; every other shift is written as its
        // keyword.
        return shift == bsPercentage || shift == bsLength ? SVGLengthToStr(BaselineShift(), FormatStr)
                                                          : SVGKeywordToStr(shift);
    }
    case ipClip:
        // The offsets top, right, bottom, left; all zero is "auto" (no clip).
        if (FClipRect == TRectF{})
            return u"auto"_qs;
        // Example: offsets Left 4, Top 1, Right 2, Bottom 3 are written as rect(1 2 3 4).
        return u"rect("_qs + number(FClipRect.Top) + u' ' + number(FClipRect.Right) + u' ' +
               number(FClipRect.Bottom) + u' ' + number(FClipRect.Left) + u')';
    case ipClipPath:
        return ClipURI().isEmpty() ? u"none"_qs : URLText(ClipURI());
    case ipClipRule:
        return SVGKeywordToStr(FClipRule);
    case ipColor:
        return SVGColorToStr(FColor);
    case ipColorInterpolation:
        return SVGKeywordToStr(FColorInterpolation);
    case ipColorRendering:
        return SVGKeywordToStr(FColorRendering);
    case ipCursor:
        return SVGCursorToStr(FCursor);
    case ipDirection:
        return SVGKeywordToStr(FDirection);
    case ipDisplay:
        return FDisplay ? u"inline"_qs : u"none"_qs;
    case ipDominantBaseline:
        return SVGKeywordToStr(FDominantBaseline);
    case ipFill:
        return PaintText(StoredBrush().Kind(), StoredBrush().URI(), StoredBrush().Color());
    case ipFillOpacity:
        return number(StoredBrush().Opacity());
    case ipFillRule:
        return SVGKeywordToStr(FFillRule);
    case ipFontFamily:
        // The family list as read; the resolved name alone would lose the fallbacks.
        if (FFont && FFont->Families()->Count() > 0)
            return FFont->FamiliesToString();
        {
            TStringList name;
            name.Add(StoredFont().Name());
            return SVGFontFamiliesToStr(name);
        }
    case ipFontSize: {
        const float size = StoredFont().Size();
        const TSVGUnit unit = StoredFont().SizePreferredUnit();
        // Example: a size of 24 with parent FontSize 12 is written as 2 in font-size units. In
        // x-height units the reference halves to 6, giving 4. With no parent, or a parent size of
        // 0, the plain number 24 is written without a unit.
        if (unit == suFontSize || unit == suFontXHeight || unit == suPercent) {
            // Relative to the parent's size, as it is read.
            const TSVGGraphicElement* parent = GetGraphicParent();
            const float reference = parent ? parent->FontSize() * (unit == suFontXHeight ? 0.5f : 1) : 0;
            return reference > 0 ? SVGFormatValue(size / reference, unit, FormatStr) : number(size);
        }
        // Calls the TSVGElement version of GetUnitFactors explicitly. The stroke width below uses
        // the unqualified call.
        return SVGPixelsToStr(size, unit, TSVGElement::GetUnitFactors(), FormatStr);
    }
    case ipFontStyle:
        return StoredFont().Style().Contains(fsItalic) ? u"italic"_qs : u"normal"_qs;
    case ipFontVariant:
        return SVGKeywordToStr(StoredFont().FontVariant());
    case ipFontWeight:
        return SVGKeywordToStr(StoredFont().Weight());
    case ipFontStretch:
        return SVGKeywordToStr(StoredFont().Stretch());
    case ipGlyphOrientationHorizontal:
        return SVGGlyphOrientationToStr(FGlyphOrientationHorizontal);
    case ipGlyphOrientationVertical:
        return SVGGlyphOrientationToStr(FGlyphOrientationVertical);
    case ipKerning:
        return AutoLengthText(Kerning(), Property, FormatStr);
    case ipLetterSpacing:
        return AutoLengthText(LetterSpacing(), Property, FormatStr);
    case ipMarkerEnd:
        // The marker references are written exactly as stored, without the url() wrapping given to
        // clip-path.
        return StoredReferences().MarkerEnd;
    case ipMarkerMid:
        return StoredReferences().MarkerMid;
    case ipMarkerStart:
        return StoredReferences().MarkerStart;
    case ipOpacity:
        return FOpacityPreferredUnit == suPercent ? SVGFormatValue(FOpacity, suPercent, FormatStr) : number(FOpacity);
    case ipOverflow:
        return FOverflow ? u"visible"_qs : u"hidden"_qs;
    case ipShapeRendering:
        return SVGKeywordToStr(FShapeRendering);
    case ipStroke:
        return PaintText(StoredPen().Kind(), StoredPen().URI(), StoredPen().Color());
    case ipStrokeDasharray:
        return StoredPen().GetDashArray();
    case ipStrokeDashOffset:
        return SVGLengthToStr(StoredPen().DashOffsetLength(), FormatStr);
    case ipStrokeLinecap:
        // Only the start cap is written, while InheritStroke copies all three caps.
        return SVGLineCapToStr(StoredPen().StartCap());
    case ipStrokeLineJoin:
        return SVGLineJoinToStr(StoredPen().Join());
    case ipStrokeMiterLimit:
        return number(StoredPen().MiterLimit());
    case ipStrokeOpacity:
        return number(StoredPen().Opacity());
    case ipStrokeWidth:
        if (StoredPen().ThicknessIsPercent())
            return SVGFormatValue(StoredPen().Thickness(), suPercent, FormatStr);
        // The thickness is converted back into its preferred unit with the element's unit factors.
        return SVGPixelsToStr(StoredPen().Thickness(), StoredPen().ThicknessPreferredUnit(), GetUnitFactors(), FormatStr);
    case ipTextAnchor:
        return SVGTextAnchorToStr(FTextAlign);
    case ipTextDecoration:
        return SVGTextDecorationToStr({StoredFont().Style().Contains(fsUnderline), StoredFont().Style().Contains(fsStrikeOut),
                                       StoredFont().ExtendStyles()});
    case ipTextRendering:
        return SVGKeywordToStr(FTextRendering);
    case ipVectorEffect:
        return FVectorEffect == veNone ? u"none"_qs : SVGKeywordToStr(FVectorEffect);
    case ipVisibility:
        return FVisible ? u"visible"_qs : u"hidden"_qs;
    case ipWordSpacing:
        return AutoLengthText(WordSpacing(), Property, FormatStr);
    case ipWritingMode:
        return SVGKeywordToStr(FWritingMode);
    // These properties return an empty string. They are absent from WrittenProperties, and
    // AssignTo skips empty text.
    case ipNone:
    case ipFloodColor:
    case ipFloodOpacity:
    case ipFont:
    case ipMarker:
    case ipStopColor:
    case ipStopOpacity:
        break;
    }
    return {};
}

// The base attributes are written first, then each property in WrittenProperties order.
// SVGWriteStyleProperty receives the text together with the inherited flag, the preferred-style
// flag and the default, and decides from them how to write it.
void TSVGGraphicElement::WriteAttributes(TXMLNode Node)
{
    TSVGElement::WriteAttributes(Node);
    const QString format = NumberFormat();
    const TSVGStyleProperties inherits = InheritedProperties();
    // This may be an ancestor's set when the element defers its preferred styles.
    const TSVGStyleProperties preferred = PreferredStyles().Value();
    for (const TSVGStyleProperty property : WrittenProperties) {
        QString value = PropertyText(property, format);
        // A reference to nothing would not read back as anything.
        TSVGElement* clip = nullptr;
        // The clip-path text is cleared unless there is an owner, the URI is non-empty and FindID
        // resolves it.
        if (property == ipClipPath && !(Owner() && !ClipURI().isEmpty() && Owner()->FindID(ClipURI(), clip)))
            value.clear();
        SVGWriteStyleProperty(Node, property, value, true, inherits.Contains(property), preferred.Contains(property),
                              StylePropertyDefault(property));
    }
    // The last argument is the near-identity test, so a matrix within IdentityTolerance of the
    // identity is treated as one.
    SVGWriteAttribute(Node, u"transform"_qs, SVGTransformToStr(FMatrix), IsNearIdentity(FMatrix));
}

void TSVGGraphicElement::AssignTo(TPersistent* Dest) const
{
    // Only a TSVGStyle target is handled here; every other target goes to the base class.
    auto* style = dynamic_cast<TSVGStyle*>(Dest);
    if (!style) {
        TSVGElement::AssignTo(Dest);
        return;
    }
    const TSVGStyleProperties inherits = InheritedProperties();
    WithinUpdate(*style->StyleValues(), [&] {
        // Walks the enumeration from ipAlignmentBaseline up to SVGStylePropertyCount. Inherited
        // properties are skipped, so the style receives only the element's own declarations, and
        // the loop runs inside WithinUpdate on the style's values.
        for (int i = ipAlignmentBaseline; i < SVGStylePropertyCount; ++i) {
            const auto property = static_cast<TSVGStyleProperty>(i);
            if (inherits.Contains(property))
                continue;
            // The shortest text of each number: it reads back as the same float.
            if (const QString value = PropertyText(property, {}); !value.isEmpty())
                style->SetStyleProp(property, value);
        }
    });
}

} // namespace velk
