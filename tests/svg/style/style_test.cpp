/*
 * Tests TSVGStyle, a named style rule whose declarations are kept as name=value lines in its
 * StyleValues string list. Declarations come in three ways: from CSS blocks through AddStyle and
 * SetStyle, from an element's attributes through LoadFromXML and AddStyle(Node), and one property
 * at a time through SetStyleProp and the published named properties. OnChange fires once for each
 * call that changes the lines. The lines can stay packed until StyleValues is first asked for, and
 * one test checks that this packed form behaves exactly like a style whose list already exists.
 * Other tests cover Assign, ToString, binary streaming and SVGWithoutImportant.
 */
#include "platform/binary_reader.h"
#include "platform/binary_writer.h"
#include "platform/exceptions.h"
#include "platform/xml/document.h"
#include "svg/style/style.h"
#include "svg/values/aspect_ratio.h"
#include "svg/values/xml_attributes.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace velk;
using velk::testing::MessageOf;

namespace {

// AddStyle returns the known properties it met, with ipNone standing for any unknown name. Names
// keep their case, and blanks and comments around names and values are dropped. A later duplicate
// replaces the earlier value. An empty value still counts as met but stores no line, and a
// declaration with no name is ignored.
TEST(SVGStyle, AddStyleReadsDeclarationBlocks)
{
    struct Case {
        const char16_t* Block;
        const char* Entries;
        TSVGStyleProperties Met;
    } cases[] = {
        {u"fill:red; stroke : blue ;;", "fill=red\nstroke=blue\n", {ipFill, ipStroke}},
        {u"fill:red;fill:green", "fill=green\n", {ipFill}},
        {u"foo:1", "foo=1\n", {ipNone}},
        {u"FILL:red", "FILL=red\n", {ipNone}}, // property names compare with case
        {u"fill: red !important", "fill=red !important\n", {ipFill}},
        {u"/* c */ fill: /* x */ red", "fill=red\n", {ipFill}},
        // A ";" always ends a declaration, also inside url( ).
        {u"fill:url(data:a;b);stroke:red", "fill=url(data:a\nstroke=red\n", {ipFill, ipStroke}},
        {u"fill-opacity:0.5;stroke-width:2px", "fill-opacity=0.5\nstroke-width=2px\n", {ipFillOpacity, ipStrokeWidth}},
        {u"no colon; ; :", "", {}},
        {u"fill:", "", {ipFill}},
        {u" \t\n", "", {}},
    };
    for (const Case& c : cases) {
        TSVGStyle style;
        EXPECT_EQ(style.AddStyle(c.Block), c.Met) << QString::fromUtf16(c.Block).toStdString();
        EXPECT_EQ(style.StyleValues()->Text(), c.Entries) << QString::fromUtf16(c.Block).toStdString();
    }
}

TEST(SVGStyle, LaterDeclarationsReplaceInPlaceAndEmptyValuesRemove)
{
    TSVGStyle style(QString(), u"fill:red; stroke:blue; opacity:1");
    // Fill:green replaces the fill line in its place and keeps the new name's case, while
    // 'opacity:' with no value removes the opacity line; the unknown-case name reports as ipNone.
    EXPECT_EQ(style.AddStyle(u"Fill:green; opacity:"), TSVGStyleProperties({ipNone, ipOpacity}));
    EXPECT_EQ(style.StyleValues()->Text(), "Fill=green\nstroke=blue\n");
    EXPECT_EQ(style.GetStyleProp(ipFill), "green"); // entries are found without regard to case

    // SetStyleProp appends a new name, removes the line when given an empty value, and for ipNone
    // writes nothing, so its lookup stays empty.
    style.SetStyleProp(ipStrokeWidth, u"2"_qs);
    style.SetStyleProp(ipStroke, QString());
    style.SetStyleProp(ipNone, u"x"_qs);
    EXPECT_EQ(style.StyleValues()->Text(), "Fill=green\nstroke-width=2\n");
    EXPECT_EQ(style.GetStyleProp(ipStroke), "");
    EXPECT_EQ(style.GetStyleProp(ipNone), "");

    // SetStyle drops every earlier line before reading the block.
    style.SetStyle(u"stroke:red");
    EXPECT_EQ(style.StyleValues()->Text(), "stroke=red\n");
}

TEST(SVGStyle, ElementAttributesThenItsStyleAttribute)
{
    const TXMLDocument doc = TXMLDocument::LoadFromBytes(
        "<rect xmlns:xlink='http://www.w3.org/1999/xlink' id='r' fill='red' marker='url(#m)'"
        " marker-start='url(#s)' xlink:href='#x' style='fill:blue'/>");
    const TXMLNode node = doc.DocumentElement();
    TSVGStyle style(QString(), u"stroke:black");
    int changes = 0;
    style.OnChange = [&](TObject*) { ++changes; };

    // LoadFromXML replaces the line set by the constructor and fires once, and it keeps the style
    // attribute as a line of its own rather than expanding it.
    style.LoadFromXML(node);
    EXPECT_EQ(changes, 1);
    // Every attribute by its local name, except the marker shorthand.
    EXPECT_EQ(style.StyleValues()->Text(), "id=r\nfill=red\nmarker-start=url(#s)\nhref=#x\nstyle=fill:blue\n");
    // AddStyle(Node) reports ipNone for the unknown attributes id, href and style. The count of
    // ten shows its five lines were added after the five loaded ones, not merged into them.
    EXPECT_EQ(style.AddStyle(node), TSVGStyleProperties({ipNone, ipFill, ipMarkerStart}));
    EXPECT_EQ(style.StyleValues()->Count(), 10); // AddStyle(Node) appends

    style.LoadFromXML(node);
    // Applying the style attribute's text after loading the attributes makes its fill=blue replace
    // fill=red in place.
    style.AddStyle(node.Attribute(u"style"_qs));
    EXPECT_EQ(style.StyleValues()->Text(), "id=r\nfill=blue\nmarker-start=url(#s)\nhref=#x\nstyle=fill:blue\n");
    EXPECT_TRUE(style.IsIgnoredAttribute(u"marker"));
    EXPECT_FALSE(style.IsIgnoredAttribute(u"marker-start"));
}

TEST(SVGStyle, ChangeEvents)
{
    TSVGStyle style;
    int changes = 0;
    style.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &style);
        ++changes;
    };
    // Calls that leave the state as it was fire nothing: enabling a style that is already enabled,
    // clearing an empty name, or adding a blank block.
    style.SetEnabled(true);
    style.SetName(QString());
    style.AddStyle(u"  ");
    EXPECT_EQ(changes, 0);
    style.SetEnabled(false);
    style.SetName(u"rect"_qs);
    EXPECT_EQ(changes, 2);
    // One AddStyle with three declarations fires once, not once per declaration.
    style.AddStyle(u"fill:red;stroke:blue;opacity:0.5");
    EXPECT_EQ(changes, 3);
    style.SetStyle(u"fill:green");
    EXPECT_EQ(changes, 4);
    style.SetStyleProp(ipFill, u"green"_qs); // unchanged text
    EXPECT_EQ(changes, 4);
    // The two SetStyleProp calls inside WithinUpdate on the list fire once together.
    WithinUpdate(*style.StyleValues(), [&] {
        style.SetStyleProp(ipFill, u"red"_qs);
        style.SetStyleProp(ipStroke, u"red"_qs);
    });
    EXPECT_EQ(changes, 5);
}

