/*
 * Loads small SVG snippets into a TSVGDocument, looks elements up by id and checks what
 * TSVGText::BuildChunks makes of them. The checks cover white-space handling, the per-character x,
 * y, dx, dy and rotate lists, anonymous spans, tref, exact save-and-reload round trips,
 * font-stretch widths and links inside text. Load wraps each snippet in a whole document, and Find
 * turns an id into a typed pointer or null. ChunkText flattens the chunks into one string so that
 * a single comparison checks both the characters and where chunks break. The fixture makes sure a
 * GUI application exists, once per suite, before any test runs.
 */
#include "svg/document/document.h"
#include "svg/text/text.h"
#include "svg/text/text_anchor.h"
#include "svg/text/text_ref.h"
#include "svg/text/text_span.h"
#include "tests/support/gui_application.h"
#include "tests/support/svg_render.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <memory>
#include <vector>

using namespace velk;
using velk::testing::SvgDocumentText;

namespace {

// The body is wrapped by SvgDocumentText with "200" as its second argument; the percentage test
// below depends on that size, where dx="50%" comes out as 100.
std::unique_ptr<TSVGDocument> Load(const QString& Body)
{
    auto document = std::make_unique<TSVGDocument>();
    document->LoadFromText(SvgDocumentText(Body, QStringLiteral("200")));
    return document;
}

// Returns null both when the id is unknown and when the element is of another type, because the
// dynamic_cast yields null on a type mismatch. T defaults to TSVGText, since most lookups here are
// of text elements.
template <typename T = TSVGText>
T* Find(const TSVGDocument& Document, const QString& ID)
{
    TSVGElement* element = nullptr;
    if (!Document.AllItems().TryGetValue(ID, element))
        return nullptr;
    return dynamic_cast<T*>(element);
}

// The characters of the chunks, chunk after chunk, separated by "|".
QString ChunkText(const TSVGTextChunks& Chunks)
{
    // An empty chunk list gives an empty string. For example, x="10 20 30" on "abcde" gives
    // "a|b|cde".
    QStringList texts;
    for (const TSVGTextChunk& chunk : Chunks)
        texts.append(chunk.Text);
    return texts.join(u'|');
}

QString Save(TSVGDocument& Document)
{
    // The buffer must be opened for writing before SaveToStream can fill it; its bytes are then
    // decoded as UTF-8.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Document.SaveToStream(buffer);
    return QString::fromUtf8(buffer.data());
}

class TextElements : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so each test can load and lay out text.
    static void SetUpTestSuite() { velk::testing::EnsureGuiApplication(); }
};

// Plain C strings keep the table a constant aggregate; Name also becomes the suffix of the
// generated test name.
struct TWhiteSpaceCase {
    const char* Name;
    const char* Body; // the content of <text id="t">
    const char* Expected;
};

// SVG 1.1 white space: default drops newlines, turns tabs into spaces, strips leading and
// trailing spaces and collapses runs, across the elements of one text; preserve turns
// newlines and tabs into spaces and keeps everything.
const TWhiteSpaceCase WhiteSpaceCases[] = {
    {"collapses", "  A  B\n C\t\tD  ", "A B C D"},
    {"newline between words joins them", "A\nB", "AB"},
    {"across elements", "A <tspan> B </tspan> C", "A B C"},
    {"space only element", "A<tspan> </tspan> B", "A B"},
    {"trailing space in a span", "A<tspan>B </tspan>", "AB"},
    {"indentation before a span", "\n    <tspan>A</tspan>\n    <tspan>B</tspan>\n", "A B"},
    {"document order", "<tspan>A</tspan>B", "AB"},
    {"preserve", "<tspan xml:space=\"preserve\"> A\tB\nC  </tspan>", " A B C  "},
    {"preserve inside default", "\n  Text  <tspan xml:space=\"preserve\">  Text  </tspan>  Text\n",
     "Text   Text  Text"},
};

// Takes its once-per-suite setup from TextElements and its cases from WhiteSpaceCases.
class WhiteSpace : public TextElements, public ::testing::WithParamInterface<TWhiteSpaceCase> {};

