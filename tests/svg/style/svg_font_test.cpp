/*
 * Tests TSVGFont's SVG font state: a family list, a weight, extended styles, a variant and a
 * preferred size unit. Setting the family list walks it and renames the font after the first entry
 * that is installed or generic. When no entry qualifies, the name is left alone. Setting a weight
 * sets or clears fsBold in the styles. The fixture creates a GUI application first, because
 * QFontDatabase needs one. The remaining tests cover Clear, Assign, CloneAs, published defaults
 * and a binary stream round trip.
 */
#include "platform/binary_reader.h"
#include "platform/binary_writer.h"
#include "svg/style/svg_font.h"
#include "tests/support/gui_application.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <QFontDatabase>
#include <gtest/gtest.h>

using namespace velk;

namespace {

class TSVGFontTest : public ::testing::Test {
protected:
    // Runs once before the suite; the font lookups below need a GUI application.
    static void SetUpTestSuite() { velk::testing::EnsureGuiApplication(); }

    // Two installed families, for the family walk.
    static QStringList InstalledFamilies()
    {
        // Family names containing a comma are left out. mid(0, 2) gives at most two names, fewer
        // when fewer remain, and the test then skips.
        QStringList families = QFontDatabase::families();
        families.removeIf([](const QString& f) { return f.contains(u','); });
        return families.mid(0, 2);
    }
};

} // namespace