// The declarations stay packed until the list is asked for; every step must read and
// announce the same as on a style whose list was made first.
TEST(SVGStyle, PackedDeclarationsBehaveAsTheList)
{
    // The attributes include a line break encoded as &#10;, an '=' inside a value, blanks around a
    // value and a name with a capital letter. These are the lines the packed form has to store and
    // split back exactly.
    const TXMLDocument doc = TXMLDocument::LoadFromBytes(
        "<rect x='1' Fill='red' marker='url(#m)' d='M0 0&#10;L1=1' stroke-width=' 2 ' style='Fill:red'/>");
    const TXMLNode node = doc.DocumentElement();
    const std::vector<std::function<void(TSVGStyle&)>> steps = {
        [&](TSVGStyle& S) { S.LoadFromXML(node); },
        // The style attribute's declaration repeats a line as it is; then a comment, and a
        // name that equals "stroke" only as Qt folds it (after the line is there).
        [&](TSVGStyle& S) { S.AddStyle(SVGReadAttribute(node, u"style"_qs)); },
        [](TSVGStyle& S) { S.AddStyle(u"stroke: red; /* a comment */ opacity: 0.7; \u017Ftroke: blue"); },
        [](TSVGStyle& S) { S.AddStyle(u"fill: blue; FILL: green; opacity: 0.5; x:"); },
        [](TSVGStyle& S) { S.SetStyleProp(ipOpacity, u"0.5"_qs); }, // unchanged: no event
        [](TSVGStyle& S) { S.SetStyleProp(ipStrokeWidth, QString()); },
        [](TSVGStyle& S) { S.SetStyleProp(ipStroke, u"url(#a=b)"_qs); },
        [&](TSVGStyle& S) { S.AddStyle(node); },
        [](TSVGStyle& S) { S.SetStyle(u"stroke:red"); },
    };
    // Calling StyleValues on listed creates its list before any step, so listed always works on
    // the list while packed can stay in packed form.
    TSVGStyle packed;
    TSVGStyle listed;
    listed.StyleValues();
    int packedChanges = 0;
    int listedChanges = 0;
    packed.OnChange = [&](TObject*) { ++packedChanges; };
    listed.OnChange = [&](TObject*) { ++listedChanges; };
    // After each step both styles must have fired the same number of events, give equal
    // Declarations, answer every lookup the same, and copy through Assign to the same lines.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i](packed);
        steps[i](listed);
        EXPECT_EQ(packedChanges, listedChanges) << "step " << i;
        EXPECT_EQ(packed.Declarations(), listed.Declarations()) << "step " << i;
        // U+017F folds to "s": names compare as Qt folds them.
        for (const QString& name : {u"fill"_qs, u"FILL"_qs, u"d"_qs, u"stroke"_qs, u"\u017Ftroke"_qs, u"marker"_qs}) {
            // Seeding both values with '?' also checks that a lookup that finds nothing leaves the
            // out value the same way in both.
            QString packedValue = u"?"_qs;
            QString listedValue = u"?"_qs;
            EXPECT_EQ(packed.TryGetValue(name, packedValue), listed.TryGetValue(name, listedValue));
            EXPECT_EQ(packedValue, listedValue) << "step " << i << " " << name.toStdString();
        }
        TSVGStyle copy;
        copy.Assign(&packed);
        EXPECT_EQ(copy.StyleValues()->Text(), listed.StyleValues()->Text()) << "step " << i;
    }
    // The last step's SetStyle leaves only stroke=red.
    EXPECT_EQ(packed.StyleValues()->Text(), "stroke=red\n");
    packed.StyleValues()->Add(u"fill=blue"_qs); // the list made from the packed lines announces too
    // Only packed receives this Add, so it is exactly one event ahead of listed.
    EXPECT_EQ(packedChanges, listedChanges + 1);
    EXPECT_EQ(packed.GetStyleProp(ipFill), "blue");
}

