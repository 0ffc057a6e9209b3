/*
 * Implements the SVG stroke pen over the backend pen. The backend keeps the dash pattern in
 * pixels, while this class keeps per-item percent flags and preferred units. With them,
 * CustomDashArray writes the text back in its own units and UserDashArray scales percent items by
 * a diagonal. The dash offset is a lazily created TSVGLength whose changes raise the pen's Changed
 * and whose unit factors come from GetUnitFactors. Opacity, URI and CurrentColor follow the
 * brush's rules.
 */
#include "svg/style/svg_pen.h"

#include "platform/float_format.h"
#include "svg/style/svg_brush.h"
#include "svg/values/color.h"
#include "svg/values/dash_array.h"
#include "svg/values/length_syntax.h"

#include <QStringList>

#include <algorithm>

namespace velk {

namespace {

// The length a zero dash is kept as (see SetCustomDashArray).
constexpr float ZeroDashLength = 1e-6f;

} // namespace

QString SVGPixelsToStr(float Pixels, TSVGUnit Unit, const TSVGUnitFactors& UnitFactors, QStringView FormatStr)
{
    // Example: with a factor of 4 for Unit, 10 pixels are formatted as 2.5 through SVGFormatValue.
    // Percent and a zero factor give the bare pixel number.
    const float factor = UnitFactors[Unit];
    if (Unit == suPercent || factor == 0)
        return FormatFloat(FormatStr, Pixels);
    return SVGFormatValue(Pixels / factor, Unit, FormatStr);
}

const TClassInfo& TSVGPen::StaticClass()
{
    static const TClassInfo info(
        u"TSVGPen"_qs, &TVelkGPPen::StaticClass(), &CreateInstance<TSVGPen>,
        TPublished<TSVGPen>()
            .Single(u"Opacity"_qs, &TSVGPen::Opacity, &TSVGPen::SetOpacity)
            .NoDefault()
            .StoredWhen([](const TSVGPen& p) { return p.Opacity() != p.DefaultOpacity(); })
            .Boolean(u"ThicknessIsPercent"_qs, &TSVGPen::ThicknessIsPercent, &TSVGPen::SetThicknessIsPercent, false)
            .Enumeration(u"ThicknessPreferredUnit"_qs, &TSVGPen::ThicknessPreferredUnit,
                         &TSVGPen::SetThicknessPreferredUnit, suNone)
            .String(u"URI"_qs, &TSVGPen::URI, &TSVGPen::SetURI)
            .Boolean(u"CurrentColor"_qs, &TSVGPen::CurrentColor, &TSVGPen::SetCurrentColor, false)
            .Object(u"SVGDashOffset"_qs, &TSVGPen::SVGDashOffset)
            .String(
                u"CustomDashArray"_qs, &TSVGPen::CustomDashArray,
                [](TSVGPen& p, const QString& v) { p.SetCustomDashArray(v); })
            .StoredWhen([](const TSVGPen& p) { return p.CustomDashArray() != u"none"; })
            .Enumeration(u"Kind"_qs, &TSVGPen::Kind, &TSVGPen::SetKind)
            .StoredWhen([](const TSVGPen& p) { return p.Kind() != p.DefaultKind(); })
            .Single(u"MiterLimit"_qs, &TSVGPen::MiterLimit, &TSVGPen::SetMiterLimit, 4)
            // stroke-linecap and stroke-linejoin, which the backend pen keeps.
            .Enumeration(u"StartCap"_qs, &TSVGPen::StartCap, &TSVGPen::SetStartCap, lcFlat)
            .Enumeration(u"EndCap"_qs, &TSVGPen::EndCap, &TSVGPen::SetEndCap, lcFlat)
            .Enumeration(u"DashCap"_qs, &TSVGPen::DashCap, &TSVGPen::SetDashCap, dcFlat)
            .Enumeration(u"Join"_qs, &TSVGPen::Join, &TSVGPen::SetJoin, sjMiter)
            .Take());
    return info;
}

// Delegates so that both constructors set the miter limit of 4, which the published table gives as
// the default.
TSVGPen::TSVGPen(TVelkGPCanvas* Canvas) : TSVGPen(Canvas, bkSolid, 0xFF000000)
{
}

TSVGPen::TSVGPen(TVelkGPCanvas* Canvas, TVelkGPBrushKind ADefaultKind, TVelkGPColor ADefaultColor)
    : TVelkGPPen(Canvas, ADefaultKind, ADefaultColor)
{
    SetMiterLimit(4);
}

TSVGLength& TSVGPen::OwnDashOffset() const
{
    if (!FSVGDashOffset) {
        auto* self = const_cast<TSVGPen*>(this);
        FSVGDashOffset = std::make_unique<TSVGLength>();
        // The length reports through the pen and asks for the pen's unit factors on each request,
        // so a later OnUnitFactors on the pen is seen.
        FSVGDashOffset->OnChange = [self](TObject*) { self->Changed(); };
        FSVGDashOffset->OnUnitFactors = [self](const TSVGLength*, TSVGUnitFactors& Factors) {
            Factors = self->GetUnitFactors();
        };
    }
    return *FSVGDashOffset;
}

TSVGPen::~TSVGPen() = default;

std::unique_ptr<TVelkGPGraphicsObject> TSVGPen::CreateSame(TVelkGPCanvas* AOwner) const
{
    return std::make_unique<TSVGPen>(AOwner);
}

void TSVGPen::SetOpacity(float Value)
{
    Value = SVGClampOpacity(Value, FOpacity);
    if (Value == FOpacity)
        return;
    FOpacity = Value;
    Changed();
}

void TSVGPen::SetDefaultOpacity(float Value)
{
    FDefaultOpacity = SVGClampOpacity(Value, FDefaultOpacity);
}

void TSVGPen::SetThicknessIsPercent(bool Value)
{
    if (Value == FThicknessIsPercent)
        return;
    FThicknessIsPercent = Value;
    Changed();
}

void TSVGPen::SetThicknessPreferredUnit(TSVGUnit Value)
{
    if (Value == FThicknessPreferredUnit)
        return;
    FThicknessPreferredUnit = Value;
    Changed();
}

void TSVGPen::SetURI(const QString& Value)
{
    if (Value == FURI)
        return;
    FURI = Value;
    Changed();
}

const TSVGLength& TSVGPen::DashOffsetLength() const
{
    // Readers get one shared zero length instead of creating a length per pen.
    static const TSVGLength none;
    return FSVGDashOffset ? *FSVGDashOffset : none;
}

void TSVGPen::SetSVGDashOffset(const TSVGLength& Value)
{
    // A zero offset onto a pen without one changes nothing but still reports, as copying
    // it would.
    if (!FSVGDashOffset && Value.Raw() == 0 && !Value.IsPercent() && !Value.DefaultIsPercent() &&
        Value.aUnit() == suNone) {
        Changed();
        return;
    }
    OwnDashOffset().Assign(&Value);
}

void TSVGPen::SetKind(TVelkGPBrushKind Value)
{
    if (Value == Kind())
        return;
    if (Value == bkNone || Value == bkSolid)
        FURI.clear();
    TVelkGPPen::SetKind(Value);
}

TSVGUnitFactors TSVGPen::GetUnitFactors() const
{
    // Starts from DefaultUnitFactors and lets OnUnitFactors overwrite them; with no handler, the
    // defaults are returned.
    TSVGUnitFactors factors = DefaultUnitFactors;
    if (OnUnitFactors)
        OnUnitFactors(this, factors);
    return factors;
}

QString TSVGPen::CustomDashArray() const
{
    if (Dash() != sdCustom)
        return u"none"_qs;
    // The pattern holds pixels; each value goes back into the unit it was written in, so
    // that "10mm" is saved as 10mm. An odd list was read twice over: the repeat takes the
    // flags of the item it repeats, so the text reads back as the same pattern.
    const TSVGUnitFactors factors = GetUnitFactors();
    const std::vector<float>& values = DashArray();
    // Example: "5 10 15" gives six values and three flags, so index 4 maps to flag 1. When the
    // sizes fit neither case, -1 means no percent and suNone.
    const auto flagIndex = [&](const auto& Flags, std::size_t i) -> qsizetype {
        const auto count = std::size_t(Flags.size());
        if (i < count)
            return qsizetype(i);
        return values.size() == 2 * count ? qsizetype(i - count) : -1;
    };
    QStringList items;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const qsizetype p = flagIndex(FDashArrayIsPercent, i);
        const qsizetype u = flagIndex(FDashArrayPreferredUnits, i);
        if (p >= 0 && FDashArrayIsPercent[p])
            items.append(SVGFormatValue(values[i], suPercent, u"0.###"));
        else
            items.append(SVGPixelsToStr(values[i], u >= 0 ? FDashArrayPreferredUnits[u] : suNone, factors, u"0.###"));
    }
    return items.join(u' ');
}

