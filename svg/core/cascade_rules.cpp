/*
 * Builds for a document an index of its enabled style rules for selector matching. Each rule's
 * selector is parsed once, its declarations are split into normal and !important halves when any
 * is important, and its position in FRules is filed under its selector's key (type, ID or class)
 * or in a list for all other selectors. Candidates collects the positions an element can match and
 * returns them sorted and without duplicates, so callers see rules in FRules order. BeginCascade
 * and EndCascade share one index across nested runs: the first Begin builds it, the matching last
 * End drops it, so each Begin needs one End.
 */
#include "svg/core/cascade_rules.h"

#include "svg/document/document.h"

#include <algorithm>
#include <utility>

namespace velk {

namespace {

// The rule's declarations split by importance, "!important" removed: nothing when none
// is important.
std::pair<std::unique_ptr<TSVGStyle>, std::unique_ptr<TSVGStyle>> SplitByImportance(const TSVGStyle& Rule)
{
    std::pair<std::unique_ptr<TSVGStyle>, std::unique_ptr<TSVGStyle>> halves;
    const TSVGStyle::TDeclarations& declarations = Rule.Declarations();
    bool important = false;
    // This first pass stops at the first important declaration; when there is none the rule is
    // used as it stands and no copies are made.
    if (std::none_of(declarations.begin(), declarations.end(), [&](const auto& Declaration) {
            SVGWithoutImportant(Declaration.second, important);
            return important;
        }))
        return halves;
    // Example: "fill: red !important; stroke: blue" gives stroke: blue in the first half and fill:
    // red, with "!important" removed, in the second.
    halves = {std::make_unique<TSVGStyle>(), std::make_unique<TSVGStyle>()};
    for (const auto& [property, text] : declarations) {
        const QString value = SVGWithoutImportant(text, important).toString();
        (important ? halves.second : halves.first)->SetStyleProp(property, value);
    }
    return halves;
}

} // namespace

TSVGCascadeRules::TSVGCascadeRules(const TSVGDocument& Document)
{
    // Positions in FRules follow the order SVGStylesInOrder returns, and Candidates' sort depends
    // on it.
    const std::vector<std::pair<QString, TSVGStyle*>> rules = SVGStylesInOrder(Document.Styles());
    FRules.reserve(rules.size());
    for (const auto& [key, rule] : rules) {
        if (!rule->Enabled())
            continue;
        TSVGSelector selector(rule->Name());
        // Disabled rules and selectors that can match nothing get no position.
        if (selector.MatchesNothing())
            continue;
        auto [normal, important] = SplitByImportance(*rule);
        const int position = static_cast<int>(FRules.size());
        // A null normal half means nothing was important: the rule itself serves as the normal
        // declarations and the important pointer is null.
        FRules.push_back({std::move(selector), normal ? normal.get() : rule, important.get()});
        if (normal) {
            // FSplitStyles owns both halves, so the raw pointers kept in FRules stay valid as long
            // as this object.
            FSplitStyles.push_back(std::move(normal));
            FSplitStyles.push_back(std::move(important));
        }
        // The selector is read back from FRules because the local one was moved from.
        const TSVGSelector& filed = FRules.back().Selector;
        switch (filed.KeyKind()) {
        case TSVGSelector::kkType:
            FByType[filed.Key()].push_back(position);
            break;
        case TSVGSelector::kkID:
            FByID[filed.Key()].push_back(position);
            break;
        case TSVGSelector::kkClass:
            FByClass[filed.Key()].push_back(position);
            break;
        default:
            FOthers.push_back(position);
            break;
        }
    }
}

TSVGCascadeRules::~TSVGCascadeRules() = default;

std::vector<int> TSVGCascadeRules::Candidates(const TSVGElement& Element) const
{
    // Rules without an indexed key must be tested against every element, so they start the list.
    std::vector<int> positions = FOthers;
    const auto add = [&](const QHash<QString, std::vector<int>>& Table, const QString& Key) {
        const auto found = Table.constFind(Key);
        if (found != Table.constEnd())
            positions.insert(positions.end(), found->begin(), found->end());
    };
    if (!FByType.isEmpty())
        add(FByType, Element.SVGTypeName());
    // No ID selector names a provisional ID (a "#" ends an ID's name), whose text is
    // not made for it; an attribute selector on id still sees it.
    if (!FByID.isEmpty() && !Element.HasProvisionalID() && !Element.ID().isEmpty())
        add(FByID, Element.ID());
    if (!FByClass.isEmpty() && Element.HasClasses()) {
        const TStrings& classes = Element.Classes();
        for (int i = 0; i < classes.Count(); ++i)
            add(FByClass, classes.Strings(i));
    }
    // Hash look-ups append in bucket order; sorting restores FRules order, which is document
    // order.
    std::sort(positions.begin(), positions.end());
    // An element may list a class twice.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

const TSVGCascadeRules& TSVGDocument::BeginCascade() const
{
    // Only the first Begin builds the index; nested Begins reuse it.
    if (FCascadeRuns == 0)
        FCascadeRules = std::make_unique<TSVGCascadeRules>(*this);
    ++FCascadeRuns;
    return *FCascadeRules;
}

void TSVGDocument::EndCascade() const
{
    // An End without a Begin does nothing; the last End frees the index, so references returned by
    // BeginCascade become invalid.
    if (FCascadeRuns > 0 && --FCascadeRuns == 0)
        FCascadeRules.reset();
}

} // namespace velk