TEST(SVGStyle, AssignAndToString)
{
    TSVGStyle rule(u"rect"_qs, u"fill:red");
    // ToString writes the name, then the lines with their trailing newline, inside braces.
    EXPECT_EQ(rule.ToString(), "rect { fill=red\n }");
    rule.SetEnabled(false);

    TSVGStyle copy;
    int changes = 0;
    copy.OnChange = [&](TObject*) { ++changes; };
    // Assign copies the name and lines and fires once, while Enabled keeps the target's own value.
    copy.Assign(&rule);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(copy.ToString(), "rect { fill=red\n }");
    EXPECT_TRUE(copy.Enabled()); // not copied

    TStringList lines;
    lines.SetText(u"stroke=blue\nfill=none");
    // Assigning a TStringList replaces the lines and keeps the name.
    copy.Assign(&lines);
    EXPECT_EQ(copy.ToString(), "rect { stroke=blue\nfill=none\n }");
    TStringList out;
    out.Assign(&rule); // through TSVGStyle::AssignTo
    EXPECT_EQ(out.Text(), "fill=red\n");

    TPersistent other;
    // In both directions EConvertError names the source class first and the target class second.
    EXPECT_EQ(MessageOf<EConvertError>([&] { copy.Assign(&other); }), "Cannot assign a TPersistent to a TSVGStyle");
    TSVGPreserveAspectRatio ratio;
    EXPECT_EQ(MessageOf<EConvertError>([&] { ratio.Assign(&rule); }),
              "Cannot assign a TSVGStyle to a TSVGPreserveAspectRatio");
}

