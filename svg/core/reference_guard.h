#pragma once
// TSVGReferenceGuard: marks an element as being followed through a reference (a paint
// server's href chain, a pattern's or marker's content, a clip path) for as long as the
// guard lives on this thread. A reference to an element that is being followed already
// closes a cycle and is skipped, so drawing, bounds and hit testing always end.
//
//   TSVGReferenceGuard guard(*gradient);
//   if (!guard.Entered())
//       return;               // the gradient refers back to itself
//   ... follow the gradient's href ...

namespace velk {

class TSVGElement;

class TSVGReferenceGuard {
public:
    // Enters Element unless it is being followed already on this thread, or the chain of
    // references followed is SVGMaxReferenceDepth long.
    explicit TSVGReferenceGuard(const TSVGElement& Element);
    ~TSVGReferenceGuard();
    TSVGReferenceGuard(const TSVGReferenceGuard&) = delete;
    TSVGReferenceGuard& operator=(const TSVGReferenceGuard&) = delete;

    // False when following Element again would close a cycle (or go too deep): the
    // caller then skips the reference.
    bool Entered() const { return FEntered; }

    // Whether Element is being followed on this thread.
    static bool IsFollowed(const TSVGElement& Element);

private:
    const TSVGElement* FElement;
    bool FEntered;
};

// References followed inside each other (a pattern whose content is filled with another
// pattern, a marker in a marker, ...): each level draws through the one before, so the
// depth bounds the work even without a cycle.
inline constexpr int SVGMaxReferenceDepth = 32;

} // namespace velk
