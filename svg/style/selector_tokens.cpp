/*
 * Turns a CSS selector into a flat token list in one left-to-right pass over its trimmed text.
 * TSelectorReader keeps a cursor, a pending token (a type plus the run of plain characters since
 * the last token) and a flag for blanks between compounds. A blank, a combinator, "(", "[" or a
 * typed character flushes the pending token through AddPending, and Add trims it, strips quotes
 * and drops sttNone. Attribute selectors go through ReadAttribute, which throws through Invalid on
 * a malformed one.
 */
#include "svg/style/selector_tokens.h"

#include "svg/values/exceptions.h"
#include "svg/values/trim.h"

#include <utility>

namespace velk {

namespace {

bool IsQuote(QChar C)
{
    return C == u'"' || C == u'\'';
}

// The type of a character that starts a token or a step of its own, sttNone for others.
TSVGSelectorTokenType CharTokenType(QChar C)
{
    switch (C.unicode()) {
    case u'#':
        return sttIDHashChar;
    case u'*':
        return sttUniversalChar;
    case u':':
        return sttColonChar;
    case u'.':
        return sttClassChar;
    case u'>':
        return sttHasChild;
    case u'+':
        return sttHasFollower;
    case u'~':
        return sttHasSibling;
    default:
        return sttNone;
    }
}

// A combinator character's step.
bool IsStep(TSVGSelectorTokenType Type)
{
    return Type == sttHasChild || Type == sttHasFollower || Type == sttHasSibling;
}

bool EndsAttributeName(QChar C)
{
    // Blanks do not end a name, so "[fill ]" yields "fill " and Add trims it.
    return QStringView(u"^$*|~=]").contains(C);
}

class TSelectorReader {
public:
    // FSelector keeps the selector as it was given, for the error message.
    explicit TSelectorReader(QStringView Selector) : FSelector(Selector), FText(SVGTrim(Selector)) {}

    TSVGSelectorTokens Read()
    {
        while (FPos < FText.size()) {
            const QChar c = FText[FPos];
            if (SVGIsBlank(c)) {
                AddPending();
                SkipBlanks();
                // Blanks before a combinator character are only spacing.
                FAfterBlank = FPos < FText.size() && !IsStep(CharTokenType(FText[FPos]));
            } else if (const TSVGSelectorTokenType step = CharTokenType(c); IsStep(step)) {
                AddPending();
                // The combinator waits as the pending type, and the type name after it becomes its
                // text: "g > rect" flushes g, then the run "rect" gives sttHasChild "rect".
                FPending = step;
                ++FPos;
                SkipBlanks();
            } else if (c == u'(') {
                FAfterBlank = false;
                AddPending();
                // An unclosed "(" takes the rest of the text. For ":lang(en)", "(" flushes
                // sttColonChar "lang", then sttLanguage "en" is added.
                const qsizetype close = FText.indexOf(u')', FPos + 1);
                const qsizetype end = close < 0 ? FText.size() : close;
                Add(sttLanguage, FText.sliced(FPos + 1, end - FPos - 1));
                FPos = close < 0 ? end : end + 1;
            } else {
                const TSVGSelectorTokenType type = CharTokenType(c);
                // A new compound after blanks: a descendant step, which takes the type
                // name when one follows.
                if (std::exchange(FAfterBlank, false) && !FTokens.isEmpty()) {
                    if (type == sttNone && c != u'[')
                        FPending = sttHasDescendant;
                    else
                        Add(sttHasDescendant, {});
                }
                if (c == u'[') {
                    AddPending();
                    ReadAttribute();
                } else if (type == sttUniversalChar) {
                    // "*" is added at once with no text, so a name right after it starts a new
                    // sttString token.
                    AddPending();
                    Add(sttUniversalChar, {});
                    ++FPos;
                } else if (type != sttNone) {
                    AddPending();
                    FPending = type;
                    ++FPos;
                    SkipBlanks();
                } else {
                    // The pending text is always the run of plain characters since the
                    // last token, so a start index and a length hold it.
                    if (FPendingLength == 0)
                        FPendingStart = FPos;
                    ++FPendingLength;
                    // A plain character joins the text of a pending typed token ("#", ".", ":" or
                    // a step), or else starts a type name.
                    if (FPending == sttNone)
                        FPending = sttString;
                    ++FPos;
                }
            }
        }
        // The last pending token is flushed, since the loop only flushes when something follows
        // it.
        AddPending();
        return std::move(FTokens);
    }

private:
    void SkipBlanks()
    {
        while (FPos < FText.size() && SVGIsBlank(FText[FPos]))
            ++FPos;
    }

