/*
 * Shapes a run of text as a single Qt text line and cuts the result into units. Each call to Shape
 * clears the previous results, builds one QTextLayout with a format per run of same-font ranges,
 * and lays it out on a 72 dpi device. It then collects the glyph runs of each range or grapheme
 * into units. Graphemes that share a glyph are merged into one unit. MeasureRanges or
 * MeasureClusters then sets each unit's left end and advance from its glyph origins. Units and
 * Runs are only meaningful after Shape.
 */
#include "svg/text/glyph_shaping.h"

#include <QImage>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace velk {

namespace {

// True when two glyph runs share a glyph (the same font, index and place): Qt gives the
// whole of a ligature or conjunct to each character range that touches it.
bool SharesGlyph(const QGlyphRun& A, const QGlyphRun& B)
{
    // Glyphs of different raw fonts never count as shared, even with equal indexes and positions.
    if (A.rawFont() != B.rawFont())
        return false;
    const QList<quint32> indexesA = A.glyphIndexes();
    const QList<QPointF> positionsA = A.positions();
    const QList<quint32> indexesB = B.glyphIndexes();
    const QList<QPointF> positionsB = B.positions();
    // Every glyph of A is compared with every glyph of B, and positions must be exactly equal. Qt
    // repeats the same glyph record for each range that touches it, so exact equality is enough.
    for (qsizetype i = 0; i < indexesA.size(); ++i)
        for (qsizetype j = 0; j < indexesB.size(); ++j)
            if (indexesA[i] == indexesB[j] && positionsA[i] == positionsB[j])
                return true;
    return false;
}

} // namespace

