/*
 * Exercises the helpers that read and write SVG XML nodes. On the read side they look up an
 * attribute by local name and namespace prefix or URI with a default, take the text of the first
 * child of a name, and split list attributes. The matching writers set, skip or remove an
 * attribute or a child. Documents are built from inline text with Parse, and each write test reads
 * its result back through the node or the read helpers, so both directions are checked against the
 * same node.
 */
#include "platform/string_list.h"
#include "platform/xml/document.h"
#include "svg/values/xml_attributes.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace velk;
using velk::testing::Lines;

namespace {

// Wraps the C string in a QByteArray and loads it, so that each test can inline its own small
// document.
TXMLDocument Parse(const char* Text)
{
    return TXMLDocument::LoadFromBytes(QByteArray(Text));
}

TEST(SVGCleanStrings, TrimsAndDropsEmptyItemsInOrder)
{
    // Items made only of whitespace count as empty and are dropped, inner blanks as in 'c d' are
    // kept, and the survivors keep their order.
    EXPECT_EQ(SVGCleanStrings({u" a "_qs, u""_qs, u"\t\n"_qs, u"b"_qs, u"c d"_qs}),
              QStringList({u"a"_qs, u"b"_qs, u"c d"_qs}));
    EXPECT_EQ(SVGCleanStrings({}), QStringList());
}

TEST(SVGReadAttribute, ResolvesPrefixesAndKeepsEmptyValues)
{
    const TXMLDocument doc = Parse("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
                                   "<use xlink:href='#linked' href='#plain' fill=''/></svg>");
    const TXMLNode use = doc.DocumentElement().FirstChild();
    // Prefixes that the parser could not resolve stay part of the attribute's name.
    const TXMLDocument undeclared = Parse("<svg><use xlink:href='#recovered'/></svg>");
    // Node, local name and namespace to look up, and the value expected back.
    struct Case {
        TXMLNode Node;
        const char16_t* Name;
        const char16_t* Namespace;
        const char16_t* Expected;
    };
    // The namespace column takes either the declared prefix or the full namespace URI, and an
    // empty namespace matches only the unprefixed attribute. An attribute that is present with an
    // empty value returns that empty value rather than the default.
    const Case cases[] = {
        {use, u"href", u"xlink", u"#linked"},
        {use, u"href", u"http://www.w3.org/1999/xlink", u"#linked"},
        {use, u"href", u"", u"#plain"},
        {use, u"fill", u"", u""},
        {use, u"stroke", u"", u"default"},
        {use, u"fill", u"xlink", u"default"},
        {undeclared.DocumentElement().FirstChild(), u"href", u"xlink", u"#recovered"},
        {undeclared.DocumentElement().FirstChild(), u"href", u"", u"default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Name).toStdString() + " " + QString::fromUtf16(c.Namespace).toStdString());
        // Every row passes 'default' as the fallback, so a row expecting 'default' proves that the
        // lookup found nothing.
        EXPECT_EQ(SVGReadAttribute(c.Node, QString::fromUtf16(c.Name), u"default"_qs, QString::fromUtf16(c.Namespace)),
                  QString::fromUtf16(c.Expected));
    }
}

TEST(SVGReadChildText, FirstChildOfThatNameOrDefault)
{
    const TXMLDocument doc = Parse("<g><title>one</title><title>two</title><desc/></g>");
    const TXMLNode g = doc.DocumentElement();
    // Only the first of the two title children is read, and the empty desc gives an empty string,
    // not the default.
    EXPECT_EQ(SVGReadChildText(g, u"title"_qs, u"none"_qs), "one");
    EXPECT_EQ(SVGReadChildText(g, u"desc"_qs, u"none"_qs), "");
    EXPECT_EQ(SVGReadChildText(g, u"metadata"_qs, u"none"_qs), "none");
}

TEST(SVGReadStrings, SplitsCleansOrLeavesTheListAlone)
{
    const TXMLDocument doc = Parse("<g systemLanguage='en,  fr' requiredFeatures='' class=' , '/>");
    const TXMLNode g = doc.DocumentElement();
    struct Case {
        const char16_t* Name;
        QStringList Expected;
    };
    // A non-empty attribute replaces the list with its cleaned items. An empty attribute, or one
    // holding only separators and blanks, leaves a single empty string. An absent attribute leaves
    // the list as it was, which is why each case fills the list with 'untouched' first.
    const Case cases[] = {
        {u"systemLanguage", {u"en"_qs, u"fr"_qs}},
        {u"requiredFeatures", {u""_qs}},
        {u"class", {u""_qs}},
        {u"requiredExtensions", {u"untouched"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Name).toStdString());
        TStringList list;
        list.Add(u"untouched"_qs);
        SVGReadStrings(g, QString::fromUtf16(c.Name), list);
        EXPECT_EQ(Lines(list), c.Expected);
    }
}

TEST(SVGWriteAttribute, WritesOrRemovesWhenOmitted)
{
    TXMLDocument doc = Parse("<svg xmlns:xlink='http://www.w3.org/1999/xlink'><use id='a' xlink:href='#b'/></svg>");
    TXMLNode use = doc.DocumentElement().FirstChild();

    EXPECT_TRUE(SVGWriteAttribute(use, u"x"_qs, u"10"_qs));
    EXPECT_EQ(use.Attribute(u"x"_qs), "10");
    EXPECT_TRUE(SVGWriteAttribute(use, u"x"_qs, u"20"_qs, false, true));
    EXPECT_EQ(use.Attribute(u"x"_qs), "20");

    // With the fourth argument true the value is not written and false is returned. The fifth
    // argument then decides whether an existing attribute is removed (true) or kept (false).
    // Removing an attribute that is absent also returns false.
    EXPECT_FALSE(SVGWriteAttribute(use, u"id"_qs, u"ignored"_qs, true, false));
    EXPECT_EQ(use.Attribute(u"id"_qs), "a");
    EXPECT_FALSE(SVGWriteAttribute(use, u"id"_qs, u"ignored"_qs, true, true));
    EXPECT_FALSE(use.HasAttribute(u"id"_qs));
    EXPECT_FALSE(SVGWriteAttribute(use, u"missing"_qs, u""_qs, true, true));

    // A prefixed name is resolved against the xlink namespace declared in the document, both for
    // removal and for writing. Afterwards the node holds just x and the rewritten xlink:href,
    // hence the count of 2.
    EXPECT_FALSE(SVGWriteAttribute(use, u"xlink:href"_qs, u""_qs, true, true));
    EXPECT_FALSE(use.HasAttribute(u"href"_qs, XLinkNamespaceURI));
    EXPECT_TRUE(SVGWriteAttribute(use, u"xlink:href"_qs, u"#c"_qs));
    EXPECT_EQ(SVGReadAttribute(use, u"href"_qs, {}, u"xlink"_qs), "#c");
    EXPECT_EQ(use.AttributeCount(), 2);
}

TEST(SVGWriteStrings, JoinsAsDelimitedText)
{
    TXMLDocument doc = Parse("<g class='old'/>");
    TXMLNode g = doc.DocumentElement();
    TStringList items;
    for (const char16_t* item : {u"en", u"fr ca", u"say \"hi\""})
        items.Add(QString::fromUtf16(item));
    // Items with blanks or quotes are wrapped in double quotes with inner quotes doubled,
    // whichever delimiter is used. An empty list with the last flag true returns false and leaves
    // no class attribute.
    EXPECT_TRUE(SVGWriteStrings(g, u"systemLanguage"_qs, items, u' '));
    EXPECT_EQ(g.Attribute(u"systemLanguage"_qs), R"(en "fr ca" "say ""hi""")");
    EXPECT_TRUE(SVGWriteStrings(g, u"requiredFeatures"_qs, items, u','));
    EXPECT_EQ(g.Attribute(u"requiredFeatures"_qs), R"(en,"fr ca","say ""hi""")");
    EXPECT_FALSE(SVGWriteStrings(g, u"class"_qs, TStringList(), u' ', true));
    EXPECT_FALSE(g.HasAttribute(u"class"_qs));
}

TEST(SVGWriteChildText, ReplacesCreatesAndRemovesTheChild)
{
    TXMLDocument doc = Parse("<svg xmlns='http://www.w3.org/2000/svg'><title>old</title><rect/></svg>");
    TXMLNode svg = doc.DocumentElement();

    // The existing title is replaced in place, not duplicated, so the child count stays at 2, and
    // the markup characters read back unchanged.
    EXPECT_TRUE(SVGWriteChildText(svg, u"title"_qs, u"new <&>"_qs));
    EXPECT_EQ(svg.ChildNodes().size(), 2u);
    EXPECT_EQ(SVGReadChildText(svg, u"title"_qs), "new <&>");

    // A child that is missing is created, and it lands in the SVG namespace.
    EXPECT_TRUE(SVGWriteChildText(svg, u"desc"_qs, u"about"_qs));
    const TXMLNode desc = svg.FindChild(u"desc"_qs);
    ASSERT_FALSE(desc.IsNull());
    EXPECT_EQ(desc.NamespaceURI(), SVGNamespaceURI);
    EXPECT_EQ(desc.Text(), "about");

    // As with attributes, an omitted value keeps the child unless removal is asked for. Removing
    // it again once it is gone returns false and changes nothing.
    EXPECT_FALSE(SVGWriteChildText(svg, u"title"_qs, {}, true, false));
    EXPECT_FALSE(svg.FindChild(u"title"_qs).IsNull());
    EXPECT_FALSE(SVGWriteChildText(svg, u"title"_qs, {}, true, true));
    EXPECT_TRUE(svg.FindChild(u"title"_qs).IsNull());
    EXPECT_FALSE(SVGWriteChildText(svg, u"title"_qs, {}, true, true));
    EXPECT_EQ(svg.ChildNodes().size(), 2u);
}

} // namespace