    // "[", name, optionally an operator and a value, "]".
    void ReadAttribute()
    {
        ++FPos;
        SkipBlanks();
        const qsizetype nameStart = FPos;
        while (FPos < FText.size() && !EndsAttributeName(FText[FPos]))
            ++FPos;
        Add(sttHasAttribute, FText.sliced(nameStart, FPos - nameStart));
        // "[fill" reaches the end of the text here and throws, and the tokens read so far are
        // discarded with the reader.
        if (FPos == FText.size())
            Invalid();
        TSVGSelectorTokenType type = sttExactMatch;
        if (FText[FPos] == u']') {
            ++FPos;
            return;
        }
        if (FText[FPos] == u'=') {
            ++FPos;
        } else {
            // "[fill^red]" throws because "^" is not followed by "=".
            if (FPos + 1 == FText.size() || FText[FPos + 1] != u'=')
                Invalid();
            // The two characters are looked up as token text, so "~=" gives sttContainsWord.
            type = SVGStrToSelectorTokenType(FText.sliced(FPos, 2));
            FPos += 2;
        }
        // Quotes do not protect "]": the value ends at the first "]" after the operator.
        const qsizetype close = FText.indexOf(u']', FPos);
        if (close < 0)
            Invalid();
        Add(type, FText.sliced(FPos, close - FPos));
        FPos = close + 1;
    }

    [[noreturn]] void Invalid() const { throw ESVGException(messages::SVGInvalidSelector, FSelector); }

    void AddPending()
    {
        // With no plain characters the text is empty: a step with no type name after it is still
        // added, with an empty value.
        Add(FPending, FText.sliced(FPendingStart, FPendingLength));
        FPending = sttNone;
        FPendingLength = 0;
    }

    void Add(TSVGSelectorTokenType Type, QStringView Text)
    {
        if (Type == sttNone)
            return;
        // One quote is stripped at each end separately, so an unmatched quote is removed too: 'a
        // gives a.
        QStringView value = SVGTrim(Text);
        if (!value.isEmpty() && IsQuote(value.front()))
            value = value.sliced(1);
        if (!value.isEmpty() && IsQuote(value.back()))
            value.chop(1);
        FTokens.append(TSVGSelectorToken::Create(Type, value.toString()));
    }

    QStringView FSelector;
    QStringView FText;
    qsizetype FPos = 0;
    TSVGSelectorTokenType FPending = sttNone;
    qsizetype FPendingStart = 0;
    qsizetype FPendingLength = 0;
    // Blanks were skipped since the last token, and no combinator character followed.
    bool FAfterBlank = false;
    TSVGSelectorTokens FTokens;
};

} // namespace

TSVGSelectorTokenType SVGStrToSelectorTokenType(QStringView Text)
{
    // SVGSelectorTokenTexts follows the enum's order, so a position in it converts straight to the
    // type.
    const std::optional<std::size_t> index = FindName(SVGSelectorTokenTexts, Text);
    return index ? static_cast<TSVGSelectorTokenType>(*index) : sttNone;
}

TSVGSelectorToken TSVGSelectorToken::Create(TSVGSelectorTokenType aTokenType, const QString& aValue)
{
    return {aTokenType, aValue};
}

TSVGSelectorTokens SVGTokenizeSelector(QStringView Selector)
{
    return TSelectorReader(Selector).Read();
}

QString TSVGSelectorToken::ToString() const
{
    const std::size_t type = static_cast<std::size_t>(TokenType);
    // A type outside the table prints an empty token text instead of reading past the array.
    const QString text = type < SVGSelectorTokenTexts.size() ? NameText(SVGSelectorTokenTexts[type]) : QString();
    return EnumName(TokenType) + u'(' + text + u") = \""_qs + Value + u'"';
}

} // namespace velk
