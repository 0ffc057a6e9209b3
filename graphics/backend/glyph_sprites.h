#pragma once
// TVelkGPGlyphSprites: glyphs rasterised once and then copied, for text painted again and
// again. A sprite is a glyph's outline filled by the same rasteriser that fills paths, in
// one colour, under one linear transform, at one of a few sub-pixel offsets; painting a
// glyph again copies its sprite to the pixel it lands on. Unlike Qt's own glyph cache,
// which puts every baseline on a whole pixel, text stays where its outlines would be
// (within an eighth of a pixel) and looks the same as its filled outlines.
//
// Bounded: past a set number of bytes it starts over. One per document (a document is
// used by one thread at a time).

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRawFont>
#include <QRgb>

#include <vector>

class QPainter;
class QTransform;

namespace velk {

class TVelkGPGlyphRuns;

class TVelkGPGlyphSprites {
public:
    // Paints the glyphs of Runs in Color through ToDevice (user space to the painter's
    // device) at the painter's identity transform. False, painting nothing, when a glyph
    // would be too large for a sprite or a transform is not usable: the caller fills the
    // outlines instead.
    bool Paint(QPainter& Painter, const TVelkGPGlyphRuns& Runs, const QTransform& ToDevice, QRgb Color);

private:
    struct TKey {
        int Font;
        quint32 Glyph;
        int Phase; // sub-pixel offset: x in the low bits, y above
        QRgb Color;
        float M11, M12, M21, M22;
        friend bool operator==(const TKey&, const TKey&) = default;
        friend size_t qHash(const TKey& Key, size_t Seed)
        {
            return qHashMulti(Seed, Key.Font, Key.Glyph, Key.Phase, Key.Color, Key.M11, Key.M12, Key.M21, Key.M22);
        }
    };
    struct TSprite {
        QImage Image;  // null for a glyph without ink
        QPoint Offset; // of the image's top left from the glyph's pixel
    };

    int FontIndex(const QRawFont& Font);
    const TSprite& Sprite(const TKey& Key, const QRawFont& Font);

    std::vector<QRawFont> FFonts;
    QHash<TKey, TSprite> FSprites;
    qsizetype FBytes = 0;
};

} // namespace velk
