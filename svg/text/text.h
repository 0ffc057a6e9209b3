#pragma once
// TSVGText: the text element, the root of a text layout. It lays out its own characters
// and those of every text element inside it in one pass (UpdateTextShapes): white space
// by xml:space across element boundaries, the text chunks, one glyph style per element
// from its resolved properties, and the glyph layout, which puts each element's outlines
// into that element's shape. The layout runs again only after a change of the root or of
// an element inside it; every paint, hit test and bounds query in between reuses it.

#include "svg/text/custom_text.h"
#include "svg/text/glyph_layout.h"

#include <QPainterPath>
#include <unordered_map>
#include <vector>

namespace velk {

class TSVGText : public TSVGCustomText {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    using TSVGCustomText::TSVGCustomText;

    std::unique_ptr<TSVGElement> Create(TSVGDocument* aOwner) const override;
    TSVGElementType SVGType() const override { return etText; }
    TSVGElementTypes ChildSVGTypes() const override;

    // Lays the text out when anything in it changed since the last layout.
    void UpdateTextShapes();
    // The next UpdateTextShapes lays out again.
    void InvalidateLayout() { FLayoutChanged = true; }

    // The cells of the characters of the last layout (see ObjectBoundingBox).
    const TRectF& CellBox() const { return FCellBox; }

    // The chunks of the text as the layout builds them (white space applied).
    TSVGTextChunks BuildChunks();

    // The style the glyph layout uses for Element, from its resolved properties; the
    // baseline shifts of the element and its text ancestors when Shifts.
    static TSVGGlyphStyle MakeGlyphStyle(const TSVGCustomText& Element, bool Shifts = true);

private:
    class TLayoutClient;

    // Spreads the characters of every element with a textLength over it: the gaps between
    // them (and to the next character of the chunk, when one follows) take equal shares
    // of the difference to their own advance (through the dx of the character after the
    // gap, or dy in vertical text). Characters in several chunks keep their places.
    // lengthAdjust="spacingAndGlyphs" instead stretches the glyphs (TStretch, applied to
    // the outlines after the layout).
    struct TStretch {
        TSVGCustomText* Element;
        float Origin; // the first character's position along the text
        float Factor;
        bool Vertical;
    };
    static std::vector<TStretch> SpreadTextLengths(const std::vector<TSVGCustomText*>& Elements,
                                                   TSVGTextChunks& Chunks, TLayoutClient& Client);

    // The text elements in layout order (own text first, then children, depth first),
    // each given its layout text with white space handled across their boundaries.
    void PrepareLayoutText(std::vector<TSVGCustomText*>& Elements);

    TRectF FCellBox;
    bool FLayoutChanged = true;
};

} // namespace velk
