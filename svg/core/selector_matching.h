#pragma once
// CSS selectors read once into compounds and combinators, matched right to left over
// the element tree: the form behind TSVGGraphicElement::Matches, and the one the cascade
// keeps per rule for a whole run instead of reading every selector again for every
// element.
//
//   TSVGSelector selector(u"g > rect.warn");   // rect with class warn, child of a g
//   selector.Specificity();                    // {0, 1, 2}
//   TSVGSiblingPositions siblings;
//   selector.Matches(element, siblings);

#include <QHash>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <vector>

namespace velk {

class TSVGElement;

// CSS specificity: IDs; classes, attribute selectors and pseudo-classes; type names.
// Specificities compare as tuples.
struct TSVGSpecificity {
    int IDs = 0;
    int Classes = 0;
    int Types = 0;

    auto operator<=>(const TSVGSpecificity&) const = default;
    // The three counts in ten bits each, each capped at 1023, as one non-negative
    // number: priorities compare as the specificities do for every selector with fewer
    // than 1024 of each.
    int Priority() const;
};

// The positions of elements among their parent's children, for the sibling combinators:
// a parent's children are indexed on the first question about one of them, so that a
// look-up replaces a search of the list. Kept for one cascade run; a position that no
// longer holds (the tree changed) is indexed afresh.
class TSVGSiblingPositions {
public:
    // The element before Element among its parent's children; nil for the first one and
    // for an element without a parent.
    const TSVGElement* Previous(const TSVGElement& Element);

private:
    QHash<const TSVGElement*, int> FPositions;
};

class TSVGSelector {
public:
    // The key under which the cascade files a selector: the ID, else a class, else the
    // type name of its rightmost compound (the one the element itself must match).
    enum TKeyKind { kkID, kkClass, kkType, kkNone };

    // Reads Text (SVGTokenizeSelector, which raises for a malformed attribute selector).
    // Empty text, a combinator without a compound on either side, and a pseudo-class
    // other than :first-child and :lang() give a selector that matches nothing.
    explicit TSVGSelector(QStringView Text);

    // Whether Element matches: its rightmost compound matches Element, and each
    // combinator finds an element matching the compound on its left (descendant " ",
    // child ">", adjacent sibling "+", general sibling "~").
    bool Matches(const TSVGElement& Element, TSVGSiblingPositions& Siblings) const;
    bool MatchesNothing() const { return FCompounds.empty(); }
    const TSVGSpecificity& Specificity() const { return FSpecificity; }
    TKeyKind KeyKind() const { return FKeyKind; }
    const QString& Key() const { return FKey; }

    // How a compound relates to the one on its left.
    enum TCombinator : std::uint8_t { cbDescendant, cbChild, cbAdjacent, cbSibling };

private:
    // One simple selector of a compound.
    enum TTestKind : std::uint8_t {
        skType,       // Name is the type name
        skID,         // Name is the ID
        skClass,      // Name is a class
        skAttribute,  // the attribute Name exists
        skValue,      // the attribute Name's value compares (Operator) with Value
        skLanguage,   // :lang(Name)
        skFirstChild, // :first-child
    };
    struct TTest {
        TTestKind Kind;
        int Operator; // a TSVGSelectorTokenType, for skValue
        QString Name;
        QString Value;
    };
    struct TCompound {
        TCombinator Combinator = cbDescendant; // unused for the first compound
        std::vector<TTest> Tests;
    };

    static bool MatchesCompound(const TCompound& Compound, const TSVGElement& Element);
    static const TSVGElement* Next(TCombinator Combinator, const TSVGElement& Element,
                                   TSVGSiblingPositions& Siblings);

    // Left to right; empty for a selector that matches nothing.
    std::vector<TCompound> FCompounds;
    TSVGSpecificity FSpecificity;
    TKeyKind FKeyKind = kkNone;
    QString FKey;
};

} // namespace velk
