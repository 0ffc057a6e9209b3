/*
 * Implements the string format object. Each setter compares the new value with the record, stores
 * it, drops the cached Qt text option and raises Changed. Handle then rebuilds the option from the
 * record on its next call. The typographic kind lives outside the record: only GenericTypographic
 * sets it, and Assign copies it. Flag sets convert to the classic bit values through FlagBits,
 * indexed by each flag's ordinal.
 */
#include "graphics/backend/string_format.h"

#include "platform/exceptions.h"

#include <array>
#include <cmath>

namespace velk {

namespace {

// The classic flag bit of each member, in ordinal order.
constexpr std::array<std::uint32_t, 9> FlagBits{0x0001, 0x0002, 0x0004, 0x0020, 0x0400,
                                                0x0800, 0x1000, 0x2000, 0x4000};

// Rejects any Index outside 0 … Count-1, so on an empty list every index raises.
void CheckIndex(int Index, std::size_t Count)
{
    if (Index < 0 || static_cast<std::size_t>(Index) >= Count)
        throw EArgumentOutOfRangeException(messages::ArgumentOutOfRange);
}

} // namespace

const TClassInfo& TVelkGPStringFormat::StaticClass()
{
    using C = TVelkGPStringFormat;
    // Built once, on the first call. The last argument of each entry equals the record's default
    // member value: an empty flag set, saLeading, hpNone, 0, sdsUser and stCharacter.
    static const TClassInfo info(
        u"TVelkGPStringFormat"_qs, &TVelkGPGraphicsObject::StaticClass(), &CreateInstance<C>,
        TPublished<C>()
            .Set(u"Flags"_qs, &C::Flags, &C::SetFlags, TVelkGPStringFormatFlags())
            .Enumeration(u"Align"_qs, &C::Align, &C::SetAlign, saLeading)
            .Enumeration(u"LineAlign"_qs, &C::LineAlign, &C::SetLineAlign, saLeading)
            .Enumeration(u"HotkeyPrefix"_qs, &C::HotkeyPrefix, &C::SetHotkeyPrefix, hpNone)
            .Integer(u"DigitSubstitutionLanguage"_qs, &C::DigitSubstitutionLanguage,
                     &C::SetDigitSubstitutionLanguage, 0)
            .Enumeration(u"DigitSubstitutionMethod"_qs, &C::DigitSubstitutionMethod,
                         &C::SetDigitSubstitutionMethod, sdsUser)
            .Enumeration(u"Trimming"_qs, &C::Trimming, &C::SetTrimming, stCharacter)
            .Single(u"FirstTabOffset"_qs, &C::FirstTabOffset, &C::SetFirstTabOffset, 0)
            .Take());
    return info;
}

TVelkGPStringFormat::TVelkGPStringFormat(TVelkGPCanvas* AOwner) : TVelkGPGraphicsObject(AOwner)
{
}

TVelkGPStringFormat::~TVelkGPStringFormat() = default;

std::unique_ptr<TVelkGPStringFormat> TVelkGPStringFormat::GenericDefault()
{
    return std::make_unique<TVelkGPStringFormat>();
}

std::unique_ptr<TVelkGPStringFormat> TVelkGPStringFormat::GenericTypographic()
{
    auto result = std::make_unique<TVelkGPStringFormat>();
    // Set directly rather than through a setter, so no Changed is raised; the record keeps every
    // default.
    result->FTypographic = true;
    return result;
}

std::unique_ptr<TVelkGPGraphicsObject> TVelkGPStringFormat::CreateSame(TVelkGPCanvas* AOwner) const
{
    // A fresh generic default format for AOwner; nothing of this format's record or kind is
    // carried over.
    return std::make_unique<TVelkGPStringFormat>(AOwner);
}

void TVelkGPStringFormat::DestroyHandle()
{
    FHandle.reset();
}

// Equal values return early, so the cached option survives and listeners hear nothing. Otherwise
// the handle is dropped before Changed, so a listener that calls Handle gets an option built from
// the new value. For FirstTabOffset a NaN never compares equal, so setting NaN always counts as a
// change.
template <typename T>
void TVelkGPStringFormat::SetField(T TVelkGPStringFormatRec::*Field, T Value)
{
    if (FRec.*Field == Value)
        return;
    FRec.*Field = Value;
    DestroyHandle();
    Changed();
}

void TVelkGPStringFormat::SetFlags(TVelkGPStringFormatFlags Value)
{
    SetField(&TVelkGPStringFormatRec::Flags, Value);
}

void TVelkGPStringFormat::SetAlign(TVelkGPStringAlignment Value)
{
    SetField(&TVelkGPStringFormatRec::Align, Value);
}

void TVelkGPStringFormat::SetLineAlign(TVelkGPStringAlignment Value)
{
    SetField(&TVelkGPStringFormatRec::LineAlign, Value);
}

void TVelkGPStringFormat::SetHotkeyPrefix(TVelkGPHotkeyPrefix Value)
{
    SetField(&TVelkGPStringFormatRec::HotkeyPrefix, Value);
}

void TVelkGPStringFormat::SetDigitSubstitutionLanguage(std::uint16_t Value)
{
    SetField(&TVelkGPStringFormatRec::DigitSubstitutionLanguage, Value);
}

void TVelkGPStringFormat::SetDigitSubstitutionMethod(TVelkGPStringDigitSubstitute Value)
{
    SetField(&TVelkGPStringFormatRec::DigitSubstitutionMethod, Value);
}

void TVelkGPStringFormat::SetTrimming(TVelkGPStringTrimming Value)
{
    SetField(&TVelkGPStringFormatRec::Trimming, Value);
}

void TVelkGPStringFormat::SetFirstTabOffset(float Value)
{
    SetField(&TVelkGPStringFormatRec::FirstTabOffset, Value);
}

float TVelkGPStringFormat::TabStops(int Index) const
{
    CheckIndex(Index, FRec.TabStops.size());
    return FRec.TabStops[static_cast<std::size_t>(Index)];
}

TVelkGPStringFormat& TVelkGPStringFormat::AddTabStop(float aTabStop)
{
    // Always a change, even for a duplicate value; returns the format so that adds can be chained.
    FRec.TabStops.push_back(aTabStop);
    DestroyHandle();
    Changed();
    return *this;
}

void TVelkGPStringFormat::ClearTabStops()
{
    if (FRec.TabStops.empty())
        return;
    FRec.TabStops.clear();
    DestroyHandle();
    Changed();
}

void TVelkGPStringFormat::DeleteTabStop(int Index)
{
    CheckIndex(Index, FRec.TabStops.size());
    // Index is known to be non-negative here, so begin() + Index points into the list.
    FRec.TabStops.erase(FRec.TabStops.begin() + Index);
    // The classic API kept the deleted stop in force until the next rebuild; a deleted
    // stop is gone here at once.
    DestroyHandle();
    Changed();
}

TVelkGPCharacterRange TVelkGPStringFormat::MeasurableCharacterRanges(int Index) const
{
    CheckIndex(Index, FRec.MeasurableCharacterRanges.size());
    return FRec.MeasurableCharacterRanges[static_cast<std::size_t>(Index)];
}

TVelkGPStringFormat& TVelkGPStringFormat::AddMeasurableCharacterRange(TVelkGPCharacterRange aRange)
{
    FRec.MeasurableCharacterRanges.push_back(aRange);
    DestroyHandle();
    Changed();
    return *this;
}

void TVelkGPStringFormat::ClearMeasurableCharacterRanges()
{
    if (FRec.MeasurableCharacterRanges.empty())
        return;
    FRec.MeasurableCharacterRanges.clear();
    DestroyHandle();
    Changed();
}

void TVelkGPStringFormat::DeleteMeasurableCharacterRange(int Index)
{
    CheckIndex(Index, FRec.MeasurableCharacterRanges.size());
    FRec.MeasurableCharacterRanges.erase(FRec.MeasurableCharacterRanges.begin() + Index);
    DestroyHandle();
    Changed();
}

const QTextOption& TVelkGPStringFormat::Handle() const
{
    if (FHandle)
        return *FHandle;
    // With saLeading and left-to-right the comparison gives true != false, so AlignLeft. With
    // saLeading and right-to-left, or saTrailing and left-to-right, it gives AlignRight.
    // AlignAbsolute stops Qt from mirroring that choice a second time for right-to-left text.
    const bool rightToLeft = FRec.Flags.Contains(sffDirectionRightToLeft);
    // Leading and trailing follow the reading direction; Qt's absolute flags would not.
    Qt::Alignment align = FRec.Align == saCenter ? Qt::AlignHCenter
                          : (FRec.Align == saLeading) != rightToLeft ? Qt::AlignLeft
                                                                     : Qt::AlignRight;
    auto option = std::make_unique<QTextOption>(align | Qt::AlignAbsolute);
    option->setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option->setWrapMode(FRec.Flags.Contains(sffNoWrap) ? QTextOption::NoWrap
                                                       : QTextOption::WrapAtWordBoundaryOrAnywhere);
    option->setUseDesignMetrics(true);
    QTextOption::Flags flags;
    if (FRec.Flags.Contains(sffMeasureTrailingSpaces))
        flags |= QTextOption::IncludeTrailingSpaces;
    if (FRec.Flags.Contains(sffDisplayFormatControl))
        flags |= QTextOption::ShowDocumentTerminator;
    option->setFlags(flags);
    // Tab stops are distances, each from the one before; Qt wants positions. Qt cannot
    // start the first one elsewhere than at its distance from the line start, so the
    // first tab offset shifts every stop. Stops at no number are left out.
    QList<QTextOption::Tab> tabs;
    // Stops accumulate from the first tab offset. For example, an offset of 10 with distances {20,
    // 30} gives positions 30 and 60. Once position becomes NaN or infinite, it stays that way, so
    // every later stop is dropped as well.
    qreal position = FRec.FirstTabOffset;
    for (float distance : FRec.TabStops) {
        position += distance;
        if (std::isfinite(position))
            tabs.append(QTextOption::Tab(position, QTextOption::LeftTab));
    }
    option->setTabs(tabs);
    FHandle = std::move(option);
    return *FHandle;
}

void TVelkGPStringFormat::Assign(const TPersistent* Source)
{
    // Copies the record and the kind, then always drops the handle and raises a single Changed,
    // even when nothing differs.
    if (const auto* format = dynamic_cast<const TVelkGPStringFormat*>(Source)) {
        FRec = format->FRec;
        FTypographic = format->FTypographic;
        DestroyHandle();
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

std::uint32_t TVelkGPStringFormat::GetFlagMask(TVelkGPStringFormatFlags Flags)
{
    std::uint32_t result = 0;
    // Each flag's ordinal picks its bit. For example, {sffDirectionRightToLeft, sffNoWrap} gives
    // 0x0001 | 0x1000 = 0x1001.
    Flags.ForEach([&](TVelkGPStringFormatFlag flag) { result |= FlagBits[flag]; });
    return result;
}

TVelkGPStringFormatFlags TVelkGPStringFormat::GetFlags(std::uint32_t Bits)
{
    TVelkGPStringFormatFlags result;
    // Bits that match no entry in FlagBits are ignored. For example, 0x1003 gives
    // sffDirectionRightToLeft, sffDirectionVertical and sffNoWrap.
    for (std::size_t i = 0; i < FlagBits.size(); ++i)
        if (Bits & FlagBits[i])
            result.Include(static_cast<TVelkGPStringFormatFlag>(i));
    return result;
}

} // namespace velk
