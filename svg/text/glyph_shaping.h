#pragma once
// Shaping for the glyph layout: a run of text with a font per character range, shaped as
// one line by Qt's text layout (HarfBuzz: joining, clusters, ligatures, kerning, bidi
// order, fallback fonts), cut into units the layout places one by one. A unit is either
// a cluster (the characters that share glyphs: a grapheme, a ligature, a conjunct) or,
// when nothing moves characters apart, a whole range of one font.
//
// Fonts are shaped at a size scaled so that the largest lies near a fixed size: the
// layout's fixed-point positions then keep their precision for tiny text and do not
// overflow for large text, and a fractional size (12.5) stays exact.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <vector>

namespace velk {

struct TShapedRange {
    int Start = 0; // characters [Start, End) of the shaped text
    int End = 0;
    QFont Font;    // at the shaping size
};

struct TShapedUnit {
    int Start = 0; // characters [Start, End) of the shaped text, in logical order
    int End = 0;
    // Its place on the line (shaping units): the left end (the leftmost glyph origin)
    // and the advance. A cluster's advance runs to the next cluster on the line (so the
    // font's kerning stays in it); a range's is the nominal one of its glyphs.
    double Left = 0;
    double Advance = 0;
    int FirstRun = 0; // its glyphs: Runs[FirstRun, FirstRun + RunCount) of the shaper
    int RunCount = 0;
};

class TGlyphShaper {
public:
    // Shapes Text as one line (no wrapping, design metrics, hinting off). Ranges cover
    // Text in order. RightToLeft is the paragraph direction. With PerCluster, every
    // cluster is a unit; otherwise every range is.
    void Shape(const QString& Text, const std::vector<TShapedRange>& Ranges, bool RightToLeft, bool PerCluster);

    const std::vector<TShapedUnit>& Units() const { return FUnits; }
    const std::vector<QGlyphRun>& Runs() const { return FRuns; }
    // The line's advance, and its baseline: the y of the glyph positions (shaping units).
    double Advance() const { return FAdvance; }
    double Baseline() const { return FBaseline; }

    // The device fonts are resolved for: 72 dpi, so that a point is a unit.
    static const QPaintDevice* Device();

private:
    void AddUnit(const QTextLine& Line, int Start, int End, bool MergeShared);
    void MeasureRanges();
    void MeasureClusters(bool RightToLeft);

    std::vector<TShapedUnit> FUnits;
    std::vector<QGlyphRun> FRuns;
    double FAdvance = 0;
    double FBaseline = 0;
};

} // namespace velk
