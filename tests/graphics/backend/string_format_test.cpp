/*
 * Tests the string format object: its default record, the generic presets, and the mapping between
 * flag sets and bit masks. Setters must raise one OnChange only when the value really changes, and
 * the tab stop and measurable range arrays must check their indexes. Also covers Assign and Clone,
 * and the Qt text option that Handle builds from the record. TChangeCounter installs an OnChange
 * handler that counts calls, so the counter must stay alive while the format is changed.
 */
#include "graphics/backend/string_format.h"

#include "graphics/backend/canvas.h"
#include "platform/exceptions.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace velk {
namespace {

struct TChangeCounter {
    int Count = 0;
    explicit TChangeCounter(TVelkGPStringFormat& Format)
    {
        // Replaces any handler already set on the format; the lambda captures this, so the counter
        // must outlive every change that follows.
        Format.OnChange = [this](TObject*) { ++Count; };
    }
};

TEST(StringFormatTest, DefaultsAndKinds)
{
    const TVelkGPStringFormat format;
    EXPECT_EQ(format.Rec(), TVelkGPStringFormatRec());
    EXPECT_TRUE(format.Flags().Empty());
    EXPECT_EQ(format.Align(), saLeading);
    EXPECT_EQ(format.LineAlign(), saLeading);
    EXPECT_EQ(format.HotkeyPrefix(), hpNone);
    EXPECT_EQ(format.DigitSubstitutionLanguage(), 0);
    EXPECT_EQ(format.DigitSubstitutionMethod(), sdsUser);
    EXPECT_EQ(format.Trimming(), stCharacter);
    EXPECT_EQ(format.FirstTabOffset(), 0.0f);
    EXPECT_FALSE(format.IsTypographic());

    // The typographic preset has no owner and the default record; it differs from a plain format
    // only in its kind.
    const auto typographic = TVelkGPStringFormat::GenericTypographic();
    EXPECT_TRUE(typographic->IsTypographic());
    EXPECT_EQ(typographic->Owner(), nullptr);
    EXPECT_EQ(typographic->Rec(), TVelkGPStringFormatRec());
    EXPECT_FALSE(TVelkGPStringFormat::GenericDefault()->IsTypographic());
}

TEST(StringFormatTest, FlagBits)
{
    // Each flag corresponds to one bit, which must map back to a set holding only that flag.
    const std::pair<TVelkGPStringFormatFlag, std::uint32_t> cases[] = {
        {sffDirectionRightToLeft, 0x0001}, {sffDirectionVertical, 0x0002}, {sffNoFitBlackBox, 0x0004},
        {sffDisplayFormatControl, 0x0020}, {sffNoFontFallback, 0x0400},    {sffMeasureTrailingSpaces, 0x0800},
        {sffNoWrap, 0x1000},               {sffLineLimit, 0x2000},         {sffNoClip, 0x4000},
    };
    for (const auto& [flag, bit] : cases) {
        EXPECT_EQ(TVelkGPStringFormat::GetFlagMask({flag}), bit) << EnumName(flag).toStdString();
        EXPECT_EQ(TVelkGPStringFormat::GetFlags(bit), TVelkGPStringFormatFlags{flag});
    }
    const TVelkGPStringFormatFlags some{sffNoWrap, sffDirectionRightToLeft, sffNoClip};
    // 0x1000 | 0x0001 | 0x4000 gives 0x5001.
    EXPECT_EQ(TVelkGPStringFormat::GetFlagMask(some), 0x5001u);
    // Bits without a member are dropped.
    EXPECT_EQ(TVelkGPStringFormat::GetFlags(0x5001 | 0x0008 | 0x8000), some);
}

TEST(StringFormatTest, SettersRaiseOneChangeOnlyForNewValues)
{
    TVelkGPStringFormat format;
    TChangeCounter changes(format);
    // Each call sets the value already held, including clearing arrays that are empty, so none may
    // raise OnChange.
    const std::function<void()> sameValue[] = {
        [&] { format.SetFlags({}); },
        [&] { format.SetAlign(saLeading); },
        [&] { format.SetLineAlign(saLeading); },
        [&] { format.SetHotkeyPrefix(hpNone); },
        [&] { format.SetDigitSubstitutionLanguage(0); },
        [&] { format.SetDigitSubstitutionMethod(sdsUser); },
        [&] { format.SetTrimming(stCharacter); },
        [&] { format.SetFirstTabOffset(0); },
        [&] { format.ClearTabStops(); },
        [&] { format.ClearMeasurableCharacterRanges(); },
    };
    for (const auto& set : sameValue)
        set();
    EXPECT_EQ(changes.Count, 0);
    const std::function<void()> newValue[] = {
        [&] { format.SetFlags({sffNoWrap}); },
        [&] { format.SetAlign(saCenter); },
        [&] { format.SetLineAlign(saTrailing); },
        [&] { format.SetHotkeyPrefix(hpShow); },
        [&] { format.SetDigitSubstitutionLanguage(0x0409); },
        [&] { format.SetDigitSubstitutionMethod(sdsNational); },
        [&] { format.SetTrimming(stEllipsisWord); },
        [&] { format.SetFirstTabOffset(4); },
        [&] { format.AddTabStop(10); },
        [&] { format.AddMeasurableCharacterRange({1, 2}); },
    };
    // Each setter must raise exactly one change when the value differs.
    for (const auto& set : newValue) {
        const int before = changes.Count;
        set();
        EXPECT_EQ(changes.Count, before + 1);
    }
}

TEST(StringFormatTest, ArraysAndTheirIndexChecks)
{
    TVelkGPStringFormat format;
    // Add calls return the format, so they chain; deleting index 1 from 10, 20, 30 leaves 10 and
    // 30, and deleting range 0 leaves {5, 1}.
    format.AddTabStop(10).AddTabStop(20).AddTabStop(30);
    format.AddMeasurableCharacterRange({0, 3}).AddMeasurableCharacterRange({5, 1});
    format.DeleteTabStop(1);
    format.DeleteMeasurableCharacterRange(0);
    ASSERT_EQ(format.TabStopCount(), 2);
    EXPECT_EQ(format.TabStops(0), 10.0f);
    EXPECT_EQ(format.TabStops(1), 30.0f);
    ASSERT_EQ(format.MeasurableCharacterRangeCount(), 1);
    EXPECT_EQ(format.MeasurableCharacterRanges(0), (TVelkGPCharacterRange{5, 1}));

    // Indexes equal to the count and negative indexes must throw for both reading and deleting,
    // and the arrays must stay unchanged.
    const std::function<void()> outside[] = {
        [&] { format.DeleteTabStop(2); },
        [&] { format.DeleteTabStop(-1); },
        [&] { format.TabStops(2); },
        [&] { format.DeleteMeasurableCharacterRange(1); },
        [&] { format.MeasurableCharacterRanges(-1); },
    };
    for (const auto& action : outside)
        EXPECT_EQ(testing::MessageOf<EArgumentOutOfRangeException>(action), u"Argument out of range"_qs);
    EXPECT_EQ(format.TabStopCount(), 2);

    format.ClearTabStops();
    format.ClearMeasurableCharacterRanges();
    EXPECT_EQ(format.TabStopCount(), 0);
    EXPECT_EQ(format.MeasurableCharacterRangeCount(), 0);
}

TEST(StringFormatTest, AssignCopiesRecordAndKind)
{
    const auto typographic = TVelkGPStringFormat::GenericTypographic();
    typographic->SetAlign(saTrailing);
    typographic->AddTabStop(12);
    TVelkGPCanvas canvas;
    TVelkGPStringFormat format(&canvas);
    TChangeCounter changes(format);
    // Assign copies the record and the typographic kind from the preset with a single change.
    format.Assign(typographic.get());
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(format.Rec(), typographic->Rec());
    EXPECT_TRUE(format.IsTypographic());

    const auto clone = format.CloneAs<TVelkGPStringFormat>();
    // The clone keeps the owner canvas as well as the record and kind.
    EXPECT_EQ(clone->Owner(), &canvas);
    EXPECT_TRUE(clone->IsTypographic());
    EXPECT_EQ(clone->Rec(), format.Rec());
}

// Requested alignment and flags, with the Qt horizontal alignment and direction they are expected
// to produce.
struct TOptionCase {
    TVelkGPStringAlignment Align;
    TVelkGPStringFormatFlags Flags;
    Qt::Alignment Expected;
    Qt::LayoutDirection Direction;
};

TEST(StringFormatTest, HandleFollowsTheRecord)
{
    // The right-to-left flag mirrors the sides: leading maps to AlignRight and trailing to
    // AlignLeft.
    const TOptionCase cases[] = {
        {saLeading, {}, Qt::AlignLeft, Qt::LeftToRight},
        {saCenter, {}, Qt::AlignHCenter, Qt::LeftToRight},
        {saTrailing, {}, Qt::AlignRight, Qt::LeftToRight},
        {saLeading, {sffDirectionRightToLeft}, Qt::AlignRight, Qt::RightToLeft},
        {saTrailing, {sffDirectionRightToLeft}, Qt::AlignLeft, Qt::RightToLeft},
    };
    for (const TOptionCase& c : cases) {
        TVelkGPStringFormat format;
        format.SetAlign(c.Align);
        format.SetFlags(c.Flags);
        EXPECT_EQ(format.Handle().alignment() & (Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignRight), c.Expected);
        EXPECT_EQ(format.Handle().textDirection(), c.Direction);
    }

    TVelkGPStringFormat format;
    // With no flags the text option wraps at word boundaries or anywhere and leaves trailing
    // spaces out.
    EXPECT_EQ(format.Handle().wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    EXPECT_FALSE(format.Handle().flags() & QTextOption::IncludeTrailingSpaces);
    format.SetFlags({sffNoWrap, sffMeasureTrailingSpaces});
    EXPECT_EQ(format.Handle().wrapMode(), QTextOption::NoWrap);
    EXPECT_TRUE(format.Handle().flags() & QTextOption::IncludeTrailingSpaces);

    // Stops are distances from the previous one, the first from the first tab offset.
    format.SetFirstTabOffset(5);
    // With first offset 5 and stops 10 and 20, the positions are 5 + 10 = 15 and 15 + 20 = 35;
    // after deleting the first stop, 5 + 20 = 25.
    format.AddTabStop(10).AddTabStop(20);
    const QList<QTextOption::Tab> tabs = format.Handle().tabs();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs[0].position, 15);
    EXPECT_EQ(tabs[1].position, 35);
    format.DeleteTabStop(0);
    ASSERT_EQ(format.Handle().tabs().size(), 1);
    EXPECT_EQ(format.Handle().tabs()[0].position, 25);
    // A stop at no number, and the stops after it, are left out.
    format.AddTabStop(std::numeric_limits<float>::quiet_NaN()).AddTabStop(10);
    EXPECT_EQ(format.Handle().tabs().size(), 1);
}

} // namespace
} // namespace velk
