#pragma once
// TSVGCascadeRules: the enabled rules of a document's rule table for one cascade run, in
// source order, each selector read once, filed by the key of its rightmost compound (an
// ID, a class, a type name, or nothing). An element can only match a rule whose key it
// carries, so the cascade tests it against the rules filed under its own type name, ID
// and classes, and the rest; an element that carries no key costs a few look-ups.

#include "svg/core/selector_matching.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace velk {

class TSVGElement;
class TSVGStyle;
class TSVGDocument;

class TSVGCascadeRules {
public:
    struct TRule {
        TSVGSelector Selector;
        // The declarations without "!important" (the rule itself when it has none of
        // those), and those with it (nil when there are none).
        const TSVGStyle* Normal;
        const TSVGStyle* Important;
    };

    // Raises like SVGTokenizeSelector for a malformed selector.
    explicit TSVGCascadeRules(const TSVGDocument& Document);
    ~TSVGCascadeRules();

    // The positions of the rules that may match Element, in source order.
    std::vector<int> Candidates(const TSVGElement& Element) const;
    const TRule& Rule(int Position) const { return FRules[static_cast<std::size_t>(Position)]; }
    // The sibling positions the selectors of this run share.
    TSVGSiblingPositions& Siblings() const { return FSiblings; }

private:
    std::vector<TRule> FRules;
    // The two halves of the rules that declare some values "!important".
    std::vector<std::unique_ptr<TSVGStyle>> FSplitStyles;
    // Positions in FRules, ascending.
    QHash<QString, std::vector<int>> FByType;
    QHash<QString, std::vector<int>> FByID;
    QHash<QString, std::vector<int>> FByClass;
    std::vector<int> FOthers;
    mutable TSVGSiblingPositions FSiblings;
};

} // namespace velk
