/*
 * Tests for TSVGDocument: reading text, streams and files into an element tree with per-document
 * ID and style tables, and the setting, event and saving behaviour around that. Most tests load a
 * markup string, then inspect the tree through Child, AllItems and Styles, or save it with
 * SaveBytes and reparse or compare the bytes. TTestElement reports a chosen element type, so the
 * document files it among its gradients, markers or patterns. TTestPath writes long path data for
 * the line-splitting test. Each test builds its own documents. Nested svg elements are themselves
 * documents that inherit the outer document's settings while reading.
 */
#include "platform/exceptions.h"
#include "platform/xml/document.h"
#include "svg/core/graphic_element.h"
#include "svg/document/document.h"
#include "svg/shapes/basic_shapes.h"
#include "svg/values/features.h"
#include "svg/values/xml_attributes.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace velk;
using velk::testing::MessageOf;

namespace {

// Stand-ins for element classes the document keeps lists of, and for a path whose data
// makes long lines.
class TTestElement : public TSVGGraphicElement {
public:
    // Keeps the type given here; the document files the element into its Gradients, Markers or
    // Patterns list by what SVGType returns once the element has an ID.
    TTestElement(TSVGDocument* aOwner, TSVGElementType Type) : TSVGGraphicElement(aOwner), FType(Type) {}
    TSVGElementType SVGType() const override { return FType; }

private:
    TSVGElementType FType;
};

class TTestPath : public TTestElement {
public:
    // Always reports etPath; the path data is written as given, with no parsing.
    TTestPath(TSVGDocument* aOwner, QString Data) : TTestElement(aOwner, etPath), FData(std::move(Data)) {}

protected:
    // The base class writes the common attributes first; the d attribute then comes last on the
    // element.
    void WriteAttributes(TXMLNode Node) override
    {
        TTestElement::WriteAttributes(Node);
        SVGWriteAttribute(Node, QStringLiteral("d"), FData);
    }

private:
    QString FData;
};

// Turns a null-terminated UTF-16 literal into a QString, so the case tables can keep plain
// char16_t pointers.
QString Text(const char16_t* Value)
{
    return QString::fromUtf16(Value);
}

// Saves into a fresh in-memory buffer and returns everything written. The bytes are the measure of
// equality in many tests. With 0 no path data is split, and the splitting test shows that 32 gives
// the same output.
QByteArray SaveBytes(TSVGDocument& Document, int SplitPathLines = 0)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Document.SaveToStream(buffer, SplitPathLines);
    return buffer.data();
}

TXMLNode Root(const TXMLDocument& XML)
{
    return XML.DocumentElement();
}

// The shared fixture. It holds a root with an ID, a size and a 20 by 10 viewBox; a title and a
// two-line description; one style rule; a layer group carrying classes, lang, systemLanguage and a
// position, with a title and an inner group; and a nested svg holding a group. Only the layer and
// the nested svg become children of the document.
const char16_t* const Drawing =
    u"<svg xmlns='http://www.w3.org/2000/svg' id='root' width='200' height='100' viewBox='0 0 20 10'>"
    u"<title>Drawing</title><desc>first line\nsecond line</desc>"
    u"<style>rect { fill: red }</style>"
    u"<g id='layer' class='a b' lang='en' systemLanguage='en,fr' x='1' y='2'>"
    u"<title>Layer</title><g id='inner'/></g>"
    u"<svg id='nested' width='5' height='5'><g id='deep'/></svg>"
    u"</svg>";

TEST(SVGDocument, StartsWithTheDefaults)
{
    TSVGDocument doc;
    // Both the raw value and the named default set are checked, so a change to either one fails
    // here.
    EXPECT_EQ(doc.Options().Value(), 59u);
    EXPECT_EQ(doc.Options(), SVGDefaultOptions);
    EXPECT_EQ(doc.DPI(), 96);
    EXPECT_EQ(doc.FormatStr(), "0.###");
    EXPECT_EQ(doc.Width(), 100);
    EXPECT_EQ(doc.Height(), 100);
    // With no viewBox the document takes its 100 by 100 default size as the box.
    EXPECT_EQ(doc.ViewBox(), MakeRectF(0, 0, 100, 100));
    EXPECT_EQ(doc.DefaultShapeRendering(), srnGeometricPrecision);
    EXPECT_EQ(doc.DefaultColorRendering(), clrnAuto);
    EXPECT_EQ(doc.DefaultTextRendering(), txrnAuto);
    EXPECT_EQ(doc.DefaultColorInterpolation(), sciSRGB);
    EXPECT_EQ(doc.DefaultAspectRatio().Align(), saNone);
    // The default comes from the system's interface languages joined with commas, so it varies by
    // machine and is compared against the same call.
    EXPECT_EQ(doc.PreferredLanguage(), QLocale::system().uiLanguages().join(u','));
    EXPECT_EQ(doc.SVGType(), etDoc);
    EXPECT_EQ(doc.Count(), 0);
}

TEST(SVGDocument, LoadBuildsTheTreeAndTheIDTable)
{
    TSVGDocument doc;
    doc.LoadFromText(Text(Drawing));
    // Title, desc and style are absorbed into properties and rules, so only the layer and the
    // nested svg count.
    ASSERT_EQ(doc.Count(), 2);
    EXPECT_EQ(doc.ID(), "root");
    EXPECT_EQ(doc.Title(), "Drawing");
    // The description is kept as lines, and Text() ends each line with a newline, hence the one
    // after "second line".
    EXPECT_EQ(doc.Description().Text(), "first line\nsecond line\n");
    EXPECT_EQ(doc.Width(), 200);
    EXPECT_EQ(doc.ViewBox(), MakeRectF(0, 0, 20, 10));
    TSVGElement* layer = doc.AllItems().Get(QStringLiteral("layer"));
    EXPECT_EQ(layer, doc.Child(0));
    EXPECT_EQ(layer->Title(), "Layer");
    // The class attribute splits on whitespace; CommaText joins the parts back with commas.
    EXPECT_EQ(layer->Classes().CommaText(), "a,b");
    EXPECT_EQ(layer->SystemLanguages().CommaText(), "en,fr");
    EXPECT_EQ(doc.AllItems().Get(QStringLiteral("inner"))->Parent(), layer);
    // The style element's rule is filed under its selector and carries the parsed declaration.
    EXPECT_EQ(doc.Styles().Get(QStringLiteral("rect"))->GetStyleProp(ipFill), "red");
}

