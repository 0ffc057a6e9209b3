#pragma once
// Font metrics for the glyph layout, in user units: the heights the baselines and small
// capitals are placed by, and the decoration lines where the font's tables put them.

#include "svg/text/glyph_layout.h"

#include <QFont>

namespace velk {

// The font's metrics, in user units.
struct TFontMetrics {
    double Ascent = 0;
    double Descent = 0; // positive below the baseline
    double XHeight = 0;
    double CapHeight = 0;
    // Decoration lines: where their middles lie (positive below the baseline) and how
    // thick they are.
    double UnderlinePos = 0;
    double UnderlineWidth = 0;
    double StrikeOutPos = 0;
    double StrikeOutWidth = 0;
};

// The metrics of Font (its families, weight, style) at Size user units.
TFontMetrics MetricsOf(const QFont& Font, double Size);

// How far the glyphs go down so that the baseline the style aligns (alignment-baseline,
// else dominant-baseline) sits on the pen.
double BaselineOffset(const TSVGGlyphStyle& Style, const TFontMetrics& M);

} // namespace velk
