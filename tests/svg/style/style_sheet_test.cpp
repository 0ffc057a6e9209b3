/*
 * Tests SVGSplitStyleSheet, which walks a style sheet's text and calls back once for each selector
 * of each rule. The callback receives that selector and the raw text between the rule's braces.
 * Rules collects the calls as 'selector|declarations' strings, so each case compares one list.
 */
#include "svg/style/style_sheet.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace velk;

namespace {

QStringList Rules(QStringView Sheet)
{
    QStringList rules;
    SVGSplitStyleSheet(Sheet, [&](const QString& Selector, const QString& Declarations) {
        rules += Selector + u'|' + Declarations;
    });
    return rules;
}

// Selectors are trimmed at both ends but keep their inner blanks, and commas split them only
// outside quotes and parentheses. Comments are dropped, a rule with no selector yields no call,
// and the declaration text is passed on exactly as written, blanks included.
TEST(SVGSplitStyleSheet, SelectorListsSplitAtCommasOnly)
{
    struct Case {
        const char16_t* Sheet;
        QStringList Expected;
    } cases[] = {
        {u"rect { fill: red }", {u"rect| fill: red "_qs}},
        {u"rect, circle{fill:red}", {u"rect|fill:red"_qs, u"circle|fill:red"_qs}},
        // A descendant selector is one rule (it used to be split into g and rect).
        {u"g rect {fill:red}", {u"g rect|fill:red"_qs}},
        {u" g  >  rect , .a  .b {x:1}", {u"g  >  rect|x:1"_qs, u".a  .b|x:1"_qs}},
        {u"\n .a,\n\t#b {x:1}\n", {u".a|x:1"_qs, u"#b|x:1"_qs}},
        // Commas inside attribute values and parentheses belong to the selector.
        {u"[title='a,b'], c:lang(x,y) {x:1}", {u"[title='a,b']|x:1"_qs, u"c:lang(x,y)|x:1"_qs}},
        {u"[title=\"a,b\"],d {x:1}", {u"[title=\"a,b\"]|x:1"_qs, u"d|x:1"_qs}},
        {u"a{x:1}b{y:2}", {u"a|x:1"_qs, u"b|y:2"_qs}},
        {u"/* a{x:1} */ b /* c */{y:2}", {u"b|y:2"_qs}},
        {u"{x:1} , {y:2}", {}},                          // no selectors
        {u"a{}", {u"a|"_qs}},
        {u"a{x:1} b{y:2", {u"a|x:1"_qs}},                // "{" without "}" ends the sheet
        {u"a{x:{1} b}", {u"a|x:{1"_qs}},                 // a block ends at the first "}"
        {u"no blocks", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules(c.Sheet), c.Expected) << QString::fromUtf16(c.Sheet).toStdString();
}

// 40000 rules of two selectors each must give exactly 80000 calls. The comment removed from each
// block leaves two blanks behind. The final rule, which has no '}' and is followed by 200000
// blanks, is dropped. The ten-second bound catches work that grows faster than the sheet's length.
TEST(SVGSplitStyleSheet, LargeSheetsInLinearTime)
{
    QString sheet;
    for (int i = 0; i < 40000; ++i)
        sheet += u".c%1, rect { fill: red; /* note */ stroke: blue }\n"_qs.arg(i);
    sheet += u"g { fill: red"_qs + QString(200000, u' ');
    ASSERT_GT(sheet.size(), 1000000);
    int rules = 0;
    const auto start = std::chrono::steady_clock::now();
    SVGSplitStyleSheet(sheet, [&](const QString&, const QString& Declarations) {
        EXPECT_EQ(Declarations, " fill: red;  stroke: blue ");
        ++rules;
    });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(rules, 80000);
}

} // namespace