const QPaintDevice* TGlyphShaper::Device()
{
    // Built once on first use and shared by every shaper and by the font metrics.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 72 / 0.0254 is about 2834.6, which rounds to 2835 dots per metre, i.e. 72 dpi, so one
        // point maps to one device unit.
        const int dotsPerMeter = qRound(72 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

void TGlyphShaper::Shape(const QString& Text, const std::vector<TShapedRange>& Ranges, bool RightToLeft,
                         bool PerCluster)
{
    // Empty text or no ranges leaves no units, with an advance and baseline of 0.
    FUnits.clear();
    FRuns.clear();
    FAdvance = 0;
    FBaseline = 0;
    if (Text.isEmpty() || Ranges.empty())
        return;

    QTextLayout layout(Text, Ranges.front().Font, const_cast<QPaintDevice*>(Device()));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    option.setTextDirection(RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    // Ranges of one font share a format: a format boundary ends Qt's shaping runs, and
    // kerning and joining go on across elements.
    QList<QTextLayout::FormatRange> formats;
    for (const TShapedRange& range : Ranges) {
        // A range that continues the last format with an equal font extends that format. For
        // example, [0,3) and [3,5) of one font become one format of start 0 and length 5, so
        // shaping is not split between them.
        if (!formats.isEmpty() && formats.back().format.font() == range.Font &&
            formats.back().start + formats.back().length == range.Start) {
            formats.back().length = range.End - formats.back().start;
            continue;
        }
        QTextLayout::FormatRange format;
        format.start = range.Start;
        format.length = range.End - range.Start;
        format.format.setFont(range.Font, QTextCharFormat::FontPropertiesAll);
        formats.append(format);
    }
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A very wide line, together with NoWrap, keeps all the text on one line.
    line.setLineWidth(1e6);
    layout.endLayout();
    // The line's top sits at y 0, so the glyphs' y is the ascent, which is why the baseline is
    // taken from it.
    line.setPosition(QPointF(0, 0));
    FAdvance = line.horizontalAdvance();
    FBaseline = line.ascent();

    // In range mode each range becomes one unit, and shared glyphs are not merged.
    if (!PerCluster) {
        for (const TShapedRange& range : Ranges)
            AddUnit(line, range.Start, range.End, false);
        MeasureRanges();
        return;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, Text);
    int start = 0;
    while (start < Text.size()) {
        // If no further boundary is found, the rest of the text becomes the last grapheme, which
        // ensures the loop ends.
        int end = int(graphemes.toNextBoundary());
        if (end <= start)
            end = int(Text.size());
        AddUnit(line, start, end, true);
        start = end;
    }
    MeasureClusters(RightToLeft);
}

void TGlyphShaper::AddUnit(const QTextLine& Line, int Start, int End, bool MergeShared)
{
    const QList<QGlyphRun> runs = Line.glyphRuns(Start, End - Start);
    // If the new grapheme's first run shares a glyph with the previous unit, both graphemes form
    // one cluster. For "fi" drawn as a ligature, "i" returns the ligature glyph already held by
    // "f", so the unit grows to [0,2).
    if (MergeShared && !FUnits.empty() && !runs.isEmpty()) {
        TShapedUnit& last = FUnits.back();
        for (int i = last.FirstRun; i < last.FirstRun + last.RunCount; ++i) {
            if (SharesGlyph(FRuns[size_t(i)], runs.front())) {
                // One cluster: the earlier unit takes the characters, and the glyphs it
                // does not hold yet.
                last.End = End;
                // Only runs not already held are appended, so a shared glyph is drawn once.
                for (const QGlyphRun& run : runs) {
                    bool shared = false;
                    for (int j = last.FirstRun; j < last.FirstRun + last.RunCount && !shared; ++j)
                        shared = SharesGlyph(FRuns[size_t(j)], run);
                    if (!shared) {
                        FRuns.push_back(run);
                        ++last.RunCount;
                    }
                }
                return;
            }
        }
    }
    TShapedUnit unit;
    unit.Start = Start;
    unit.End = End;
    unit.FirstRun = int(FRuns.size());
    unit.RunCount = int(runs.size());
    FRuns.insert(FRuns.end(), runs.begin(), runs.end());
    FUnits.push_back(unit);
}

void TGlyphShaper::MeasureRanges()
{
    for (TShapedUnit& unit : FUnits) {
        // The extent runs from the leftmost glyph origin to the furthest origin plus design
        // advance. Glyphs at 0 and 10 with advances 10 and 8 give Left 0 and Advance 18. A unit
        // without glyphs gets 0 and 0.
        double left = 0;
        double right = 0;
        bool any = false;
        for (int r = unit.FirstRun; r < unit.FirstRun + unit.RunCount; ++r) {
            const QGlyphRun& run = FRuns[size_t(r)];
            const QList<QPointF> positions = run.positions();
            const QList<QPointF> advances =
                run.rawFont().advancesForGlyphIndexes(run.glyphIndexes(), QRawFont::UseDesignMetrics);
            for (qsizetype g = 0; g < positions.size(); ++g) {
                const double x = positions[g].x();
                left = any ? std::min(left, x) : x;
                right = any ? std::max(right, x + advances[g].x()) : x + advances[g].x();
                any = true;
            }
        }
        unit.Left = left;
        unit.Advance = right - left;
    }
}

void TGlyphShaper::MeasureClusters(bool RightToLeft)
{
    // A cluster's left end is its leftmost glyph origin; in visual order, each advance
    // runs to the next cluster's left end, the last one's to the end of the line.
    std::vector<int> order;
    order.reserve(FUnits.size());
    std::vector<bool> placed(FUnits.size(), false);
    for (size_t u = 0; u < FUnits.size(); ++u) {
        TShapedUnit& unit = FUnits[u];
        bool any = false;
        for (int r = unit.FirstRun; r < unit.FirstRun + unit.RunCount; ++r) {
            for (const QPointF& position : FRuns[size_t(r)].positions()) {
                unit.Left = any ? std::min(unit.Left, position.x()) : position.x();
                any = true;
            }
        }
        // Only units with glyphs join the visual order, and the others are placed afterwards.
        if (any)
            order.push_back(int(u));
        placed[u] = any;
    }
    // The sort is stable, so units with equal left ends keep their logical order.
    std::stable_sort(order.begin(), order.end(),
                     [this](int A, int B) { return FUnits[size_t(A)].Left < FUnits[size_t(B)].Left; });
    for (size_t i = 0; i < order.size(); ++i) {
        TShapedUnit& unit = FUnits[size_t(order[i])];
        // Lefts of 0, 12 and 20 on a line of advance 30 give advances of 12, 8 and 10. A negative
        // gap is clamped to 0.
        const double next = i + 1 < order.size() ? FUnits[size_t(order[i + 1])].Left : FAdvance;
        unit.Advance = std::max(0.0, next - unit.Left);
    }
    // A cluster without glyphs takes no room, at the pen of the one before it.
    for (size_t u = 0; u < FUnits.size(); ++u) {
        TShapedUnit& unit = FUnits[u];
        if (placed[u])
            continue;
        // Units are processed in logical order, so a previous unit without glyphs has already been
        // given its place. In right-to-left text the empty unit sits at the previous unit's left
        // end, otherwise at its right end.
        const TShapedUnit* previous = u > 0 ? &FUnits[u - 1] : nullptr;
        unit.Left = !previous ? (RightToLeft ? FAdvance : 0)
                              : (RightToLeft ? previous->Left : previous->Left + previous->Advance);
        unit.Advance = 0;
    }
}

} // namespace velk
