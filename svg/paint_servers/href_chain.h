#pragma once
// Walking a paint server's xlink:href chain: what a gradient or pattern leaves unset comes
// from the first server along the chain that gives it.

#include "svg/core/reference_guard.h"

namespace velk {

// The first server along From's chain (From itself first) for which Has is true, nil
// when none. Next gives the server a server's href names (nil at the end). The chain ends
// where it would meet a server being followed (drawn or walked) again.
template <typename T, typename Predicate>
const T* SVGAlongHref(const T& From, T* (T::*Next)() const, Predicate Has)
{
    if (Has(From))
        return &From;
    const T* next = (From.*Next)();
    if (!next)
        return nullptr;
    const TSVGReferenceGuard guard(*next);
    return guard.Entered() ? SVGAlongHref(*next, Next, Has) : nullptr;
}

} // namespace velk
