/*
 * Exercises the SVG length value: unit factor tables derived from a DPI and a font size,
 * conversion of a raw number between units through the OnUnitFactors handler, percentages resolved
 * through OnRange, change notification, copying and cloning, inheritance along OnGetParent chains
 * in the style property subclasses, and streaming of published properties. Lengths start detached
 * from any element. The helpers below install the same handlers an element would, so each test
 * wires only what it needs before reading values.
 */
#include "platform/binary_reader.h"
#include "platform/binary_writer.h"
#include "svg/values/length.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace velk;

namespace {

// A length whose unit factors are a document's at 96 DPI.
void UseDocumentFactors(TSVGLength& Length, int DPI = 96)
{
    // The handler replaces the whole factor table on every request, so each conversion after this
    // call uses the captured DPI instead of the built-in default table.
    Length.OnUnitFactors = [DPI](const TSVGLength*, TSVGUnitFactors& Factors) { Factors = SVGUnitFactorsForDPI(DPI); };
}

// Parent links between style property lengths, the way elements install them.
void LinkToParent(TSVGStylePropertyLength& Child, TSVGStylePropertyLength& Parent)
{
    // The parent is captured by reference, so it must outlive every read made through the child.
    Child.OnGetParent = [&Parent](const TSVGStylePropertyLength*, TSVGStylePropertyLength*& Result) {
        Result = &Parent;
    };
}

TEST(SVGUnitFactors, DocumentTableFollowsTheDPI)
{
    // The loop indexes the table by unit ordinal from suNone to suPercent, so the expected array
    // holds one factor per enumerator in declaration order.
    const TSVGUnitFactors f = SVGUnitFactorsForDPI(96);
    // Entries such as 96.0f / 72 are float quotients, which is why the loop compares with
    // EXPECT_FLOAT_EQ, a few ULPs of tolerance, instead of exact equality.
    const float expected[] = {1, 1, 96.0f / 72, 96.0f / 72 * 12, 3.7795276f, 37.795276f, 96, 1, 1, 1};
    for (int u = suNone; u <= suPercent; ++u)
        EXPECT_FLOAT_EQ(f[static_cast<std::size_t>(u)], expected[u]) << EnumName(static_cast<TSVGUnit>(u)).toStdString();
    // A DPI below the minimum is clamped: 5 gives the same table as SVGMinDPI.
    EXPECT_EQ(SVGUnitFactorsForDPI(5), SVGUnitFactorsForDPI(SVGMinDPI));
    // A negative DPI is clamped too; the inch factor equals the DPI (96 above), so the result 10
    // is the clamped minimum.
    EXPECT_EQ(SVGUnitFactorsForDPI(-1)[suInches], 10);

    // Per-element factors for a font size of 20 set the em factor to 20 and the ex factor to half
    // of it, 10, while inches keep the document's 96.
    const TSVGUnitFactors element = SVGUnitFactorsForFontSize(f, 20);
    EXPECT_EQ(element[suFontSize], 20);
    EXPECT_EQ(element[suFontXHeight], 10);
    EXPECT_EQ(element[suInches], 96);
}

TEST(SVGNormalizedDiagonal, IsTheRootMeanSquareOfTheSidesWithoutOverflow)
{
    // Root mean square of the sides: sqrt((70² + 10²) / 2) = sqrt(2500) = 50. Equal sides give the
    // side itself, and zero sides give 0 rather than a NaN.
    EXPECT_FLOAT_EQ(SVGNormalizedDiagonal(70, 10), 50);
    EXPECT_FLOAT_EQ(SVGNormalizedDiagonal(200, 200), 200);
    EXPECT_FLOAT_EQ(SVGNormalizedDiagonal(0, 0), 0);
    // Squares of sides near the float limit would overflow in float arithmetic.
    EXPECT_FLOAT_EQ(SVGNormalizedDiagonal(3e38f, 3e38f), 3e38f);
}

TEST(SVGLength, ConvertsThroughItsUnitFactors)
{
    // With no OnUnitFactors handler the built-in table applies, where 10 mm reads as 37.8 px,
    // slightly more than the document table's 37.795.
    TSVGLength plain(10, false, suMillimeters);
    EXPECT_FLOAT_EQ(plain.Pixels(), 37.8f);
    TSVGLength document(10, false, suMillimeters);
    UseDocumentFactors(document);
    EXPECT_NEAR(document.Pixels(), 37.795, 0.0005);
    // AsUnit divides the pixel size by the target unit's factor, so the 37.795 px read back in
    // centimeters is 1.
    EXPECT_NEAR(document.AsUnit(suCentimeters), 1, 1e-6);

    TSVGLength inches(1, false, suInches);
    UseDocumentFactors(inches);
    // SetaUnit converts instead of relabelling: 1 in at 96 DPI becomes Raw 96 in pixels, and the
    // size stays the same.
    inches.SetaUnit(suPixels);
    EXPECT_EQ(inches.Raw(), 96);
    EXPECT_EQ(inches.aUnit(), suPixels);
    // SetAsUnit replaces both unit and number. SetPixels then writes in that unit: 96 px / 96 per
    // inch = Raw 1, while Value still reports user units.
    inches.SetAsUnit(suInches, 2);
    inches.SetPixels(96);
    EXPECT_EQ(inches.Raw(), 1);
    EXPECT_EQ(inches.Value(), 96);

    // A font size of 0: no number of em has a size, and nothing divides by zero.
    TSVGLength em(2, false, suFontSize);
    // A font size of 0 makes the em factor 0. The setter below must then leave Raw untouched
    // instead of dividing by zero.
    em.OnUnitFactors = [](const TSVGLength*, TSVGUnitFactors& Factors) {
        Factors = SVGUnitFactorsForFontSize(DefaultUnitFactors, 0);
    };
    em.SetPixels(5);
    EXPECT_EQ(em.Raw(), 2);
    // Without a handler the default table is used, and 3 px converts to 3 em.
    EXPECT_EQ(TSVGLength(3, false, suPixels).AsUnit(suFontSize), 3);
    TSVGLength pixels(3, false, suPixels);
    pixels.OnUnitFactors = em.OnUnitFactors;
    // With the zero em factor, conversion to em yields 0 instead of an infinity.
    EXPECT_EQ(pixels.AsUnit(suFontSize), 0);
}

TEST(SVGLength, PercentagesResolveThroughTheRangeHandler)
{
    // With DoRange left set, a percentage Value is Min + Raw × (Max − Min), for example 100 + 0.5
    // × (200 − 100) = 150. With no handler, or when the handler clears DoRange, the raw fraction
    // comes back.
    struct Case {
        const char* Name;
        TSVGLengthRangeEvent OnRange;
        float Expected;
    };
    const Case cases[] = {
        {"no handler", nullptr, 0.5f},
        {"range 0..200", [](const TSVGLength*, float&, float& Max, bool&) { Max = 200; }, 100},
        {"range 100..200", [](const TSVGLength*, float& Min, float& Max, bool&) { Min = 100, Max = 200; }, 150},
        {"fraction", [](const TSVGLength*, float&, float& Max, bool& DoRange) { Max = 200, DoRange = false; }, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a fresh 50 % length, so one handler's result cannot leak into the
        // next case.
        TSVGLength length(0.5f, true, suPercent);
        length.OnRange = c.OnRange;
        EXPECT_FLOAT_EQ(length.Value(), c.Expected);
        // Setting a value in user units keeps the percentage and reads back.
        length.SetValue(c.Expected / 2);
        EXPECT_TRUE(length.IsPercent());
        EXPECT_FLOAT_EQ(length.Value(), c.Expected / 2);
    }
    // A length that is not a percentage ignores OnRange and returns its number unchanged.
    TSVGLength notPercent(0.5f, false, suNone);
    notPercent.OnRange = cases[1].OnRange;
    EXPECT_EQ(notPercent.Value(), 0.5f);
    // GetPercentValue applies the mapping with an explicit range: 100 + 0.25 × (200 − 100) = 125.
    EXPECT_EQ(TSVGLength(0.25f, true, suPercent).GetPercentValue(100, 200), 125);
}

TEST(SVGLength, ChangesRaiseTheEventOnlyWhenSomethingChanges)
{
    // Setters compare with the current state first, so writing what is already there raises no
    // OnChange.
    TSVGLength length(5, true, suPercent);
    int changes = 0;
    length.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &length);
        ++changes;
    };
    length.SetRaw(5);
    length.SetIsPercent(true);
    length.SetaUnit(suPercent);
    // With no factors or range handler the current size is already 5, so this write changes
    // nothing.
    length.SetPixels(5);
    EXPECT_EQ(changes, 0);

