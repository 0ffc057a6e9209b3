/*
 * Tests SVGTokenizeSelector, which turns a CSS selector into a flat list of typed tokens. Each
 * token holds a type, printed with that type's own text, and the name or value that follows it.
 * Describe renders a token list as one text, so each case compares a single string. Further tests
 * check that malformed attribute selectors raise ESVGException with the whole selector in the
 * message, that long selectors give an exact token count, and that SVGStrToSelectorTokenType maps
 * only exact token texts.
 */
#include "svg/style/selector_tokens.h"
#include "svg/values/exceptions.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace velk;
using velk::testing::MessageOf;

namespace {

// The tokens as their ToString texts, one line each.
QString Describe(const TSVGSelectorTokens& Tokens)
{
    QStringList lines;
    for (const TSVGSelectorToken& token : Tokens)
        lines.append(token.ToString());
    // Joining with newlines and no trailing one lets an empty token list match the empty expected
    // string.
    return lines.join(u'\n');
}

// A combinator token carries the type name of the compound that follows it, or an empty name when
// that compound starts with a class, ID, attribute or pseudo-class; in that case the next token
// carries the name.
TEST(SVGTokenizeSelector, TokensOfSelectors)
{
    // Edge cases below include these. Blanks after '#' and inside brackets are skipped. An
    // unclosed ':lang(' still yields its language. In '[a==b]' only the first '=' is the operator,
    // so the value is '=b'. A trailing '.' gives a class token with an empty name.
    struct Case {
        const char16_t* Selector;
        const char* Tokens;
    } cases[] = {
        {u"", ""},
        {u"   ", ""},
        {u"rect", "sttString() = \"rect\""},
        {u"rect.warn", "sttString() = \"rect\"\nsttClassChar(.) = \"warn\""},
        {u"#logo", "sttIDHashChar(#) = \"logo\""},
        {u"# logo", "sttIDHashChar(#) = \"logo\""},
        {u"g rect", "sttString() = \"g\"\nsttHasDescendant( ) = \"rect\""},
        {u"a b c", "sttString() = \"a\"\nsttHasDescendant( ) = \"b\"\nsttHasDescendant( ) = \"c\""},
        {u"g > rect", "sttString() = \"g\"\nsttHasChild(>) = \"rect\""},
        {u"g>rect c", "sttString() = \"g\"\nsttHasChild(>) = \"rect\"\nsttHasDescendant( ) = \"c\""},
        {u"g + rect", "sttString() = \"g\"\nsttHasFollower(+) = \"rect\""},
        // "*" is a compound of its own now: "* rect" is a descendant step (it used to be
        // one universal token with the text rect).
        {u"* rect", "sttUniversalChar(*) = \"\"\nsttHasDescendant( ) = \"rect\""},
        {u"*.a", "sttUniversalChar(*) = \"\"\nsttClassChar(.) = \"a\""},
        // Blanks before any compound are a descendant step, not only before a type name.
        {u".a .b", "sttClassChar(.) = \"a\"\nsttHasDescendant( ) = \"\"\nsttClassChar(.) = \"b\""},
        {u"#a rect", "sttIDHashChar(#) = \"a\"\nsttHasDescendant( ) = \"rect\""},
        {u"g [x]", "sttString() = \"g\"\nsttHasDescendant( ) = \"\"\nsttHasAttribute([) = \"x\""},
        {u"g > .a", "sttString() = \"g\"\nsttHasChild(>) = \"\"\nsttClassChar(.) = \"a\""},
        {u"g ~ rect", "sttString() = \"g\"\nsttHasSibling(~) = \"rect\""},
        {u"g~rect.a", "sttString() = \"g\"\nsttHasSibling(~) = \"rect\"\nsttClassChar(.) = \"a\""},
        {u"circle:first-child", "sttString() = \"circle\"\nsttColonChar(:) = \"first-child\""},
        {u"text:lang(en)", "sttString() = \"text\"\nsttColonChar(:) = \"lang\"\nsttLanguage(lang) = \"en\""},
        {u"text:lang(en", "sttString() = \"text\"\nsttColonChar(:) = \"lang\"\nsttLanguage(lang) = \"en\""},
        {u"[fill]", "sttHasAttribute([) = \"fill\""},
        {u"[ fill ]", "sttHasAttribute([) = \"fill\""},
        {u"[fill=\"red\"]", "sttHasAttribute([) = \"fill\"\nsttExactMatch(=) = \"red\""},
        {u"rect[fill='red'].a", "sttString() = \"rect\"\nsttHasAttribute([) = \"fill\"\nsttExactMatch(=) = \"red\"\n"
                                 "sttClassChar(.) = \"a\""},
        {u"[class~=big]", "sttHasAttribute([) = \"class\"\nsttContainsWord(~=) = \"big\""},
        {u"[a^=b]", "sttHasAttribute([) = \"a\"\nsttPrefixMatch(^=) = \"b\""},
        {u"[a$=b]", "sttHasAttribute([) = \"a\"\nsttSuffixMatch($=) = \"b\""},
        {u"[a*=b]", "sttHasAttribute([) = \"a\"\nsttSubstringMatch(*=) = \"b\""},
        {u"[lang|=en]", "sttHasAttribute([) = \"lang\"\nsttDashMatch(|=) = \"en\""},
        {u"[a==b]", "sttHasAttribute([) = \"a\"\nsttExactMatch(=) = \"=b\""},
        {u"rect.", "sttString() = \"rect\"\nsttClassChar(.) = \"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(SVGTokenizeSelector(c.Selector)), c.Tokens) << QString::fromUtf16(c.Selector).toStdString();
}

// These fail for different reasons: '^' is not followed by '=', a '[' is never closed, '~' ends
// the text, or '|' is followed by 'b' instead of '='. Each must raise with 'Invalid selector: '
// followed by the whole selector.
TEST(SVGTokenizeSelector, MalformedAttributeSelectorsRaise)
{
    for (const char16_t* selector : {u"[fill^red]", u"[fill", u"[", u"rect [fill=red", u"[fill~", u"[a|b]"})
        EXPECT_EQ(MessageOf<ESVGException>([&] { SVGTokenizeSelector(selector); }),
                  u"Invalid selector: "_qs + QString::fromUtf16(selector));
}

// Each 16-character repeat must give exactly six tokens. An exact total, rather than a bound,
// checks that the joins between repeats, where ') ' meets 'g', are read like the rest.
TEST(SVGTokenizeSelector, LongSelectorsAreReadInOnePass)
{
    QString selector;
    for (int i = 0; i < 20000; ++i)
        selector += u"g > x [a=b] (y) ";
    // The blank before "[" is a descendant step (it used to be dropped): six tokens each.
    EXPECT_EQ(SVGTokenizeSelector(selector).size(), 6 * 20000);
}

// Lookup is by exact text. 'Lang' differs only in case, and '' and '==' are not token texts, so
// all three give sttNone. A single blank is the descendant combinator's text.
TEST(SVGSelectorTokenTexts, LookUpExactly)
{
    struct Case {
        const char16_t* Text;
        TSVGSelectorTokenType Type;
    } cases[] = {
        {u"[", sttHasAttribute}, {u"|=", sttDashMatch}, {u"~=", sttContainsWord}, {u" ", sttHasDescendant},
        {u"lang", sttLanguage},  {u"Lang", sttNone},    {u"", sttNone},          {u"==", sttNone},
        {u"~", sttHasSibling},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SVGStrToSelectorTokenType(c.Text), c.Type) << QString::fromUtf16(c.Text).toStdString();
    // Create builds a token from a type and a name directly, and ToString puts the type's own
    // text, here '.', in the parentheses.
    EXPECT_EQ(TSVGSelectorToken::Create(sttClassChar, u"warn"_qs).ToString(), "sttClassChar(.) = \"warn\"");
}

} // namespace
