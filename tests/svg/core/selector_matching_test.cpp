// Selector matching: whether a selector matches an element of a loaded tree, and with
// which specificity.

#include "svg/core/graphic_element.h"
#include "svg/core/selector_matching.h"
#include "svg/document/document.h"
#include "svg/values/exceptions.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace velk {
namespace {

const QString Tree = QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" id="root">
  <g id="outer" class="a b" lang="en-US" fill="red">
    <g id="inner" class="c" systemLanguage="fr, de"/>
    <g id="next"><rect id="deep" class="c"/></g>
    <circle id="last" class="c"/>
  </g>
  <rect id="box" x="5" data-kind="wide box"/>
</svg>)");

class SelectorMatching : public ::testing::Test {
public:
    void SetUp() override { FDoc.LoadFromText(Tree); }

    // The document itself is in no ID table: it has no owner.
    const TSVGGraphicElement& Element(const char* ID) const
    {
        if (FDoc.ID() == QLatin1String(ID))
            return FDoc;
        return *dynamic_cast<const TSVGGraphicElement*>(FDoc.AllItems().Get(QString::fromLatin1(ID)));
    }

protected:
    TSVGDocument FDoc;
};

constexpr TSVGSpecificity No{-1, -1, -1};

struct TMatchCase {
    const char* Element;
    const char* Selector;
    TSVGSpecificity Specificity; // No: no match
};

void ExpectMatches(const SelectorMatching& Fixture, const TMatchCase& Case);

TEST_F(SelectorMatching, SpecificityCountsIDsClassesAndTypes)
{
    const TMatchCase cases[] = {
        {"inner", "", No},
        {"inner", "*", {0, 0, 0}},
        {"inner", "g", {0, 0, 1}},
        {"inner", "svg", No},
        {"root", "svg", {0, 0, 1}},
        {"inner", "#inner", {1, 0, 0}},
        {"inner", "#outer", No},
        {"inner", ".c", {0, 1, 0}},
        {"inner", "g.c", {0, 1, 1}},
        {"inner", "*.c", {0, 1, 0}},
        {"inner", ".x", No},
        {"inner", "g#inner.c", {1, 1, 1}},
        {"inner", "rect.c", No},
        {"inner", "#inner.c.c.c.c.c.c.c.c.c.c", {1, 10, 0}},
        {"outer", "g.a.b", {0, 2, 1}},
        {"outer", "g.a.x", No},
        {"outer", ":lang(en)", {0, 1, 0}},
        {"inner", ":lang(en)", No},
        {"inner", "g:first-child", {0, 1, 1}},
        {"next", "g:first-child", No},
        {"root", ":first-child", {0, 1, 0}},
        // Pseudo-classes for states (:hover) and unknown ones never match; they used to
        // be skipped, so that a:hover rules applied all the time.
        {"inner", ":hover", No},
        {"inner", "g:nth-child(1)", No},
        // Attributes: presence, then values of the element's own fields; one attribute
        // selector counts once, with or without a value (it counted twice).
        {"inner", "[fill]", {0, 1, 0}},
        {"inner", "[id]", {0, 1, 0}},
        {"inner", "[bogus]", No},
        {"inner", "[id=inner]", {0, 1, 0}},
        {"inner", "[id^=in]", {0, 1, 0}},
        {"inner", "[id$=ner]", {0, 1, 0}},
        {"inner", "[id*=nne]", {0, 1, 0}},
        {"inner", "[id=Inner]", No},
        {"inner", "[class=c]", {0, 1, 0}},
        {"inner", "[systemLanguage=de]", {0, 1, 0}},
        {"outer", "[lang^=en]", {0, 1, 0}},
        {"inner", "g[id=inner].c", {0, 2, 1}},
        // Any attribute the element was read with; ~= and |= as in CSS.
        {"box", "[x]", {0, 1, 0}},
        {"inner", "[x]", No},
        {"box", "[x=5]", {0, 1, 0}},
        {"box", "[x='5']", {0, 1, 0}},
        {"box", "[x=6]", No},
        {"box", "[data-kind~=box]", {0, 1, 0}},
        {"box", "[data-kind~=bo]", No},
        {"box", "[data-kind=box]", No},
        {"outer", "[class~=b]", {0, 1, 0}},
        {"inner", "[id~=inner]", {0, 1, 0}},
        {"outer", "[lang|=en]", {0, 1, 0}},
        {"outer", "[lang|=en-US]", {0, 1, 0}},
        {"outer", "[lang|=en-U]", No},
        {"inner", "[id|=in]", No},
        {"box", "[data-kind|=wide]", No},
    };
    for (const TMatchCase& c : cases)
        ExpectMatches(*this, c);
}