    length.SetRaw(6);
    length.SetIsPercent(false);
    EXPECT_EQ(changes, 2);
    // Clear counts as one change. It resets Raw to 0 and the unit to suNone, and it restores
    // IsPercent to the default given at construction, which is true here.
    length.Clear();
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(length.Raw(), 0);
    EXPECT_TRUE(length.IsPercent());
    EXPECT_EQ(length.aUnit(), suNone);
    // Initialize counts as one change and also redefines the default percent flag, which is now
    // false.
    length.Initialize(7, false, suPoints);
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(length.DefaultIsPercent());
    // Choosing suPercent through SetAsUnit also turns IsPercent on, and the whole call still
    // raises a single change.
    length.SetAsUnit(suPercent, 0.3f);
    EXPECT_TRUE(length.IsPercent());
    EXPECT_EQ(changes, 5);
}

TEST(SVGLength, AssignAndCloneCopyTheValueNotTheHandlers)
{
    TSVGStylePropertyAutoLength source(ipLetterSpacing);
    // The source differs from every default, so each copied field shows up.
    source.Initialize(3, true, suPoints);
    source.SetAutomatic(false);
    source.SetParentValue(true);
    source.OnRange = [](const TSVGLength*, float&, float&, bool&) {};

    TSVGLength plain;
    // Assign copies the raw number, both percent flags and the unit into a plain TSVGLength, but
    // it leaves the target's handlers empty.
    plain.Assign(&source);
    EXPECT_EQ(plain.Raw(), 3);
    EXPECT_TRUE(plain.IsPercent());
    EXPECT_TRUE(plain.DefaultIsPercent());
    EXPECT_EQ(plain.aUnit(), suPoints);
    EXPECT_FALSE(plain.OnRange);

    // Clone keeps the dynamic type, so subclass state such as the style property, Automatic and
    // ParentValue survives, which Assign into a base object cannot carry.
    const std::unique_ptr<TSVGLength> clone = source.Clone();
    auto* autoClone = dynamic_cast<TSVGStylePropertyAutoLength*>(clone.get());
    ASSERT_NE(autoClone, nullptr);
    EXPECT_EQ(autoClone->StyleProperty(), ipLetterSpacing);
    EXPECT_FALSE(autoClone->Automatic());
    EXPECT_TRUE(autoClone->ParentValue());
    EXPECT_EQ(autoClone->Raw(), 3);

    TSVGBaselineShiftLength shift(ipBaselineShift);
    shift.SetShift(bsSuperscript);
    const std::unique_ptr<TSVGLength> shiftClone = shift.Clone();
    ASSERT_EQ(shiftClone->ClassName(), "TSVGBaselineShiftLength");
    EXPECT_EQ(static_cast<TSVGBaselineShiftLength&>(*shiftClone).Shift(), bsSuperscript);
    // The plain length was assigned from a subclass, yet it clones as TSVGLength because Assign
    // does not change its type.
    EXPECT_EQ(plain.Clone()->ClassName(), "TSVGLength");

    TSVGStylePropertyLength styled;
    // Assigning null to a style property length raises EConvertError with this message.
    EXPECT_EQ(velk::testing::MessageOf<EConvertError>([&] { styled.Assign(nullptr); }),
              "Cannot assign a nil to a TSVGStylePropertyLength");
}

