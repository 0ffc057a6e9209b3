/*
 * Tests TSVGStylePropertiesSet, a set of TSVGStyleProperty values that converts to and from text,
 * reports changes through OnChange, publishes one boolean per property and accepts assignment from
 * another set. FromString replaces the whole set with the names it recognises. ToString writes the
 * members in a fixed order that does not depend on the input, so reading text and writing it back
 * normalises it.
 */
#include "platform/exceptions.h"
#include "svg/style/style_properties_set.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace velk;
using velk::testing::MessageOf;

// A name must match an enumerator exactly once its surrounding blanks are trimmed. Unknown names,
// wrong case, a missing or split prefix, and ipNone are all dropped, and duplicates count once.
TEST(TSVGStylePropertiesSet, FromStringTakesExactEnumeratorNames)
{
    struct Case {
        const char16_t* Text;
        TSVGStyleProperties Expected;
        const char16_t* Written;
    };
    const Case cases[] = {
        {u"ipFill, ipStroke, ipBogus", {ipFill, ipStroke}, u"ipFill, ipStroke"},
        {u" ipStroke ,ipFill,ipFill ", {ipFill, ipStroke}, u"ipFill, ipStroke"},
        {u"ipNone, ipWritingMode, ipAlignmentBaseline", {ipAlignmentBaseline, ipWritingMode},
         u"ipAlignmentBaseline, ipWritingMode"},
        {u"ipfill, fill, ip Fill", {}, u""},
        {u"", {}, u""},
    };
    for (const Case& c : cases) {
        // Starting each case from {ipOpacity} shows that FromString replaces the set rather than
        // adding to it, since ipOpacity never survives.
        TSVGStylePropertiesSet set({ipOpacity});
        set.FromString(QString::fromUtf16(c.Text));
        EXPECT_EQ(set.Value(), c.Expected) << QString::fromUtf16(c.Text).toStdString();
        EXPECT_EQ(set.ToString(), QString::fromUtf16(c.Written));
    }
}

// ipNone cannot be read by FromString, but a set built with it still writes it out.
TEST(TSVGStylePropertiesSet, ToStringListsIpNoneToo)
{
    const TSVGStylePropertiesSet set({ipStroke, ipNone});
    EXPECT_EQ(set.ToString(), u"ipNone, ipStroke"_qs);
}

TEST(TSVGStylePropertiesSet, ChangesAreReportedOnlyWhenTheSetChanges)
{
    TSVGStylePropertiesSet set;
    int changes = 0;
    set.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &set);
        ++changes;
    };
    // The first three calls leave the empty set empty, so none of them fires.
    set.SetByIndex(ipFill, false);
    set.SetValue({});
    set.FromString(u"ipBogus");
    EXPECT_EQ(changes, 0);
    set.SetByIndex(ipFill, true);
    EXPECT_TRUE(set.GetByIndex(ipFill));
    // Setting ipFill again and reading 'ipFill' leave the set as it is, so the count stays at one.
    set.SetByIndex(ipFill, true);
    set.FromString(u"ipFill");
    EXPECT_EQ(changes, 1);
    // SetValue and then clearing ipFill are two real changes, which brings the count to three.
    set.SetValue({ipFill, ipStroke});
    set.SetByIndex(ipFill, false);
    EXPECT_EQ(set.Value(), TSVGStyleProperties{ipStroke});
    EXPECT_EQ(changes, 3);
}

// Published names drop the 'ip' prefix, and ipNone has no published property. A false flag is the
// default value, so StrokeWidth reports HasDefaultValue on an empty set, and setting it through
// its info writes into Value.
TEST(TSVGStylePropertiesSet, PublishesOneBooleanPerPropertyWithoutThePrefix)
{
    TSVGStylePropertiesSet set;
    const TClassInfo& info = set.ClassInfo();
    EXPECT_EQ(info.FindProperty(u"None"), nullptr);
    for (const char16_t* name : {u"AlignmentBaseline", u"StrokeWidth", u"WritingMode"})
        ASSERT_NE(info.FindProperty(name), nullptr) << QString::fromUtf16(name).toStdString();
    const TPropertyInfo& width = *info.FindProperty(u"StrokeWidth");
    EXPECT_TRUE(width.HasDefaultValue(set));
    width.Set(set, true);
    EXPECT_EQ(set.Value(), TSVGStyleProperties{ipStrokeWidth});
    EXPECT_EQ(std::get<bool>(width.Get(set)), true);
    EXPECT_EQ(std::get<bool>(info.FindProperty(u"Fill")->Get(set)), false);
}

// Assign from another set copies its value and fires one change. Assigning a plain TPersistent
// raises EConvertError naming both classes.
TEST(TSVGStylePropertiesSet, AssignTakesAnotherSet)
{
    const TSVGStylePropertiesSet source({ipClip, ipCursor});
    TSVGStylePropertiesSet target({ipFill});
    int changes = 0;
    target.OnChange = [&](TObject*) { ++changes; };
    target.Assign(&source);
    EXPECT_EQ(target.Value(), source.Value());
    EXPECT_EQ(changes, 1);
    TPersistent other;
    EXPECT_EQ(MessageOf<EConvertError>([&] { target.Assign(&other); }),
              "Cannot assign a TPersistent to a TSVGStylePropertiesSet");
}
