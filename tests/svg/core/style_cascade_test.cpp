// The cascade: rules, presentation attributes and style attributes combined into the
// property values of a loaded tree, and what a save writes of them.

#include "svg/core/graphic_element.h"
#include "svg/document/document.h"
#include "svg/values/exceptions.h"
#include "tests/support/gui_application.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <span>

namespace velk {
namespace {

// Colours as 32-bit ARGB words with full alpha. Green is the CSS named colour green and Lime the
// full-intensity one, so a case can tell which declaration won by which green it sees.
constexpr TVelkGPColor Red = 0xFFFF0000;
constexpr TVelkGPColor Blue = 0xFF0000FF;
constexpr TVelkGPColor Lime = 0xFF00FF00;
constexpr TVelkGPColor Green = 0xFF008000;

// A document of one style sheet and the given body.
QString Svg(const QString& Sheet, const QString& Body)
{
    // The sheet goes into a single style element ahead of the body, and the root carries id "root"
    // so that rules can name the document element. The two-argument arg() fills %1 and %2 in one
    // pass, so a '%' inside the sheet is not substituted again.
    return QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" id="root"><style>%1</style>%2</svg>)")
        .arg(Sheet, Body);
}

// Precondition: ID must name an element in the document's ID table that is a graphic element,
// since the cast result is dereferenced directly.
TSVGGraphicElement& Element(const TSVGDocument& Doc, const char* ID)
{
    testing::EnsureGuiApplication(); // font sizes and unit factors
    return *dynamic_cast<TSVGGraphicElement*>(Doc.AllItems().Get(QString::fromLatin1(ID)));
}

// Serializes the whole document into an in-memory buffer and decodes it as UTF-8, so tests can
// search the written markup as plain text or load it into a second document.
QString Saved(TSVGDocument& Doc)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Doc.SaveToStream(buffer);
    return QString::fromUtf8(buffer.data());
}

// One cascade case: the sheet text, the attributes written verbatim into the group's tag, and the
// fill colour the group must end with.
struct TFillCase {
    const char* Sheet;
    const char* Attributes;
    TVelkGPColor Fill;
};

// Each case's sheet over <g id="a" class="c" ATTRIBUTES/> gives the group its fill.
void ExpectFills(std::span<const TFillCase> Cases)
{
    // Each case loads a fresh document, so no rule, ID or resolved value carries over from the
    // case before. A failure names both the sheet and the attributes.
    for (const TFillCase& c : Cases) {
        TSVGDocument doc;
        doc.LoadFromText(Svg(QString::fromLatin1(c.Sheet),
                             QStringLiteral(R"(<g id="a" class="c" %1/>)").arg(QString::fromLatin1(c.Attributes))));
        EXPECT_EQ(Element(doc, "a").Brush().Color(), c.Fill) << c.Sheet << " " << c.Attributes;
    }
}

TEST(StyleCascade, PresentationAttributesLoseToRulesAndTheStyleAttributeWins)
{
    // Traced: in row three the rule's blue beats the red presentation attribute, and the style
    // attribute's green beats the rule, giving Green. In row four the rule only sets stroke, so
    // the red attribute still decides the fill.
    const TFillCase cases[] = {
        {"g { fill: blue }", "", Blue},
        {"g { fill: blue }", R"(fill="red")", Blue},
        {"g { fill: blue }", R"(fill="red" style="fill: green")", Green},
        {"g { stroke: blue }", R"(fill="red")", Red},
        {"#a { fill: blue }", R"(fill="red")", Blue},                                  // (1,0,0)
        {"g.c { fill: blue }", R"(style="fill: red")", Red},                           // (0,1,1)
        {"#a.c.c.c.c.c.c.c.c.c.c { fill: blue }", R"(fill="red" style="fill: lime")", Lime}, // (1,10,0)
        {"#a { fill: blue } g { fill: lime }", "", Blue},
        {".c { fill: lime } g { fill: blue }", "", Lime},
        {"g.c { fill: lime } .c { fill: blue }", "", Lime},
    };
    ExpectFills(cases);
}