TEST_P(WhiteSpace, LaidOutText)
{
    // The case's body becomes the content of a text with id "t"; its own markup, such as tspan, is
    // parsed with it.
    const auto document = Load(QStringLiteral("<text id=\"t\" x=\"10\" y=\"20\">%1</text>").arg(GetParam().Body));
    TSVGText* text = Find(*document, QStringLiteral("t"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ChunkText(text->BuildChunks()), QString::fromUtf8(GetParam().Expected));
}

// The name generator keeps letters and digits and turns every other character into '_', so "across
// elements" becomes "Text/WhiteSpace.LaidOutText/across_elements". The cast to unsigned char keeps
// isalnum away from negative char values.
INSTANTIATE_TEST_SUITE_P(Text, WhiteSpace, ::testing::ValuesIn(WhiteSpaceCases),
                         [](const auto& Info) {
                             std::string name = Info.param.Name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Traced from the expected string: the parent's preserved "  Text  " parts are kept as they are,
// so the default child contributes only "Text ". Its leading spaces are dropped after the
// preserved space, and its trailing run collapses to one space.
TEST_F(TextElements, PreserveOnTheTextKeepsEverySpaceOfADefaultChild)
{
    const auto document = Load(QStringLiteral(
        "<text id=\"t\" xml:space=\"preserve\">  Text  <tspan xml:space=\"default\">  Text  </tspan>  Text  </text>"));
    EXPECT_EQ(ChunkText(Find(*document, QStringLiteral("t"))->BuildChunks()), "  Text  Text   Text  ");
}

TEST_F(TextElements, AbsoluteXStartsChunks)
{
    // Three x values on five characters: each listed value starts a chunk at characters 0, 1 and
    // 2, and "de" follow "c" in the third chunk without an x of their own.
    const auto document = Load(QStringLiteral("<text id=\"t\" x=\"10 20 30\" y=\"5\">abcde</text>"));
    const TSVGTextChunks chunks = Find(*document, QStringLiteral("t"))->BuildChunks();
    ASSERT_EQ(ChunkText(chunks), "a|b|cde");
    EXPECT_EQ(chunks[0].Chars[0].X, 10);
    EXPECT_EQ(chunks[1].Chars[0].X, 20);
    EXPECT_EQ(chunks[2].Chars[0].X, 30);
    EXPECT_FALSE(chunks[2].Chars[1].XIsSpecified);
    // y has one value: the first character only.
    EXPECT_TRUE(chunks[0].Chars[0].YIsSpecified);
    EXPECT_FALSE(chunks[1].Chars[0].YIsSpecified);
}

TEST_F(TextElements, RotateRepeatsItsLastValueAndSpansTakeTheirParents)
{
    // In "u" the span "s" has no rotate, so "c" and "d" take the parent's third and fourth values.
    // The second span's 9 replaces the fifth value, and "f" gets the parent's sixth.
    const auto document = Load(QStringLiteral("<text id=\"t\" rotate=\"10 20\">abcd</text>"
                                              "<text id=\"u\" rotate=\"1 2 3 4 5 6\">ab<tspan id=\"s\">cd</tspan>"
                                              "<tspan rotate=\"9\">e</tspan>f</text>"));
    // The chunks kept in a local: a range over a member of a temporary would dangle.
    const TSVGTextChunks plain = Find(*document, QStringLiteral("t"))->BuildChunks();
    // For "t", two angles cover four characters: the last one, 20, repeats for "c" and "d".
    std::vector<float> angles;
    for (const TSVGCharChunk& c : plain[0].Chars)
        angles.push_back(c.Rotate);
    EXPECT_EQ(angles, (std::vector<float>{10, 20, 20, 20}));

    const TSVGTextChunks chunks = Find(*document, QStringLiteral("u"))->BuildChunks();
    ASSERT_EQ(ChunkText(chunks), "abcdef");
    angles.clear();
    for (const TSVGCharChunk& c : chunks[0].Chars)
        angles.push_back(c.Rotate);
    EXPECT_EQ(angles, (std::vector<float>{1, 2, 3, 4, 9, 6}));
    // Character 2 ("c") records the span it came from, not the text that owns the rotate list.
    EXPECT_EQ(chunks[0].Chars[2].Element, Find<TSVGTextSpan>(*document, QStringLiteral("s")));
}

TEST_F(TextElements, SpanListsMapToTheirCharactersAndFallBackToTheParent)
{
    // Traced: a x=10; b x=50 (span); c falls back to the parent's third x, 12; d's parent x 13
    // starts a chunk even though its span sets only dx; e takes 14.
    const auto document =
        Load(QStringLiteral("<text id=\"t\" x=\"10 11 12 13 14\" dy=\"1 2 3 4 5\">a<tspan x=\"50\" dy=\"7\">bc</tspan>"
                            "<tspan dx=\"50%\">d</tspan>e</text>"));
    const TSVGTextChunks chunks = Find(*document, QStringLiteral("t"))->BuildChunks();
    ASSERT_EQ(ChunkText(chunks), "a|b|c|d|e");
    // Copies the first character of chunk i; every chunk here holds exactly one character.
    const auto at = [&](int i) { return chunks[i].Chars[0]; };
    EXPECT_EQ(at(1).X, 50); // the span's own x
    EXPECT_EQ(at(2).X, 12); // beyond it: the parent's at the character's place there
    EXPECT_EQ(at(1).DY, 7);
    // The span's dy list has one value, so "c" falls back to the parent's third dy, 3.
    EXPECT_EQ(at(2).DY, 3);
    EXPECT_EQ(at(3).DX, 100); // 50 % of the view box width
    EXPECT_EQ(at(4).X, 14);
}

TEST_F(TextElements, ElementsAndAnonymousSpansKeepDocumentOrder)
{
    // Count() of 2 shows how the content splits: the leading "A" stays on the text element itself,
    // while the trailing "C" becomes an anonymous span after the tspan.
    const auto document = Load(QStringLiteral("<text id=\"t\">A<tspan id=\"s\">B</tspan>C</text>"));
    TSVGText* text = Find(*document, QStringLiteral("t"));
    ASSERT_EQ(text->Count(), 2);
    const auto* anonymous = dynamic_cast<TSVGTextSpan*>(text->Child(1));
    ASSERT_NE(anonymous, nullptr);
    EXPECT_TRUE(anonymous->Anonymous());
    // Each character points to the element that holds it, in document order: the text, then span
    // "s", then the anonymous span.
    const TSVGTextChunks chunks = text->BuildChunks();
    ASSERT_EQ(ChunkText(chunks), "ABC");
    EXPECT_EQ(chunks[0].Chars[0].Element, text);
    EXPECT_EQ(chunks[0].Chars[1].Element, Find<TSVGTextSpan>(*document, QStringLiteral("s")));
    EXPECT_EQ(chunks[0].Chars[2].Element, anonymous);
}

TEST_F(TextElements, SaveAndReloadKeepsEveryKind)
{
    // Every kind of child appears here: nested tspans, a tref into defs, characters between
    // elements under preserve, and lists with units, percents and negative angles.
    const auto document = Load(QStringLiteral(
        "<defs><text id=\"src\">Referenced</text></defs>"
        "<text id=\"t\" x=\"10mm 20\" y=\"30\" dx=\"1 2\" dy=\"5%\" rotate=\"15 -30\" xml:space=\"preserve\"> A  "
        "<tspan id=\"s\" dy=\"3\" fill=\"red\">B<tspan id=\"inner\">C</tspan></tspan>  D<tref id=\"r\" "
        "xlink:href=\"#src\"/>E</text>"));
    const QString saved = Save(*document);
    TSVGDocument reloaded;
    reloaded.LoadFromText(saved);
    // Saving the reloaded document must give exactly the same text, so a second round trip changes
    // nothing.
    EXPECT_EQ(Save(reloaded), saved);

    TSVGText* text = Find(reloaded, QStringLiteral("t"));
    ASSERT_NE(text, nullptr);
    // Text() holds only the characters before the first child element, spaces kept under preserve.
    EXPECT_EQ(text->Text(), " A  ");
    EXPECT_EQ(text->XStr(), "10mm 20");
    EXPECT_EQ(text->DYStr(), "5%");
    EXPECT_EQ(text->RotateStr(), "15 -30");
    EXPECT_EQ(text->XMLSpace(), xsPreserve);
    // The children are tspan "s", the anonymous "  D", the tref "r" and the anonymous "E".
    ASSERT_EQ(text->Count(), 4);
    EXPECT_EQ(text->Child(0)->SVGType(), etTSpan);
    EXPECT_TRUE(dynamic_cast<TSVGTextSpan*>(text->Child(1))->Anonymous());
    EXPECT_EQ(Find<TSVGTextRef>(reloaded, QStringLiteral("r"))->Reference(), "src");
    EXPECT_TRUE(dynamic_cast<TSVGTextSpan*>(text->Child(3))->Anonymous());
    // Two x values: the second character starts a chunk.
    EXPECT_EQ(ChunkText(text->BuildChunks()), " |A  BC  DReferencedE");
    // The span nested inside "s" survives the reload as its own element.
    EXPECT_NE(Find<TSVGTextSpan>(reloaded, QStringLiteral("inner")), nullptr);
}

TEST_F(TextElements, ElementChildrenOnlySaveWithoutIndentation)
{
    // Indentation inside text would read back as text (and as spaces under preserve).
    const auto document = Load(QStringLiteral("<defs><text id=\"src\">A</text></defs><text id=\"t\" "
                                              "xml:space=\"preserve\"><tspan>B<tspan>C</tspan></tspan><tref "
                                              "xlink:href=\"#src\"/></text>"));
    TSVGDocument reloaded;
    // Count() of 2 after reloading shows that no anonymous span was made from white space between
    // the saved children.
    reloaded.LoadFromText(Save(*document));
    TSVGText* text = Find(reloaded, QStringLiteral("t"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Count(), 2);
    // The tref contributes the referenced text's "A" after the nested spans' "BC".
    EXPECT_EQ(ChunkText(text->BuildChunks()), "BCA");
}

TEST_F(TextElements, TRefFollowsItsTargetAndForgetsItWhenItGoes)
{
    // The tref copies every character of the referenced text, those of its child span included.
    const auto document = Load(QStringLiteral("<defs id=\"d\"><text id=\"src\">Hello <tspan>world</tspan></text></defs>"
                                              "<text id=\"t\">[<tref xlink:href=\"#src\"/>]</text>"));
    TSVGText* text = Find(*document, QStringLiteral("t"));
    EXPECT_EQ(ChunkText(text->BuildChunks()), "[Hello world]");
    TSVGText* source = Find(*document, QStringLiteral("src"));
    // SetText replaces only the characters before the span, so "world" stays; the next BuildChunks
    // sees the change without a reload.
    source->SetText(QStringLiteral("Bye "));
    EXPECT_EQ(ChunkText(text->BuildChunks()), "[Bye world]");
    // The target goes: the tref is empty, and its notification link went with it.
    TSVGElement* defs = Find<TSVGElement>(*document, QStringLiteral("d"));
    // Clearing the defs' items removes "src", so the next layout must not reach the removed
    // element.
    defs->Items().Clear();
    EXPECT_EQ(ChunkText(text->BuildChunks()), "[]");
    // A new element under the name is found on the next layout.
    auto replacement = std::make_unique<TSVGText>(document.get());
    replacement->SetText(QStringLiteral("New"));
    replacement->SetID(QStringLiteral("src"));
    defs->Add(std::move(replacement));
    EXPECT_EQ(ChunkText(text->BuildChunks()), "[New]");
}

TEST_F(TextElements, HugeListsStayBounded)
{
    QString numbers;
    // 200000 values cycling through 0 to 49, each followed by a space; the same list feeds both x
    // and rotate.
    for (int i = 0; i < 200000; ++i)
        numbers += QString::number(i % 50) + u' ';
    const auto document = Load(QStringLiteral("<text id=\"t\" x=\"%1\" rotate=\"%1\">ab<tspan>c</tspan></text>").arg(numbers));
    const TSVGTextChunks chunks = Find(*document, QStringLiteral("t"))->BuildChunks();
    // Only three characters exist, so every value beyond the third is unused and the chunks stay
    // "a|b|c".
    EXPECT_EQ(ChunkText(chunks), "a|b|c");
}

} // namespace

// font-stretch picks a face of that width where the family has one (DejaVu Sans has
// condensed faces) and leaves the glyphs of a family without one as they are (Noto Sans
// here): Qt would squeeze them. inherit, wider and narrower follow the parent's width.
TEST_F(TextElements, FontStretchPicksFacesOfThatWidth)
{
    // Group is an attribute for the enclosing g, and Text one for the text. Narrow expects a width
    // below 95% of the unstretched width; otherwise the width must equal it.
    struct TCase {
        const char* Family;
        const char* Group;
        const char* Text;
        bool Narrow;
    };
    const TCase cases[] = {
        {"DejaVu Sans", "", "font-stretch='condensed'", true},
        {"DejaVu Sans", "font-stretch='semi-condensed'", "font-stretch='inherit'", true},
        {"DejaVu Sans", "font-stretch='expanded'", "font-stretch='narrower'", false}, // semi-expanded
        {"DejaVu Sans", "font-stretch='extra-condensed'", "font-stretch='wider'", true},
        {"DejaVu Sans", "font-stretch='condensed'", "font-stretch='normal'", false},
        {"Noto Sans", "", "font-stretch='condensed'", false},
    };
    // Each call loads its own document; the width is returned by value before that document is
    // freed.
    const auto widthOf = [](const QString& Body) {
        const auto document = Load(Body);
        return Find(*document, QStringLiteral("t"))->GetBoundsRect().Width();
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString text = QStringLiteral("<text id='t' x='0' y='50' font-family='%1' font-size='20' %2>"
                                            "Hamburgefonts</text>")
                                 .arg(QString::fromLatin1(c.Family), QString::fromLatin1(c.Text));
        // The reference width: the same family, size and string with no font-stretch anywhere.
        const float normal = widthOf(QStringLiteral("<text id='t' x='0' y='50' font-family='%1' font-size='20'>"
                                                    "Hamburgefonts</text>")
                                         .arg(QString::fromLatin1(c.Family)));
        // The text sits in a g carrying Group, so inherit, wider and narrower resolve against the
        // group's value.
        const float width = widthOf(QStringLiteral("<g %1>%2</g>").arg(QString::fromLatin1(c.Group), text));
        if (c.Narrow)
            EXPECT_LT(width, normal * 0.95f);
        else
            EXPECT_FLOAT_EQ(width, normal);
    }
    // Written back as given.
    const auto document = Load(QStringLiteral("<text id='t' font-stretch='narrower'>x</text>"));
    // The keyword is saved as given, not as the width it resolved to.
    EXPECT_TRUE(Save(*document).contains(QStringLiteral("font-stretch=\"narrower\"")));
}

// An a inside text (or a span) holds characters: they join the text's chunks, the link
// is kept and written back as an a, and hitting its glyphs finds the link. An a of
// another namespace is no link and shows nothing.
TEST_F(TextElements, LinksInsideTextAreSpans)
{
    // One a sits inside a tspan with an xlink:href. The other is in the default namespace
    // "urn:other", so it is not an SVG a.
    const auto document = Load(QStringLiteral(
        "<text id='t' x='10' y='100' font-family='Noto Sans' font-size='40'>A <tspan>"
        "<a id='l' xlink:href='https://example.org/'>link</a></tspan> <a id='o' xmlns='urn:other'>no</a>B</text>"));
    TSVGText* text = Find(*document, QStringLiteral("t"));
    ASSERT_NE(text, nullptr);
    // The foreign a's "no" is missing from the chunks, while the link's characters join those
    // around it.
    EXPECT_EQ(ChunkText(text->BuildChunks()), "A link B");
    auto* link = Find<TSVGTextAnchor>(*document, QStringLiteral("l"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Href(), "https://example.org/");
    // The foreign a gives no TSVGTextAnchor under its id.
    EXPECT_EQ(Find<TSVGTextAnchor>(*document, QStringLiteral("o")), nullptr);

    const QString saved = Save(*document);
    // On failure the whole saved text is printed.
    EXPECT_TRUE(saved.contains(QStringLiteral("<a id=\"l\" xlink:href=\"https://example.org/\">link</a>"))) << saved.toStdString();
    TSVGDocument reloaded;
    reloaded.LoadFromText(saved);
    ASSERT_NE(Find<TSVGTextAnchor>(reloaded, QStringLiteral("l")), nullptr);
    EXPECT_EQ(Save(reloaded), saved);

    // The middle of the "l" of "link".
    const TRectF bounds = link->GetBoundsRect();
    TVelkGPCanvas canvas;
    // Three units right of the link's left edge and halfway down its bounds.
    const TPointF inside{bounds.Left + 3, (bounds.Top + bounds.Bottom) / 2};
    // The rectangle matches the 200-unit document, and the hit must return the anchor itself
    // rather than the text or the tspan around it.
    EXPECT_EQ(document->ElementAtPos(canvas, inside, TRectF{0, 0, 200, 200}, {}), link);
}
