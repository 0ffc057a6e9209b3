// The document in the binary stream: every kind of element survives a save and a load
// with its values, the framing rules hold, and damaged streams are refused without
// touching the document.

#include "platform/binary_reader.h"
#include "platform/binary_writer.h"
#include "platform/exceptions.h"
#include "svg/core/graphic_element.h"
#include "svg/document/document.h"
#include "svg/shapes/basic_shapes.h"
#include "svg/structure/group.h"
#include "tests/support/gui_application.h"
#include "tests/support/svg_render.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velk {
namespace {

using testing::MessageOf;
using testing::RenderSVG;
using testing::SvgDocumentText;

QByteArray SaveBinary(TSVGDocument& Document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Document.SaveToBinaryStream(buffer);
    return bytes;
}

// Bytes is taken by value because QBuffer needs a non-const QByteArray pointer, so the buffer
// reads a local copy and the caller's array is never changed.
void LoadBinary(TSVGDocument& Document, QByteArray Bytes)
{
    QBuffer buffer(&Bytes);
    buffer.open(QIODevice::ReadOnly);
    Document.LoadFromBinaryStream(buffer);
}

// The bytes as text, names readable and other bytes escaped, so that a failure shows
// where two streams differ.
QString Printable(const QByteArray& Bytes)
{
    QString text;
    for (const char c : Bytes) {
        // Printable ASCII from space to tilde is kept as it is, and any other byte becomes a
        // backslash and two hex digits, so byte 0x0a shows as "\0a"; two streams compared with
        // EXPECT_EQ then print their first difference readably.
        if (c >= ' ' && c <= '~')
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
    }
    return text;
}

QString XmlOf(TSVGDocument& Document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Document.SaveToStream(buffer);
    return QString::fromUtf8(bytes);
}

// The element classes of the tree in document order, with their depth: the XML form
// leaves some elements out (disabled ones), this does not.
QString TreeOf(const TSVGElement& Element, int Depth = 0)
{
    // Each level indents by one more space, so a moved element shows as a changed indent even when
    // the order of class names stays the same.
    QString text = QString(Depth, u' ') + Element.ClassName();
    // An ID is printed only when it is not provisional, so the comparison of two trees depends
    // only on IDs that the elements carry for certain.
    if (!Element.HasProvisionalID())
        text += u' ' + Element.ID();
    text += u'\n';
    for (const TSVGElement* child : Element.Items())
        text += TreeOf(*child, Depth + 1);
    return text;
}

// Name becomes the gtest case name through the lambda of INSTANTIATE_TEST_SUITE_P, and Body is
// wrapped by SvgDocumentText into a whole document.
struct TRoundTripCase {
    const char* Name;
    const char* Body;
};

// One case per kind of element and value object; each draws something in 40 x 40.
const TRoundTripCase RoundTripCases[] = {
    {"rect", R"svg(<rect id="r" x="5%" y="2" width="20" height="1.5em" rx="3" ry="10%" fill="#f00" fill-opacity="0.5"
        stroke="blue" stroke-width="2.5" stroke-dasharray="3 1 2" stroke-dashoffset="1" stroke-linecap="round"
        stroke-linejoin="bevel" stroke-miterlimit="7" transform="rotate(10 20 20)"/>)svg"},
    {"circle and ellipse", R"svg(<circle cx="10" cy="10" r="8" fill="green" opacity="0.75"/>
        <ellipse cx="28" cy="28" rx="10" ry="5" fill="none" stroke="purple" stroke-opacity="0.4"/>)svg"},
    {"line, polyline, polygon", R"svg(<line x1="1" y1="1" x2="39" y2="30" stroke="black" stroke-width="3"/>
        <polyline points="0,40 10,20 20,35 30,5" fill="none" stroke="teal"/>
        <polygon points="20,2 38,38 2,38" fill="orange" fill-rule="evenodd" shape-rendering="crispEdges"/>)svg"},
    {"path with markers", R"svg(<defs><marker id="m" markerWidth="4" markerHeight="4" refX="2" refY="2" orient="auto"
        markerUnits="userSpaceOnUse" viewBox="0 0 4 4"><circle cx="2" cy="2" r="2" fill="red"/></marker></defs>
        <path d="M5 5 L35 5 Q35 35 5 35 z" fill="none" stroke="black" marker-start="url(#m)"
        marker-mid="url(#m)" marker-end="url(#m)"/>)svg"},
    {"groups with inheritance", R"svg(<g fill="red" stroke="blue" stroke-width="4" opacity="0.8" visibility="hidden"
        transform="translate(2 3)"><g fill-opacity="0.5"><rect width="10" height="10" visibility="visible"/>
        <rect x="12" width="10" height="10" fill="inherit"/></g><circle cx="30" cy="30" r="5"
        visibility="visible" color="lime" fill="currentColor" display="inline"/></g>
        <rect x="30" y="0" width="5" height="5" display="none"/>)svg"},
    {"use, symbol, switch, a", R"svg(<defs><symbol id="s" viewBox="0 0 10 10" preserveAspectRatio="xMinYMax slice">
        <rect width="10" height="5" fill="navy"/></symbol><rect id="t" width="5" height="5" fill="olive"/></defs>
        <use xlink:href="#s" x="1" y="1" width="20" height="12"/><use xlink:href="#t" x="30" y="30"/>
        <switch><rect systemLanguage="xx-none" width="40" height="40" fill="red"/>
        <rect y="20" width="10" height="10" fill="maroon"/></switch>
        <a xlink:href="https://example.org/"><circle cx="35" cy="5" r="4" fill="gold"/></a>)svg"},
    {"nested svg", R"svg(<svg x="5" y="5" width="30" height="20" viewBox="0 0 60 20" preserveAspectRatio="none">
        <rect width="60" height="20" fill="pink" stroke="black"/></svg>)svg"},
    {"gradients", R"svg(<defs><linearGradient id="l" x1="0" y1="0" x2="1" y2="1" spreadMethod="reflect"
        gradientTransform="rotate(15)"><stop offset="0" stop-color="red"/><stop offset="50%" stop-color="blue"
        stop-opacity="0.5"/></linearGradient><linearGradient id="l2" xlink:href="#l" x2="0.5"/>
        <radialGradient id="g" cx="40%" cy="50%" r="60%" fx="30%" fy="30%" gradientUnits="objectBoundingBox">
        <stop offset="0.2" stop-color="yellow"/><stop offset="1" stop-color="green"/></radialGradient></defs>
        <rect width="20" height="40" fill="url(#l2)"/><circle cx="30" cy="20" r="10" fill="url(#g)"
        stroke="url(#l)" stroke-width="3"/>)svg"},
    {"pattern", R"svg(<defs><pattern id="p" width="8" height="8" patternUnits="userSpaceOnUse" viewBox="0 0 4 4"
        patternTransform="skewX(10)"><rect width="2" height="2" fill="black"/></pattern></defs>
        <rect width="40" height="40" fill="url(#p)"/>)svg"},
    {"clip path", R"svg(<defs><clipPath id="c" clipPathUnits="objectBoundingBox"><circle cx="0.5" cy="0.5" r="0.4"
        clip-rule="evenodd"/></clipPath></defs><rect width="40" height="40" fill="blue" clip-path="url(#c)"/>)svg"},
    {"embedded image", R"svg(<image x="4" y="4" width="32" height="32" preserveAspectRatio="none"
        xlink:href="data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEklEQVR4nGP4zwAE/0Ho/38GAB7vBPzpVsU+AAAAAElFTkSuQmCC"/>)svg"},
    {"text", R"svg(<text x="2 6 10" y="20" dx="1" dy="0 2" rotate="5 10" font-family="DejaVu Sans" font-size="10"
        font-weight="bold" font-style="italic" letter-spacing="1" word-spacing="2" text-decoration="underline"
        fill="black">Ab<tspan baseline-shift="super" font-size="6" fill="red">c</tspan> d</text>
        <text id="src" x="2" y="35" text-anchor="start" kerning="0" font-variant="small-caps">xyz</text>
        <text x="38" y="35" text-anchor="end" font-size="8"><tref xlink:href="#src"/></text>
        <text x="1" y="28" xml:space="preserve" textLength="30" lengthAdjust="spacingAndGlyphs" font-size="7"
        direction="rtl" unicode-bidi="bidi-override">a  b</text>)svg"},
    {"text on a path", R"svg(<defs><path id="tp" d="M2 30 Q20 0 38 30"/></defs><text font-size="8"
        font-family="DejaVu Serif"><textPath xlink:href="#tp" startOffset="10%" method="stretch"
        spacing="auto">along</textPath></text>)svg"},
    {"style sheet and descriptions", R"svg(<style>.a { fill: #0a0 } #b { stroke: red; stroke-width: 2 }</style>
        <title>The title</title><desc>Line one</desc><metadata><x:meta xmlns:x="urn:x">kept</x:meta></metadata>
        <rect class="a other" width="15" height="15" style="fill-opacity: 0.6"><title>Own</title>
        <desc>First
Second</desc></rect><rect id="b" x="20" width="15" height="15" xml:lang="en"/>
        <script type="text/ecmascript">var x = 1;</script>)svg"},
    {"conditional attributes", R"svg(<rect width="10" height="10" requiredFeatures="http://www.w3.org/TR/SVG11/feature#Shape"
        requiredExtensions="urn:nothing" systemLanguage="en, de"/><circle cx="20" cy="20" r="5"
        writing-mode="tb" direction="rtl" dominant-baseline="middle" alignment-baseline="central"
        glyph-orientation-vertical="90" color-interpolation="linearRGB" color-rendering="optimizeSpeed"
        text-rendering="optimizeLegibility" vector-effect="non-scaling-stroke" cursor="pointer" overflow="visible"/>)svg"},
};

// SetUpTestSuite runs once before the suite's first case, so the GUI application, which the other
// tests need for fonts, exists before any text is laid out or rendered.
class BinaryRoundTrip : public ::testing::TestWithParam<TRoundTripCase> {
protected:
    static void SetUpTestSuite() { testing::EnsureGuiApplication(); }
};

TEST_P(BinaryRoundTrip, LoadsBackWithTheSameTreeValuesAndPicture)
{
    TSVGDocument original;
    // The original is always read from XML, so each case also checks that the XML reader and the
    // binary writer agree on every value.
    original.LoadFromText(SvgDocumentText(QString::fromUtf8(GetParam().Body)));
    TSVGDocument copy;
    // The copy is loaded from the original's binary bytes alone; nothing else passes between the
    // two documents.
    LoadBinary(copy, SaveBinary(original));

    // The class tree is compared first, and it includes disabled elements that the XML comparison
    // below would not show.
    EXPECT_EQ(TreeOf(copy), TreeOf(original));
    // Style rules are not streamed (each element carries what they gave it), so the
    // style element the XML form writes for them is left out of the comparison.
    static const QRegularExpression styleElement(QStringLiteral("\\s*<style[^>]*>[^<]*</style>"));
    // The pattern removes a style element and the whitespace before it only from the original's
    // XML text, because the copy writes none.
    EXPECT_EQ(XmlOf(copy), XmlOf(original).remove(styleElement));
    // A second round trip writes the same bytes: nothing drifts.
    EXPECT_EQ(Printable(SaveBinary(copy)), Printable(SaveBinary(original)));
    // 40 x 40 matches the area that every case of RoundTripCases draws into, so a lost value shows
    // up as changed pixels.
    const QImage expected = RenderSVG(original, QSize(40, 40));
    const QImage actual = RenderSVG(copy, QSize(40, 40));
    EXPECT_EQ(actual, expected);
}

// gtest accepts only letters, digits and underscores in case names, so every other character
// becomes '_'; "line, polyline, polygon" becomes line__polyline__polygon.
INSTANTIATE_TEST_SUITE_P(EveryElementKind, BinaryRoundTrip, ::testing::ValuesIn(RoundTripCases),
                         [](const ::testing::TestParamInfo<TRoundTripCase>& Info) {
                             std::string name;
                             for (const char c : std::string(Info.param.Name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// --- Framing ---

TEST(BinaryDocument, StandAloneAndEmbeddedFraming)
{
    TSVGDocument document;
    // One plain rect keeps the stream short enough that its leading and trailing bytes can be
    // spelled out below.
    document.LoadFromText(SvgDocumentText(u"<rect width=\"5\" height=\"5\"/>"_qs));
    const QByteArray standAlone = SaveBinary(document);
    // The stand-alone form opens with these 18 bytes, and the document's class name is written
    // right after the signature.
    EXPECT_TRUE(standAlone.startsWith(QByteArray("TPF0\x0cTSVGDocument\x00", 18)));
    EXPECT_TRUE(standAlone.endsWith(QByteArray("\x00\x00\x00", 3))); // child item, collection, properties
    // The rect appears as an item of the ChildItems collection, tagged with its ElementClass.
    EXPECT_TRUE(standAlone.contains("\x0a" "ChildItems\x0e\x01\x0c" "ElementClass"));

    QByteArray embedded;
    {
        QBuffer buffer(&embedded);
        buffer.open(QIODevice::WriteOnly);
        // The embedded form writes only the collection, without the stand-alone signature and
        // class name.
        document.SaveToEmbeddedStream(buffer);
    }
    // These are the same two bytes that follow "ChildItems" in the stand-alone stream.
    EXPECT_TRUE(embedded.startsWith("\x0e\x01"));
    // The same entries between the two framings.
    EXPECT_EQ(embedded.mid(2, embedded.size() - 4), standAlone.mid(18, standAlone.size() - 20));

    TSVGDocument copy;
    QBuffer buffer(&embedded);
    buffer.open(QIODevice::ReadOnly);
    copy.LoadFromEmbeddedStream(buffer);
    EXPECT_EQ(TreeOf(copy), TreeOf(document));
    // Loading must stop exactly at the end of the embedded bytes, neither leaving bytes unread nor
    // reading past them.
    EXPECT_EQ(buffer.pos(), embedded.size());
}

// A stream without ChildItems sets the document's own values but does not clear the children,
// unlike the replacement shown in the next test.
TEST(BinaryDocument, WithoutChildrenNoChildItemsAndTheChildrenStay)
{
    TSVGDocument empty;
    empty.SetDPI(120);
    const QByteArray bytes = SaveBinary(empty);
    EXPECT_FALSE(bytes.contains("ChildItems"));

    TSVGDocument target;
    target.LoadFromText(SvgDocumentText(u"<rect id=\"kept\" width=\"5\" height=\"5\"/>"_qs));
    int changes = 0;
    // The handler is attached after LoadFromText, so only the binary load is counted, and it must
    // notify exactly once.
    target.OnChange = [&changes](TObject*) { ++changes; };
    LoadBinary(target, bytes);
    EXPECT_EQ(target.DPI(), 120);
    ASSERT_EQ(target.Count(), 1);
    EXPECT_EQ(target.Child(0)->ID(), u"kept"_qs);
    EXPECT_EQ(changes, 1);
}

TEST(BinaryDocument, ChildrenReplacedAndIDsOwnedByTheDocument)
{
    TSVGDocument source;
    // The two rects share the ID "a", and the gradient is referenced by the first rect, so the
    // loaded copy must rebuild both the ID table and the gradient link.
    source.LoadFromText(SvgDocumentText(
        u"<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/></linearGradient></defs>"
        "<rect id=\"a\" width=\"40\" height=\"40\" fill=\"url(#g)\"/><rect id=\"a\" width=\"1\" height=\"1\"/>"_qs));
    TSVGDocument target;
    target.LoadFromText(SvgDocumentText(u"<circle id=\"a\" r=\"3\"/><circle id=\"old\" r=\"3\"/>"_qs));
    LoadBinary(target, SaveBinary(source));

    EXPECT_EQ(TreeOf(target), TreeOf(source));
    // The target's own elements, including "old", must leave the document's ID table and not just
    // the tree.
    EXPECT_FALSE(target.AllItems().ContainsKey(u"old"_qs));
    TSVGElement* a = nullptr;
    ASSERT_TRUE(target.FindID(u"a"_qs, a));
    // The first carrier of a duplicate ID holds it, as after reading XML.
    EXPECT_EQ(a, target.Child(1));
    EXPECT_EQ(a->Owner(), &target);
    // The gradient must be registered with the target document, not only placed in its tree.
    EXPECT_EQ(target.Gradients().Count(), 1);
    // The gradient has a single red stop, so a rect filled from it is pure red at its centre (20,
    // 20).
    EXPECT_EQ(RenderSVG(target, QSize(40, 40)).pixel(20, 20), qRgb(255, 0, 0));
}

TEST(BinaryDocument, ClassNameMustMatch)
{
    // The local subclass only reports a different class name, which lets the test load a
    // TSVGDocument stream into a document whose expected class differs.
    class TDerivedDocument : public TSVGDocument {
    public:
        static const TClassInfo& StaticClass()
        {
            static const TClassInfo info(u"TDerivedDocument"_qs, &TSVGDocument::StaticClass());
            return info;
        }
        const TClassInfo& ClassInfo() const override { return StaticClass(); }
    };
    TSVGDocument plain;
    plain.LoadFromText(SvgDocumentText(u"<rect width=\"5\" height=\"5\"/>"_qs));
    const QByteArray bytes = SaveBinary(plain);

    TDerivedDocument derived;
    EXPECT_EQ(MessageOf<EReadError>([&] { LoadBinary(derived, bytes); }),
              u"Stream read error: TSVGDocument does not match expected TDerivedDocument class name"_qs);
    // A refused class name leaves the derived document without children.
    EXPECT_EQ(derived.Count(), 0);

    QByteArray renamed = bytes;
    // The index skips the four signature bytes and the one byte before the name, then replaces the
    // name's fourth character.
    renamed[4 + 1 + 3] = 'X'; // "TSVXDocument"
    TSVGDocument other;
    EXPECT_EQ(MessageOf<EReadError>([&] { LoadBinary(other, renamed); }),
              u"Stream read error: TSVXDocument does not match expected TSVGDocument class name"_qs);
}

TEST(BinaryDocument, DisabledElementsAndStyleSetsAreWritten)
{
    TSVGDocument document;
    document.LoadFromText(SvgDocumentText(
        u"<g style=\"fill: red\"><rect id=\"off\" width=\"5\" height=\"5\"/><rect id=\"on\" width=\"5\" height=\"5\" "
        "fill=\"inherit\"/></g>"_qs));
    // The group is the document's only child, and its first rect is disabled after loading so that
    // the binary form has a disabled element to carry.
    auto* group = static_cast<TSVGGraphicElement*>(document.Child(0));
    group->Child(0)->SetEnabled(false);
    // Setting preferred styles directly on the group gives it its own set rather than the
    // parent's, which is checked after the load with ParentPreferredStyles.
    group->SetPreferredStyles(TSVGStylePropertiesSet(TSVGStyleProperties{ipFill, ipStroke}));

    const QByteArray bytes = SaveBinary(document);
    // The disabled rect's ID is present in the bytes, so disabled elements are written even though
    // the XML form leaves them out.
    EXPECT_TRUE(bytes.contains("\x03off"));
    EXPECT_TRUE(bytes.contains("PreferredStyleProperties"));
    TSVGDocument copy;
    LoadBinary(copy, bytes);
    ASSERT_EQ(copy.Count(), 1);
    auto* copiedGroup = static_cast<TSVGGraphicElement*>(copy.Child(0));
    ASSERT_EQ(copiedGroup->Count(), 2);
    EXPECT_FALSE(copiedGroup->Child(0)->Enabled());
    EXPECT_FALSE(copiedGroup->ParentPreferredStyles());
    EXPECT_EQ(copiedGroup->PreferredStyles().Value(), (TSVGStyleProperties{ipFill, ipStroke}));
    auto* on = static_cast<TSVGGraphicElement*>(copiedGroup->Child(1));
    // The "on" rect asked for fill="inherit", so its inherit set must survive and match the
    // original's.
    EXPECT_EQ(on->Inherits().Value(), static_cast<TSVGGraphicElement*>(group->Child(1))->Inherits().Value());
    EXPECT_TRUE(on->IsInherited(ipFill));
    // The group's fill comes from its own style attribute, so it is not inherited.
    EXPECT_FALSE(copiedGroup->IsInherited(ipFill));
    EXPECT_EQ(copiedGroup->Inherits().Value(), group->Inherits().Value());

    // An element whose inherit set is the initial one writes none.
    TSVGDocument plain;
    plain.LoadFromText(SvgDocumentText(u"<rect width=\"5\" height=\"5\"/>"_qs));
    // An element with the initial inherit set writes no InheritedProperties entry at all.
    EXPECT_FALSE(SaveBinary(plain).contains("InheritedProperties"));
}

TEST(BinaryDocument, FilesAreReplacedOnlyWhenWritten)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"drawing.svgb"_qs);
    TSVGDocument document;
    document.LoadFromText(SvgDocumentText(u"<circle id=\"c\" cx=\"20\" cy=\"20\" r=\"9\"/>"_qs));
    document.SaveToBinaryFile(file);
    TSVGDocument copy;
    copy.LoadFromBinaryFile(file);
    EXPECT_EQ(TreeOf(copy), TreeOf(document));
    // Loading records the file name as an absolute path, even though it was given through
    // QTemporaryDir.
    EXPECT_EQ(copy.FileName(), QFileInfo(file).absoluteFilePath());

    // A failed save (a NaN cannot be streamed) leaves the previous file as it was.
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The file's bytes from the successful save are kept so they can be compared after the failed
    // save.
    const QByteArray saved = before.readAll();
    before.close();
    // The raw radius is set to infinity, which the binary writer refuses with EWriteError.
    static_cast<TSVGCircle*>(document.Child(0))->Radius().SetRaw(std::numeric_limits<float>::infinity());
    EXPECT_THROW(document.SaveToBinaryFile(file), EWriteError);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The file on disk must still hold the bytes of the earlier save.
    EXPECT_EQ(before.readAll(), saved);
}

// --- Damaged streams ---

// A stream of the document below with one change applied to its bytes.
struct TDamage {
    const char* Name;
    std::function<QByteArray(QByteArray)> Apply;
    const char16_t* Message; // nullptr: any error
};

// Only the first occurrence of What is replaced; if the piece is absent, a failure naming it is
// recorded, so any change to DamageSource or its DPI that moves a piece shows up here.
QByteArray Replaced(QByteArray Bytes, const QByteArray& What, const QByteArray& With)
{
    const qsizetype at = Bytes.indexOf(What);
    EXPECT_GE(at, 0) << What.toStdString();
    return Bytes.replace(at, What.size(), With);
}

// The bytes of a stand-alone stream whose document holds Depth groups inside each other.
QByteArray NestedGroups(int Depth)
{
    // This is the same 18-byte stand-alone header that the framing test checks.
    QByteArray bytes("TPF0\x0cTSVGDocument\x00", 18);
    // Each copy opens a ChildItems collection holding one TSVGGroup item, nested in the group
    // opened before it.
    const QByteArray item = QByteArray("\x0a" "ChildItems\x0e\x01\x0c" "ElementClass\x06\x09" "TSVGGroup");
    for (int i = 0; i < Depth; ++i)
        bytes += item;
    for (int i = 0; i < Depth; ++i)
        bytes += QByteArray("\x00\x00\x00", 3); // end of the group's entries, the item, the collection
    // Two more zero bytes close the document itself, matching the stand-alone ending of the
    // framing test.
    return bytes + QByteArray("\x00\x00", 2);
}

// Each entry edits the stream of DamageSource saved with DPI 300: "DPI" followed by its value, the
// class name TSVGEllipse and the text "abcdefg" are the pieces that Replaced looks for.
const TDamage Damages[] = {
    {"wrong signature", [](QByteArray b) { return b.replace(0, 4, "TPF1"); }, u"Invalid stream format"},
    {"unknown value kind", [](QByteArray b) { return Replaced(b, "\x03" "DPI\x03", "\x03" "DPI\x16"); },
     u"Invalid stream format"},
    {"value of the wrong kind", [](QByteArray b) { return Replaced(b, "\x03" "DPI\x03", "\x03" "DPI\x09"); },
     u"Invalid property value"},
    {"unknown property", [](QByteArray b) { return Replaced(b, "\x03" "DPI", "\x03" "DPX"); },
     u"Property DPX does not exist"},
    {"unknown nested property", [](QByteArray b) { return Replaced(b, "Raw", "Rax"); }, nullptr},
    {"unknown class", [](QByteArray b) { return Replaced(b, "\x0bTSVGEllipse", "\x0bTSVGEllipsX"); },
     u"Class TSVGEllipsX not found"},
    {"child type refused", [](QByteArray b) { return Replaced(b, "\x0bTSVGEllipse", "\x10TSVGGradientStop"); },
     nullptr},
    {"huge string length",
     [](QByteArray b) { return Replaced(b, "\x06\x07" "abcdefg", "\x0c\xff\xff\xff\x3f" "abcdefg"); },
     u"Stream read error"},
    {"negative length", [](QByteArray b) { return Replaced(b, "\x06\x07" "abcdefg", "\x0c\xff\xff\xff\xff" "abcdefg"); },
     u"Invalid stream format"},
    {"missing end of children", [](QByteArray b) { return b.chopped(1); }, u"Stream read error"},
    {"trailing item", [](QByteArray b) { return b.insert(b.size() - 2, "\x01"); }, nullptr},
    {"nesting beyond the element depth", [](QByteArray) { return NestedGroups(600); },
     u"Stream nesting deeper than 512 levels"},
};

// This fixture ensures the GUI application exists once for the whole table of damaged streams.
class DamagedBinaryStream : public ::testing::TestWithParam<TDamage> {
protected:
    static void SetUpTestSuite() { testing::EnsureGuiApplication(); }
};

// The group, the ellipse and the text give the damage table the class name and the text that its
// replacements look for.
const QString DamageSource = SvgDocumentText(
    u"<g id=\"g\" fill=\"red\"><ellipse cx=\"10\" cy=\"10\" rx=\"5\" ry=\"3\"/><text x=\"1\" y=\"9\">abcdefg</text></g>"_qs);

// A document with content and values of its own, and what it looks like.
struct TTarget {
    TSVGDocument Document;
    int Changes = 0;
    TTarget()
    {
        Document.LoadFromText(SvgDocumentText(u"<rect id=\"before\" width=\"9\" height=\"9\" fill=\"blue\"/>"_qs));
        // The handler is attached after the target's own load, so Changes counts only what the
        // damaged load does.
        Document.OnChange = [this](TObject*) { ++Changes; };
    }
    // The tree, the XML and the DPI are joined, so a change to structure, values or the DPI shows
    // as a different string.
    QString State() { return TreeOf(Document) + XmlOf(Document) + QString::number(Document.DPI()); }
};

TEST_P(DamagedBinaryStream, IsRefusedAndTheDocumentStaysAsItWas)
{
    TSVGDocument source;
    source.LoadFromText(DamageSource);
    source.SetDPI(300); // "DPI" then an Int16
    // The damage is applied to a fresh save of the source on each run, so no case sees another
    // case's edit.
    const QByteArray bytes = GetParam().Apply(SaveBinary(source));

    TTarget target;
    const QString before = target.State();
    QString message = u"no exception"_qs;
    try {
        LoadBinary(target.Document, bytes);
    } catch (const Exception& e) {
        message = e.Message();
    }
    // A null Message accepts any exception text, but the load still has to throw.
    if (GetParam().Message)
        EXPECT_EQ(message, QString::fromUtf16(GetParam().Message));
    else
        EXPECT_NE(message, u"no exception"_qs);
    EXPECT_EQ(target.State(), before);
    // Zero changes means a refused load never reached the point of notifying.
    EXPECT_EQ(target.Changes, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedBinaryStream, ::testing::ValuesIn(Damages),
                         [](const ::testing::TestParamInfo<TDamage>& Info) {
                             std::string name;
                             for (const char c : std::string(Info.param.Name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(DamagedBinaryStreams, EveryPrefixAndEveryFlippedByteIsHandled)
{
    testing::EnsureGuiApplication();
    TSVGDocument source;
    source.LoadFromText(DamageSource);
    const QByteArray bytes = SaveBinary(source);
    // Every proper prefix is refused, with the document untouched.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        TTarget target;
        const QString before = target.State();
        EXPECT_THROW(LoadBinary(target.Document, bytes.first(length)), EFilerError) << length;
        EXPECT_EQ(target.State(), before) << length;
    }
    // A flipped byte either loads or is refused with a filer error; it never crashes,
    // hangs or leaves a half-read document behind.
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        // XOR with 0x01, 0x80 and 0xff flips the lowest bit, the highest bit and all eight bits of
        // the byte.
        for (const char mask : {'\x01', '\x80', '\xff'}) {
            QByteArray damaged = bytes;
            // Each run damages a fresh copy of the bytes, so only one byte differs from the saved
            // stream.
            damaged[at] = static_cast<char>(damaged[at] ^ mask);
            TTarget target;
            const QString before = target.State();
            try {
                LoadBinary(target.Document, damaged);
            } catch (const EFilerError&) {
                // A refused load must leave the target exactly as it was; a flipped byte that
                // still loads is simply accepted.
                EXPECT_EQ(target.State(), before) << at;
            } catch (const Exception&) {
                // Values that read but do not parse (a transform, a number) raise their own
                // errors; the document is still untouched.
                EXPECT_EQ(target.State(), before) << at;
            }
        }
    }
}

TEST(DamagedBinaryStreams, TheDeepestTreeXmlAllowsSurvivesTheBinaryForm)
{
    TSVGDocument deep;
    TSVGElement* parent = &deep;
    // Counting starts at 2, so the document plus SVGMaxElementDepth - 2 nested groups plus the
    // rect make SVGMaxElementDepth levels.
    for (int depth = 2; depth < SVGMaxElementDepth; ++depth)
        parent = parent->Add(std::make_unique<TSVGGroup>(&deep));
    // The innermost element is disabled; TreeOf still lists it, so it is part of the comparison.
    parent->Add(std::make_unique<TSVGRectangle>(&deep))->SetEnabled(false);
    TSVGDocument copy;
    // A tree this deep must load without hitting the depth limit that the damage table tests.
    LoadBinary(copy, SaveBinary(deep));
    EXPECT_EQ(TreeOf(copy), TreeOf(deep));
}

} // namespace
} // namespace velk