TEST(StyleCascade, OnlyCSSStyleElementsAreRead)
{
    // With no type attribute, or text/css in any letter case, the sheet is read and the blue rule
    // beats the red attribute. Any other type leaves the sheet unread, so the attribute's red
    // stays.
    for (const auto& [type, fill] : {std::pair{"", Blue}, {R"( type="text/css")", Blue}, {R"( type="TEXT/CSS")", Blue},
                                     {R"( type="text/other")", Red}}) {
        TSVGDocument doc;
        doc.LoadFromText(QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg"><style%1>g { fill: blue }</style>)"
                                        R"(<g id="a" fill="red"/></svg>)")
                             .arg(QString::fromLatin1(type)));
        EXPECT_EQ(Element(doc, "a").Brush().Color(), fill) << type;
    }
}

// Equal specificities: the later rule in source order wins. (The rule enumerated first
// by the hash table won before.)
TEST(StyleCascade, EqualSpecificitiesLetTheLaterRuleWin)
{
    // The class attribute lists the classes in reverse of the sheet's order, so the winner must
    // follow source order (.e is the last fill rule), not attribute order. For the stroke, [class]
    // and .e both count (0,1,0) and .e comes later, giving #000007.
    TSVGDocument doc;
    doc.LoadFromText(Svg(QStringLiteral(".a { fill: #000001 } .b { fill: #000002 } .c { fill: #000003 } "
                                        ".d { fill: #000004 } .e { fill: #000005 } [class] { stroke: #000006 } "
                                        ".e { stroke: #000007 }"),
                         QStringLiteral(R"(<g id="x" class="e d c b a"/>)")));
    // The expected value is the rule's 24-bit hex colour with full alpha added in front.
    EXPECT_EQ(Element(doc, "x").Brush().Color(), 0xFF000005u);
    EXPECT_EQ(Element(doc, "x").Pen().Color(), 0xFF000007u);
}

TEST(StyleCascade, ImportanceSpecificityAndSourceOrderDecide)
{
    // Row five of the important block shows that a space after '!' and an upper-case keyword are
    // still read as important. There the more specific g.c wins among the two important
    // declarations.
    const TFillCase cases[] = {
        // Specificity over source order, source order among equals.
        {".c { fill: blue } g.c { fill: red } .c { fill: lime }", "", Red},
        {"[id] { fill: blue } .c { fill: lime }", "", Lime},
        {".c { fill: lime } [id] { fill: blue }", "", Blue},
        {"g { fill: blue } * { fill: lime }", "", Blue},
        // A repeated selector adds its declarations; the later one wins.
        {"#a { fill: blue } #a { fill: lime }", "", Lime},
        {"#a { fill: green !important } #a { fill: red }", "", Green},
        // Important declarations beat normal ones, whatever their specificity, and
        // among themselves go by specificity and order again.
        {".c { fill: blue !important } #a { fill: lime }", "", Blue},
        {"#a { fill: blue !important } .c { fill: lime !important }", "", Blue},
        {".c { fill: blue !important } g.c { fill: lime ! IMPORTANT }", "", Lime},
        {".c { fill: blue !important; fill-opacity: 0.5 } #a { fill: lime }", "", Blue},
        // The style attribute beats normal rules, loses to important ones, and its own
        // important declarations beat everything.
        {"g { fill: blue !important }", R"(style="fill: lime")", Blue},
        {"g { fill: blue !important }", R"(style="fill: lime !important")", Lime},
        {"#a { fill: blue }", R"(style="fill: lime !important")", Lime},
        {"", R"(style="fill: lime !important")", Lime},
        {"g { stroke: blue }", R"(style="fill: lime !important" fill="red")", Lime},
        // Presentation attributes lose to every rule, important or not.
        {"* { fill: blue }", R"(fill="red")", Blue},
        {"* { fill: blue !important }", R"(fill="red")", Blue},
    };
    ExpectFills(cases);
}