TEST(SVGStylePropertyLength, ParentValueReadsThroughTheParentChain)
{
    TSVGStylePropertyLength root(ipStrokeWidth);
    TSVGStylePropertyLength middle(ipStrokeWidth);
    TSVGStylePropertyLength leaf(ipStrokeWidth);
    root.SetValue(5);
    middle.SetValue(7);
    leaf.SetValue(9);
    // Links are installed before the flags are set, because ParentValue has no parent to read
    // through until OnGetParent exists.
    LinkToParent(middle, root);
    LinkToParent(leaf, middle);
    middle.SetParentValue(true);
    leaf.SetParentValue(true);
    // GetParentValue returns the linked parent whenever a handler exists, and null for the
    // unlinked root.
    EXPECT_EQ(leaf.GetParentValue(), &middle);
    EXPECT_EQ(root.GetParentValue(), nullptr);
    // Value follows the chain while each link has ParentValue set: leaf reads middle, which reads
    // root's 5. Raw still holds the leaf's own 9.
    EXPECT_EQ(leaf.Value(), 5);
    EXPECT_EQ(middle.Value(), 5);
    EXPECT_EQ(leaf.Raw(), 9);

    // Assigning a value takes the length off its parent.
    leaf.SetValue(4);
    EXPECT_FALSE(leaf.ParentValue());
    EXPECT_EQ(leaf.Value(), 4);
    // Assigning the inherited value itself is a change too when the own value differs.
    middle.SetValue(5);
    EXPECT_FALSE(middle.ParentValue());
    EXPECT_EQ(middle.Raw(), 5);
    // The own size counts, not the raw number: 10 differs from 10in.
    TSVGStylePropertyLength inches(ipFontSize);
    // 10 in is not 10 px, so the following SetValue writes, and the pixel size becomes 10.
    inches.SetAsUnit(suInches, 10);
    inches.SetValue(10);
    EXPECT_FLOAT_EQ(inches.Pixels(), 10);

    leaf.SetParentValue(true);
    // Clear also drops the parent flag, so Value is the cleared own value, 0.
    leaf.Clear();
    EXPECT_FALSE(leaf.ParentValue());
    EXPECT_EQ(leaf.Value(), 0);
}