// Number lists as minifiers write them, without separators where a sign or a second
// decimal point starts the next number: an icon theme's transform failed the whole load.
TEST(SVGDocument, LoadsCompactNumberLists)
{
    // In these attributes a minus sign or a second decimal point starts a new number without any
    // separator.
    TSVGDocument doc;
    doc.LoadFromText(uR"svg(<svg viewBox="0-10 100.5.5">
        <g id="g" transform="matrix(-.5.86603-.86603-.5 2251.45 411.25)"/>
        <polygon id="p" points="0,0-5-5.5.5.5"/></svg>)svg"_qs);
    const auto* group = dynamic_cast<const TSVGGraphicElement*>(doc.AllItems().Get(u"g"_qs));
    ASSERT_NE(group, nullptr);
    // "-.5.86603-.86603-.5" reads as -.5, .86603, -.86603, -.5, then the translation follows. The
    // six values fill the first two rows and the last row of the 3x3 matrix, with 0, 0, 1 as the
    // third column.
    EXPECT_EQ(group->Matrix(), (TMatrix{-0.5f, 0.86603f, 0, -0.86603f, -0.5f, 0, 2251.45f, 411.25f, 1}));
    const auto* polygon = dynamic_cast<const TSVGPolygon*>(doc.AllItems().Get(u"p"_qs));
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->Points(), (TVelkPoints{{0, 0}, {-5, -5.5f}, {0.5f, 0.5f}}));
    // The viewBox reads as 0, -10, 100.5, .5. MakeRectF takes corners here, so the height .5 from
    // the top -10 gives a bottom of -9.5.
    EXPECT_EQ(doc.ViewBox(), MakeRectF(0, -10, 100.5f, -9.5f));
}

TEST(SVGDocument, NestedSvgIsADocumentWithItsOwnIDTable)
{
    TSVGDocument doc;
    doc.LoadFromText(Text(Drawing));
    // The nested svg is the second child and is itself a TSVGDocument.
    auto* nested = dynamic_cast<TSVGDocument*>(doc.Child(1));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->Owner(), &doc);
    EXPECT_EQ(doc.AllItems().Get(QStringLiteral("nested")), nested);
    // The nested element's own ID lands in the outer table, but the IDs inside it stay in its own
    // table.
    EXPECT_FALSE(doc.AllItems().ContainsKey(QStringLiteral("deep")));
    EXPECT_EQ(nested->AllItems().Get(QStringLiteral("deep")), nested->Child(0));
    EXPECT_EQ(nested->Child(0)->Owner(), nested);
}

TEST(SVGDocument, NestedSvgReadsUnderTheOuterDocumentsSettings)
{
    TSVGDocument doc;
    // Without soSkipUnknownXML, the foo inside the nested svg fails the whole load. This shows the
    // nested document reads under the outer document's options.
    doc.SetOptions(doc.Options() - TSVGOptions{soSkipUnknownXML});
    doc.SetDPI(300);
    doc.SetFormatStr(QStringLiteral("0.0"));
    EXPECT_EQ(MessageOf<Exception>([&] { doc.LoadFromText(QStringLiteral("<svg><svg><foo/></svg></svg>")); }),
              "Unknown SVG element <ntElement> in document: foo");

    doc.SetOptions(SVGDefaultOptions);
    doc.LoadFromText(QStringLiteral("<svg><svg><foo/></svg></svg>"));
    const auto* nested = dynamic_cast<TSVGDocument*>(doc.Child(0));
    ASSERT_NE(nested, nullptr);
    // After the reload the nested document carries the outer document's options, DPI, unit factors
    // and format string.
    EXPECT_EQ(nested->Options(), SVGDefaultOptions);
    EXPECT_EQ(nested->DPI(), 300);
    EXPECT_EQ(nested->UnitFactors(), doc.UnitFactors());
    EXPECT_EQ(nested->FormatStr(), "0.0");
}

TEST(SVGDocument, LoadFailuresRaiseTheirMessages)
{
    // Each row gives the text to load, the options set before the load and the exact message the
    // load must raise.
    struct Case {
        const char* Name;
        const char16_t* Text;
        TSVGOptions Options;
        const char* Message;
    } cases[] = {
        {"html root", u"<html><body/></html>", SVGDefaultOptions, "Not a valid SVG document"},
        {"upper-case root", u"<SVG/>", SVGDefaultOptions, "Not a valid SVG document"},
        {"unknown element", u"<svg><foo/></svg>", SVGDefaultOptions - TSVGOptions{soSkipUnknownXML},
         "Unknown SVG element <ntElement> in document: foo"},
        {"unknown element in a group", u"<svg><g><foo/></g></svg>", SVGDefaultOptions - TSVGOptions{soSkipUnknownXML},
         "Unknown SVG element <ntElement> in document: foo"},
        // A repeated selector loads now (it failed with "Duplicates not allowed"); a
        // malformed one still stops the load.
        {"malformed selector", u"<svg><style>rect{fill:red} [x{stroke:blue}</style><g/></svg>", SVGDefaultOptions,
         "Invalid selector: [x"},
        {"repeated ID, unique IDs enforced", u"<svg><g id='a'/><g id='a'/></svg>",
         SVGDefaultOptions + TSVGOptions{soEnforceUniqueID}, "Duplicates not allowed"},
    };
    // A fresh document for every case, so one case's options or content cannot leak into the next.
    for (const Case& c : cases) {
        TSVGDocument doc;
        doc.SetOptions(c.Options);
        EXPECT_EQ(MessageOf<Exception>([&] { doc.LoadFromText(Text(c.Text)); }), c.Message) << c.Name;
    }
}