// An element without an ID of its own has a provisional one, "ID#n": attribute
// selectors on id see it, while an ID selector cannot name it (a "#" ends the name).
TEST(StyleCascade, ProvisionalIDsMeetAttributeSelectorsOnly)
{
    // Every group here starts with its own fill of lime, so Lime means no rule applied. The cases
    // expect the group's provisional ID to be "ID#0". Once the group declares an id, that value
    // replaces the provisional one for attribute selectors.
    const TFillCase cases[] = {
        {R"([id="ID#0"] { fill: blue })", "", Blue},
        {R"([id^="ID#"] { fill: blue })", "", Blue},
        {R"([id="ID#1"] { fill: blue })", "", Lime},
        {R"(#ID#0 { fill: blue })", "", Lime},
        {R"([id="ID#0"] { fill: blue })", R"(id="ID#0")", Blue},
        {R"([id="ID#0"] { fill: blue })", R"(id="a")", Lime},
    };
    for (const TFillCase& c : cases) {
        testing::EnsureGuiApplication();
        TSVGDocument doc;
        doc.LoadFromText(Svg(QString::fromLatin1(c.Sheet),
                             QStringLiteral(R"(<g fill="lime" %1/>)").arg(QString::fromLatin1(c.Attributes))));
        // The group has no ID of its own to look up, so it is taken as the document's last child:
        // the style element comes before it.
        const auto* group = dynamic_cast<const TSVGGraphicElement*>(doc.Child(doc.Count() - 1));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->Brush().Color(), c.Fill) << c.Sheet << " " << c.Attributes;
    }
}

struct TElementFillCase {
    const char* Sheet;
    const char* ID;
    TVelkGPColor Fill;
};

// Selectors with combinators style only the elements they describe: "g rect" used to
// paint every rect (and every g), ".a .b" every element of class b.
TEST(StyleCascade, CombinatorsStyleOnlyTheElementsTheyDescribe)
{
    // Every element starts with a red fill, so Red means the rule did not apply. The circle has
    // class a itself but no ancestor of class a, so ".a .b" misses it. "g + circle" misses it
    // because the rect "out" stands between the g and the circle.
    const QString body = QStringLiteral(R"(<g id="g" class="a" fill="red"><rect id="in" class="b" fill="red"/></g>)"
                                        R"(<rect id="out" class="b" fill="red"/><circle id="c" class="a b" fill="red"/>)");
    const TElementFillCase cases[] = {
        {"g rect { fill: blue }", "in", Blue},
        {"g rect { fill: blue }", "out", Red},
        {"g rect { fill: blue }", "g", Red},
        {".a .b { fill: blue }", "in", Blue},
        {".a .b { fill: blue }", "out", Red},
        {".a .b { fill: blue }", "c", Red},
        {"svg > rect { fill: blue }", "out", Blue},
        {"svg > rect { fill: blue }", "in", Red},
        {"g + rect { fill: blue }", "out", Blue},
        {"g ~ circle { fill: blue }", "c", Blue},
        {"g + circle { fill: blue }", "c", Red},
        {"g rect, circle { fill: blue }", "c", Blue},
        {"g rect, circle { fill: blue }", "out", Red},
    };
    // Each case reloads the same body under its own sheet, then checks the one element the case
    // names.
    for (const TElementFillCase& c : cases) {
        TSVGDocument doc;
        doc.LoadFromText(Svg(QString::fromLatin1(c.Sheet), body));
        EXPECT_EQ(Element(doc, c.ID).Brush().Color(), c.Fill) << c.Sheet << " " << c.ID;
    }
}

// Several style elements form one sheet in document order; a selector repeated in one of
// them or across them adds its declarations (both apply) and the later wins. Such files
// failed to load with "Duplicates not allowed".
TEST(StyleCascade, StyleElementsAreOneSheetInDocumentOrder)
{
    // Traced: the fill rules for .t run blue, red, lime, then #000003 across the three style
    // elements, and the last one wins. The stroke runs lime, then blue from [class]; both count
    // (0,1,0), so the later blue wins. Opacity comes from the g rule in the first sheet.
    TSVGDocument doc;
    doc.LoadFromText(QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg">)"
                                    "<style>.t { fill: blue; stroke: lime } .t { fill: red } g { opacity: 0.5 }</style>"
                                    R"(<g id="a" class="t"/>)"
                                    "<style>.t { fill: lime } [class] { stroke: blue }</style>"
                                    "<style>.t { fill: #000003 }</style></svg>"));
    const TSVGGraphicElement& a = Element(doc, "a");
    EXPECT_EQ(a.Brush().Color(), 0xFF000003u);
    EXPECT_EQ(a.Pen().Color(), Blue);
    EXPECT_FLOAT_EQ(a.Opacity(), 0.5f);

    // An icon theme's file: the same rule in three style elements.
    const QString rule = QStringLiteral(R"(<style type="text/css" id="current-color-scheme">)"
                                        ".ColorScheme-Text { color: #232629; }</style>");
    // The same rule appears in three style elements and must load without a duplicate error. Its
    // color then resolves the path's currentColor to 0xFF232629.
    TSVGDocument icon;
    icon.LoadFromText(QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg">)") + rule.repeated(3) +
                      QStringLiteral(R"(<path id="p" class="ColorScheme-Text" fill="currentColor" d="M0 0h4v4z"/></svg>)"));
    EXPECT_EQ(Element(icon, "p").Brush().Color(), 0xFF232629u);
}

TEST(StyleCascade, SavedSheetsKeepEveryRuleInSourceOrder)
{
    // One rule pair sits in the leading style element and a second pair in a style element after
    // the rect. Both #r rules beat both .c rules by specificity, and the later #r (green) beats
    // the earlier one, before the save and after it.
    TSVGDocument doc;
    doc.LoadFromText(Svg(QStringLiteral("#r { fill: red } .c { fill: blue }"),
                         QStringLiteral(R"(<rect id="r" class="c"/><style>.c { fill: lime } #r { fill: green }</style>)")));
    TSVGDocument copy;
    copy.LoadFromText(Saved(doc));
    QStringList rules;
    // SVGStylesInOrder yields each rule with its key. The rule's Name is its selector text and
    // GetStyleProp(ipFill) its fill text, so the list records the source order the reload kept.
    for (const auto& [key, rule] : SVGStylesInOrder(copy.Styles()))
        rules += rule->Name() + u'=' + rule->GetStyleProp(ipFill);
    EXPECT_EQ(rules.join(u", "), "#r=red, .c=blue, .c=lime, #r=green");
    EXPECT_EQ(Element(doc, "r").Brush().Color(), Green);
    EXPECT_EQ(Element(copy, "r").Brush().Color(), Green);
}

TEST(StyleCascade, DocumentElementMatchesItsOwnRules)
{
    TSVGDocument doc;
    // With an empty body, only the document element itself can match. Its type selector gives the
    // fill and its id "root" gives the stroke, and the solid pen kind shows that the stroke rule
    // really set a paint.
    doc.LoadFromText(Svg(QStringLiteral("svg { fill: blue } #root { stroke: red }"), {}));
    EXPECT_EQ(doc.Brush().Color(), Blue);
    EXPECT_EQ(doc.Pen().Color(), Red);
    EXPECT_EQ(doc.Pen().Kind(), bkSolid);
}

struct TVisibleCase {
    const char* Attributes;
    bool Visible;
    bool Display;
};

TEST(StyleCascade, DisplayAndVisibilityAreKeptApart)
{
    // Display and visibility are stored apart: display none leaves Visible true, hidden or
    // collapse leaves Display true, and only the last row turns both off.
    const TVisibleCase cases[] = {
        {"", true, true},
        {R"(display="none")", true, false},
        {R"(visibility="hidden")", false, true},
        {R"(style="display: inline; visibility: hidden")", false, true},
        {R"(style="visibility: hidden; display: none")", false, false},
        {R"(visibility="collapse")", false, true},
    };
    for (const TVisibleCase& c : cases) {
        TSVGDocument doc;
        doc.LoadFromText(Svg({}, QStringLiteral(R"(<g id="a" %1/>)").arg(QString::fromLatin1(c.Attributes))));
        EXPECT_EQ(Element(doc, "a").Visible(), c.Visible) << c.Attributes;
        EXPECT_EQ(Element(doc, "a").Display(), c.Display) << c.Attributes;
    }
}

struct TMarkerCase {
    const char* Sheet;
    const char* Attributes;
    const char* Start;
    const char* Mid;
    const char* End;
};

TEST(StyleCascade, MarkerShorthandSetsAllThreeAndWins)
{
    // Row two expects the shorthand's url(#m) for the end marker even though marker-end follows it
    // in the same declaration list. The last row shows that marker as an attribute sets nothing,
    // while the longhand attributes are read.
    const TMarkerCase cases[] = {
        {"", R"~(style="marker: url(#m)")~", "m", "m", "m"},
        {"", R"~(style="marker: url(#m); marker-end: url(#e)")~", "m", "m", "m"},
        {"g { marker: url(#m); marker-end: url(#e) }", "", "m", "m", "m"},
        {"", R"~(marker-start="url(#s)" marker-end="url(#e)")~", "s", "", "e"},
        {"", R"~(marker="url(#m)")~", "", "", ""}, // not a presentation attribute
    };
    for (const TMarkerCase& c : cases) {
        TSVGDocument doc;
        doc.LoadFromText(Svg(QString::fromLatin1(c.Sheet),
                             QStringLiteral(R"(<g id="a" %1/>)").arg(QString::fromLatin1(c.Attributes))));
        const TSVGGraphicElement& a = Element(doc, "a");
        EXPECT_EQ(a.MarkerStartURI(), QString::fromLatin1(c.Start)) << c.Sheet << c.Attributes;
        EXPECT_EQ(a.MarkerMidURI(), QString::fromLatin1(c.Mid)) << c.Sheet << c.Attributes;
        EXPECT_EQ(a.MarkerEndURI(), QString::fromLatin1(c.End)) << c.Sheet << c.Attributes;
    }
}

struct TCapCase {
    const char* Linecap;
    TVelkGPLineCap Cap;
    TVelkGPDashCap DashCap;
};

TEST(StyleCascade, LinecapSetsBothCapsAndTheDashCap)
{
    // The SVG value butt maps to the flat line cap and the flat dash cap; round and square keep
    // their names.
    const TCapCase cases[] = {
        {"round", lcRound, dcRound},
        {"square", lcSquare, dcSquare},
        {"butt", lcFlat, dcFlat},
    };
    for (const TCapCase& c : cases) {
        TSVGDocument doc;
        doc.LoadFromText(
            Svg({}, QStringLiteral(R"(<g id="a" stroke="red" stroke-linecap="%1"/>)").arg(QString::fromLatin1(c.Linecap))));
        const TSVGPen& pen = Element(doc, "a").Pen();
        EXPECT_EQ(pen.StartCap(), c.Cap) << c.Linecap;
        EXPECT_EQ(pen.EndCap(), c.Cap) << c.Linecap;
        EXPECT_EQ(pen.DashCap(), c.DashCap) << c.Linecap;
    }
}

TEST(StyleCascade, PaintReferencesSurviveNoneAndReachInheritingChildren)
{
    TSVGDocument doc;
    // The rule's url(#paint) beats the presentation attribute fill="none". With no fallback and no
    // paint server, the brush kind is none but the reference is kept. The child's fill="inherit"
    // then carries that reference down.
    doc.LoadFromText(Svg(QStringLiteral("#p { fill: url(#paint) }"),
                         QStringLiteral(R"(<g id="p" fill="none"><g id="c" fill="inherit"/></g>)")));
    const TSVGGraphicElement& parent = Element(doc, "p");
    EXPECT_EQ(parent.OwnBrush().URI(), QStringLiteral("paint"));
    EXPECT_EQ(parent.OwnBrush().Kind(), bkNone);
    TSVGGraphicElement& child = Element(doc, "c");
    EXPECT_TRUE(child.IsInherited(ipFill));
    EXPECT_EQ(child.Brush().URI(), QStringLiteral("paint"));
}

TEST(StyleCascade, InheritKeepsValueAndSetsFlag)
{
    TSVGDocument doc;
    // The style attribute's inherit beats the rule's values for opacity and fill-rule, and sets
    // the inherited flag for both. The stroke comes from the presentation attribute, so it is the
    // element's own and not flagged.
    doc.LoadFromText(Svg(QStringLiteral("#a { opacity: 0.5; fill-rule: evenodd }"),
                         QStringLiteral(R"(<g id="a" style="opacity: inherit; fill-rule: inherit" stroke="blue"/>)")));
    const TSVGGraphicElement& a = Element(doc, "a");
    EXPECT_TRUE(a.IsInherited(ipOpacity));
    EXPECT_TRUE(a.IsInherited(ipFillRule));
    EXPECT_FALSE(a.IsInherited(ipStroke));
    EXPECT_EQ(a.OwnPen().Color(), Blue);
}

TEST(StyleCascade, AbsoluteOpacityMultipliesAlongTheAncestors)
{
    TSVGDocument doc;
    // Traced: 0.5 for the outer group times 0.5 for the inner one gives 0.25.
    doc.LoadFromText(Svg({}, QStringLiteral(R"(<g opacity="0.5"><g id="a" opacity="0.5"/></g>)")));
    EXPECT_FLOAT_EQ(Element(doc, "a").GetAbsoluteOpacity(), 0.25f);
}

// A second cascade after a rule of the parent changed: the children, whose resolved
// values were read in between, take the parent's new font size and fill.
TEST(StyleCascade, AgainAfterAParentRuleChangedReachesTheDescendants)
{
    TSVGDocument doc;
    doc.LoadFromText(Svg(QStringLiteral("#p { font-size: 10px; fill: red }"),
                         QStringLiteral(R"(<g id="p"><g><g id="c" stroke="blue" stroke-width="2em"/></g></g>)")));
    TSVGGraphicElement& child = Element(doc, "c");
    // stroke-width is 2em over the ancestor's font size of 10px, so 2 × 10 = 20.
    EXPECT_FLOAT_EQ(child.Pen().Thickness(), 20);
    EXPECT_FLOAT_EQ(child.Font().Size(), 10);
    EXPECT_EQ(child.Brush().Color(), Red);

    // The sheet holds only the #p rule, so index 0 is that rule. Changing it alone restyles
    // nothing until ApplyStyles runs again.
    TSVGStyle& rule = *doc.Styles().ItemByIndex(0);
    rule.SetFont_Size(QStringLiteral("20px"));
    rule.SetFill(QStringLiteral("blue"));
    doc.ApplyStyles();
    EXPECT_FLOAT_EQ(Element(doc, "p").Font().Size(), 20);
    EXPECT_FLOAT_EQ(child.Font().Size(), 20);
    // Traced: the new 20px font size reaches the grandchild, so the 2em stroke becomes 2 × 20 =
    // 40.
    EXPECT_FLOAT_EQ(child.Pen().Thickness(), 40);
    EXPECT_EQ(child.Brush().Color(), Blue);

    // Styling the parent's subtree alone does the same.
    rule.SetFont_Size(QStringLiteral("5px"));
    rule.SetFill(QStringLiteral("lime"));
    Element(doc, "p").ApplyStyles();
    // After ApplyStyles on p's subtree only, the 5px font size gives 2 × 5 = 10 for the
    // grandchild's stroke.
    EXPECT_FLOAT_EQ(child.Pen().Thickness(), 10);
    EXPECT_EQ(child.Brush().Color(), Lime);
}

TEST(StyleCascade, InvalidSelectorStopsTheLoad)
{
    TSVGDocument doc;
    // The unclosed attribute selector makes the load throw ESVGException, and the message quotes
    // the selector text.
    EXPECT_EQ(testing::MessageOf<ESVGException>(
                  [&] { doc.LoadFromText(Svg(QStringLiteral("[fill { fill: red }"), QStringLiteral("<g/>"))); }),
              QStringLiteral("Invalid selector: [fill"));
}

TEST(StyleCascade, WritingUsesTheResolvedValues)
{
    TSVGDocument doc;
    // Traced against the checks below: currentColor over lime is written as #00ff00 and no color
    // attribute is written. Hidden and none each appear once, and no other element gets a display
    // attribute. The near-identity translate is not written at all.
    doc.LoadFromText(Svg({}, QStringLiteral(R"(<g id="cc" color="lime" fill="currentColor"/>)"
                                            R"(<g id="hidden" visibility="hidden"/>)"
                                            R"(<g id="none" display="none"/>)"
                                            R"~(<g id="shown" transform="translate(0.000001 0)"/>)~")));
    const QString saved = Saved(doc);
    EXPECT_TRUE(saved.contains(QStringLiteral(R"(fill="#00ff00")"))) << saved.toStdString();
    EXPECT_FALSE(saved.contains(QStringLiteral("color="))) << saved.toStdString();
    EXPECT_EQ(saved.count(QStringLiteral(R"(visibility="hidden")")), 1) << saved.toStdString();
    EXPECT_EQ(saved.count(QStringLiteral(R"(display="none")")), 1) << saved.toStdString();
    EXPECT_EQ(saved.count(QStringLiteral("display=")), 1) << saved.toStdString();
    EXPECT_FALSE(saved.contains(QStringLiteral("transform="))) << saved.toStdString();
}

} // namespace
} // namespace velk

namespace velk {
namespace {

// The font shorthand sets every font longhand: what it leaves out goes back to normal
// (not the parent's), and a longhand of the same list wins.
TEST(StyleCascade, FontShorthandSetsItsLonghandsInPlace)
{
    // Family holds the element's own family list as FamiliesToString writes it, and nullptr means
    // the element has none. The parent group declares bold, 30 and Noto Sans.
    struct TCase {
        const char* Style;
        TSVGFontWeight Weight;
        float Size;
        const char* Family; // the own family list; nil: inherited
        bool Italic;
    };
    // "font: 50px Amiri" resets the weight to normal rather than taking the parent's bold. "font:
    // 50px" has no family, so the whole declaration is dropped and weight, size and family stay
    // inherited.
    const TCase cases[] = {
        {"font: 50px Amiri", fwNormal, 50, "Amiri", false},
        {"font: italic 900 20px 'Noto Serif', serif", fw900, 20, "'Noto Serif', serif", true},
        {"font: 50px Amiri; font-weight: 300", fw300, 50, "Amiri", false},
        {"fill: red", fwBold, 30, nullptr, false},
        {"font: 50px", fwBold, 30, nullptr, false}, // not a valid shorthand: inherited
    };
    for (const TCase& c : cases) {
        TSVGDocument doc;
        doc.LoadFromText(Svg({}, QStringLiteral(R"(<g font-weight="bold" font-size="30" font-family="Noto Sans">)"
                                                R"(<text id="t" style="%1">x</text></g>)")
                                     .arg(QString::fromLatin1(c.Style))));
        const TSVGGraphicElement& text = Element(doc, "t");
        EXPECT_EQ(text.GetFont().Weight(), c.Weight) << c.Style;
        EXPECT_FLOAT_EQ(text.FontSize(), c.Size) << c.Style;
        // With no own family list the string is empty, even though the parent declares one.
        EXPECT_EQ(text.GetFont().FamiliesToString(), QString::fromLatin1(c.Family ? c.Family : "")) << c.Style;
        EXPECT_EQ(text.GetFont().Style().Contains(fsItalic), c.Italic) << c.Style;
    }
}

} // namespace
} // namespace velk