TEST(SVGStylePropertyLength, OwnerEventsSeeTheInheritFlag)
{
    TSVGStylePropertyLength parent(ipKerning);
    TSVGStylePropertyLength length(ipKerning);
    parent.SetValue(3);
    bool ownerSet = false;
    QStringList log;
    // OnGetInherited lets an owner hold the inherit flag. ParentValue reports what this handler
    // returns, but only after a parent handler is installed.
    length.OnGetInherited = [&](const TSVGStylePropertyLength* Sender, bool& IsInherited) {
        EXPECT_EQ(Sender, &length);
        IsInherited = ownerSet;
    };
    length.OnSetInherited = [&](const TSVGStylePropertyLength*, bool IsInherited) {
        ownerSet = IsInherited;
        log += IsInherited ? u"set"_qs : u"cleared"_qs;
    };
    // Without a parent handler the owner is not asked.
    ownerSet = true;
    EXPECT_FALSE(length.ParentValue());
    LinkToParent(length, parent);
    EXPECT_TRUE(length.ParentValue());
    EXPECT_EQ(length.Value(), 3);
    // Setting the flag that is already reported (true) calls no OnSetInherited. Each actual toggle
    // calls it once, giving "cleared" then "set".
    length.SetParentValue(true);
    EXPECT_TRUE(log.isEmpty());
    length.SetParentValue(false);
    length.SetParentValue(true);
    EXPECT_EQ(log, QStringList({u"cleared"_qs, u"set"_qs}));
}

