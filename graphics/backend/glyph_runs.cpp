/*
 * Add appends each glyph to a pending run until the font or the linear transform changes, Finish
 * moves the pending glyphs into FRuns, and Map finishes first so that the pending glyphs are
 * mapped too.
 */
#include "graphics/backend/glyph_runs.h"

namespace velk {

void TVelkGPGlyphRuns::Add(const QRawFont& Font, quint32 Glyph, const QTransform& Placement)
{
    // The run's transform is the placement without its translation; the translation
    // becomes the glyph's position in the run's space.
    const QTransform linear(Placement.m11(), Placement.m12(), Placement.m21(), Placement.m22(), 0, 0);
    bool invertible = false;
    const QTransform inverse = linear.inverted(&invertible);
    if (!invertible) {
        FComplete = false;
        return;
    }
    if (!FIndexes.isEmpty() && (Font != FFont || linear != FTransform))
        Finish();
    if (FIndexes.isEmpty()) {
        FFont = Font;
        FTransform = linear;
    }
    FIndexes.append(Glyph);
    // Example: a placement scaling by 2 and translating by (10, 4) gives a linear part of scale 2
    // and an inverse of 0.5, so the position stored is (5, 2), which the run's transform maps back
    // to (10, 4).
    FPositions.append(inverse.map(QPointF(Placement.dx(), Placement.dy())));
}

void TVelkGPGlyphRuns::Map(const QTransform& Transform)
{
    Finish();
    for (TRun& run : FRuns)
        run.Transform *= Transform;
}

void TVelkGPGlyphRuns::Finish()
{
    if (FIndexes.isEmpty())
        return;
    TRun run;
    run.Glyphs.setRawFont(FFont);
    run.Glyphs.setGlyphIndexes(FIndexes);
    run.Glyphs.setPositions(FPositions);
    run.Transform = FTransform;
    FRuns.push_back(std::move(run));
    FIndexes.clear();
    FPositions.clear();
}

} // namespace velk
