/*
 * Checks SVGWriteStyleProperty on a fresh rect element in two ways: each row of the Cases table is
 * run once in attribute form and once in style form, and one last test makes two calls into an
 * empty style. A row gives the value, the skip-default and inherited flags, the default, and what
 * each form must leave behind. A null expectation means the call returns false and writes nothing.
 */
#include "platform/xml/document.h"
#include "svg/style/style_writer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace velk;

namespace {

// One row drives both tests. Attribute and Style are null together, so a row is either written in
// both forms or in neither.
struct Case {
    TSVGStyleProperty Property;
    const char16_t* Value;
    // When set, a value equal to Default is dropped: opacity 1 is skipped, and an empty clip-path
    // counts as none and is skipped too. The fill row shows a value equal to its default still
    // written.
    bool SkipDefault;
    // When set, a non-inheriting property (opacity) is written as inherit, while an inheriting one
    // (fill) writes nothing at all.
    bool Inherited;
    const char16_t* Default;
    const char* Attribute; // the attribute form's value, nullptr when not written
    const char* Style;     // the style form's declaration, nullptr when not written
};

// opacity does not inherit; fill does.
const Case Cases[] = {
    {ipOpacity, u"0.5", true, false, u"1", "0.5", "opacity:0.5"},
    {ipOpacity, u"1", true, false, u"1", nullptr, nullptr},     // the default, skipped
    {ipOpacity, u"1", false, false, u"1", "1", "opacity:1"},
    {ipFill, u"black", true, false, u"black", "black", "fill:black"}, // an inheriting property keeps its default
    {ipFill, u"red", true, true, u"black", nullptr, nullptr},    // inherits anyway
    {ipOpacity, u"0.5", true, true, u"1", "inherit", "opacity:inherit"},
    {ipClipPath, u"", true, false, u"none", nullptr, nullptr},   // empty means "none", the default
    {ipClipPath, u"", false, false, u"none", "none", "clip-path:none"},
    {ipStrokeWidth, u"", false, false, u"1", nullptr, nullptr},  // nothing to write
    {ipNone, u"x", false, false, u"", nullptr, nullptr},
};

TEST(SVGWriteStyleProperty, AttributeForm)
{
    // Each row gets its own document, so attributes left by one row cannot leak into the next.
    for (const Case& c : Cases) {
        TXMLDocument doc = TXMLDocument::CreateDocument(u"rect"_qs);
        TXMLNode node = doc.DocumentElement();
        const QString name = SVGStylePropertyName(c.Property);
        // The seeded value must be replaced when the row writes and removed when it does not; a
        // property with an empty name gets no seed.
        if (!name.isEmpty())
            node.SetAttribute(name, u"old"_qs); // replaced, or removed when nothing is written
        // The sixth argument, false, picks the attribute form; the last is the property's default.
        const bool written = SVGWriteStyleProperty(node, c.Property, QString::fromUtf16(c.Value), c.SkipDefault,
                                                   c.Inherited, false, QString::fromUtf16(c.Default));
        const std::string context = EnumName(c.Property).toStdString() + " " + QString::fromUtf16(c.Value).toStdString();
        EXPECT_EQ(written, c.Attribute != nullptr) << context;
        // Exactly one attribute after a write shows the seed was replaced, not joined by a second
        // one; zero shows it was removed.
        EXPECT_EQ(node.AttributeCount(), c.Attribute ? 1 : 0) << context;
        if (c.Attribute) {
            EXPECT_EQ(node.Attribute(name), c.Attribute) << context;
        }
    }
}

TEST(SVGWriteStyleProperty, StyleFormAppendsDeclarations)
{
    for (const Case& c : Cases) {
        TXMLDocument doc = TXMLDocument::CreateDocument(u"rect"_qs);
        TXMLNode node = doc.DocumentElement();
        // An existing declaration shows appending: a new one joins after stroke:red with a
        // semicolon and a blank, and an unwritten row leaves the style as it was.
        node.SetAttribute(u"style"_qs, u"stroke:red"_qs);
        const bool written = SVGWriteStyleProperty(node, c.Property, QString::fromUtf16(c.Value), c.SkipDefault,
                                                   c.Inherited, true, QString::fromUtf16(c.Default));
        const std::string context = EnumName(c.Property).toStdString() + " " + QString::fromUtf16(c.Value).toStdString();
        EXPECT_EQ(written, c.Style != nullptr) << context;
        EXPECT_EQ(node.Attribute(u"style"_qs), c.Style ? "stroke:red; " + QString::fromUtf8(c.Style) : u"stroke:red"_qs)
            << context;
        // The style form never adds the property's own attribute, so style stays the only
        // attribute either way.
        EXPECT_EQ(node.AttributeCount(), 1) << context;
    }
}

TEST(SVGWriteStyleProperty, FirstDeclarationStartsTheStyle)
{
    TXMLDocument doc = TXMLDocument::CreateDocument(u"rect"_qs);
    TXMLNode node = doc.DocumentElement();
    // With no style yet, the first declaration starts it with no separator; the second joins with
    // "; ", giving fill:red; opacity:0.5.
    EXPECT_TRUE(SVGWriteStyleProperty(node, ipFill, u"red"_qs, true, false, true, u"black"_qs));
    EXPECT_TRUE(SVGWriteStyleProperty(node, ipOpacity, u"0.5"_qs, true, false, true, u"1"_qs));
    EXPECT_EQ(node.Attribute(u"style"_qs), "fill:red; opacity:0.5");
}

} // namespace
