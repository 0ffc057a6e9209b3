/*
 * Converts SVG lengths between a raw number stored in a unit and a size in user units, using a
 * per-unit factor table that the OnUnitFactors handler may replace. Percentages are mapped into a
 * range that the OnRange handler supplies. TSVGStylePropertyLength adds inheritance: while
 * ParentValue is set, reads go up the chain of parents from OnGetParent, bounded by
 * MaxParentDepth. The automatic flag and the baseline shift of the two subclasses are resolved
 * through that same chain. Every setter that changes a field ends in Changed, which fires
 * OnChange, and the setters skip it when nothing changes.
 */
#include "svg/values/length.h"

#include "svg/values/length_syntax.h"

#include <algorithm>
#include <cmath>

namespace velk {

// The factors give the user units per unit. At 96 dpi they are 96/72 = 1.333 per point, 16 per
// pica, 96/2.54/10 = 3.78 per millimetre, 37.8 per centimetre and 96 per inch. The entries of 1
// are either unit-free or scaled later per font size.
TSVGUnitFactors SVGUnitFactorsForDPI(int DPI)
{
    // A DPI below SVGMinDPI, such as 0 or a negative value, is raised to it, so no factor derived
    // from it becomes zero or negative.
    const double dpi = std::max(DPI, SVGMinDPI);
    return {1,
            1,
            static_cast<float>(dpi / 72),
            static_cast<float>(dpi / 72 * 12),
            static_cast<float>(dpi / 2.54 / 10),
            static_cast<float>(dpi / 2.54),
            static_cast<float>(dpi),
            1,
            1,
            1};
}

// The font-relative factors are multiplied rather than replaced, so any scale already in the
// document factors is kept. With factors of 1 and a font size of 16, the font-size factor becomes
// 16 and the x-height factor becomes 8.
TSVGUnitFactors SVGUnitFactorsForFontSize(const TSVGUnitFactors& DocumentFactors, float FontSize)
{
    TSVGUnitFactors factors = DocumentFactors;
    factors[suFontSize] *= FontSize;
    // The x-height is taken as half of the font size.
    factors[suFontXHeight] *= FontSize * 0.5f;
    return factors;
}

// Returns sqrt((Width² + Height²) / 2), the reference for percentages that belong to neither axis.
// For example, 300 × 400 gives 500 / 1.414 = 353.6.
float SVGNormalizedDiagonal(float Width, float Height)
{
    // hypot keeps the squares from overflowing; the result is at most the larger side.
    return static_cast<float>(std::hypot(double(Width), double(Height)) / std::sqrt(2.0));
}

// TSVGLength

const TClassInfo& TSVGLength::StaticClass()
{
    // Pixels is published for reading and writing but is never stored, since it depends on the
    // factors. IsPercent is stored only when it differs from the default that the constructor or
    // Initialize gave. aUnit is not stored for suNone or suPixels.
    static const TClassInfo info(
        u"TSVGLength"_qs, &TPersistent::StaticClass(), &CreateInstance<TSVGLength>,
        TPublished<TSVGLength>()
            .Single(u"Raw"_qs, &TSVGLength::Raw, &TSVGLength::SetRaw)
            .Single(u"Pixels"_qs, &TSVGLength::Pixels, &TSVGLength::SetPixels)
            .NeverStored()
            .Boolean(u"IsPercent"_qs, &TSVGLength::IsPercent, &TSVGLength::SetIsPercent)
            .StoredWhen([](const TSVGLength& Length) { return Length.FIsPercent != Length.FDefaultIsPercent; })
            // Read back as it is: the raw number read before it is already in this unit,
            // and SetaUnit would convert it.
            .Enumeration(u"aUnit"_qs, &TSVGLength::aUnit,
                         [](TSVGLength& Length, TSVGUnit Value) {
                             // As in SetRaw and SetIsPercent, an unchanged unit fires no Changed.
                             if (Length.FUnit == Value)
                                 return;
                             Length.FUnit = Value;
                             Length.Changed();
                         })
            .StoredWhen([](const TSVGLength& Length) { return Length.FUnit != suNone && Length.FUnit != suPixels; })
            .Take());
    return info;
}

// FDefaultIsPercent keeps the constructor's percent choice, so that Clear can restore it and
// streaming can skip writing it.
TSVGLength::TSVGLength(float aValue, bool aPercent, TSVGUnit vUnit)
    : FDefaultIsPercent(aPercent), FRaw(aValue), FIsPercent(aPercent), FUnit(vUnit)
{
}

// All four value fields are copied, the default included, and then Changed fires once. OnRange,
// OnUnitFactors and OnChange are not copied. A source that is not a TSVGLength goes to the base
// class.
void TSVGLength::Assign(const TPersistent* Source)
{
    const auto* source = dynamic_cast<const TSVGLength*>(Source);
    if (!source)
        return TPersistent::Assign(Source);
    FRaw = source->FRaw;
    FIsPercent = source->FIsPercent;
    FDefaultIsPercent = source->FDefaultIsPercent;
    FUnit = source->FUnit;
    Changed();
}

// Without OnRange, a percent maps into 0..1, which returns Pixels unchanged. For example, with
// Pixels 0.25 and a range of 0..200 from OnRange, the result is 50. If the handler clears doRange,
// the unmapped 0.25 is returned.
float TSVGLength::GetValue() const
{
    const float pixels = Pixels();
    if (!FIsPercent)
        return pixels;
    float min = 0;
    float max = 1;
    bool doRange = true;
    if (OnRange)
        OnRange(this, min, max, doRange);
    return doRange ? min + (max - min) * pixels : pixels;
}

void TSVGLength::SetValue(float Value)
{
    // A percentage keeps being one: the user-unit value goes back through the range
    // GetValue maps it into, so that Value reads back what was set.
    if (FIsPercent && OnRange) {
        float min = 0;
        float max = 1;
        bool doRange = true;
        OnRange(this, min, max, doRange);
        // When max equals min there is no inverse, so control falls through and stores Value as it
        // is. Otherwise 50 in 0..200 stores 0.25, which GetValue maps back to 50.
        if (doRange && max != min) {
            SetPixels((Value - min) / (max - min));
            return;
        }
    }
    SetPixels(Value);
}

// The unit goes back to suNone, but the percent flag goes back to its default rather than to
// false.
void TSVGLength::Clear()
{
    FRaw = 0;
    FIsPercent = FDefaultIsPercent;
    FUnit = suNone;
    Changed();
}

// The clone is built through Assign, so it gets this length's value and defaults but none of its
// handlers.
std::unique_ptr<TSVGLength> TSVGLength::Clone() const
{
    auto clone = std::make_unique<TSVGLength>();
    clone->Assign(this);
    return clone;
}

// Unlike Assign, the given percent flag also becomes the new default that Clear restores.
void TSVGLength::Initialize(float aValue, bool aPercent, TSVGUnit vUnit)
{
    FRaw = aValue;
    FIsPercent = aPercent;
    FDefaultIsPercent = aPercent;
    FUnit = vUnit;
    Changed();
}

// The raw number is written, not Pixels, so the unit passed along matches it. A percent raw value
// of 0.5 with Min 0 and Max 10 is written as 5.
QString TSVGLength::ToString(QStringView FormatStr, float Min, float Max) const
{
    return SVGFormatValue(GetPercentValue(Min, Max), FUnit, FormatStr);
}

void TSVGLength::SetRaw(float Value)
{
    if (FRaw == Value)
        return;
    FRaw = Value;
    Changed();
}

void TSVGLength::SetIsPercent(bool Value)
{
    if (FIsPercent == Value)
        return;
    FIsPercent = Value;
    Changed();
}

// The size is kept and the unit changed. Going from a unit with factor 96 to one with factor 1, a
// raw value of 1 becomes 96. Through SetAsUnit, choosing suPercent turns the percent flag on, and
// any other unit turns it off.
void TSVGLength::SetaUnit(TSVGUnit Index)
{
    if (Index != FUnit)
        SetAsUnit(Index, AsUnit(Index));
}

float TSVGLength::Pixels() const
{
    return GetUnitFactors()[FUnit] * FRaw;
}

// A zero factor leaves the raw number unchanged rather than dividing by zero.
void TSVGLength::SetPixels(float Value)
{
    const float factor = GetUnitFactors()[FUnit];
    if (factor != 0)
        SetRaw(Value / factor);
}

float TSVGLength::AsUnit(TSVGUnit Index) const
{
    const TSVGUnitFactors factors = GetUnitFactors();
    // A target unit with a zero factor gives 0 instead of a division by zero.
    return factors[Index] == 0 ? 0 : factors[FUnit] * FRaw / factors[Index];
}

void TSVGLength::SetAsUnit(TSVGUnit Index, float aValue)
{
    FUnit = Index;
    FRaw = aValue;
    FIsPercent = Index == suPercent;
    Changed();
}

float TSVGLength::GetPercentValue(float Min, float Max) const
{
    // The raw number is used, not Pixels, so a unit factor does not scale the percentage.
    return FIsPercent ? Min + (Max - Min) * FRaw : FRaw;
}

// The table is copied on every call, so OnUnitFactors can change this length's copy (for example,
// to the result of SVGUnitFactorsForFontSize) without touching DefaultUnitFactors.
TSVGUnitFactors TSVGLength::GetUnitFactors() const
{
    TSVGUnitFactors factors = DefaultUnitFactors;
    if (OnUnitFactors)
        OnUnitFactors(this, factors);
    return factors;
}

void TSVGLength::Changed()
{
    if (OnChange)
        OnChange(this);
}

// TSVGStylePropertyLength

const TClassInfo& TSVGStylePropertyLength::StaticClass()
{
    static const TClassInfo info(u"TSVGStylePropertyLength"_qs, &TSVGLength::StaticClass(),
                                 &CreateInstance<TSVGStylePropertyLength>,
                                 TPublished<TSVGStylePropertyLength>()
                                     .Boolean(u"ParentValue"_qs, &TSVGStylePropertyLength::ParentValue,
                                              &TSVGStylePropertyLength::SetParentValue, false)
                                     .Take());
    return info;
}

void TSVGStylePropertyLength::Assign(const TPersistent* Source)
{
    TSVGLength::Assign(Source);
    if (const auto* source = dynamic_cast<const TSVGStylePropertyLength*>(Source))
        SetParentValue(source->ParentValue());
}

float TSVGStylePropertyLength::GetValue() const
{
    // The value is read from the end of the inheritance chain using that length's own handlers, so
    // its range and factors apply rather than this one's.
    return ValueSource()->TSVGLength::GetValue();
}

void TSVGStylePropertyLength::SetValue(float Value)
{
    // The own size is compared, not the raw number: 10 is a new value for a length of 10in.
    if (Pixels() != Value || (ParentValue() && Value != GetValue())) {
        // Inheritance is turned off before the value is stored, so the value becomes this length's
        // own and later reads no longer follow the parent.
        SetParentValue(false);
        TSVGLength::SetValue(Value);
    }
}

void TSVGStylePropertyLength::Clear()
{
    // Clearing breaks inheritance first, so the cleared value is this length's own and not the
    // parent's.
    SetParentValue(false);
    TSVGLength::Clear();
}

// The clone is given this length's style property at construction, because Assign does not copy
// it.
std::unique_ptr<TSVGLength> TSVGStylePropertyLength::Clone() const
{
    auto clone = std::make_unique<TSVGStylePropertyLength>(FStyleProperty);
    clone->Assign(this);
    return clone;
}

bool TSVGStylePropertyLength::ParentValue() const
{
    // The handler refreshes the flag only when a parent can also be found. Otherwise the cached
    // FInherited is returned.
    if (OnGetInherited && OnGetParent)
        OnGetInherited(this, FInherited);
    return FInherited;
}

void TSVGStylePropertyLength::SetParentValue(bool Value)
{
    // The comparison is with the effective flag from ParentValue, so a handler that already
    // reports Value leads to no change and no notification.
    if (Value == ParentValue())
        return;
    FInherited = Value;
    if (OnSetInherited)
        OnSetInherited(this, Value);
    Changed();
}

TSVGStylePropertyLength* TSVGStylePropertyLength::GetParentValue() const
{
    TSVGStylePropertyLength* parent = nullptr;
    if (OnGetParent)
        OnGetParent(this, parent);
    return parent;
}

const TSVGStylePropertyLength* TSVGStylePropertyLength::ValueSource() const
{
    const TSVGStylePropertyLength* source = this;
    // Each step follows a parent only while the current length inherits. A chain longer than
    // MaxParentDepth, or a loop such as a→b→a, ends on this length instead of the last parent
    // reached.
    for (int depth = 0; depth < MaxParentDepth; ++depth) {
        if (!source->ParentValue())
            return source;
        const TSVGStylePropertyLength* parent = source->GetParentValue();
        if (!parent)
            return source;
        source = parent;
    }
    return this;
}

// TSVGStylePropertyAutoLength

const TClassInfo& TSVGStylePropertyAutoLength::StaticClass()
{
    // The own flag is streamed: the effective one belongs to the parent, and SetAutomatic
    // would clear the ParentValue read before it.
    static const TClassInfo info(
        u"TSVGStylePropertyAutoLength"_qs, &TSVGStylePropertyLength::StaticClass(),
        &CreateInstance<TSVGStylePropertyAutoLength>,
        TPublished<TSVGStylePropertyAutoLength>()
            .Boolean(
                u"Automatic"_qs, [](const TSVGStylePropertyAutoLength& Length) { return Length.FAutomatic; },
                [](TSVGStylePropertyAutoLength& Length, bool Value) {
                    if (Length.FAutomatic == Value)
                        return;
                    Length.FAutomatic = Value;
                    Length.Changed();
                },
                true)
            .Take());
    return info;
}

void TSVGStylePropertyAutoLength::Assign(const TPersistent* Source)
{
    // The flag is copied before the base Assign, so the Changed that it fires already sees the new
    // flag.
    if (const auto* source = dynamic_cast<const TSVGStylePropertyAutoLength*>(Source))
        FAutomatic = source->FAutomatic;
    TSVGStylePropertyLength::Assign(Source);
}

void TSVGStylePropertyAutoLength::Clear()
{
    // Set before the base Clear, so its single Changed covers the flag as well.
    FAutomatic = true;
    TSVGStylePropertyLength::Clear();
}

std::unique_ptr<TSVGLength> TSVGStylePropertyAutoLength::Clone() const
{
    auto clone = std::make_unique<TSVGStylePropertyAutoLength>(StyleProperty());
    clone->Assign(this);
    return clone;
}

bool TSVGStylePropertyAutoLength::Automatic() const
{
    const auto* source = dynamic_cast<const TSVGStylePropertyAutoLength*>(ValueSource());
    // When the chain ends on a plain TSVGStylePropertyLength, which has no flag, this length's own
    // flag is used.
    return source ? source->FAutomatic : FAutomatic;
}

void TSVGStylePropertyAutoLength::SetAutomatic(bool Value)
{
    // The method returns only when the own flag already equals Value and no differing inherited
    // flag is in effect. With an own flag of true and an inherited false, SetAutomatic(true) goes
    // on and breaks inheritance.
    if (Value == FAutomatic && !(ParentValue() && Value != Automatic()))
        return;
    FAutomatic = Value;
    SetParentValue(false);
    Changed();
}

// TSVGBaselineShiftLength

const TClassInfo& TSVGBaselineShiftLength::StaticClass()
{
    // Streamed as its own field, for the reasons given for Automatic.
    static const TClassInfo info(
        u"TSVGBaselineShiftLength"_qs, &TSVGStylePropertyLength::StaticClass(),
        &CreateInstance<TSVGBaselineShiftLength>,
        TPublished<TSVGBaselineShiftLength>()
            .Enumeration(
                u"Shift"_qs, [](const TSVGBaselineShiftLength& Length) { return Length.FShift; },
                [](TSVGBaselineShiftLength& Length, TSVGBaselineShift Value) {
                    if (Length.FShift == Value)
                        return;
                    Length.FShift = Value;
                    Length.Changed();
                },
                bsBaseline)
            .Take());
    return info;
}

void TSVGBaselineShiftLength::Assign(const TPersistent* Source)
{
    // Copied before the base Assign, as with the automatic flag, so the Changed fired there sees
    // the new shift.
    if (const auto* source = dynamic_cast<const TSVGBaselineShiftLength*>(Source))
        FShift = source->FShift;
    TSVGStylePropertyLength::Assign(Source);
}

void TSVGBaselineShiftLength::Clear()
{
    // bsBaseline, not bsNone, is the cleared shift, and it matches the default given when the
    // shift is published.
    FShift = bsBaseline;
    TSVGStylePropertyLength::Clear();
}

std::unique_ptr<TSVGLength> TSVGBaselineShiftLength::Clone() const
{
    auto clone = std::make_unique<TSVGBaselineShiftLength>(StyleProperty());
    clone->Assign(this);
    return clone;
}

TSVGBaselineShift TSVGBaselineShiftLength::Shift() const
{
    const auto* source = dynamic_cast<const TSVGBaselineShiftLength*>(ValueSource());
    // A source that is not a TSVGBaselineShiftLength falls back to this length's own shift.
    return source ? source->FShift : FShift;
}

void TSVGBaselineShiftLength::SetShift(TSVGBaselineShift Value)
{
    // The same rule as SetAutomatic applies: setting the value in effect through a parent still
    // breaks inheritance when the own shift differs.
    if (Value == FShift && !(ParentValue() && Value != Shift()))
        return;
    FShift = Value;
    SetParentValue(false);
    Changed();
}

// TSVGLengths

std::unique_ptr<TSVGLengths> TSVGLengths::Clone() const
{
    auto clone = std::make_unique<TSVGLengths>();
    Clone(*clone);
    return clone;
}

TSVGLengths& TSVGLengths::Clone(TSVGLengths& Dest) const
{
    // Cloning into itself is skipped, because clearing Dest would empty this list before its items
    // were copied.
    if (&Dest == this)
        return Dest;
    Dest.Clear();
    // Each item is cloned through its own Clone, so the subclasses keep their type and their extra
    // fields in the copy.
    for (const auto& item : *this)
        Dest.Add(item->Clone());
    return Dest;
}

} // namespace velk
