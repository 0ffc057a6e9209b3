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

// The advance of a cluster along the path: its glyphs' advance as shaped, and the
// spacing (letter, word, kerning) that follows it.
struct TSVGPathAdvance {
    float Glyph = 0;
    float Spacing = 0;
};

struct TSVGPathPlacement {
    double StartOffset = 0; // user units along the path
    // The share of the run's whole advance that comes before StartOffset: 0 for
    // text-anchor start, 0.5 for middle, 1 for end.
    double AnchorShare = 0;
};

// Places Chars along Walk. Advances[i] is the advance of the cluster Chars[i] starts, all
// 0 for the other characters of a cluster (and for characters past the end of Advances).
// Every record gets X, Y, XIsSpecified, YIsSpecified and OnPath, its rotate added to the
// path's direction (the glyph turned about its origin, X and Y still its middle), DX and
// DY 0 (spent here); the characters of a cluster share the place of its first.
//
// A cluster off the path is IsClipped (one clipped already stays so) and ends where text after the path goes on: from
// the last cluster placed, its advance further along the x axis (before any, the path's
// start), upright. So the pen after the run is there, as SVG renderers continue it.
void PlaceOnPath(const TSVGPathWalk& Walk, const TSVGPathPlacement& Placement, std::span<TSVGCharChunk> Chars,
                 std::span<const TSVGPathAdvance> Advances);

} // namespace velk