TEST(SVGStylePropertyLength, ACycleOfParentsReadsTheOwnValue)
{
    TSVGStylePropertyAutoLength a(ipWordSpacing);
    TSVGStylePropertyAutoLength b(ipWordSpacing);
    a.SetValue(1);
    b.SetValue(2);
    b.SetAutomatic(false);
    // a and b are linked to each other and both inherit. Reading must stop at the cycle and fall
    // back to each length's own value and own Automatic flag.
    LinkToParent(a, b);
    LinkToParent(b, a);
    a.SetParentValue(true);
    b.SetParentValue(true);
    EXPECT_EQ(a.Value(), 1);
    EXPECT_EQ(b.Value(), 2);
    EXPECT_TRUE(a.Automatic());
    EXPECT_FALSE(b.Automatic());

    TSVGStylePropertyLength self;
    self.SetValue(6);
    // A length that is its own parent is the shortest cycle, and it reads its own 6.
    LinkToParent(self, self);
    self.SetParentValue(true);
    EXPECT_EQ(self.Value(), 6);
}

TEST(SVGStylePropertyLength, AutomaticAndShiftFollowTheParent)
{
    TSVGStylePropertyAutoLength parent(ipKerning);
    TSVGStylePropertyAutoLength child(ipKerning);
    // Automatic defaults to true.
    EXPECT_TRUE(child.Automatic());
    parent.SetAutomatic(false);
    LinkToParent(child, parent);
    child.SetParentValue(true);
    // While inheriting, Automatic reports the parent's false instead of the child's own true.
    EXPECT_FALSE(child.Automatic());
    // Writing the own (unchanged) flag while the parent's differs takes the child off it.
    child.SetAutomatic(true);
    EXPECT_FALSE(child.ParentValue());
    EXPECT_TRUE(child.Automatic());
    child.SetAutomatic(false);
    // Clear drops inheritance and restores the default Automatic true, even though the own flag
    // was just set to false.
    child.Clear();
    EXPECT_TRUE(child.Automatic());

    TSVGBaselineShiftLength shiftParent(ipBaselineShift);
    TSVGBaselineShiftLength shift(ipBaselineShift);
    // Shift defaults to bsBaseline and, like Automatic, follows the parent while inheriting.
    EXPECT_EQ(shift.Shift(), bsBaseline);
    shiftParent.SetShift(bsSubscript);
    LinkToParent(shift, shiftParent);
    shift.SetParentValue(true);
    EXPECT_EQ(shift.Shift(), bsSubscript);
    // A value equal to both the own and the inherited one changes nothing.
    shiftParent.SetShift(bsBaseline);
    int changes = 0;
    shift.OnChange = [&](TObject*) { ++changes; };
    // bsBaseline equals both the own shift and the parent's current one, so nothing is written and
    // the child stays on its parent.
    shift.SetShift(bsBaseline);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(shift.ParentValue());
    // A different value changes the own shift and ends inheritance.
    shift.SetShift(bsLength);
    EXPECT_FALSE(shift.ParentValue());
    EXPECT_EQ(shift.Shift(), bsLength);
    shift.Clear();
    EXPECT_EQ(shift.Shift(), bsBaseline);
}

