#include "svg/text/glyph_outline_cache.h"

namespace velk {

namespace {

// Fonts kept at most: a document uses a few; text with a new size in every span starts
// over rather than searching a long list.
constexpr size_t MaxFonts = 32;
// Outlines kept at most (a few megabytes): text of a large alphabet starts over rather
// than keeping every glyph of its fonts.
constexpr size_t MaxGlyphs = 8192;

} // namespace

const QPainterPath& TGlyphOutlineCache::Outline(const QRawFont& Font, quint32 Glyph)
{
    if (FLast >= FFonts.size() || FFonts[FLast].Font != Font) {
        FLast = 0;
        while (FLast < FFonts.size() && FFonts[FLast].Font != Font)
            ++FLast;
        if (FLast == FFonts.size()) {
            if (FFonts.size() == MaxFonts) {
                FFonts.clear();
                FLast = 0;
                FGlyphs = 0;
            }
            FFonts.push_back(TFontOutlines{Font, {}});
        }
    }
    QHash<quint32, QPainterPath>& glyphs = FFonts[FLast].Glyphs;
    auto found = glyphs.find(Glyph);
    if (found == glyphs.end()) {
        if (FGlyphs == MaxGlyphs) {
            for (TFontOutlines& font : FFonts)
                font.Glyphs.clear();
            FGlyphs = 0;
        }
        found = glyphs.insert(Glyph, Font.pathForGlyph(Glyph));
        ++FGlyphs;
    }
    return *found;
}

} // namespace velk