TEST(SVGDocument, DefaultOptionsSkipUnknownElementsAndLetTheFirstIDWin)
{
    TSVGDocument doc;
    // With default options, foo is dropped together with its text and its child bar. The second g
    // with ID a sits one level deeper than the first.
    doc.LoadFromText(QStringLiteral("<svg><foo>text<bar/></foo><g id='a'/><g><g id='a'/></g></svg>"));
    ASSERT_EQ(doc.Count(), 2);
    // Of two elements with the same ID, the first one read keeps the table entry.
    EXPECT_EQ(doc.AllItems().Get(QStringLiteral("a")), doc.Child(0));
    // The other carrier of the ID takes the entry over.
    doc.Items().Delete(0);
    // Deleting the first carrier hands the entry to the group that still carries the ID.
    EXPECT_EQ(doc.AllItems().Get(QStringLiteral("a")), doc.Child(0)->Child(0));
}

TEST(SVGDocument, ElementsInsideUnknownElementsAreKeptInADefsElement)
{
    TSVGDocument doc;
    doc.LoadFromText(QStringLiteral("<svg><foo id='f' fill='red'><rect id='r'/><bar><circle id='c'/></bar></foo>"
                                    "<switch><foo><rect id='s'/></foo></switch>"
                                    "<g><bar><title>t</title><foo/></bar></g></svg>"));
    // The three children are a defs built for foo's content, the switch and the g.
    ASSERT_EQ(doc.Count(), 3);
    // The unknown element itself (its ID, its attributes) is not kept.
    EXPECT_EQ(doc.Child(0)->SVGType(), etDefs);
    EXPECT_FALSE(doc.AllItems().ContainsKey(QStringLiteral("f")));
    EXPECT_EQ(doc.AllItems().Get(QStringLiteral("r"))->Parent(), doc.Child(0));
    // The circle inside the nested unknown bar ends up two levels under that defs.
    EXPECT_EQ(doc.AllItems().Get(QStringLiteral("c"))->Parent()->Parent(), doc.Child(0));
    // A switch accepts no defs (it would count as a candidate); nothing to keep, no defs.
    // (The last case held a metadata element, which is an element of its own now.)
    EXPECT_FALSE(doc.AllItems().ContainsKey(QStringLiteral("s")));
    // The bar in the g held only a title and another unknown element, so no defs is created and
    // the g stays empty.
    EXPECT_EQ(doc.Child(2)->Count(), 0);
}

TEST(SVGDocument, FailedLoadLeavesTheDocumentUnchanged)
{
    const char16_t* const failures[] = {
        u"<svg><g></svg>", // not well-formed
        u"<html/>",        // not SVG
        u"",
    };
    for (const char16_t* failure : failures) {
        TSVGDocument doc;
        doc.LoadFromText(Text(Drawing));
        int changes = 0;
        // The handler is attached after the good load, so only events from the failing load are
        // counted.
        doc.OnChange = [&changes](TObject*) { ++changes; };
        EXPECT_ANY_THROW(doc.LoadFromText(Text(failure))) << QString::fromUtf16(failure).toStdString();
        // The tree, the ID table and the rule from the first load all survive, and no change is
        // reported.
        EXPECT_EQ(doc.Count(), 2);
        EXPECT_TRUE(doc.AllItems().ContainsKey(QStringLiteral("inner")));
        EXPECT_EQ(doc.Styles().Count(), 1);
        EXPECT_EQ(changes, 0);
    }
}

TEST(SVGDocument, LoadsFromFileStreamAndTextAlike)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("drawing.svg"));
    QByteArray bytes = Text(Drawing).toUtf8();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    TSVGDocument fromFile;
    fromFile.LoadFromFile(path);

    // A stream is read from its position.
    bytes.prepend("garbage");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(7);
    TSVGDocument fromStream;
    fromStream.LoadFromStream(buffer);

    TSVGDocument fromText;
    fromText.LoadFromText(Text(Drawing));
    // The saved bytes serve as the comparison: all three sources must yield the same document.
    EXPECT_EQ(SaveBytes(fromFile), SaveBytes(fromText));
    EXPECT_EQ(SaveBytes(fromStream), SaveBytes(fromText));

    // Only the fixed start of the message is compared, because the rest names the path of the
    // temporary directory.
    EXPECT_EQ(MessageOf<EFOpenError>([&] { fromFile.LoadFromFile(dir.filePath(QStringLiteral("missing.svg"))); })
                  .left(17),
              "Cannot open file ");
}

