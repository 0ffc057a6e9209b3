#include "svg/core/reference_guard.h"

#include <algorithm>
#include <vector>

namespace velk {

namespace {

// The elements being followed on this thread, innermost last.
thread_local std::vector<const TSVGElement*> Followed;

} // namespace

TSVGReferenceGuard::TSVGReferenceGuard(const TSVGElement& Element)
    : FElement(&Element),
      FEntered(!IsFollowed(Element) && Followed.size() < static_cast<std::size_t>(SVGMaxReferenceDepth))
{
    if (FEntered)
        Followed.push_back(FElement);
}

TSVGReferenceGuard::~TSVGReferenceGuard()
{
    if (!FEntered)
        return;
    // Guards end in reverse order; erase from the back keeps it right even if not.
    const auto found = std::find(Followed.rbegin(), Followed.rend(), FElement);
    if (found != Followed.rend())
        Followed.erase(std::next(found).base());
}

bool TSVGReferenceGuard::IsFollowed(const TSVGElement& Element)
{
    return std::find(Followed.begin(), Followed.end(), &Element) != Followed.end();
}

} // namespace velk
