/*
 * Tests TXMLDocument: loading from bytes, files and devices, encoding detection, parse error
 * messages, limits on expanding or deeply nested input, refusal to read external entities and
 * DTDs, and saving. Saving through SaveToBytes or SaveToDevice gives UTF-8 with a declaration and
 * two-space indentation, as the expected strings show. The Parse and ParseError helpers turn a
 * parse into either a document or one comparable message. TStderrCapture redirects the process's
 * stderr descriptor to a temporary file, so anything the XML library prints directly can be
 * checked.
 */
#include "platform/exceptions.h"
#include "platform/xml/document.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <libxml/globals.h>
#include <unistd.h>

using namespace velk;

namespace {

const QString SvgNS = QStringLiteral("http://www.w3.org/2000/svg");
const QString XLinkNS = QStringLiteral("http://www.w3.org/1999/xlink");
// The directory comes from a compile-time string macro, joined to the trailing "/xml/" by literal
// concatenation.
const QString DataDir = QStringLiteral(VELK_TEST_DATA_DIR "/xml/");

TXMLDocument Parse(const QByteArray& Text)
{
    return TXMLDocument::LoadFromBytes(Text);
}

QString ParseError(const QByteArray& Text)
{
    // Only EXMLParseError is caught, so other exception types still fail the test. A successful
    // parse yields "no error", so expectations compare a single string.
    try {
        Parse(Text);
    } catch (const EXMLParseError& e) {
        return e.Message();
    }
    return QStringLiteral("no error");
}

QString FileURL(const QString& Name)
{
    return QStringLiteral("file://") + DataDir + Name;
}

// Everything written to the process's stderr while it lives.
class TStderrCapture {
public:
    // stderr is flushed before the redirect so earlier buffered output goes to the real stream.
    // dup keeps the original descriptor, and dup2 then points descriptor 2 at the temporary file.
    TStderrCapture()
    {
        FFile.open();
        std::fflush(stderr);
        FSaved = dup(STDERR_FILENO);
        dup2(FFile.handle(), STDERR_FILENO);
    }
    QByteArray Take()
    {
        // The flush must come before restoring, or output still buffered would land on the real
        // stderr. Take restores the saved descriptor and closes it, so it must be called exactly
        // once.
        std::fflush(stderr);
        dup2(FSaved, STDERR_FILENO);
        close(FSaved);
        FFile.seek(0);
        return FFile.readAll();
    }

private:
    // Temporary file that collects everything written to stderr while redirected.
    QTemporaryFile FFile;
    // Copy of the original stderr descriptor, -1 until the constructor saves it.
    int FSaved = -1;
};

TEST(XMLDocument, EncodingsAreDetected)
{
    struct Case {
        const char* Name;
        QStringConverter::Encoding Encoding;
        QByteArray Bom;
        const char* Declaration;
        QString Text;
    };
    // The emoji lies outside the Basic Multilingual Plane, so the UTF-16 cases must handle
    // surrogate pairs. The Latin-1 case uses its own text because the other characters cannot be
    // encoded in it.
    const QString unicode = QStringLiteral("Grüße – 日本 😀");
    const Case cases[] = {
        {"UTF-8", QStringConverter::Utf8, "", "", unicode},
        {"UTF-8 with BOM", QStringConverter::Utf8, "\xEF\xBB\xBF", "", unicode},
        {"UTF-8 declared", QStringConverter::Utf8, "", "<?xml version='1.0' encoding='UTF-8'?>", unicode},
        {"UTF-16LE with BOM", QStringConverter::Utf16LE, "\xFF\xFE", "", unicode},
        {"UTF-16BE with BOM", QStringConverter::Utf16BE, "\xFE\xFF", "", unicode},
        {"UTF-16LE with BOM, declared", QStringConverter::Utf16LE, "\xFF\xFE",
         "<?xml version='1.0' encoding='UTF-16'?>", unicode},
        {"UTF-16BE declared, no BOM", QStringConverter::Utf16BE, "", "<?xml version='1.0' encoding='UTF-16BE'?>",
         unicode},
        {"ISO-8859-1 declared", QStringConverter::Latin1, "", "<?xml version='1.0' encoding='ISO-8859-1'?>",
         QStringLiteral("Grüße ½")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The same text appears in an attribute, as element content, and in a comment, so all
        // three decodings are checked.
        const QString source = QStringLiteral("%1\n<svg title='%2'>%2<!--%2--></svg>")
                                   .arg(QString::fromUtf8(c.Declaration), c.Text);
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        file.write(c.Bom + QStringEncoder(c.Encoding).encode(source));
        file.close();
        const TXMLDocument doc = TXMLDocument::LoadFromFile(file.fileName());
        const TXMLNode root = doc.DocumentElement();
        EXPECT_EQ(root.LocalName(), "svg");
        EXPECT_EQ(root.Attribute("title"), c.Text);
        EXPECT_EQ(root.Text(), c.Text);
        // The root's first child is the text and the second is the comment.
        EXPECT_EQ(root.FirstChild().NextSibling().Text(), c.Text);
        // Written back as UTF-8 whatever it was read from.
        const QByteArray saved = doc.SaveToBytes();
        EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")) << saved.constData();
        EXPECT_EQ(Parse(saved).DocumentElement().Text(), c.Text);
    }
}

TEST(XMLDocument, LoadFromDeviceReadsFromItsPosition)
{
    QByteArray bytes("junk<svg/>");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Skipping the four junk bytes shows that loading starts at the device's current position, not
    // at offset 0.
    buffer.seek(4);
    EXPECT_EQ(TXMLDocument::LoadFromDevice(buffer).DocumentElement().LocalName(), "svg");

    // An unopened buffer cannot be read, which raises EReadError.
    QBuffer closed;
    try {
        TXMLDocument::LoadFromDevice(closed);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
    try {
        TXMLDocument::LoadFromFile(DataDir + "missing.svg");
        FAIL();
    } catch (const EFOpenError& e) {
        // Only the prefix is fixed, because the rest of the message comes from the operating
        // system.
        EXPECT_TRUE(e.Message().startsWith("Cannot open file \"" + DataDir + "missing.svg\". ")) << e.what();
    }
}

TEST(XMLDocument, ParseErrorsNameTheProblemAndPosition)
{
    struct Case {
        QByteArray Input;
        const char* Message;
    };
    // Each message is the XML library's text followed by a 1-based line and column. The UTF-16
    // input gives its length explicitly because it contains zero bytes, which would otherwise end
    // the literal early.
    const Case cases[] = {
        {"<svg>\n  <g>\n  </x>\n</svg>\n", "Opening and ending tag mismatch: g line 2 and x (line 3, column 7)"},
        {"", "Document is empty (line 1, column 1)"},
        {"<svg>", "Premature end of data in tag svg line 1 (line 1, column 6)"},
        {"<svg/><g/>", "Extra content at the end of the document (line 1, column 7)"},
        {"<svg a='1' a='2'/>", "Attribute a redefined (line 1, column 17)"},
        {"<svg>&nbsp;</svg>", "Entity 'nbsp' not defined (line 1, column 12)"},
        {"<svg>\xC3</svg>", "Input is not proper UTF-8, indicate encoding ! Bytes: 0xC3 0x3C 0x2F 0x73 (line 1, column 6)"},
        {QByteArray("\xFF\xFE<\0s\0v\0g\0>\0\0\xD8<\0/\0s\0v\0g\0>\0", 22),
         "input conversion failed due to input error, bytes 0x00 0xD8 0x3C 0x00 (line 1, column 6)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseError(c.Input), c.Message);
}

// Host error handler that counts its calls through the context pointer it was registered with.
void OnHostError(void* Calls, xmlErrorPtr)
{
    ++*static_cast<int*>(Calls);
}

TEST(XMLDocument, ErrorsNeverReachStderrNorTheHostsHandler)
{
    int hostCalls = 0;
    // A host handler is installed first, as if the application had its own. Parsing must not
    // report to it, must print nothing, and must leave it installed.
    xmlSetStructuredErrorFunc(&hostCalls, &OnHostError);
    TStderrCapture capture;
    const QByteArray inputs[] = {
        "<svg>\xC3</svg>",
        QByteArray("\xFF\xFE<\0s\0v\0g\0>\0\0\xD8<\0/\0s\0v\0g\0>\0", 22),
        "<?xml version='1.0' encoding='Shift_JIS'?><svg>\x81</svg>",
        "<?xml version='1.0' encoding='bogus'?><svg/>",
        "<svg xmlns:a='urn:a'><b:c d:e='1'/></svg>",
        "<!DOCTYPE svg [<!ENTITY e \"<g>\">]><svg>&e;</svg>",
    };
    for (const QByteArray& input : inputs) {
        try {
            // SaveToBytes is called too, so errors during saving are covered along with errors
            // during parsing.
            Parse(input).SaveToBytes();
        } catch (const EXMLParseError&) {
        }
    }
    const QByteArray written = capture.Take();
    EXPECT_EQ(written, "");
    EXPECT_EQ(hostCalls, 0);
    EXPECT_EQ(xmlStructuredErrorContext, &hostCalls); // restored after every parse
    // Clearing the handler keeps it from affecting later tests.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
}

TEST(XMLDocument, UndeclaredPrefixesAreTolerated)
{
    const TXMLDocument doc = Parse("<svg><use xlink:href='#a'/><p:g/></svg>");
    const TXMLNode use = doc.DocumentElement().FirstChild();
    // Without a declaration the prefix is not resolved. The attribute's name and local name are
    // both the whole "xlink:href", and its namespace is empty.
    EXPECT_EQ(use.Attributes(), (std::vector<TXMLAttribute>{{"xlink:href", "xlink:href", "", "#a"}}));
    EXPECT_EQ(use.NextSibling().LocalName(), "p:g");
}

QByteArray BillionLaughs()
{
    // Each level references the previous one ten times, so lol9 would expand to 10^9 copies of
    // "lol", 3 × 10^9 characters.
    QByteArray text = "<?xml version='1.0'?>\n<!DOCTYPE svg [\n<!ENTITY lol0 'lol'>\n";
    for (int level = 1; level <= 9; ++level) {
        text += "<!ENTITY lol" + QByteArray::number(level) + " '";
        for (int i = 0; i < 10; ++i)
            text += "&lol" + QByteArray::number(level - 1) + ";";
        text += "'>\n";
    }
    return text + "]>\n<svg>&lol9;</svg>\n";
}

// An entity of 10 000 characters, and one holding it five times, referenced Count times,
// each reference in Pattern.
QByteArray QuadraticBlowup(const QByteArray& Pattern, int Count)
{
    // Each &a; expands to 10 000 characters. 1500 references give 15 000 000 characters and must
    // fail, while 900 give 9 000 000 and are accepted. &five; is worth 50 000, so 300 of them also
    // reach 15 000 000.
    QByteArray text = "<!DOCTYPE svg [<!ENTITY a '" + QByteArray(10'000, 'x') + "'>" +
                      "<!ENTITY five '&a;&a;&a;&a;&a;'>]>\n<svg>\n";
    for (int i = 0; i < Count; ++i)
        text += Pattern;
    return text + "</svg>\n";
}

QByteArray DeepNesting(int Depth)
{
    // The result nests Depth g elements inside svg, so the deepest element is at depth Depth + 1.
    return "<svg>" + QByteArray("<g>").repeated(Depth) + QByteArray("</g>").repeated(Depth) + "</svg>";
}

// Real drawings carry megabytes of path data; libxml2's limits must not refuse a large
// document that is well-formed (a memory input would fail past 10 MB).
TEST(XMLDocument, LargeDocumentsLoadWithTheDefaultLimits)
{
    // Each path value is "M0 0" plus 600 × 10 characters, 6004 bytes. 2000 of them come to about
    // 12 MB, checked to be over 10.5 MB.
    const QByteArray path = "M0 0" + QByteArray(" L1.5 2.25").repeated(600);
    QByteArray text = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    constexpr int Count = 2000; // 2000 paths of 6 KB: 12 MB
    for (int i = 0; i < Count; ++i)
        text += "<path d=\"" + path + "\"/>\n";
    text += "</svg>";
    ASSERT_GT(text.size(), 10'500'000);
    const TXMLDocument document = Parse(text);
    // Each path is followed by a newline text node, so the root has 2 × Count children and ends in
    // text.
    EXPECT_EQ(document.DocumentElement().ChildNodes().size(), 2u * Count);
    EXPECT_EQ(document.DocumentElement().ChildNodes().back().NodeType(), ntText);
}

TEST(XMLDocument, HostileInputFailsFast)
{
    struct Case {
        const char* Name;
        QByteArray Input;
        const char* Message;
    };
    // Each case must fail with the given message prefix and within 5 seconds. The second
    // ParseError call only builds the failure report.
    const Case cases[] = {
        {"billion laughs", BillionLaughs(), "Detected an entity reference loop"},
        {"quadratic blowup in content", QuadraticBlowup("&a;", 1500), "Entity expansion limit exceeded by &a; in <svg> on line 2"},
        {"quadratic blowup in attributes", QuadraticBlowup("<g a='&a;'/>", 1500),
         "Entity expansion limit exceeded by &a; in <g> on line 3"},
        {"nested quadratic blowup", QuadraticBlowup("<g>&five;</g>", 300),
         "Entity expansion limit exceeded by &five; in <g> on line 3"},
        {"deep nesting", DeepNesting(100'000), "Excessive depth in document: 256 use XML_PARSE_HUGE option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(ParseError(c.Input).startsWith(c.Message)) << ParseError(c.Input).toStdString();
        EXPECT_LT(timer.elapsed(), 5000);
    }
    // Just below the budget is fine.
    EXPECT_EQ(ParseError(QuadraticBlowup("&a;", 900)), "no error");
    EXPECT_EQ(ParseError(DeepNesting(200)), "no error");
}

TEST(XMLDocument, ExternalEntitiesAreNeverRead)
{
    const QByteArray inputs[] = {
        "<!DOCTYPE svg [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><svg>&x;</svg>",
        "<!DOCTYPE svg [<!ENTITY x SYSTEM '" + FileURL("leak.txt").toUtf8() + "'>]><svg>&x;</svg>",
    };
    for (const QByteArray& input : inputs) {
        SCOPED_TRACE(input.constData());
        const TXMLDocument doc = Parse(input);
        const TXMLNode reference = doc.DocumentElement().FirstChild();
        // The reference stays an unresolved entity reference node with no content, so the
        // element's text is empty and nothing from the file appears in the saved output.
        EXPECT_EQ(reference.NodeType(), ntEntityRef);
        EXPECT_FALSE(reference.IsInternalEntity());
        EXPECT_TRUE(reference.EntityNodes().empty());
        EXPECT_TRUE(reference.ChildNodes().empty());
        EXPECT_EQ(doc.DocumentElement().Text(), "");
        // "root:" begins the first line of a typical /etc/passwd file.
        EXPECT_FALSE(doc.SaveToBytes().contains("root:"));
    }
}

TEST(XMLDocument, ExternalDTDsAreNeverRead)
{
    const QByteArray inputs[] = {
        // Would need the network: must neither be fetched nor wait for it.
        "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' 'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd'>"
        "<svg>&leak;</svg>",
        "<!DOCTYPE svg SYSTEM '" + FileURL("external.dtd").toUtf8() + "'><svg>&leak;</svg>",
    };
    for (const QByteArray& input : inputs) {
        SCOPED_TRACE(input.constData());
        QElapsedTimer timer;
        timer.start();
        // The public DTD points at a network URL. The 5-second bound shows it is neither fetched
        // nor waited for.
        const TXMLDocument doc = Parse(input);
        EXPECT_LT(timer.elapsed(), 5000);
        const TXMLNode root = doc.DocumentElement();
        // Neither the default attribute nor the entity declared in the local DTD may appear.
        // &leak; is kept as an unresolved reference rather than rejected.
        EXPECT_FALSE(root.HasAttribute("leaked")); // the DTD's default attribute
        EXPECT_EQ(root.FirstChild().NodeType(), ntEntityRef);
        EXPECT_FALSE(root.FirstChild().IsInternalEntity());
        EXPECT_EQ(root.Text(), "");
    }
    // Had the parameter entity been read, it would have declared the entity.
    const QByteArray parameterEntity =
        "<!DOCTYPE svg [<!ENTITY % p SYSTEM '" + FileURL("external.dtd").toUtf8() + "'>%p;]><svg>&leak;</svg>";
    // With only an internal subset, an unread parameter entity leaves leak undeclared, and that
    // makes the parse fail.
    EXPECT_TRUE(ParseError(parameterEntity).startsWith("Entity 'leak' not defined"));
}

TEST(XMLDocument, CreatedDocumentIsWrittenIndentedAndReadsBack)
{
    // Giving a namespace URI to CreateDocument puts the root in it and declares it as the default,
    // so children added with the same URI need no declaration.
    TXMLDocument doc = TXMLDocument::CreateDocument("svg", SvgNS);
    TXMLNode root = doc.DocumentElement();
    root.DeclareNamespace("xlink", XLinkNS);
    root.SetAttribute("version", "1.1");
    TXMLNode g = root.AddChild("g", SvgNS);
    g.SetAttribute("id", "a");
    g.AddChild("rect", SvgNS).SetAttribute("width", "10");
    TXMLNode text = root.AddChild("text", SvgNS);
    text.AddText("Hello ");
    text.AddChild("tspan", SvgNS).SetText("big");
    text.AddText(" world");
    root.AddChild("use", SvgNS).SetAttribute("xlink:href", "#a");

    // Element-only content is indented by two spaces per level, but the text element's mixed
    // content stays on one line so its text is not changed.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\">\n"
                                "  <g id=\"a\">\n"
                                "    <rect width=\"10\"/>\n"
                                "  </g>\n"
                                "  <text>Hello <tspan>big</tspan> world</text>\n"
                                "  <use xlink:href=\"#a\"/>\n"
                                "</svg>\n";
    EXPECT_EQ(doc.SaveToBytes(), expected);
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    doc.SaveToDevice(device);
    EXPECT_EQ(device.data(), expected);

    const TXMLDocument copy = Parse(expected);
    const TXMLNode copyRoot = copy.DocumentElement();
    EXPECT_EQ(copyRoot.NamespaceURI(), SvgNS);
    EXPECT_EQ(copyRoot.FindNamespaceURI("xlink"), XLinkNS);
    // The reread attribute is found by its local name and namespace, not by its prefix.
    EXPECT_EQ(copyRoot.FindChild("use").Attribute("href", XLinkNS), "#a");
    EXPECT_EQ(copyRoot.FindChild("text").Text(), "Hello big world");
    EXPECT_EQ(copyRoot.FindChild("g").FindChild("rect").NamespaceURI(), SvgNS);
}

TEST(XMLDocument, EntityReferencesAreWrittenBack)
{
    // Saving keeps the internal entity declaration and the reference itself, rather than writing
    // out the expanded text. Reading it back expands the reference again.
    const QByteArray source = "<!DOCTYPE svg [<!ENTITY name \"Velk\">]>\n<svg><title>by &name;</title></svg>";
    const QByteArray saved = Parse(source).SaveToBytes();
    EXPECT_TRUE(saved.contains("<!ENTITY name \"Velk\">")) << saved.constData();
    EXPECT_TRUE(saved.contains("<title>by &name;</title>")) << saved.constData();
    EXPECT_EQ(Parse(saved).DocumentElement().FindChild("title").Text(), "by Velk");
}

TEST(XMLDocument, EmptyHandle)
{
    // A default-constructed document is null. It has a null root and saves as empty bytes.
    TXMLDocument doc;
    EXPECT_TRUE(doc.IsNull());
    EXPECT_TRUE(doc.DocumentElement().IsNull());
    EXPECT_EQ(doc.SaveToBytes(), "");
    TXMLDocument moved = TXMLDocument::CreateDocument("svg");
    doc = std::move(moved);
    EXPECT_EQ(doc.DocumentElement().LocalName(), "svg");
    try {
        // A name with spaces is not a valid XML name, so creation throws EArgumentException before
        // any document exists.
        TXMLDocument::CreateDocument("s v g");
        FAIL();
    } catch (const EArgumentException& e) {
        EXPECT_EQ(e.Message(), "'s v g' is not a valid XML name");
    }
}

} // namespace