TEST_F(TSVGFontTest, TheFirstAvailableOrGenericFamilyBecomesTheName)
{
    const QStringList installed = InstalledFamilies();
    if (installed.size() < 2)
        GTEST_SKIP() << "needs two installed font families";
    const QString a = installed[0], b = installed[1];
    // Gives the name a plain TVelkGPFont reports after SetName. Generic families such as serif are
    // then compared with whatever they resolve to, not with a fixed string.
    const auto resolved = [](const QString& Family) {
        TVelkGPFont font;
        font.SetName(Family);
        return font.Name();
    };
    struct Case {
        QStringList Families;
        QString Name; // empty: unchanged
    };
    // Both installed: the first wins. An unknown first entry is passed over for b. A generic
    // family wins even ahead of an installed one, and the mixed-case Sans-Serif still counts as
    // generic. A list that is all unknown, or empty, keeps the name unchanged.
    const Case cases[] = {
        {{a, b}, a},
        {{u"No Such Family 1"_qs, b, a}, b},
        {{u"serif"_qs, a}, resolved(u"serif"_qs)},
        {{u"No Such Family 1"_qs, u"Sans-Serif"_qs, a}, resolved(u"Sans-Serif"_qs)},
        {{u"No Such Family 1"_qs}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        TSVGFont font;
        const QString before = font.Name();
        TStringList families;
        for (const QString& f : c.Families)
            families.Add(f);
        font.SetFamilies(families);
        EXPECT_EQ(font.Name(), c.Name.isEmpty() ? before : c.Name) << c.Families.join(u',').toStdString();
        // The list keeps every entry, unknown ones included; only the name reflects the walk.
        EXPECT_EQ(font.Families()->Count(), c.Families.size());
    }
}

TEST_F(TSVGFontTest, FamiliesToStringQuotesNamesWithBlanks)
{
    TSVGFont font;
    font.Families()->Add(u"Times New Roman"_qs);
    font.Families()->Add(u"serif"_qs);
    // Entries are joined by a comma and a blank, and a name containing a blank is wrapped in
    // single quotes.
    EXPECT_EQ(font.FamiliesToString(), u"'Times New Roman', serif"_qs);
}

TEST_F(TSVGFontTest, WeightSetsOrClearsBold)
{
    struct Case {
        TSVGFontWeight Weight;
        bool StartBold;
        bool Bold;
    };
    // 600 and up, bold and bolder set fsBold; 500, 100 and lighter clear it; fwNone leaves
    // whatever bold state the font started with.
    const Case cases[] = {
        {fw600, false, true},  {fw900, false, true},    {fwBold, false, true},   {fwBolder, false, true},
        {fw500, true, false},  {fw100, true, false},    {fwLighter, true, false},
        {fwNone, true, true},  {fwNone, false, false},
    };
    for (const Case& c : cases) {
        TSVGFont font;
        // Starting from fwNone makes every later SetWeight a change, except fwNone itself.
        font.SetWeight(fwNone);
        font.SetStyle(c.StartBold ? TFontStyles{fsBold, fsItalic} : TFontStyles{fsItalic});
        int changes = 0;
        font.OnChange = [&](TObject*) { ++changes; };
        font.SetWeight(c.Weight);
        EXPECT_EQ(font.Weight(), c.Weight);
        EXPECT_EQ(font.Style().Contains(fsBold), c.Bold) << c.Weight;
        // Italic survives every case, since only the bold bit is touched.
        EXPECT_TRUE(font.Style().Contains(fsItalic));
        // fwNone fires no change; every other weight fires exactly one, the bold update included.
        EXPECT_EQ(changes, c.Weight == fwNone ? 0 : 1) << c.Weight;
    }
}

TEST_F(TSVGFontTest, IsDecoratedCountsUnderlineStrikeOutAndOverline)
{
    struct Case {
        TFontStyles Style;
        TExtendedFontStyles Extended;
        bool Decorated;
    };
    // Underline, strike-out and overline count as decorations; bold, italic and blink do not.
    const Case cases[] = {
        {{}, {}, false},          {{fsBold, fsItalic}, {}, false}, {{fsUnderline}, {}, true},
        {{fsStrikeOut}, {}, true}, {{}, {fsOverline}, true},        {{}, {fsBlink}, false},
    };
    for (const Case& c : cases) {
        TSVGFont font;
        font.SetStyle(c.Style);
        font.SetExtendStyles(c.Extended);
        EXPECT_EQ(font.IsDecorated(), c.Decorated);
    }
}

TEST_F(TSVGFontTest, ClearKeepsWeightAndNameAndDoesNotWalkTheFamilies)
{
    TSVGFont font;
    font.SetSize(30);
    font.SetStyle({fsItalic, fsBold});
    font.SetExtendStyles({fsOverline});
    font.SetFontVariant(fvSmallCaps);
    font.SetSizePreferredUnit(suPoints);
    font.SetWeight(fw700);
    font.Families()->Add(u"serif"_qs);
    const QString name = font.Name();
    int changes = 0;
    // The wrapper counts family-list changes and still forwards to the original handler, so a walk
    // started by Clear would show up in the count.
    font.Families()->OnChange = [&, walk = font.Families()->OnChange](TObject* Sender) {
        ++changes;
        walk(Sender);
    };
    font.Clear();
    // Clear empties the families without firing their handler. It resets size to 11, styles,
    // variant and unit, yet keeps weight 700 and the name, even though fsBold is gone from the
    // styles.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(font.Families()->Count(), 0);
    EXPECT_EQ(font.Size(), 11.0f);
    EXPECT_EQ(font.Style(), TFontStyles());
    EXPECT_EQ(font.ExtendStyles(), TExtendedFontStyles());
    EXPECT_EQ(font.FontVariant(), fvNormal);
    EXPECT_EQ(font.SizePreferredUnit(), suNone);
    EXPECT_EQ(font.Weight(), fw700);
    EXPECT_EQ(font.Name(), name);
}

TEST_F(TSVGFontTest, AssignAndCloneCarryTheSVGPart)
{
    TSVGFont source;
    source.SetExtendStyles({fsBlink});
    source.SetFontVariant(fvSmallCaps);
    source.SetWeight(fw300);
    source.SetSizePreferredUnit(suFontSize);
    source.Families()->Add(u"monospace"_qs);
    source.SetSize(20);

    TSVGFont target;
    target.Assign(&source);
    const auto clone = source.CloneAs<TSVGFont>();
    for (const TSVGFont* f : {&target, clone.get()}) {
        EXPECT_EQ(f->ExtendStyles(), TExtendedFontStyles{fsBlink});
        EXPECT_EQ(f->FontVariant(), fvSmallCaps);
        EXPECT_EQ(f->Weight(), fw300);
        EXPECT_EQ(f->SizePreferredUnit(), suFontSize);
        EXPECT_EQ(f->FamiliesToString(), u"monospace"_qs);
        EXPECT_EQ(f->Size(), 20.0f);
    }
}

TEST_F(TSVGFontTest, PublishedDefaults)
{
    const TSVGFont font;
    const TClassInfo& info = font.ClassInfo();
    // Each of these four matches its published default on a fresh font.
    for (const char16_t* name : {u"ExtendStyles", u"SizePreferredUnit", u"FontVariant", u"Weight"})
        EXPECT_TRUE(info.FindProperty(name)->HasDefaultValue(font)) << QString::fromUtf16(name).toStdString();
    ASSERT_NE(info.FindProperty(u"Families"), nullptr);
}

TEST_F(TSVGFontTest, BinaryStreamRoundTrip)
{
    TSVGFont font;
    font.SetExtendStyles({fsOverline});
    font.SetSizePreferredUnit(suPoints);
    font.SetFontVariant(fvSmallCaps);
    font.Families()->Add(u"Times New Roman"_qs);
    font.Families()->Add(u"serif"_qs);
    font.SetWeight(fw800);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        // The writer lives in its own scope, so it is destroyed before the buffer is rewound and
        // read.
        TWriter writer(buffer);
        writer.WriteRoot(font);
    }
    buffer.seek(0);
    TSVGFont read;
    TReader reader(buffer);
    reader.ReadRoot(read);
    EXPECT_EQ(read.ExtendStyles(), TExtendedFontStyles{fsOverline});
    EXPECT_EQ(read.SizePreferredUnit(), suPoints);
    EXPECT_EQ(read.FontVariant(), fvSmallCaps);
    EXPECT_EQ(read.FamiliesToString(), u"'Times New Roman', serif"_qs);
    EXPECT_EQ(read.Weight(), fw800);
    // The bold bit comes back set after reading, as weight 800 sets it.
    EXPECT_TRUE(read.Style().Contains(fsBold));
}
