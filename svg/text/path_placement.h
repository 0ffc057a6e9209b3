#pragma once
// Placing the characters of text on a path: each cluster's middle on its point of the
// path, turned to the path's direction there. The character records come from the text
// elements (positions, dx, dy, rotate) and leave with the place on the path, which the
// glyph layout then draws centred on it (TSVGCharChunk::OnPath).
//
//   walk along the path by the shaped advances (spacing included), from
//       StartOffset - anchor share of the whole advance;
//   an absolute x (a tspan's) restarts the walk at StartOffset + x less that share;
//   dx moves along the path, dy away from it (perpendicular, summed over the run);
//   a cluster whose middle falls off either end gets no glyph (IsClipped).

#include "svg/text/text_chunks.h"

#include <span>

namespace velk {

class TSVGPathWalk;

struct TSVGPathPlacement {
    double StartOffset = 0; // user units along the path
    // The share of the run's whole advance that comes before StartOffset: 0 for
    // text-anchor start, 0.5 for middle, 1 for end.
    double AnchorShare = 0;
};

// Places Chars along Walk. Advances[i] is the advance of the cluster Chars[i] starts,
// spacing included, 0 for the other characters of a cluster (a character past the end of
// Advances advances by 0). Every record gets X, Y, XIsSpecified, YIsSpecified and OnPath,
// its rotate added to the path's direction, DX and DY 0 (spent here); a cluster off the
// path is IsClipped. The characters of a cluster share the place of its first.
void PlaceOnPath(const TSVGPathWalk& Walk, const TSVGPathPlacement& Placement, std::span<TSVGCharChunk> Chars,
                 std::span<const float> Advances);

} // namespace velk