TEST(SVGLengths, CloneCopiesEveryItemInOrder)
{
    TSVGLengths lengths;
    lengths.Add(std::make_unique<TSVGLength>(1, false, suPoints));
    lengths.Add(std::make_unique<TSVGStylePropertyLength>(ipStrokeWidth));
    // Clone creates new objects of each item's own class, in the same order.
    const std::unique_ptr<TSVGLengths> clone = lengths.Clone();
    ASSERT_EQ(clone->Count(), 2);
    EXPECT_EQ((*clone)[0]->aUnit(), suPoints);
    EXPECT_EQ((*clone)[1]->ClassName(), "TSVGStylePropertyLength");
    EXPECT_NE((*clone)[0], lengths[0]);

    TSVGLengths dest;
    dest.Add(std::make_unique<TSVGLength>());
    dest.Add(std::make_unique<TSVGLength>());
    dest.Add(std::make_unique<TSVGLength>());
    // Cloning into an existing list replaces its three items with copies of the two and returns
    // that same list.
    EXPECT_EQ(&lengths.Clone(dest), &dest);
    EXPECT_EQ(dest.Count(), 2);
    EXPECT_EQ(dest[0]->Raw(), 1);
    // Cloning a list into itself leaves its two items in place.
    lengths.Clone(lengths);
    EXPECT_EQ(lengths.Count(), 2);
}

// Writes Source through the streaming writer into a memory buffer, rewinds, and reads the buffer
// into Dest. The writer lives in its own block, so it is finished before the rewind.
template <typename T>
void RoundTrip(const T& Source, T& Dest)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        TWriter writer(buffer);
        writer.WriteRoot(Source);
    }
    buffer.seek(0);
    TReader reader(buffer);
    reader.ReadRoot(Dest);
}

TEST(SVGLength, StreamsItsPublishedProperties)
{
    TSVGStylePropertyAutoLength source(ipLetterSpacing);
    UseDocumentFactors(source);
    // 2.5 in under DPI-based factors: a reader whose SetaUnit converted the number would change
    // Raw.
    source.SetAsUnit(suInches, 2.5f);
    source.SetAutomatic(false);
    source.SetParentValue(true);

    // The reader sets the unit after the raw number; the number must survive it.
    TSVGStylePropertyAutoLength dest(ipLetterSpacing);
    UseDocumentFactors(dest);
    RoundTrip(source, dest);
    EXPECT_EQ(dest.Raw(), 2.5f);
    EXPECT_EQ(dest.aUnit(), suInches);
    EXPECT_FALSE(dest.IsPercent());
    EXPECT_TRUE(dest.ParentValue());
    EXPECT_FALSE(dest.Automatic());

    TSVGBaselineShiftLength shift(ipBaselineShift);
    // Initialize makes false the default percent flag, so setting IsPercent true afterwards makes
    // it a property that gets stored.
    shift.Initialize(0.5f, false, suPercent);
    shift.SetIsPercent(true);
    shift.SetShift(bsPercentage);
    TSVGBaselineShiftLength shiftDest(ipBaselineShift);
    RoundTrip(shift, shiftDest);
    EXPECT_EQ(shiftDest.Raw(), 0.5f);
    EXPECT_EQ(shiftDest.aUnit(), suPercent);
    EXPECT_TRUE(shiftDest.IsPercent());
    EXPECT_EQ(shiftDest.Shift(), bsPercentage);

    // What is stored: Raw when not 0, IsPercent when not the default, aUnit for real
    // units, Pixels never.
    const auto stored = [](const TSVGLength& Length) {
        QStringList names;
        for (const TPropertyInfo* p : Length.ClassInfo().Properties())
            if (p->IsStored(Length) && !p->HasDefaultValue(Length))
                names += p->Name;
        return names;
    };
    EXPECT_EQ(stored(TSVGLength()), QStringList());
    // A pixel unit is not written, only the nonzero Raw. IsPercent equals its constructor default
    // and is skipped as well.
    EXPECT_EQ(stored(TSVGLength(3, false, suPixels)), QStringList({u"Raw"_qs}));
    EXPECT_EQ(stored(TSVGLength(3, true, suMillimeters)), QStringList({u"Raw"_qs, u"aUnit"_qs}));
    // IsPercent is stored only when it differs from DefaultIsPercent, which is true here from
    // construction.
    TSVGLength changedPercent(3, true, suNone);
    changedPercent.SetIsPercent(false);
    EXPECT_EQ(stored(changedPercent), QStringList({u"Raw"_qs, u"IsPercent"_qs}));
}

} // namespace