TEST(SVGDocument, TextIsReadAsItIsWhateverEncodingItsDeclarationNames)
{
    TSVGDocument doc;
    // The text is already decoded, so the declared encoding is ignored; even a character outside
    // Latin-1 comes through.
    doc.LoadFromText(QStringLiteral("<?xml version='1.0' encoding='ISO-8859-1'?><svg><title>\u00E9\u4E2D</title></svg>"));
    EXPECT_EQ(doc.Title(), QStringLiteral("\u00E9\u4E2D"));
    doc.LoadFromText(QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><svg><title>\u00E9</title></svg>"));
    EXPECT_EQ(doc.Title(), QStringLiteral("\u00E9"));
}

// Each row gives the result for the strict check and for the loose check. Only a malformed style
// sheet tells the two apart.
TEST(SVGDocument, IsValidSVGInEveryForm)
{
    struct Case {
        const char* Name;
        const char16_t* Text;
        bool Strict;
        bool Loose;
    } cases[] = {
        {"svg", u"<svg><g/></svg>", true, true},
        {"unknown element skipped", u"<svg><foo/></svg>", true, true},
        {"prefixed root", u"<s:svg xmlns:s='http://www.w3.org/2000/svg'/>", true, true},
        // A repeated selector is valid CSS; it used to fail the strict check.
        {"repeated selector", u"<svg><style>a{} a{}</style></svg>", true, true},
        {"malformed selector", u"<svg><style>[a{}</style></svg>", false, true},
        {"html", u"<html/>", false, false},
        {"upper-case root", u"<SVG/>", false, false},
        {"not well-formed", u"<svg>", false, false},
        {"empty", u"", false, false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        const QString text = Text(c.Text);
        QByteArray bytes = text.toUtf8();
        const QString path = dir.filePath(QString::fromUtf8(c.Name) + QStringLiteral(".svg"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        for (const bool strict : {true, false}) {
            // The text, stream and file overloads must agree for each mode. Note that the text
            // overload takes the strict flag first.
            const bool expected = strict ? c.Strict : c.Loose;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            EXPECT_EQ(TSVGDocument::IsValidSVG(strict, text), expected) << c.Name << " strict " << strict;
            EXPECT_EQ(TSVGDocument::IsValidSVG(buffer, strict), expected) << c.Name << " strict " << strict;
            EXPECT_EQ(TSVGDocument::IsValidSVG(path, strict), expected) << c.Name << " strict " << strict;
        }
    }
    // The overload taking a parsed XML document follows the same rules. An empty XML document is
    // invalid, and a missing file gives false rather than an exception.
    const TXMLDocument xml = TXMLDocument::LoadFromBytes("<svg><style>[a{}</style></svg>");
    EXPECT_FALSE(TSVGDocument::IsValidSVG(xml, true));
    EXPECT_TRUE(TSVGDocument::IsValidSVG(xml, false));
    EXPECT_FALSE(TSVGDocument::IsValidSVG(TXMLDocument(), false));
    EXPECT_FALSE(TSVGDocument::IsValidSVG(dir.filePath(QStringLiteral("missing.svg")), false));
}

TEST(SVGDocument, OnChangeIsRaisedOncePerLoadAndNotInsideAnOuterUpdate)
{
    TSVGDocument doc;
    int changes = 0;
    doc.OnChange = [&changes](TObject* Sender) {
        // The sender is the document itself, not the element being read.
        EXPECT_NE(dynamic_cast<TSVGDocument*>(Sender), nullptr);
        ++changes;
    };
    doc.LoadFromText(Text(Drawing));
    EXPECT_EQ(changes, 1);

    changes = 0;
    doc.BeginUpdate();
    // Inside an outer update bracket, neither the load nor the title change reports anything. The
    // single event comes at the matching EndUpdate.
    doc.LoadFromText(Text(Drawing));
    doc.Child(0)->SetTitle(QStringLiteral("changed"));
    EXPECT_EQ(changes, 0);
    doc.EndUpdate();
    EXPECT_EQ(changes, 1);

    // A load that fails half-way closes its bracket.
    changes = 0;
    // Changing the options raises OnChange itself, so the counter is reset again after the call.
    doc.SetOptions(doc.Options() - TSVGOptions{soSkipUnknownXML});
    changes = 0;
    // The unknown foo fails only after the kept g has been read. The document is left with that
    // child, one change event and a closed update count.
    EXPECT_ANY_THROW(doc.LoadFromText(QStringLiteral("<svg><g id='kept'/><foo/></svg>")));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(doc.Count(), 1);
    EXPECT_EQ(doc.UpdateCount(), 0);
}

TEST(SVGDocument, ParsingEventsSeeEveryElementAlsoInNestedDocuments)
{
    TSVGDocument doc;
    QStringList parsing;
    QStringList parsed;
    doc.OnParsingNode = [&](TSVGElement* Sender, TXMLNode Node) {
        // The element that receives the node is marked as reading while the event runs.
        EXPECT_TRUE(Sender->ElementState().Contains(esReading));
        parsing += Node.LocalName();
    };
    doc.OnParsedNode = [&](TObject* Sender, TSVGElement* Element) {
        EXPECT_EQ(Sender, &doc);
        parsed += Element->SVGTypeName();
    };
    doc.LoadFromText(QStringLiteral("<svg><g><g/></g><svg><g/></svg></svg>"));
    // OnParsingNode fires before each element is read, in document order. The list starts with the
    // root svg and includes the nested svg's elements.
    EXPECT_EQ(parsing.join(u' '), "svg g g svg g");
    // OnParsedNode fires once an element is complete, so children come before their parents: inner
    // g, outer g, nested g, nested svg, then the root. The sender is always the outer document.
    EXPECT_EQ(parsed.join(u' '), "g g g svg svg");
    EXPECT_FALSE(doc.ElementState().Contains(esReading));
    EXPECT_FALSE(doc.Child(0)->ElementState().Contains(esReading));
}

TEST(SVGDocument, StyleElementsBecomeRulesOfTheirDocument)
{
    TSVGDocument doc;
    doc.LoadFromText(QStringLiteral("<svg>"
                                    "<style><![CDATA[ g, rect { fill: red } ]]></style>"
                                    "<g><style>/* c */ circle{stroke:blue}</style></g>"
                                    "<svg><style>line{fill:none}</style></svg>"
                                    "</svg>"));
    // The rule table is iterated as key and value pairs; the keys are sorted so the check does not
    // depend on storage order.
    QStringList selectors;
    for (const auto& pair : doc.Styles())
        selectors += pair.Key;
    selectors.sort();
    // A CDATA section and a comment are both read. The list "g, rect" gives one rule per selector,
    // and a style element inside a group still feeds the outer document.
    EXPECT_EQ(selectors.join(u' '), "circle g rect");
    EXPECT_EQ(doc.Styles().Get(QStringLiteral("g"))->GetStyleProp(ipFill), "red");
    EXPECT_EQ(doc.Styles().Get(QStringLiteral("rect"))->GetStyleProp(ipFill), "red");
    const auto* nested = dynamic_cast<TSVGDocument*>(doc.Child(1));
    ASSERT_NE(nested, nullptr);
    // The nested svg's style element goes only into the nested document's table.
    EXPECT_EQ(nested->Styles().Count(), 1);
    EXPECT_TRUE(nested->Styles().ContainsKey(QStringLiteral("line")));
}

TEST(SVGDocument, RuleTableRaisesItsEvents)
{
    TSVGDocument doc;
    QStringList events;
    doc.OnAddStyle = [&](TObject* Sender, TSVGStyle* Style) {
        EXPECT_EQ(Sender, &doc);
        events += QStringLiteral("add ") + Style->Name();
    };
    doc.OnRemoveStyle = [&](TObject*, TSVGStyle* Style) { events += QStringLiteral("remove ") + Style->Name(); };
    doc.OnChange = [&](TObject*) { events += QStringLiteral("change"); };

    TSVGStyle* rect = doc.AddStyleRule(QStringLiteral("rect"), QStringLiteral("fill: red"));
    // ToString gives the selector followed by the declarations in name=value lines.
    EXPECT_EQ(rect->ToString(), "rect { fill=red\n }");
    // A repeated selector adds a second rule under a key of its own (it used to raise
    // "Duplicates not allowed"); a descendant selector is one rule (it used to be two).
    TSVGStyle* again = doc.AddStyleRule(QStringLiteral("rect"), {});
    EXPECT_EQ(doc.Styles().Get(QStringLiteral("rect")), rect);
    EXPECT_EQ(doc.Styles().Get(QStringLiteral("rect /*2*/")), again);
    EXPECT_EQ(again->Name(), "rect");
    doc.AddStyleSheet(QStringLiteral("g circle { stroke: blue }"));
    // Each addition raises the add event first and OnChange after it.
    EXPECT_EQ(events.join(u", "), "add rect, change, add rect, change, add g circle, change");

    events.clear();
    // Remove raises its events before the rule is freed, so the handler can still read the name.
    doc.Styles().Remove(QStringLiteral("rect")); // freed after the event
    // ExtractPair hands the rule to the caller, who must free it, but still raises the remove
    // event.
    const std::unique_ptr<TSVGStyle> extracted(doc.Styles().ExtractPair(QStringLiteral("g circle")).Value);
    EXPECT_EQ(extracted->Name(), "g circle");
    // Clear removes the remaining repeated rule, which reports its Name "rect".
    doc.Clear();
    EXPECT_EQ(doc.Styles().Count(), 0);
    EXPECT_EQ(events.join(u", "), "remove rect, change, remove g circle, change, remove rect, change");
}

TEST(SVGDocument, SetStylesAndAssignCopyTheRules)
{
    TSVGDocument source;
    source.AddStyleSheet(QStringLiteral("a, b { fill: red }"));
    source.Styles().Get(QStringLiteral("b"))->SetEnabled(false);
    TSVGDocument doc;
    doc.AddStyleRule(QStringLiteral("old"), {});
    // SetStyles drops the existing rules, including "old", and fills the table with copies of the
    // source's rules.
    doc.SetStyles(source.Styles());
    ASSERT_EQ(doc.Styles().Count(), 2);
    EXPECT_FALSE(doc.Styles().ContainsKey(QStringLiteral("old")));
    // The copies are separate objects that keep the values and the disabled flag.
    EXPECT_NE(doc.Styles().Get(QStringLiteral("a")), source.Styles().Get(QStringLiteral("a")));
    EXPECT_EQ(doc.Styles().Get(QStringLiteral("a"))->GetStyleProp(ipFill), "red");
    EXPECT_FALSE(doc.Styles().Get(QStringLiteral("b"))->Enabled());

    source.SetDPI(200);
    source.SetFormatStr(QStringLiteral("0.0"));
    source.LoadFromText(Text(Drawing));
    // Clone with no owner gives a free-standing document. It copies the settings and the rules,
    // and its elements are owned by the copy.
    const std::unique_ptr<TSVGElement> clone = source.Clone(nullptr);
    auto& copy = dynamic_cast<TSVGDocument&>(*clone);
    EXPECT_EQ(copy.DPI(), 200);
    EXPECT_EQ(copy.FormatStr(), "0.0");
    EXPECT_TRUE(copy.Styles().ContainsKey(QStringLiteral("rect")));
    EXPECT_EQ(copy.AllItems().Get(QStringLiteral("inner"))->Owner(), &copy);
    EXPECT_EQ(SaveBytes(copy), SaveBytes(source));
}

TEST(SVGDocument, ClearKeepsTheSettings)
{
    TSVGDocument doc;
    const TSVGOptions options = SVGDefaultOptions + TSVGOptions{soExportDisabled};
    doc.SetDPI(200);
    doc.SetOptions(options);
    doc.SetFormatStr(QStringLiteral("0.0"));
    doc.SetPreferredLanguage(QStringLiteral("de,fr"));
    doc.DefaultAspectRatio().SetAlign(saXMidYMid);
    doc.LoadFromText(Text(Drawing));
    // Clear removes the content (children, IDs, rules, title) but none of the settings set before
    // the load.
    doc.Clear();
    EXPECT_EQ(doc.Count(), 0);
    EXPECT_TRUE(doc.AllItems().Empty());
    EXPECT_EQ(doc.Styles().Count(), 0);
    EXPECT_EQ(doc.Title(), "");
    EXPECT_EQ(doc.DPI(), 200);
    EXPECT_EQ(doc.Options(), options);
    EXPECT_EQ(doc.FormatStr(), "0.0");
    EXPECT_EQ(doc.PreferredLanguage(), "de,fr");
    EXPECT_EQ(doc.DefaultAspectRatio().Align(), saXMidYMid);
}

TEST(SVGDocument, DPIGivesTheUnitFactors)
{
    TSVGDocument doc;
    int changes = 0;
    doc.OnChange = [&changes](TObject*) { ++changes; };
    struct Case {
        TSVGUnit Unit;
        double Factor;
    } cases[] = {
        {suNone, 1},         {suPixels, 1},           {suPoints, 96.0 / 72},
        {suPicas, 96.0 / 6}, {suMillimeters, 96 / 25.4}, {suCentimeters, 96 / 2.54},
        {suInches, 96},      {suFontSize, 1},         {suFontXHeight, 1},
        {suPercent, 1},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(doc.UnitFactors()[c.Unit], static_cast<float>(c.Factor)) << EnumName(c.Unit).toStdString();

    // A DPI of 5 reads back as 10, and the factors follow from the stored 10: an inch is 10 pixels
    // and a point 10/72.
    doc.SetDPI(5);
    EXPECT_EQ(doc.DPI(), 10);
    EXPECT_FLOAT_EQ(doc.UnitFactors()[suInches], 10);
    EXPECT_FLOAT_EQ(doc.UnitFactors()[suPoints], 10.0f / 72);
    EXPECT_EQ(doc.GetUnitFactors(), doc.UnitFactors());
    // DPI changes raise no OnChange.
    EXPECT_EQ(changes, 0);
}

TEST(SVGDocument, FormatStrIsCheckedBeforeItIsStored)
{
    TSVGDocument doc;
    doc.SetFormatStr(QStringLiteral("0.0"));
    EXPECT_EQ(doc.FormatStr(), "0.0");
    // The invalid format raises EConvertError and leaves the previous format in place.
    EXPECT_EQ(MessageOf<EConvertError>([&] { doc.SetFormatStr(QStringLiteral("0;0;0;0")); }),
              "Format '0;0;0;0' invalid or incompatible with argument");
    EXPECT_EQ(doc.FormatStr(), "0.0");

    doc.SetWidth(12.345f);
    const TXMLDocument xml = TXMLDocument::LoadFromBytes(SaveBytes(doc));
    // With "0.0" the width 12.345 is written with one decimal place.
    EXPECT_EQ(Root(xml).Attribute(QStringLiteral("width")), "12.3");
}

TEST(SVGDocument, OptionsChangeRaisesOnChange)
{
    TSVGDocument doc;
    int changes = 0;
    doc.OnChange = [&changes](TObject*) { ++changes; };
    // Setting the options to their current value reports nothing; only an actual change raises
    // OnChange.
    doc.SetOptions(SVGDefaultOptions);
    EXPECT_EQ(changes, 0);
    doc.SetOptions(SVGDefaultOptions + TSVGOptions{soUseFillText});
    EXPECT_EQ(changes, 1);
    // The default rendering setters report their change as well.
    doc.SetDefaultShapeRendering(srnCrispEdges);
    EXPECT_EQ(doc.DefaultShapeRendering(), srnCrispEdges);
    EXPECT_EQ(changes, 2);
}

TEST(SVGDocument, SavedDocumentDeclaresTheNamespacesAndVersion)
{
    TSVGDocument doc;
    // Even an empty document saves a root with the SVG and XLink namespaces, the version and its
    // default size and viewBox.
    const TXMLDocument xml = TXMLDocument::LoadFromBytes(SaveBytes(doc));
    const TXMLNode root = Root(xml);
    EXPECT_EQ(root.LocalName(), "svg");
    EXPECT_EQ(root.NamespaceURI(), SVGNamespaceURI);
    EXPECT_EQ(root.FindNamespaceURI(QStringLiteral("xlink")), XLinkNamespaceURI);
    EXPECT_EQ(root.Attribute(QStringLiteral("version")), "1.1");
    EXPECT_EQ(root.Attribute(QStringLiteral("viewBox")), "0 0 100 100");
    EXPECT_EQ(root.Attribute(QStringLiteral("width")), "100");
}

TEST(SVGDocument, CompactExportOmitsZeroPositions)
{
    struct Case {
        bool Compact;
        bool XWritten;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        TSVGDocument doc;
        doc.SetOptions(c.Compact ? SVGDefaultOptions : SVGDefaultOptions - TSVGOptions{soCompactExport});
        doc.SetY(3);
        const TXMLDocument xml = TXMLDocument::LoadFromBytes(SaveBytes(doc));
        // With soCompactExport a zero x is left out, while the nonzero y is written either way.
        EXPECT_EQ(Root(xml).HasAttribute(QStringLiteral("x")), c.XWritten) << c.Compact;
        EXPECT_EQ(Root(xml).Attribute(QStringLiteral("y")), "3") << c.Compact;
    }
}

TEST(SVGDocument, SavingSkipsDisabledElementsAndAsksOnSavingElement)
{
    struct Case {
        bool ExportDisabled;
        bool Veto;
        const char* Written;
    } cases[] = {
        {false, false, "a"},
        {true, false, "a b"},
        {true, true, "b"},
    };
    for (const Case& c : cases) {
        TSVGDocument doc;
        doc.LoadFromText(QStringLiteral("<svg><g id='a'/><g id='b'/></svg>"));
        doc.AllItems().Get(QStringLiteral("b"))->SetEnabled(false);
        if (c.ExportDisabled)
            doc.SetOptions(doc.Options() + TSVGOptions{soExportDisabled});
        QStringList saved;
        // DoSave arrives as true, and setting it to false skips that element.
        doc.OnSavingElement = [&](TObject*, TSVGElement* Element, TXMLNode, bool& DoSave) {
            EXPECT_TRUE(DoSave);
            DoSave = !(c.Veto && Element->ID() == u"a");
        };
        // This event also fires for the document itself, which has no ID of its own and is left
        // out of the list.
        doc.OnSavedElement = [&](TObject*, TSVGElement* Element, TXMLNode) {
            // The element is marked as writing while the event runs, and the mark is gone after
            // the save.
            EXPECT_TRUE(Element->ElementState().Contains(esWriting));
            if (Element != &doc)
                saved += Element->ID();
        };
        SaveBytes(doc);
        // Disabled elements are skipped unless soExportDisabled is set. The veto on a removes it
        // even though it is enabled.
        EXPECT_EQ(saved.join(u' '), c.Written) << c.ExportDisabled << c.Veto;
        EXPECT_FALSE(doc.Child(0)->ElementState().Contains(esWriting));
    }
}

TEST(SVGDocument, SaveAndLoadRoundTrip)
{
    TSVGDocument doc;
    doc.LoadFromText(Text(Drawing));
    doc.AddStyleSheet(QStringLiteral("g { stroke: blue; stroke-width: 2 } circle { fill: none }"));
    doc.Styles().Get(QStringLiteral("circle"))->SetEnabled(false);
    // Rules added after a load take effect once the cascade runs again; saving writes
    // the values it gave.
    doc.ApplyStyles();
    const QByteArray saved = SaveBytes(doc);

    TSVGDocument copy;
    copy.LoadFromText(QString::fromUtf8(saved));
    // Saving the reloaded copy reproduces the same bytes.
    EXPECT_EQ(SaveBytes(copy), saved);
    EXPECT_EQ(copy.ID(), "root");
    EXPECT_EQ(copy.Title(), "Drawing");
    EXPECT_EQ(copy.Description().Text(), "first line\nsecond line\n");
    ASSERT_EQ(copy.Count(), 2);
    const TSVGElement* layer = copy.AllItems().Get(QStringLiteral("layer"));
    EXPECT_EQ(layer->Title(), "Layer");
    EXPECT_EQ(layer->Language(), "en");
    EXPECT_EQ(layer->Classes().CommaText(), "a,b");
    EXPECT_EQ(layer->SystemLanguages().CommaText(), "en,fr");
    EXPECT_EQ(dynamic_cast<const TSVGGraphicElement*>(layer)->X(), 1);
    EXPECT_EQ(copy.AllItems().Get(QStringLiteral("inner"))->Parent(), layer);
    const auto* nested = dynamic_cast<const TSVGDocument*>(copy.Child(1));
    ASSERT_NE(nested, nullptr);
    EXPECT_TRUE(nested->AllItems().ContainsKey(QStringLiteral("deep")));
    EXPECT_EQ(nested->Width(), 5);
    // The enabled rules are kept.
    EXPECT_EQ(copy.Styles().Count(), 2);
    EXPECT_EQ(copy.Styles().Get(QStringLiteral("rect"))->GetStyleProp(ipFill), "red");
    EXPECT_EQ(copy.Styles().Get(QStringLiteral("g"))->StyleValues()->Text(), "stroke=blue\nstroke-width=2\n");
    // Provisional IDs are not written.
    EXPECT_FALSE(saved.contains("ID#"));
}

TEST(SVGDocument, SavedStyleSheetsAlwaysLoadAgain)
{
    // Rules that would read back as other rules are left out; the others are kept. A
    // descendant selector reads back as itself now (it was split, and left out).
    TSVGDocument doc;
    doc.AddStyleRule(QStringLiteral("a"), QStringLiteral("fill: red"));
    doc.AddStyleRule(QStringLiteral("a b"), QStringLiteral("fill: blue"));
    // Written out, this value would read back as a second rule for a, so the rule is left out of
    // the saved sheet.
    doc.AddStyleRule(QStringLiteral("c"), QStringLiteral("fill: x} a { stroke: red"));
    // An unclosed comment would swallow the rest of the sheet, so this rule is left out too.
    doc.AddStyleRule(QStringLiteral("d"), QStringLiteral("fill: /* green"));
    doc.AddStyleRule(QStringLiteral("e"), QStringLiteral("fill: green"));

    TSVGDocument copy;
    copy.LoadFromText(QString::fromUtf8(SaveBytes(doc)));
    QStringList selectors;
    // The rules come back in the order they were added, so the surviving rules keep their original
    // order.
    for (const auto& [key, rule] : SVGStylesInOrder(copy.Styles()))
        selectors += key + u'=' + rule->GetStyleProp(ipFill);
    EXPECT_EQ(selectors.join(u", "), "a=red, a b=blue, e=green");
}

TEST(SVGDocument, SaveToFileReplacesTheFileOnlyOnSuccess)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.svg"));
    TSVGDocument doc;
    doc.LoadFromText(Text(Drawing));
    doc.SaveToFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    EXPECT_EQ(written, SaveBytes(doc));

    // The exception for inner aborts the save part-way through the tree.
    doc.OnSavingElement = [](TObject*, TSVGElement* Element, TXMLNode, bool&) {
        if (Element->ID() == u"inner")
            throw EInvalidOperation(QStringLiteral("stop"));
    };
    doc.SetTitle(QStringLiteral("other"));
    EXPECT_EQ(MessageOf<EInvalidOperation>([&] { doc.SaveToFile(path); }), "stop");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file still holds the first save's bytes, and no other file is left behind in the
    // directory.
    EXPECT_EQ(file.readAll(), written);
    file.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(u' '), "out.svg");

    // A directory that does not exist raises EFCreateError; only the fixed start of the message is
    // compared.
    EXPECT_EQ(MessageOf<EFCreateError>([&] { doc.SaveToFile(dir.filePath(QStringLiteral("no/such.svg"))); }).left(19),
              "Cannot create file ");
}

TEST(SVGDocument, SplitPathLinesBreaksLongPathDataOnce)
{
    // 59 line-to segments make path data several hundred characters long.
    QString data = QStringLiteral("M0 0");
    for (int i = 1; i < 60; ++i)
        data += QStringLiteral(" L%1 %2").arg(i * 10).arg(i * 7);
    TSVGDocument doc;
    doc.Add(std::make_unique<TTestPath>(&doc, data));
    const QByteArray plain = SaveBytes(doc);
    ASSERT_TRUE(plain.contains("<path d=\"M0 0 L10 7"));

    // A width of 32 leaves the output identical to the unsplit one.
    EXPECT_EQ(SaveBytes(doc, 32), plain);
    const QByteArray split = SaveBytes(doc, 80);
    EXPECT_GT(split.count('\n'), plain.count('\n') + 5);
    // Splitting only inserts newlines; removing them gives back exactly the unsplit bytes.
    EXPECT_EQ(QByteArray(split).replace('\n', ""), QByteArray(plain).replace('\n', ""));
    for (const QByteArray& line : split.split('\n')) {
        // The root svg line is skipped because its namespace and size attributes may run long on
        // their own.
        if (!line.contains("<svg")) {
            EXPECT_LE(line.size(), 100) << line.toStdString();
        }
    }

    // Written at the stream's position, once.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    buffer.write("prefix");
    doc.SaveToStream(buffer, 80);
    // The save starts after the six bytes already in the stream and is written only once.
    EXPECT_EQ(buffer.data(), "prefix" + split);
}

TEST(SVGDocument, ProvisionalIDsNeverTakeAnIDInUse)
{
    TSVGDocument doc;
    auto first = std::make_unique<TSVGGroup>(&doc);
    auto second = std::make_unique<TSVGGroup>(&doc);
    // New elements take the next free provisional ID from a per-document counter.
    EXPECT_EQ(first->ID(), "ID#0");
    EXPECT_EQ(second->ID(), "ID#1");

    for (const TSVGOptions options : {SVGDefaultOptions, SVGDefaultOptions + TSVGOptions{soEnforceUniqueID}}) {
        doc.SetOptions(options);
        // The loaded text already uses ID#2 and ID#4 as explicit IDs.
        doc.LoadFromText(QStringLiteral("<svg><g id='ID#2'/><g/><g id='ID#4'/></svg>"));
        const TSVGElement* taken = doc.AllItems().Get(QStringLiteral("ID#2"));
        std::vector<std::unique_ptr<TSVGGroup>> fresh;
        for (int i = 0; i < 4; ++i)
            fresh.push_back(std::make_unique<TSVGGroup>(&doc));
        // Creating new groups does not take an entry from either loaded carrier.
        EXPECT_EQ(doc.AllItems().Get(QStringLiteral("ID#2")), taken);
        EXPECT_EQ(doc.AllItems().Get(QStringLiteral("ID#4")), doc.Child(2));
        QStringList ids;
        for (const auto& group : fresh)
            ids += group->ID();
        // The new groups skip the taken IDs and get ID#5 to ID#8. Both passes show the same
        // numbers, with or without soEnforceUniqueID.
        EXPECT_EQ(ids.join(u' '), "ID#5 ID#6 ID#7 ID#8");
    }
}

TEST(SVGDocument, GradientMarkerAndPatternListsFollowTheIDTable)
{
    TSVGDocument doc;
    auto gradient = std::make_unique<TTestElement>(&doc, etLinearGradient);
    auto radial = std::make_unique<TTestElement>(&doc, etRadialGradient);
    auto marker = std::make_unique<TTestElement>(&doc, etMarker);
    auto pattern = std::make_unique<TTestElement>(&doc, etPattern);
    gradient->SetID(QStringLiteral("g1"));
    radial->SetID(QStringLiteral("g2"));
    marker->SetID(QStringLiteral("m"));
    pattern->SetID(QStringLiteral("p"));
    // Joins the IDs of a list in its order, so both the order and the membership are checked.
    const auto list = [](const TList<TSVGElement*>& Elements) {
        QStringList ids;
        for (const TSVGElement* element : Elements)
            ids += element->ID();
        return ids.join(u' ');
    };
    EXPECT_EQ(list(doc.Gradients()), "g1 g2");
    EXPECT_EQ(list(doc.Markers()), "m");
    EXPECT_EQ(list(doc.Patterns()), "p");

    // Renaming keeps the gradient once, at its old place in the list.
    gradient->SetID(QStringLiteral("renamed")); // stays, once
    EXPECT_EQ(list(doc.Gradients()), "renamed g2");

    // The second carrier of the same ID is not listed while the first one holds it.
    radial->SetID(QStringLiteral("renamed")); // waits behind the first carrier
    EXPECT_EQ(doc.Gradients().Count(), 1);
    EXPECT_EQ(doc.Gradients()[0], gradient.get());
    // Destroying the first carrier puts the waiting one into the list in its place.
    gradient.reset(); // the waiting carrier takes the entry over
    EXPECT_EQ(doc.Gradients().Count(), 1);
    EXPECT_EQ(doc.Gradients()[0], radial.get());

    radial.reset();
    marker.reset();
    EXPECT_EQ(doc.Gradients().Count(), 0);
    EXPECT_EQ(doc.Markers().Count(), 0);

    // Clear empties the lists. Giving the pattern an ID afterwards files it in the list again.
    doc.Clear();
    EXPECT_EQ(doc.Patterns().Count(), 0);
    pattern->SetID(QStringLiteral("again"));
    EXPECT_EQ(list(doc.Patterns()), "again");
}

TEST(SVGDocument, SupportsFeatureAnswersFromTheFeatureTable)
{
    // The prefix is kept as UTF-16 data with a size and is turned into a QString for building the
    // cases.
    const QString prefix = QString::fromUtf16(SVGFeaturePrefix.data(), static_cast<qsizetype>(SVGFeaturePrefix.size()));
    struct Case {
        QString Feature;
        bool Supported;
    } cases[] = {
        {prefix + QStringLiteral("Shape"), true},
        {prefix + QStringLiteral("Gradient"), true},
        {prefix + QStringLiteral("Text"), false},
        {prefix + QStringLiteral("Filter"), false},
        {prefix + QStringLiteral("shape"), false},
        {QStringLiteral("Shape"), false},
        {prefix, false},
        {{}, false},
    };
    TSVGDocument doc;
    for (const Case& c : cases)
        EXPECT_EQ(doc.SupportsFeature(c.Feature), c.Supported) << c.Feature.toStdString();
}

TEST(SVGDocument, SupportsLanguageComparesWithThePreferredLanguages)
{
    struct Case {
        const char16_t* Language;
        bool Supported;
    } cases[] = {
        {u"en", true},   {u"EN", true},      {u"fr, de", true}, {u"de en-US", true},
        {u"en-GB", false}, {u"de", false},   {u"", false},      {u" , ", false},
        {u"fr-CA", true},  {u"FR-ca", true}, {u"frx", false},
    };
    TSVGDocument doc;
    // Without this option, PreferredLanguage is the list compared against.
    doc.SetOptions(doc.Options() - TSVGOptions{soUseLocaleForLanguage});
    doc.SetPreferredLanguage(QStringLiteral("en-US,fr"));
    for (const Case& c : cases)
        EXPECT_EQ(doc.SupportsLanguage(Text(c.Language)), c.Supported) << QString::fromUtf16(c.Language).toStdString();

    // With soUseLocaleForLanguage the user's interface languages count, not PreferredLanguage.
    doc.SetOptions(SVGDefaultOptions);
    const QStringList user = QLocale::system().uiLanguages();
    ASSERT_FALSE(user.isEmpty());
    EXPECT_TRUE(doc.SupportsLanguage(user.first()));
    doc.SetPreferredLanguage(QStringLiteral("zz"));
    // With the locale option, the preferred language set here is ignored.
    EXPECT_FALSE(doc.SupportsLanguage(QStringLiteral("zz")));
}

} // namespace
