#include "svg/core/selector_matching.h"

#include "svg/core/graphic_element.h"
#include "svg/style/selector_tokens.h"
#include "svg/style/style.h"

#include <QVarLengthArray>
#include <algorithm>
#include <optional>

namespace velk {

namespace {

// Element's SVGTypeName is Name, without making the name text for typed elements.
bool HasTypeName(const TSVGElement& Element, QStringView Name)
{
    const TSVGElementType type = Element.SVGType();
    if (type == etNone)
        return Name == Element.SVGTypeName();
    return Name == QStringView(SVGElementNames[static_cast<std::size_t>(type)]);
}

// The attribute-value comparisons of CSS, case-sensitive: contains-word looks for Token
// among the blank-separated words of Value, dash-match for Value being Token or
// beginning with Token and "-".
bool TestValue(TSVGSelectorTokenType Type, QStringView Value, QStringView Token)
{
    switch (Type) {
    case sttPrefixMatch:
        return Value.startsWith(Token);
    case sttDashMatch:
        return Value == Token || (Value.startsWith(Token) && Value.mid(Token.size()).startsWith(u'-'));
    case sttSuffixMatch:
        return Value.endsWith(Token);
    case sttSubstringMatch:
        return Value.contains(Token);
    case sttContainsWord: {
        if (Token.isEmpty())
            return false;
        for (const QStringView word : Value.tokenize(u' ', Qt::SkipEmptyParts))
            if (word == Token)
                return true;
        return false;
    }
    default: // sttExactMatch
        return Value == Token;
    }
}

// The text of the attribute Name as Element read it (its own declarations keep every
// attribute), or nothing.
std::optional<QString> ReadAttributeText(const TSVGElement& Element, const QString& Name)
{
    const auto* graphic = dynamic_cast<const TSVGGraphicElement*>(&Element);
    if (!graphic)
        return std::nullopt;
    QString value;
    if (!graphic->Style().TryGetValue(Name, value))
        return std::nullopt;
    return value;
}

// A presentation property the element has, one of the attributes every element has a
// field for, or any other attribute it was read with (x, d, ...).
bool HasAttribute(const TSVGElement& Element, const QString& Name)
{
    if (Name == u"id" || Name == u"lang" || Name == u"systemLanguage" || Name == u"class")
        return true;
    const TSVGStyleProperty property = SVGNameToStyleProperty(Name);
    if (property != ipNone)
        return Element.Attributes().Contains(property);
    return ReadAttributeText(Element, Name).has_value();
}

// Whether the value of Element's attribute Name compares with Token: the ID, lang, each
// system language or class (any may match), the text read for an attribute that is no
// presentation property, else the element's current property text.
bool AttributeValueMatches(const TSVGElement& Element, const QString& Name, TSVGSelectorTokenType Type,
                           QStringView Token)
{
    const auto test = [Type](QStringView Value, QStringView Wanted) { return TestValue(Type, Value, Wanted); };
    if (Name == u"id")
        return test(Element.ID(), Token);
    if (Name == u"lang")
        return test(Element.Language(), Token);
    if (Name == u"systemLanguage" || Name == u"class") {
        const TStrings& items = Name == u"class" ? Element.Classes() : Element.SystemLanguages();
        for (int i = 0; i < items.Count(); ++i)
            if (test(items.Strings(i), Token))
                return true;
        return false;
    }
    if (SVGNameToStyleProperty(Name) == ipNone) {
        const std::optional<QString> text = ReadAttributeText(Element, Name);
        return text && test(*text, Token);
    }
    const auto* graphic = dynamic_cast<const TSVGGraphicElement*>(&Element);
    if (!graphic)
        return false;
    TSVGStyle texts;
    graphic->AssignTo(&texts);
    return test(texts.StyleValues()->Values(Name), Token);
}

int Capped(int Count)
{
    return std::min(Count, 1023);
}

bool IsCombinator(TSVGSelectorTokenType Type)
{
    return Type == sttHasDescendant || Type == sttHasChild || Type == sttHasFollower || Type == sttHasSibling;
}

TSVGSelector::TCombinator CombinatorOf(TSVGSelectorTokenType Type)
{
    switch (Type) {
    case sttHasChild:
        return TSVGSelector::cbChild;
    case sttHasFollower:
        return TSVGSelector::cbAdjacent;
    case sttHasSibling:
        return TSVGSelector::cbSibling;
    default:
        return TSVGSelector::cbDescendant;
    }
}

bool IsSiblingCombinator(TSVGSelector::TCombinator Combinator)
{
    return Combinator == TSVGSelector::cbAdjacent || Combinator == TSVGSelector::cbSibling;
}

} // namespace

int TSVGSpecificity::Priority() const
{
    return Capped(IDs) << 20 | Capped(Classes) << 10 | Capped(Types);
}

const TSVGElement* TSVGSiblingPositions::Previous(const TSVGElement& Element)
{
    const TSVGElement* parent = Element.Parent();
    if (!parent)
        return nullptr;
    const auto holds = [&](int Position) {
        return Position >= 0 && Position < parent->Count() && parent->Child(Position) == &Element;
    };
    int position = FPositions.value(&Element, -1);
    if (!holds(position)) {
        for (int i = 0; i < parent->Count(); ++i)
            FPositions.insert(parent->Child(i), i);
        position = FPositions.value(&Element, -1);
        if (!holds(position))
            return nullptr;
    }
    return position > 0 ? parent->Child(position - 1) : nullptr;
}

TSVGSelector::TSVGSelector(QStringView Text)
{
    const TSVGSelectorTokens tokens = SVGTokenizeSelector(Text);
    bool valid = !tokens.isEmpty();
    bool compoundEmpty = true; // the current compound has no simple selector yet
    FCompounds.emplace_back();
    for (qsizetype i = 0; i < tokens.size() && valid; ++i) {
        const TSVGSelectorToken& token = tokens[i];
        std::vector<TTest>& tests = FCompounds.back().Tests;
        const auto add = [&](TTestKind Kind, const QString& Name, int Operator = sttNone,
                             const QString& Value = QString()) { tests.push_back({Kind, Operator, Name, Value}); };
        if (IsCombinator(token.TokenType)) {
            // A combinator needs a compound on its left.
            if (compoundEmpty) {
                valid = false;
                break;
            }
            FCompounds.emplace_back();
            FCompounds.back().Combinator = CombinatorOf(token.TokenType);
            compoundEmpty = token.Value.isEmpty();
            if (!compoundEmpty) {
                FCompounds.back().Tests.push_back({skType, sttNone, token.Value, {}});
                ++FSpecificity.Types;
            }
            continue;
        }
        compoundEmpty = false;
        switch (token.TokenType) {
        case sttString:
            add(skType, token.Value);
            ++FSpecificity.Types;
            break;
        case sttUniversalChar:
            break;
        case sttIDHashChar:
            add(skID, token.Value);
            ++FSpecificity.IDs;
            break;
        case sttClassChar:
            add(skClass, token.Value);
            ++FSpecificity.Classes;
            break;
        case sttHasAttribute:
            // One attribute selector, with or without a value to compare.
            if (i + 1 < tokens.size() && tokens[i + 1].TokenType >= sttPrefixMatch &&
                tokens[i + 1].TokenType <= sttContainsWord) {
                add(skValue, token.Value, tokens[i + 1].TokenType, tokens[i + 1].Value);
                ++i;
            } else {
                add(skAttribute, token.Value);
            }
            ++FSpecificity.Classes;
            break;
        case sttColonChar:
            if (token.Value == u"first-child") {
                add(skFirstChild, {});
            } else if (token.Value == u"lang" && i + 1 < tokens.size() && tokens[i + 1].TokenType == sttLanguage) {
                add(skLanguage, tokens[i + 1].Value);
                ++i;
            } else {
                // :hover and the other states never hold in a drawing; pseudo-classes
                // this reader does not know make the selector invalid, as in CSS.
                valid = false;
            }
            ++FSpecificity.Classes;
            break;
        default: // an attribute value or a language without what names it
            valid = false;
            break;
        }
    }
    if (!valid || compoundEmpty) {
        FCompounds.clear();
        return;
    }
    // The element itself must match the rightmost compound: its most selective test
    // files the selector.
    for (const TTest& test : FCompounds.back().Tests) {
        const TKeyKind kind = test.Kind == skID      ? kkID
                              : test.Kind == skClass ? kkClass
                              : test.Kind == skType  ? kkType
                                                     : kkNone;
        if (kind < FKeyKind) {
            FKeyKind = kind;
            FKey = test.Name;
        }
    }
}

bool TSVGSelector::MatchesCompound(const TCompound& Compound, const TSVGElement& Element)
{
    for (const TTest& test : Compound.Tests) {
        bool matches = false;
        switch (test.Kind) {
        case skType:
            matches = HasTypeName(Element, test.Name);
            break;
        case skID:
            matches = Element.IDEquals(test.Name);
            break;
        case skClass:
            matches = Element.HasClass(test.Name);
            break;
        case skAttribute:
            matches = HasAttribute(Element, test.Name);
            break;
        case skValue:
            matches = AttributeValueMatches(Element, test.Name, static_cast<TSVGSelectorTokenType>(test.Operator),
                                            test.Value);
            break;
        case skLanguage:
            matches = Element.HasLanguage(test.Name);
            break;
        case skFirstChild:
            matches = !Element.Parent() || Element.Parent()->Child(0) == &Element;
            break;
        }
        if (!matches)
            return false;
    }
    return true;
}

const TSVGElement* TSVGSelector::Next(TCombinator Combinator, const TSVGElement& Element,
                                      TSVGSiblingPositions& Siblings)
{
    return IsSiblingCombinator(Combinator) ? Siblings.Previous(Element) : Element.Parent();
}

bool TSVGSelector::Matches(const TSVGElement& Element, TSVGSiblingPositions& Siblings) const
{
    const int last = static_cast<int>(FCompounds.size()) - 1;
    if (last < 0)
        return false;
    // How a failed attempt tells the combinators to its right where to try again (the
    // rule of browsers' matchers, which keeps the walk polynomial): a compound that does
    // not match lets the nearest sibling or descendant combinator try its next
    // candidate; past a child or adjacent-sibling combinator only a descendant
    // combinator may; when a descendant or child combinator runs out of ancestors no
    // other candidate can help.
    enum TFailure { fRetrySibling, fRetryDescendant, fGiveUp };
    // Candidates[i]: the element the compound i is tried at.
    QVarLengthArray<const TSVGElement*, 8> candidates(last + 1);
    int i = last;
    candidates[i] = &Element;
    for (;;) {
        TFailure failure = fRetrySibling;
        if (MatchesCompound(FCompounds[static_cast<std::size_t>(i)], *candidates[i])) {
            if (i == 0)
                return true;
            const TCombinator combinator = FCompounds[static_cast<std::size_t>(i)].Combinator;
            if (const TSVGElement* next = Next(combinator, *candidates[i], Siblings)) {
                candidates[--i] = next;
                continue;
            }
            failure = IsSiblingCombinator(combinator) ? fRetryDescendant : fGiveUp;
        }
        // Back to the right until a combinator has another candidate to try.
        for (;;) {
            if (i == last)
                return false;
            const TCombinator combinator = FCompounds[static_cast<std::size_t>(++i)].Combinator;
            if (failure == fGiveUp || combinator == cbAdjacent)
                continue;
            if (combinator == cbChild) {
                failure = fRetryDescendant;
                continue;
            }
            if (combinator == cbSibling && failure == fRetryDescendant)
                continue;
            // A descendant combinator, or a sibling one after a failure it may retry:
            // the next ancestor or earlier sibling of the last candidate.
            if (const TSVGElement* next = Next(combinator, *candidates[i - 1], Siblings)) {
                candidates[--i] = next;
                break;
            }
            failure = IsSiblingCombinator(combinator) ? fRetryDescendant : fGiveUp;
        }
    }
}

int TSVGGraphicElement::Matches(QStringView Selector) const
{
    const TSVGSelector selector(Selector);
    TSVGSiblingPositions siblings;
    return selector.Matches(*this, siblings) ? selector.Specificity().Priority() : -1;
}

} // namespace velk
