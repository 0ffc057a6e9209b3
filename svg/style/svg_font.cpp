/*
 * Implements the SVG font over the backend font. The family list is created lazily, and its
 * OnChange drives FamiliesChanged, which sets the backend Name from the first available family.
 * SetWeight keeps the backend bold style in step with the weight keyword. Clear and Assign touch
 * the list only under TQuietChanges, so neither calls FamiliesChanged, and Assign creates a list
 * only when the source has one.
 */
#include "svg/style/svg_font.h"

#include "svg/values/font_family.h"
#include "svg/values/keywords.h"

namespace velk {

const TClassInfo& TSVGFont::StaticClass()
{
    using C = TSVGFont;
    static const TClassInfo info(u"TSVGFont"_qs, &TVelkGPFont::StaticClass(), &CreateInstance<C>,
                                 TPublished<C>()
                                     .Set(u"ExtendStyles"_qs, &C::ExtendStyles, &C::SetExtendStyles, TExtendedFontStyles())
                                     .Enumeration(u"SizePreferredUnit"_qs, &C::SizePreferredUnit,
                                                  &C::SetSizePreferredUnit, suNone)
                                     .Enumeration(u"FontVariant"_qs, &C::FontVariant, &C::SetFontVariant, fvNormal)
                                     .Object(u"Families"_qs, &C::Families)
                                     .Enumeration(u"Weight"_qs, &C::Weight, &C::SetWeight, fwNormal)
                                     .Enumeration(u"Stretch"_qs, &C::Stretch, &C::SetStretch, fstNormal)
                                     .Take());
    return info;
}

TSVGFont::TSVGFont(TVelkGPCanvas* AOwner) : TVelkGPFont(AOwner)
{
}

TStringList& TSVGFont::OwnFamilies() const
{
    // The const accessor creates the list on first read, which is why FFamilies is mutable and the
    // callback captures a non-const pointer.
    if (!FFamilies) {
        auto* self = const_cast<TSVGFont*>(this);
        FFamilies = std::make_unique<TStringList>();
        FFamilies->OnChange = [self](TObject*) { self->FamiliesChanged(); };
    }
    return *FFamilies;
}

TSVGFont::~TSVGFont() = default;

std::unique_ptr<TVelkGPGraphicsObject> TSVGFont::CreateSame(TVelkGPCanvas* AOwner) const
{
    return std::make_unique<TSVGFont>(AOwner);
}

void TSVGFont::SetExtendStyles(TExtendedFontStyles Value)
{
    if (Value == FExtendStyles)
        return;
    FExtendStyles = Value;
    Changed();
}

void TSVGFont::SetSizePreferredUnit(TSVGUnit Value)
{
    // Unlike the other setters, this one raises no OnChange.
    FSizePreferredUnit = Value;
}

void TSVGFont::SetFontVariant(TSVGFontVariant Value)
{
    if (Value == FFontVariant)
        return;
    FFontVariant = Value;
    Changed();
}

void TSVGFont::SetFamilies(const TStrings& Value)
{
    OwnFamilies().Assign(&Value);
}

void TSVGFont::SetStretch(TSVGFontStretch Value)
{
    if (Value == FStretch)
        return;
    FStretch = Value;
    Changed();
}

void TSVGFont::SetWeight(TSVGFontWeight Value)
{
    if (Value == FWeight)
        return;
    FWeight = Value;
    TFontStyles style = Style();
    switch (Value) {
    case fwNone:
        break;
    case fwNormal:
    case fwLighter:
    case fw100:
    case fw200:
    case fw300:
    case fw400:
    case fw500:
        style.Exclude(fsBold);
        break;
    case fwBold:
    case fwBolder:
    case fw600:
    case fw700:
    case fw800:
    case fw900:
        style.Include(fsBold);
        break;
    }
    // Example: going from fwNormal to fw700 on a plain style adds fsBold, and SetStyle takes the
    // new style. Going from fw700 to fw900, the style is already bold, so Changed is called
    // directly to report the weight.
    if (style != Style())
        SetStyle(style);
    else
        Changed();
}

void TSVGFont::FamiliesChanged()
{
    // Runs from the list's OnChange set up in OwnFamilies, so FFamilies exists. When no family is
    // available, Name keeps its value.
    for (int i = 0; i < FFamilies->Count(); ++i) {
        const QString family = FFamilies->Strings(i);
        if (IsFontFamilyAvailable(family)) {
            SetName(family);
            return;
        }
    }
}

void TSVGFont::Clear()
{
    SetExtendStyles({});
    SetStyle({});
    SetSize(11);
    SetFontVariant(fvNormal);
    SetSizePreferredUnit(suNone);
    // No list is created just to clear it; weight, stretch and Name are left as they are.
    if (FFamilies) {
        const TQuietChanges quiet(*FFamilies);
        FFamilies->Clear();
    }
}

QString TSVGFont::FamiliesToString() const
{
    return SVGFontFamiliesToStr(OwnFamilies());
}

bool TSVGFont::IsDecorated() const
{
    return Style().Contains(fsUnderline) || Style().Contains(fsStrikeOut) || FExtendStyles.Contains(fsOverline);
}

void TSVGFont::Assign(const TPersistent* Source)
{
    // Assigning a font to itself skips the field copies and goes straight to the backend's Assign.
    if (const auto* font = dynamic_cast<const TSVGFont*>(Source); font && font != this) {
        FExtendStyles = font->FExtendStyles;
        FFontVariant = font->FFontVariant;
        FWeight = font->FWeight;
        FStretch = font->FStretch;
        FSizePreferredUnit = font->FSizePreferredUnit;
        // The source is not made to make a list (it may be a shared default).
        if (font->FFamilies) {
            const TQuietChanges quiet(OwnFamilies());
            FFamilies->Assign(font->FFamilies.get());
        } else if (FFamilies) {
            const TQuietChanges quiet(*FFamilies);
            FFamilies->Clear();
        }
    }
    TVelkGPFont::Assign(Source);
}

} // namespace velk