void TSVGPen::SetCustomDashArray(const QString& Value)
{
    FDashArrayIsPercent.clear();
    FDashArrayPreferredUnits.clear();
    if (Value.isEmpty() || Value == u"none") {
        SetDash(sdSolid);
        return;
    }
    QList<float> values;
    // On success, the parser has refilled both flag lists along with the values.
    if (SVGParseDashArray(Value, FDashArrayIsPercent, FDashArrayPreferredUnits, values, 0, 1, GetUnitFactors())) {
        // The backend takes only dashes longer than 0, while a zero dash draws its caps
        // alone (dots with round or square caps): it becomes the shortest dash that still
        // has a direction for its caps, too short to show with flat caps or to change
        // the saved text.
        for (float& value : values)
            value = std::max(value, ZeroDashLength);
        // Example: "0 5" is handed to the backend as 1e-6 and 5, with the backend offset taken
        // from DashOffsetValue.
        SetCustomDash(std::span<const float>(values.data(), std::size_t(values.size())), DashOffsetValue());
    } else if (values.isEmpty() || std::all_of(values.cbegin(), values.cend(), [](float V) { return V == 0; })) {
        SetDash(sdSolid);
    }
}

std::vector<float> TSVGPen::UserDashArray(float Diagonal) const
{
    std::vector<float> values = DashArray();
    // An odd list was read twice over: the repeat takes the flag of the item it repeats.
    const auto count = std::size_t(FDashArrayIsPercent.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Uses the same mapping as CustomDashArray: with three flags and six values, item 4 takes
        // flag 1. Items without a flag stay in pixels.
        const std::size_t flag = i < count || values.size() != 2 * count ? i : i - count;
        if (flag < count && FDashArrayIsPercent[qsizetype(flag)])
            values[i] *= Diagonal;
    }
    return values;
}

