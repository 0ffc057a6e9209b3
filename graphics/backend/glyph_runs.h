#pragma once
// TVelkGPGlyphRuns: glyphs kept as font, glyph index and position rather than as
// outlines, so that the canvas draws them from Qt's glyph cache (each glyph rasterised
// once per font, size and transform) instead of filling their outlines on every paint.
// Glyphs of one font under one transform form one run; text of many rotated glyphs has a
// run for each.
//
//   TVelkGPGlyphRuns runs;
//   runs.Add(font, glyph, placement); // ... for every glyph
//   runs.Finish();
//   canvas.FillGlyphRuns(runs, matrix, opacity, brush);

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QTransform>

#include <vector>

namespace velk {

class TVelkGPGlyphRuns {
public:
    struct TRun {
        QGlyphRun Glyphs;     // positions in the space Transform maps to user space
        QTransform Transform; // the run's rotation, scale and stretch
    };

    // Glyph of Font, its outline (origin on the baseline) placed by Placement. A
    // placement that cannot be inverted leaves the glyph out and the runs incomplete.
    void Add(const QRawFont& Font, quint32 Glyph, const QTransform& Placement);
    // Maps everything added so far by Transform as well (text stretched to a length).
    void Map(const QTransform& Transform);
    // Ends the run being built; Runs() holds every glyph added.
    void Finish();

    const std::vector<TRun>& Runs() const { return FRuns; }
    // The area the glyphs cover in user space, kept for laying a brush out over it.
    const QRectF& Bounds() const { return FBounds; }
    void SetBounds(const QRectF& Value) { FBounds = Value; }
    bool Empty() const { return FRuns.empty() && FIndexes.isEmpty(); }
    // Whether every glyph added is in a run.
    bool Complete() const { return FComplete; }

private:
    std::vector<TRun> FRuns;
    QRectF FBounds;
    // The run being built.
    QRawFont FFont;
    QTransform FTransform;
    QList<quint32> FIndexes;
    QList<QPointF> FPositions;
    bool FComplete = true;
};

} // namespace velk