// Combinators relate the compounds through the tree, right to left. They used to name
// an element by its ID ("g>inner" matched the g whose child had the ID inner).
TEST_F(SelectorMatching, CombinatorsWalkTheTree)
{
    const TMatchCase cases[] = {
        // Descendant: any ancestor.
        {"deep", "g rect", {0, 0, 2}},
        {"box", "g rect", No},
        {"deep", "svg rect", {0, 0, 2}},
        {"deep", "* rect", {0, 0, 1}},
        {"root", "* svg", No},
        {"deep", "#outer .c", {1, 1, 0}},
        {"inner", "#outer .c", {1, 1, 0}},
        {"outer", ".a .b", No},
        {"deep", "g g rect", {0, 0, 3}},
        {"deep", "g g g rect", No},
        {"inner", "g g", {0, 0, 2}},
        {"outer", "g g", No},
        // Child: the parent only.
        {"outer", "svg > g", {0, 0, 2}},
        {"inner", "svg > g", No},
        {"inner", "svg>g>g", {0, 0, 3}},
        {"deep", "g > rect:first-child", {0, 1, 2}},
        {"deep", "#outer > #next > .c", {2, 1, 0}},
        {"deep", "#outer > .c", No},
        // A child step after a descendant one that picked the nearer g first.
        {"deep", "svg > g rect", {0, 0, 3}},
        {"deep", "svg > g > rect", No},
        // Adjacent and general siblings: the element before, any element before.
        {"next", "g + g", {0, 0, 2}},
        {"inner", "g + g", No},
        {"last", "#next + circle", {1, 0, 1}},
        {"last", "#inner + circle", No},
        {"last", "#inner ~ circle", {1, 0, 1}},
        {"next", "#inner ~ g", {1, 0, 1}},
        {"inner", "#next ~ g", No},
        {"deep", ".c + g > rect", {0, 1, 2}},
        {"deep", "#inner ~ g rect", {1, 0, 2}},
        {"deep", ".a > .c ~ g > .c", {0, 3, 1}},
        // Malformed: a combinator with nothing on one side.
        {"deep", "> rect", No},
        {"deep", "g >", No},
        {"deep", "g > > rect", No},
        // The element-ID form of the old combinators.
        {"outer", "g>inner", No},
    };
    for (const TMatchCase& c : cases)
        ExpectMatches(*this, c);
}

void ExpectMatches(const SelectorMatching& Fixture, const TMatchCase& Case)
{
    const TSVGSelector selector(QString::fromLatin1(Case.Selector));
    const TSVGGraphicElement& element = Fixture.Element(Case.Element);
    const int priority = element.Matches(QString::fromLatin1(Case.Selector));
    if (Case.Specificity == No) {
        EXPECT_EQ(priority, -1) << Case.Element << " " << Case.Selector;
        return;
    }
    EXPECT_EQ(priority, Case.Specificity.Priority()) << Case.Element << " " << Case.Selector;
    EXPECT_EQ(selector.Specificity(), Case.Specificity) << Case.Selector;
}

TEST_F(SelectorMatching, AttributeValuesAreTheCurrentPropertyTexts)
{
    // Colours are written in their hexadecimal form; an inherited fill has no text.
    const TMatchCase cases[] = {
        {"outer", "[fill='#ff0000']", {0, 1, 0}},
        {"outer", "[fill=red]", No},
        {"inner", "[fill='#ff0000']", No},
        // A compound's attributes are those of the element it is matched against (they
        // were always the styled element's).
        {"inner", "[fill='#ff0000'] > g", {0, 1, 1}},
        {"deep", "[lang|=en] [id=next] > rect", {0, 2, 1}},
        {"deep", "[id=inner] rect", No},
    };
    for (const TMatchCase& c : cases)
        ExpectMatches(*this, c);
}

TEST_F(SelectorMatching, SpecificitiesCompareAsTuples)
{
    // Ten classes after an ID stay below two IDs (as decimal digits they gave 1100
    // against 200).
    EXPECT_LT(Element("inner").Matches(u"#inner.c.c.c.c.c.c.c.c.c.c"), Element("inner").Matches(u"#inner#inner"));
    EXPECT_LT(Element("inner").Matches(u"g.c.c.c.c.c.c.c.c.c.c.c.c"), Element("inner").Matches(u"#inner"));
    // The tuple keeps any count; the priority caps each at 1023, and stays in order.
    const QString absurd = QStringLiteral("g") + QStringLiteral("#inner").repeated(20000) + QStringLiteral(".c").repeated(1000);
    EXPECT_EQ(TSVGSelector(absurd).Specificity(), (TSVGSpecificity{20000, 1000, 1}));
    EXPECT_EQ(Element("inner").Matches(absurd), 1023 << 20 | 1000 << 10 | 1);
    EXPECT_LT(Element("inner").Matches(absurd), Element("inner").Matches(absurd + QStringLiteral(".c")));
}

TEST(SelectorMatchingWalk, DeepTreesAndLongSelectorsStayFast)
{
    // 200 nested groups: a walk that tried every choice of ancestors for the 40
    // descendant steps would never end; "a >" fails for every one of them.
    const int depth = 200;
    TSVGDocument doc;
    doc.LoadFromText(QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg">)") + QStringLiteral("<g>").repeated(depth) +
                     QStringLiteral(R"(<rect id="r"/>)") + QStringLiteral("</g>").repeated(depth) + QStringLiteral("</svg>"));
    const auto& rect = *dynamic_cast<const TSVGGraphicElement*>(doc.AllItems().Get(u"r"_qs));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(rect.Matches(QStringLiteral("a > ") + QStringLiteral("g ").repeated(40) + QStringLiteral("rect")), -1);
    EXPECT_EQ(rect.Matches(QStringLiteral("svg > ") + QStringLiteral("g g > ").repeated(40) + QStringLiteral("rect")),
              TSVGSpecificity({0, 0, 82}).Priority());
    EXPECT_EQ(rect.Matches(QStringLiteral("g ").repeated(depth + 1) + QStringLiteral("rect")), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(SelectorMatching, MalformedAttributeSelectorRaises)
{
    EXPECT_EQ(testing::MessageOf<ESVGException>([&] { Element("inner").Matches(u"[fill"); }),
              QStringLiteral("Invalid selector: [fill"));
}

TEST(SelectorMatchingBase, PlainElementNeverMatches)
{
    const TSVGElement element;
    EXPECT_EQ(element.Matches(u"*"), -1);
}

} // namespace
} // namespace velk
