/*
 * Paint maps each glyph of a run to the device, splits its position into a whole pixel and one of
 * sixteen sub-pixel phases, and copies the cached sprite for its key. Sprite fills the glyph's
 * outline when no sprite exists yet, and FontIndex turns a font into the small index that keys
 * store. Fonts, sprites and the byte count form one cache: the byte limit clears the sprites, and
 * the font limit clears the fonts as well.
 */
#include "graphics/backend/glyph_sprites.h"

#include "graphics/backend/glyph_runs.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace velk {

namespace {

// Sub-pixel offsets per pixel, across and down: an eighth of a pixel at most from where
// the outline would be.
constexpr int Phases = 4;
// Sprites up to this size in pixels (em size after the transform); larger glyphs are
// few and cheap to fill as outlines.
constexpr double MaxEm = 160;
// Bytes of sprites kept at most; more starts over.
constexpr qsizetype MaxBytes = 16 * 1024 * 1024;
// Fonts kept at most: a new one past them starts over.
constexpr size_t MaxFonts = 64;

} // namespace

int TVelkGPGlyphSprites::FontIndex(const QRawFont& Font)
{
    for (size_t i = 0; i < FFonts.size(); ++i)
        if (FFonts[i] == Font)
            return int(i);
    // Keys hold font indexes, so the sprites are cleared with the fonts; keeping them would let an
    // old key name whatever font takes its index next.
    if (FFonts.size() == MaxFonts) {
        FFonts.clear();
        FSprites.clear();
        FBytes = 0;
    }
    FFonts.push_back(Font);
    return int(FFonts.size() - 1);
}

const TVelkGPGlyphSprites::TSprite& TVelkGPGlyphSprites::Sprite(const TKey& Key, const QRawFont& Font)
{
    auto found = FSprites.constFind(Key);
    if (found != FSprites.constEnd())
        return *found;
    // This is checked before a sprite is added, so the cache can pass MaxBytes by one sprite
    // before it starts over.
    if (FBytes > MaxBytes) {
        FSprites.clear();
        FBytes = 0;
    }
    // The low part of the phase (Phase % Phases) is the x offset and the rest is the y offset, in
    // quarters of a pixel; Phase 6 shifts by 0.5 across and 0.25 down.
    const QTransform linear(Key.M11, Key.M12, Key.M21, Key.M22,
                            double(Key.Phase % Phases) / Phases, double(Key.Phase / Phases) / Phases);
    const QPainterPath outline = linear.map(Font.pathForGlyph(Key.Glyph));
    TSprite sprite;
    const QRectF bounds = outline.boundingRect();
    if (!outline.isEmpty() && bounds.isValid()) {
        // One pixel of margin on each side holds the antialiased fringe; bounds from 2.3 to 7.6
        // give left 1 and width 8 − 1 + 1 = 8.
        const int left = int(std::floor(bounds.left())) - 1;
        const int top = int(std::floor(bounds.top())) - 1;
        const int width = int(std::ceil(bounds.right())) - left + 1;
        const int height = int(std::ceil(bounds.bottom())) - top + 1;
        sprite.Image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        sprite.Image.fill(Qt::transparent);
        sprite.Offset = {left, top};
        QPainter painter(&sprite.Image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-left, -top);
        painter.fillPath(outline, QColor::fromRgba(Key.Color));
        FBytes += sprite.Image.sizeInBytes();
    }
    // A glyph without ink is stored with a null image as well, so a hit on it skips building its
    // outline again.
    return *FSprites.insert(Key, std::move(sprite));
}

bool TVelkGPGlyphSprites::Paint(QPainter& Painter, const TVelkGPGlyphRuns& Runs, const QTransform& ToDevice,
                                QRgb Color)
{
    // Checked first, so that nothing is painted when the outlines must be filled.
    for (const TVelkGPGlyphRuns::TRun& run : Runs.Runs()) {
        const QTransform transform = run.Transform * ToDevice;
        // This is the em size in device pixels; with pixel size 256 and a uniform scale of 0.05,
        // the determinant is 0.0025, its root is 0.05, and the scale is 12.8.
        const double scale = std::sqrt(std::abs(transform.determinant())) * run.Glyphs.rawFont().pixelSize();
        const bool finite = std::isfinite(transform.m11()) && std::isfinite(transform.m12()) &&
                            std::isfinite(transform.m21()) && std::isfinite(transform.m22());
        if (!transform.isAffine() || !finite || !std::isfinite(scale) || scale > MaxEm)
            return false;
    }
    for (const TVelkGPGlyphRuns::TRun& run : Runs.Runs()) {
        const QTransform transform = run.Transform * ToDevice;
        const QRawFont font = run.Glyphs.rawFont();
        TKey key{FontIndex(font), 0, 0, Color, float(transform.m11()), float(transform.m12()),
                 float(transform.m21()), float(transform.m22())};
        const QList<quint32> glyphs = run.Glyphs.glyphIndexes();
        const QList<QPointF> positions = run.Glyphs.positions();
        for (qsizetype g = 0; g < glyphs.size(); ++g) {
            const QPointF at = transform.map(positions[g]);
            // Far-off and non-finite positions are skipped, so that the floor and int conversions
            // below stay in range.
            if (!std::isfinite(at.x()) || !std::isfinite(at.y()) || std::abs(at.x()) > 1e6 || std::abs(at.y()) > 1e6)
                continue;
            double x = std::floor(at.x());
            double y = std::floor(at.y());
            int phaseX = int(std::lround((at.x() - x) * Phases));
            int phaseY = int(std::lround((at.y() - y) * Phases));
            // Rounding can reach a whole pixel: x 10.9 gives floor 10 and phase lround(3.6) = 4,
            // which becomes phase 0 at pixel 11.
            if (phaseX == Phases) {
                phaseX = 0;
                ++x;
            }
            if (phaseY == Phases) {
                phaseY = 0;
                ++y;
            }
            key.Glyph = glyphs[g];
            key.Phase = phaseY * Phases + phaseX;
            const TSprite& sprite = Sprite(key, font);
            if (!sprite.Image.isNull())
                Painter.drawImage(QPoint(int(x) + sprite.Offset.x(), int(y) + sprite.Offset.y()), sprite.Image);
        }
    }
    return true;
}

} // namespace velk
