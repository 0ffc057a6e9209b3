/*
 * Splits a CSS font shorthand into its six longhands by walking white-space separated tokens. Up
 * to four keywords come first, each checked against its own word list. Then come a size and an
 * optional line height that is skipped, and the rest of the text is the family. The results are
 * views into the caller's text or the constant "normal", so they live only as long as that text.
 */
#include "svg/values/font_shorthand.h"

#include <array>
#include <string_view>

namespace velk {

namespace {

constexpr std::u16string_view Normal = u"normal";

// Case-insensitive, so "BOLD" matches "bold".
template <size_t N>
bool OneOf(QStringView Token, const std::array<std::u16string_view, N>& Words)
{
    for (const std::u16string_view word : Words)
        if (Token.compare(QStringView(word), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

constexpr std::array<std::u16string_view, 2> Styles{u"italic", u"oblique"};
constexpr std::array<std::u16string_view, 12> Weights{u"bold", u"bolder", u"lighter", u"100", u"200", u"300",
                                                      u"400",  u"500",    u"600",     u"700", u"800", u"900"};
constexpr std::array<std::u16string_view, 8> Stretches{u"ultra-condensed", u"extra-condensed", u"condensed",
                                                       u"semi-condensed",  u"semi-expanded",   u"expanded",
                                                       u"extra-expanded",  u"ultra-expanded"};
constexpr std::array<std::u16string_view, 9> SizeKeywords{u"xx-small", u"x-small", u"small",   u"medium", u"large",
                                                          u"x-large",  u"xx-large", u"larger", u"smaller"};

// Whether Token reads as a font size: a keyword or a number with an optional unit.
bool IsSize(QStringView Token)
{
    if (OneOf(Token, SizeKeywords))
        return true;
    // The size is an optional sign, then digits and dots with at least one digit, then only
    // letters or "%": "50px", "-1.5em" and "80%" pass, "px" and "12px3" do not.
    qsizetype i = 0;
    if (i < Token.size() && (Token[i] == u'+' || Token[i] == u'-'))
        ++i;
    bool digits = false;
    while (i < Token.size() && (Token[i].isDigit() || Token[i] == u'.')) {
        digits = digits || Token[i].isDigit();
        ++i;
    }
    if (!digits)
        return false;
    for (; i < Token.size(); ++i)
        if (!Token[i].isLetter() && Token[i] != u'%')
            return false;
    return true;
}

// The next white-space separated token of Text from Position (moved past it).
QStringView NextToken(QStringView Text, qsizetype& Position)
{
    while (Position < Text.size() && Text[Position].isSpace())
        ++Position;
    const qsizetype start = Position;
    while (Position < Text.size() && !Text[Position].isSpace())
        ++Position;
    return Text.mid(start, Position - start);
}

// The longhand a keyword before the size sets, or nil.
QStringView* SlotOf(TSVGFontShorthand& Font, QStringView Token)
{
    if (OneOf(Token, Styles))
        return &Font.Style;
    if (Token.compare(u"small-caps", Qt::CaseInsensitive) == 0)
        return &Font.Variant;
    if (OneOf(Token, Weights))
        return &Font.Weight;
    if (OneOf(Token, Stretches))
        return &Font.Stretch;
    return nullptr;
}

} // namespace

std::optional<TSVGFontShorthand> SVGParseFontShorthand(QStringView Text)
{
    Text = Text.trimmed();
    if (Text == u"inherit")
        return TSVGFontShorthand{Text, Text, Text, Text, Text, Text};
    TSVGFontShorthand font{Normal, Normal, Normal, Normal, {}, {}};
    qsizetype position = 0;
    // Up to four keywords before the size, each of its own kind ("normal" fits any).
    for (int keywords = 0;; ++keywords) {
        const QStringView token = NextToken(Text, position);
        if (token.isEmpty())
            return std::nullopt;
        // After four keywords the next token must be the size, even if it is "normal", which then
        // fails IsSize.
        const bool keyword = keywords < 4;
        // A "normal" uses up one of the four places without setting a slot.
        if (keyword && token.compare(Normal, Qt::CaseInsensitive) == 0)
            continue;
        QStringView* slot = keyword ? SlotOf(font, token) : nullptr;
        if (!slot) {
            // The size, with a line height after a slash (which SVG text does not use).
            const qsizetype slash = token.indexOf(u'/');
            font.Size = slash < 0 ? token : token.left(slash);
            if (!IsSize(font.Size))
                return std::nullopt;
            // A slash at the token's end means the line height is the next token ("12px/ 14px");
            // with no slash, a "/" after blanks starts it ("12px / 14px" or "12px /14px"); a slash
            // inside the token already holds it ("12px/14px").
            if (slash == token.size() - 1) {
                NextToken(Text, position);
            } else if (slash < 0) {
                while (position < Text.size() && Text[position].isSpace())
                    ++position;
                if (position < Text.size() && Text[position] == u'/') {
                    ++position;
                    NextToken(Text, position);
                }
            }
            break;
        }
        // A slot no longer "normal" was set already: "bold bolder serif" fails.
        if (*slot != QStringView(Normal))
            return std::nullopt; // the same kind twice
        *slot = token;
    }
    // The family is everything after the size, trimmed, with quotes and commas kept: "italic
    // small-caps 12px/14px serif" gives Style italic, Variant small-caps, Size 12px, Family serif.
    font.Family = Text.mid(position).trimmed();
    if (font.Family.isEmpty())
        return std::nullopt;
    return font;
}

} // namespace velk