// A disabled rule is written and then read into a style that already holds opacity:0. Equal
// ToString output shows the name and lines came back and the earlier line was replaced, and
// Enabled must come back false.
TEST(SVGStyle, BinaryStreamRoundTrip)
{
    TSVGStyle rule(u"g > rect"_qs, u"fill:red; stroke-width:2");
    rule.SetEnabled(false);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        TWriter writer(buffer);
        writer.WriteRoot(rule);
    }
    buffer.seek(0);
    TSVGStyle read(QString(), u"opacity:0");
    TReader reader(buffer);
    reader.ReadRoot(read);
    EXPECT_EQ(read.ToString(), rule.ToString());
    EXPECT_FALSE(read.Enabled());
}

// Declaration lines as other writers may stream them: every string kind, 8-bit text
// beyond ASCII, a line longer than 255 bytes, and lines the packed form cannot hold (no
// separator, a NUL) among ordinary ones. Each reads back as the same line, in order, and
// the declarations still answer by name.
TEST(SVGStyle, StreamedDeclarationLinesOfEveryKind)
{
    // The 300 'L' characters push this line past 255 bytes, so it needs the 4-byte length of
    // vaLString.
    const QString longPath = u"d=M0 0"_qs + QString(300, u'L');
    struct TLine {
        QString Text;
        TValueType Kind;
    } lines[] = {
        {u"fill=red"_qs, vaString},
        {u"font-family=Caf\u00e9"_qs, vaString}, // Latin-1 as an 8-bit string
        {longPath, vaLString},
        {u"no separator"_qs, vaString},
        {u"stroke=blue"_qs, vaString},
        {QStringLiteral("title=a") + QChar(0) + u"b"_qs, vaWString},
        {u"opacity=0.5 \u20ac"_qs, vaUTF8String},
    };
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TWriter writer(buffer);
        writer.WriteSignature();
        writer.WriteStr(u"TSVGStyle"_qs);
        writer.WriteStr(QString());
        writer.WritePropName(u"StyleValues.Strings"_qs);
        writer.WriteListBegin();
        for (const TLine& line : lines) {
            writer.WriteValue(line.Kind);
            // vaUTF8String lines are encoded as UTF-8 and the others as Latin-1 bytes; the
            // wide-string case ignores these bytes and writes UTF-16 units.
            const QByteArray text = line.Kind == vaUTF8String ? line.Text.toUtf8() : line.Text.toLatin1();
            switch (line.Kind) {
            case vaString: {
                // A vaString length is a single byte, so every line written this way must stay
                // under 256 bytes.
                const auto length = static_cast<char>(text.size());
                writer.Write(&length, 1);
                writer.Write(text.constData(), text.size());
                break;
            }
            case vaWString: {
                // The vaWString count is in UTF-16 code units, so twice that many bytes follow.
                const auto units = static_cast<std::int32_t>(line.Text.size());
                writer.Write(&units, 4);
                writer.Write(line.Text.utf16(), 2 * qint64{units});
                break;
            }
            default: {
                const auto length = static_cast<std::int32_t>(text.size());
                writer.Write(&length, 4);
                writer.Write(text.constData(), text.size());
            }
            }
        }
        writer.WriteListEnd();
        writer.WriteListEnd();
        writer.WriteListEnd();
    }
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    // Expecting only the streamed lines in a style preloaded with opacity:0 shows that reading
    // replaces the lines.
    TSVGStyle read(QString(), u"opacity:0");
    TReader reader(in);
    reader.ReadRoot(read);
    QStringList expected;
    for (const TLine& line : lines)
        expected += line.Text;
    QStringList actual;
    for (int i = 0; i < read.StyleValues()->Count(); ++i)
        actual += read.StyleValues()->Strings(i);
    EXPECT_EQ(actual, expected);
    // Lookups by name must still work with a line lacking a separator and a line holding a NUL
    // among the others, and the Latin-1 value must come back with its accented character.
    EXPECT_EQ(read.GetStyleProp(ipFill), u"red"_qs);
    EXPECT_EQ(read.GetStyleProp(ipStroke), u"blue"_qs);
    EXPECT_EQ(read.GetStyleProp(ipFontFamily), u"Caf\u00e9"_qs);
}

