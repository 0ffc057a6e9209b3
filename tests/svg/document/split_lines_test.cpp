/*
 * Tests SVGSplitLines, which breaks an overlong path line into pieces at blanks, commas and the
 * closing quote of its d value. It is checked on a QStringList and on a TStringList. The tests
 * compare the pieces with expected ones, check that the pieces join back into the input, and check
 * that other lines keep their place. They also check that the string list fires its change event
 * once, and only when a line breaks.
 */
#include "platform/string_list.h"
#include "svg/document/split_lines.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace velk;

namespace {

// Wraps one line in a list because SVGSplitLines rewrites the list in place; a line that breaks
// comes back as several entries.
QStringList Split(const QString& Line, int MaxLength)
{
    QStringList lines{Line};
    SVGSplitLines(lines, MaxLength);
    return lines;
}

TEST(SVGSplitLines, BreaksPathDataAtBlanksCommasAndTheClosingQuote)
{
    // The table first covers breaks at blanks, at commas and before the closing quote, and a d
    // preceded by other attributes. It then lists lines that must come back unchanged: a value too
    // short to break, an element other than path, path text outside a tag, a d after the tag
    // closes, a missing closing quote and an unquoted value.
    struct Case {
        const char* Line;
        QStringList Expected;
    } cases[] = {
        {R"(<path d="M1 2 L3 4 L5 6 L7 8"/>)", {R"(<path d="M1 2 L3 4)", R"( L5 6 L7 8"/>)"}},
        {R"(<path d="M1,2,3,4,5,6,7,8,9,10"/>)", {R"(<path d="M1,2,3,4,5)", R"(,6,7,8,9,10)", R"("/>)"}},
        {R"(<path d="M12345678901234567890"/>)", {R"(<path d="M12345678901234567890)", R"("/>)"}},
        // The " d" at column 10 or later: the text before it becomes a line of its own.
        {R"(<path id="a-long-identifier" d="M1 2 L3 4 L5 6"/>)",
         {R"(<path id="a-long-identifier")", R"( d="M1 2 L3 4)", R"( L5 6"/>)"}},
        // " d" inside another attribute's value is not the path data.
        {R"(<path class=" d=1" d="M1 2 L3 4 L5 6 L7 8"/>)",
         {R"(<path class=" d=1")", R"( d="M1 2 L3 4)", R"( L5 6 L7 8"/>)"}},
        {R"(<path dx="1" d = "M1 2 L3 4 L5 6 L7 8"/>)", {R"(<path dx="1")", R"( d = "M1 2 L3 4)", R"( L5 6 L7 8"/>)"}},
        // Lines that stay whole.
        {R"(<path d="M1"/>)", {R"(<path d="M1"/>)"}},
        {R"(<rect d="M1 2 L3 4 L5 6 L7 8"/>)", {R"(<rect d="M1 2 L3 4 L5 6 L7 8"/>)"}},
        {R"(<g title="<path d=x">M1 2 L3 4 L5 6 L7 8</g>)", {R"(<g title="<path d=x">M1 2 L3 4 L5 6 L7 8</g>)"}},
        {R"(<path id="p1234567890"/> d="M1 2 L3 4 L5 6")", {R"(<path id="p1234567890"/> d="M1 2 L3 4 L5 6")"}},
        {R"(<path d="M1 2 L3 4 L5 6 L7 8)", {R"(<path d="M1 2 L3 4 L5 6 L7 8)"}}, // no closing quote
        {R"(<path d=M1 2 L3 4 L5 6 L7 8/>)", {R"(<path d=M1 2 L3 4 L5 6 L7 8/>)"}},
    };
    // Every case runs at a maximum length of 10; the streamed line names the failing input.
    for (const Case& c : cases)
        EXPECT_EQ(Split(QString::fromUtf8(c.Line), 10), c.Expected) << c.Line;
}

TEST(SVGSplitLines, PiecesJoinToTheLineAndKeepTheirLength)
{
    // Builds 2000 pairs such as "C0,0 " and "L7,1.5 ", so the value holds thousands of blanks and
    // commas while each number stays a few characters long.
    QString data;
    for (int i = 0; i < 2000; ++i)
        data += u"%1%2,%3 "_qs.arg(i % 3 ? u'L' : u'C').arg(i * 7 % 1000).arg(i % 97 * 1.5);
    // Leading blanks and two attributes put " d" well past column 10, so the first piece holds
    // only the text before it, as in the table's long-identifier case.
    const QString line = u"    <path id=\"outline\" style=\"fill:none\" d=\""_qs + data.trimmed() + u"\" />"_qs;
    for (const int maxLength : {33, 80, 250}) {
        const QStringList pieces = Split(line, maxLength);
        // More than two pieces guarantees at least one middle piece lying wholly inside the value,
        // which the loop below needs.
        ASSERT_GT(pieces.size(), 2);
        EXPECT_EQ(pieces.join(QString()), line);
        // Every piece inside the value runs from one break to the next: at least
        // maxLength columns, then up to the next blank or comma (numbers here are short).
        for (qsizetype i = 1; i + 1 < pieces.size(); ++i) {
            // The first and last pieces are skipped because they carry text outside the value,
            // whose length is not bounded this way.
            EXPECT_GE(pieces[i].size(), maxLength);
            // The upper bound leaves room for one short run of characters between separators past
            // the minimum length.
            EXPECT_LE(pieces[i].size(), maxLength + 8);
        }
    }
}

TEST(SVGSplitLines, OtherLinesStayAndOrderIsKept)
{
    const QString path = uR"(<path d="M1 2 L3 4 L5 6 L7 8"/>)"_qs;
    QStringList lines{u"<svg>"_qs, path, u"<rect width=\"1000000000000\"/>"_qs, path, u"</svg>"_qs};
    // Splitting with 0 first shows that a zero length leaves the list alone before the real split
    // below.
    SVGSplitLines(lines, 0); // no length: nothing to do
    EXPECT_EQ(lines.size(), 5);
    // Both identical path lines break in place, each replaced by its two pieces at its own
    // position; the rect line is not a path, so its long value stays whole.
    SVGSplitLines(lines, 10);
    EXPECT_EQ(lines, QStringList({u"<svg>"_qs, uR"(<path d="M1 2 L3 4)"_qs, uR"( L5 6 L7 8"/>)"_qs,
                                  u"<rect width=\"1000000000000\"/>"_qs, uR"(<path d="M1 2 L3 4)"_qs,
                                  uR"( L5 6 L7 8"/>)"_qs, u"</svg>"_qs}));
}

TEST(SVGSplitLines, StringListIsRefilledOnceAndOnlyWhenALineBreaks)
{
    TStringList list;
    list.SetText(u"<svg>\n<path d=\"M1 2 L3 4 L5 6 L7 8\"/>\n</svg>\n");
    int changes = 0;
    // The handler is attached after SetText, so loading the text is not counted.
    list.OnChange = [&](TObject*) { ++changes; };
    SVGSplitLines(list, 80);
    // At 80 no line is long enough to break, so the list must not be touched at all.
    EXPECT_EQ(changes, 0);
    SVGSplitLines(list, 10);
    // Splitting a line into two entries fires exactly one change, not one per inserted piece.
    EXPECT_EQ(changes, 1);
    // Text() joins entries with newlines, so the pieces show as separate lines in the text.
    EXPECT_EQ(list.Text(), "<svg>\n<path d=\"M1 2 L3 4\n L5 6 L7 8\"/>\n</svg>\n");
}

} // namespace
