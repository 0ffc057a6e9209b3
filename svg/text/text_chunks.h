#pragma once
// The records text layout passes between the text elements and the glyph layout: one
// TSVGCharChunk per character (UTF-16 unit) with the positioning SVG gives it, and text
// chunks, the runs of characters that text-anchor aligns as a unit. A chunk ends where
// the next character has its own absolute x (horizontal text) or y (vertical text).
//
//   abcde with x="10 20 30" gives three chunks: "a", "b" and "cde".

#include <QString>

#include <vector>

namespace velk {

class TSVGCustomText;

struct TSVGCharChunk {
    float X = 0; // absolute position (user units), when XIsSpecified
    float Y = 0;
    float DX = 0; // relative shift, applied after the absolute position
    float DY = 0;
    float Rotate = 0; // extra glyph rotation in degrees, about the glyph's origin
    bool XIsSpecified = false;
    bool YIsSpecified = false;
    // The character advances the pen but gets no glyph (text on a path beyond its ends).
    bool IsClipped = false;
    // Placed on a path: X, Y and Rotate are the path's point and direction for the
    // middle of the glyph, so the glyph is centred there (half its advance back along its
    // baseline) and the chunk is not aligned by text-anchor.
    bool OnPath = false;
    // The element whose shape receives the glyph (not owned).
    TSVGCustomText* Element = nullptr;
};
using TSVGCharChunks = std::vector<TSVGCharChunk>;

struct TSVGTextChunk {
    QString Text;
    TSVGCharChunks Chars; // Chars[i] describes Text[i]
};
using TSVGTextChunks = std::vector<TSVGTextChunk>;

} // namespace velk
