#pragma once
// Glyph layout: turns text chunks into glyph outlines. Each chunk's characters are shaped
// in runs (Qt's text layout, HarfBuzz underneath: joining, clusters, ligatures, the
// font's kerning, bidirectional order, fallback fonts for missing glyphs) before they are
// placed; the per-character positions of SVG (x, y, dx, dy, rotate, spacing, paths) then
// move whole clusters. Outlines are in user units, the baseline at the pen position.
//
//   TSVGGlyphLayout layout(Client, Outlines); // styles in, outlines out
//   for (const TSVGTextChunk& chunk : chunks)
//       pen = layout.LayoutChunk(chunk, pen);

#include "graphics/backend/glyph_runs.h"
#include "svg/text/glyph_outline_cache.h"
#include "svg/text/text_chunks.h"
#include "svg/values/keyword_forms.h"
#include "svg/values/keywords.h"

#include <QFont>
#include <QPainterPath>
#include <QPointF>

#include <cstdint>
#include <vector>

namespace velk {

// What the layout needs of a text element, from its resolved properties.
struct TSVGGlyphStyle {
    // Families (with fallbacks), weight, italic, stretch and size in user units (point
    // size, laid out at 72 dpi so that a point is a user unit); small caps as the font's
    // capitalization. Hinting off: outlines are scaled geometry.
    QFont Font;
    float LetterSpacing = 0; // user units after every cluster
    float WordSpacing = 0;   // user units after every space (U+0020)
    // kerning: "auto" keeps the font's kerning; a length turns it off and is added after
    // every cluster like letter spacing.
    bool AutoKerning = true;
    float Kerning = 0;
    float BaselineShift = 0; // user units, positive raises the glyphs
    TSVGDominantBaseline DominantBaseline = dbAuto;
    TSVGAlignmentBaseline AlignmentBaseline = abAuto;
    // Decoration lines this element's characters carry, and the element that declared
    // them: the lines are added to that element's outline, so that its fill and stroke
    // paint them, at its font's positions and thickness.
    bool Underline = false;
    bool Overline = false;
    bool LineThrough = false;
    TSVGCustomText* DecorationOwner = nullptr;
    bool Vertical = false; // writing-mode tb / tb-rl
    TSVGGlyphOrientationVertical OrientationVertical = ovAuto;
    TSVGGlyphOrientationHorizontal OrientationHorizontal = oh0Deg;
    bool RightToLeft = false;  // direction: rtl
    bool BidiOverride = false; // unicode-bidi: bidi-override
    TSVGTextAlign Anchor = staLeading; // the chunk's anchor is its first character's
};

class TSVGGlyphLayout {
public:
    // The text elements' side of a layout.
    class TClient {
    public:
        virtual const TSVGGlyphStyle& StyleOf(const TSVGCustomText* Element) = 0;
        // Where the element's outlines (and, for a decoration owner, its lines) go.
        virtual QPainterPath& OutlineOf(TSVGCustomText* Element) = 0;
        // Where a decoration owner's underline and overline go: painted with the glyphs,
        // kept apart from them for the glyph runs.
        virtual QPainterPath& DecorationOf(TSVGCustomText* Element) { return OutlineOf(Element); }
        // Where the element's glyphs go as runs for the glyph cache as well (nil: as
        // outlines only).
        virtual TVelkGPGlyphRuns* GlyphRunsOf(TSVGCustomText* /*Element*/) { return nullptr; }
        // Where a decoration owner's line-through goes: it is painted over the glyphs of
        // the owner's descendants, where underlines and overlines go under them.
        virtual QPainterPath& LineThroughOf(TSVGCustomText* Element) { return OutlineOf(Element); }
        // The pen after the element's last character of a chunk (after alignment).
        virtual void PenMoved(TSVGCustomText* Element, QPointF Pen) = 0;

    protected:
        ~TClient() = default;
    };

    // Outlines come from (and stay in) Outlines, which outlives the layout.
    TSVGGlyphLayout(TClient& Client, TGlyphOutlineCache& Outlines) : FClient(Client), FOutlines(Outlines) {}

    // Lays out one chunk from Pen (where its first character goes unless that has its own
    // x or y) and returns the pen after it.
    QPointF LayoutChunk(const TSVGTextChunk& Chunk, QPointF Pen);

    // The advance of each character of Text shaped with Style, spacing left out: a
    // cluster's advance on its first character, 0 on the others. Text on a path walks
    // the path by these.
    static void MeasureAdvances(const QString& Text, const TSVGGlyphStyle& Style, std::vector<float>& Advances);

private:
    // A chunk without absolute positions after its first character.
    QPointF LayoutPart(const TSVGTextChunk& Chunk, QPointF Pen);

    TClient& FClient;
    TGlyphOutlineCache& FOutlines;
};

} // namespace velk