float TSVGPen::UserDashOffset(float Diagonal) const
{
    if (!FSVGDashOffset)
        return 0;
    // Without a length there is no offset, and reading the offset does not create one.
    return FSVGDashOffset->IsPercent() ? FSVGDashOffset->Raw() * Diagonal : FSVGDashOffset->Value();
}

QString TSVGPen::GetDashArray() const
{
    // The preset patterns are derived from the thickness. For example, thickness 2 gives "6 2" for
    // sdDash and "2 2" for sdDot, with at most two decimals per number.
    const float t = Thickness();
    const auto pattern = [](std::initializer_list<float> Values) {
        QStringList items;
        for (float v : Values)
            items.append(FormatFloat(u"0.##", v));
        return items.join(u' ');
    };
    switch (Dash()) {
    case sdSolid:
        return u"none"_qs;
    case sdDash:
        return pattern({3 * t, t});
    case sdDot:
        return pattern({t, t});
    case sdDashDot:
        return pattern({3 * t, t, t, t});
    case sdDashDotDot:
        return pattern({3 * t, t, t, t, t, t});
    case sdCustom:
        break;
    }
    // Only sdCustom reaches here, and it returns the text of the stored pattern.
    return CustomDashArray();
}

void TSVGPen::Clear()
{
    // Unlike the brush, a cleared pen has no paint (bkNone). SetDashOffset(0) resets the backend
    // offset, and the SVG length is cleared separately below.
    SetKind(bkNone);
    SetColor(0xFF000000);
    SetDash(sdSolid);
    SetThicknessPreferredUnit(suNone);
    SetThicknessIsPercent(false);
    SetThickness(1);
    SetDashOffset(0);
    SetStartCap(lcFlat);
    SetEndCap(lcFlat);
    SetDashCap(dcFlat);
    SetMiterLimit(4);
    if (FSVGDashOffset)
        FSVGDashOffset->Clear();
    else
        Changed(); // as clearing the length reports
    // The flags are dropped after SetDash(sdSolid) has already made the pattern solid.
    FDashArrayIsPercent.clear();
    FDashArrayPreferredUnits.clear();
    SetJoin(sjMiter);
    SetURI(QString());
    FCurrentColor = false;
    // Opacity returns to the default opacity, clamped, and is reported only when it differs.
    SetOpacity(FDefaultOpacity);
}

void TSVGPen::UpdateColorOpacity()
{
    SetColor(SVGSetColorOpacity(Color(), FOpacity));
}

void TSVGPen::Assign(const TPersistent* Source)
{
    // Self-assignment skips the copies. The SVG fields are set directly, without change events,
    // before the backend pen copies its state.
    if (const auto* pen = dynamic_cast<const TSVGPen*>(Source); pen && pen != this) {
        FDefaultOpacity = pen->FDefaultOpacity;
        FOpacity = pen->FOpacity;
        FURI = pen->FURI;
        FCurrentColor = pen->FCurrentColor;
        // The source is not made to make a length (it may be a shared default).
        if (pen->FSVGDashOffset)
            OwnDashOffset().Assign(pen->FSVGDashOffset.get());
        else if (FSVGDashOffset) {
            const TSVGLength none;
            FSVGDashOffset->Assign(&none);
        }
        FThicknessIsPercent = pen->FThicknessIsPercent;
        FThicknessPreferredUnit = pen->FThicknessPreferredUnit;
        FDashArrayIsPercent = pen->FDashArrayIsPercent;
        FDashArrayPreferredUnits = pen->FDashArrayPreferredUnits;
    }
    TVelkGPPen::Assign(Source);
}

} // namespace velk
