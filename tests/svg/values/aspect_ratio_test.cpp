/*
 * Tests the preserveAspectRatio value. SVGParseAspectRatio reads an optional "defer", an alignment
 * keyword and "meet" or "slice" into a TSVGPreserveAspectRatio, whose setters, Assign and Clear
 * raise OnChange. Text from ToString is parsed back to confirm the two directions agree. The
 * class's published properties are also checked for their order and their defaults.
 */
#include "platform/exceptions.h"
#include "svg/values/aspect_ratio.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace velk;
using velk::testing::MessageOf;

namespace {

// The three values a TSVGPreserveAspectRatio holds, so one table row can state a whole expected
// result.
struct TValues {
    TSVGAlign Align;
    bool Defer;
    bool Slice;
};

void ExpectValues(const TSVGPreserveAspectRatio& A, const TValues& V, const QString& Context)
{
    EXPECT_EQ(A.Align(), V.Align) << Context.toStdString();
    EXPECT_EQ(A.Defer(), V.Defer) << Context.toStdString();
    EXPECT_EQ(A.Slice(), V.Slice) << Context.toStdString();
}

TEST(SVGParseAspectRatio, ReadsDeferAlignmentAndMeetOrSlice)
{
    struct Case {
        const char16_t* Text;
        TValues Expected;
    } cases[] = {
        {u"defer xMidYMid slice", {saXMidYMid, true, true}},
        {u"none", {saNone, false, false}},
        {u"xMinYMax meet", {saXMinYMax, false, false}},
        {u"  xMaxYMid \t  slice ", {saXMaxYMid, false, true}},
        {u"xMidYMid Slice", {saXMidYMid, false, false}},  // keywords compare with case
        {u"XMIDYMID", {saNone, false, false}},
        {u"defer", {saNone, false, false}},               // defer needs a word after it
        {u"defer none slice", {saNone, true, true}},
        {u"slice", {saNone, false, false}},               // the alignment word is "slice"
        {u"xMinYMin slice extra", {saXMinYMin, false, true}},
    };
    for (const Case& c : cases) {
        TSVGPreserveAspectRatio ratio;
        ratio.SetAlign(saXMaxYMax); // every text below replaces it
        SVGParseAspectRatio(c.Text, ratio);
        ExpectValues(ratio, c.Expected, QString::fromUtf16(c.Text));
    }
}

// Blank text leaves the object as it was, and so does text that parses to the values it already
// holds; neither raises anything. Text that changes all three values raises OnChange exactly once,
// not once per field.
TEST(SVGParseAspectRatio, BlankTextChangesNothingAndChangesRaiseOnce)
{
    TSVGPreserveAspectRatio ratio;
    ratio.SetAlign(saXMinYMid);
    int changes = 0;
    ratio.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &ratio);
        ++changes;
    };
    SVGParseAspectRatio(u" \t ", ratio);
    SVGParseAspectRatio(u"xMinYMid meet", ratio);
    EXPECT_EQ(changes, 0);
    ExpectValues(ratio, {saXMinYMid, false, false}, "unchanged");
    SVGParseAspectRatio(u"defer xMaxYMax slice", ratio);
    EXPECT_EQ(changes, 1);
    ExpectValues(ratio, {saXMaxYMax, true, true}, "parsed");
}

// Compact output leaves out "meet", but "defer" and "slice" are still written when set, as the
// compact row with both shows.
TEST(SVGPreserveAspectRatio, ToStringReadsBackAsTheSameValues)
{
    struct Case {
        TValues Values;
        bool Compact;
        const char* Expected;
    } cases[] = {
        {{saXMidYMid, false, false}, false, "xMidYMid meet"},
        {{saXMidYMid, false, false}, true, "xMidYMid"},
        {{saXMinYMin, true, true}, true, "defer xMinYMin slice"},
        {{saXMaxYMax, true, false}, false, "defer xMaxYMax meet"},
        // "none" is written: "meet" alone is no valid value for other readers.
        {{saNone, false, false}, false, "none meet"},
        {{saNone, false, false}, true, "none"},
        {{saNone, true, true}, false, "defer none slice"},
    };
    for (const Case& c : cases) {
        TSVGPreserveAspectRatio ratio;
        ratio.SetAlign(c.Values.Align);
        ratio.SetDefer(c.Values.Defer);
        ratio.SetSlice(c.Values.Slice);
        const QString text = ratio.ToString(c.Compact);
        EXPECT_EQ(text, c.Expected);
        TSVGPreserveAspectRatio read;
        // No row uses this starting alignment, so a matching result shows the parsed text set it.
        read.SetAlign(saXMidYMax);
        SVGParseAspectRatio(text, read);
        ExpectValues(read, c.Values, text);
    }
}

// Setting a value the object already holds raises no change, as the first three calls show against
// the fresh object's saNone, false, false. Assign and Clear each raise a single change for the
// whole update.
TEST(SVGPreserveAspectRatio, ChangeEvents)
{
    TSVGPreserveAspectRatio ratio;
    int changes = 0;
    ratio.OnChange = [&](TObject*) { ++changes; };
    ratio.SetAlign(saNone);
    ratio.SetDefer(false);
    ratio.SetSlice(false);
    EXPECT_EQ(changes, 0);
    ratio.SetSlice(true);
    EXPECT_EQ(changes, 1);

    TSVGPreserveAspectRatio source;
    source.SetAlign(saXMidYMin);
    source.SetDefer(true);
    ratio.Assign(&source);
    EXPECT_EQ(changes, 2);
    ExpectValues(ratio, {saXMidYMin, true, false}, "assigned");

    ratio.Clear();
    EXPECT_EQ(changes, 3);
    ExpectValues(ratio, {saNone, false, false}, "cleared");

    // Assigning from a plain TPersistent raises EConvertError naming both classes.
    TPersistent other;
    EXPECT_EQ(MessageOf<EConvertError>([&] { ratio.Assign(&other); }),
              "Cannot assign a TPersistent to a TSVGPreserveAspectRatio");
}

TEST(SVGPreserveAspectRatio, PublishesAlignDeferSliceWithDefaults)
{
    TSVGPreserveAspectRatio ratio;
    const auto& props = ratio.ClassInfo().Properties();
    ASSERT_EQ(props.size(), 3u);
    EXPECT_EQ(props[0]->Name, "Align");
    EXPECT_EQ(props[1]->Name, "Defer");
    EXPECT_EQ(props[2]->Name, "Slice");
    for (const TPropertyInfo* p : props)
        EXPECT_TRUE(p->HasDefaultValue(ratio)) << p->Name.toStdString();
    // Align is set through its property info as the enum's integer value, after which it no longer
    // reports its default.
    props[0]->Set(ratio, TPropertyValue(std::int64_t{saXMaxYMin}));
    EXPECT_EQ(ratio.Align(), saXMaxYMin);
    EXPECT_FALSE(props[0]->HasDefaultValue(ratio));
}

} // namespace