// Each published property reads and writes one declaration as a QString. The named setter,
// SetStyleProp and the published info all change the same line, and an empty value removes it.
TEST(SVGStyle, NamedPropertiesReadAndWriteTheDeclarations)
{
    struct Case {
        QString (TSVGStyle::*Get)() const;
        void (TSVGStyle::*Set)(const QString&);
        TSVGStyleProperty Property;
        const char16_t* Published;
    };
    const Case cases[] = {
        {&TSVGStyle::Fill, &TSVGStyle::SetFill, ipFill, u"Fill"},
        {&TSVGStyle::Stroke_Width, &TSVGStyle::SetStroke_Width, ipStrokeWidth, u"Stroke_Width"},
        {&TSVGStyle::Glyph_Orientation_horizontal, &TSVGStyle::SetGlyph_Orientation_horizontal,
         ipGlyphOrientationHorizontal, u"Glyph_Orientation_horizontal"},
        {&TSVGStyle::Letter_spacing, &TSVGStyle::SetLetter_spacing, ipLetterSpacing, u"Letter_spacing"},
        {&TSVGStyle::Writing_Mode, &TSVGStyle::SetWriting_Mode, ipWritingMode, u"Writing_Mode"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.Published);
        TSVGStyle style;
        (style.*c.Set)(u"v1"_qs);
        EXPECT_EQ(style.GetStyleProp(c.Property), u"v1"_qs) << name.toStdString();
        style.SetStyleProp(c.Property, u"v2"_qs);
        EXPECT_EQ((style.*c.Get)(), u"v2"_qs) << name.toStdString();
        const TPropertyInfo* published = style.ClassInfo().FindProperty(name);
        ASSERT_NE(published, nullptr) << name.toStdString();
        published->Set(style, u"v3"_qs);
        EXPECT_EQ(std::get<QString>(published->Get(style)), u"v3"_qs) << name.toStdString();
        EXPECT_FALSE(published->IsStored(style)) << name.toStdString(); // StyleValues streams it
        (style.*c.Set)(QString());
        EXPECT_EQ(style.StyleValues()->Count(), 0) << name.toStdString();
    }
    // flood-color and flood-opacity only through GetStyleProp.
    EXPECT_EQ(TSVGStyle::StaticClass().FindProperty(u"Flood_Color"), nullptr);
    EXPECT_EQ(TSVGStyle::StaticClass().FindProperty(u"Flood_Opacity"), nullptr);
}

// SVGWithoutImportant strips a trailing '!important' in any letter case, allowing blanks before
// and after the '!'. It trims the rest and reports whether the marker was found. A word without
// '!', or one with more letters after it, is left as it is.
TEST(SVGWithoutImportant, TakesCSSFormOnly)
{
    struct Case {
        const char16_t* Value;
        const char16_t* Without;
        bool Important;
    } cases[] = {
        {u"red", u"red", false},
        {u" red !important ", u"red", true},
        {u"red!important", u"red", true},
        {u"red ! IMPORTANT", u"red", true},
        {u"!important", u"", true},
        {u"red important", u"red important", false},
        {u"red !importantly", u"red !importantly", false},
        {u"url(#a) !important", u"url(#a)", true},
    };
    for (const Case& c : cases) {
        // Starting important at the opposite of the expected value proves the function sets it in
        // every case, false as well as true.
        bool important = !c.Important;
        EXPECT_EQ(SVGWithoutImportant(c.Value, important).toString(), QString::fromUtf16(c.Without))
            << QString::fromUtf16(c.Value).toStdString();
        EXPECT_EQ(important, c.Important) << QString::fromUtf16(c.Value).toStdString();
    }
}

} // namespace
