#pragma once
// Glyph outlines by font and glyph index, kept by a document across the layouts of its
// text elements: Qt loads an outline by running the font's hinting program at the em
// size each time one is asked for, which costs far more than placing the glyph, and text
// repeats its glyphs. Bounded: past a few thousand outlines it starts over.

#include <QHash>
#include <QPainterPath>
#include <QRawFont>

#include <vector>

namespace velk {

class TGlyphOutlineCache {
public:
    // The outline of Glyph in Font (its pixel size, origin on the baseline).
    const QPainterPath& Outline(const QRawFont& Font, quint32 Glyph);

private:
    struct TFontOutlines {
        QRawFont Font;
        QHash<quint32, QPainterPath> Glyphs;
    };
    std::vector<TFontOutlines> FFonts;
    size_t FLast = 0;   // the font asked for last: glyphs come in runs of one font
    size_t FGlyphs = 0; // outlines kept, over every font
};

} // namespace velk
