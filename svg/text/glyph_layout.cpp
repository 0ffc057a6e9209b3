#include "svg/text/glyph_layout.h"

#include "svg/text/glyph_metrics.h"
#include "svg/text/glyph_shaping.h"

#include <QPolygonF>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velk {

namespace {

// The largest font of a chunk is shaped at this size (see glyph_shaping.h).
constexpr double ShapingSize = 256;
// A font smaller than this at the shaping size is lost beside the chunk's largest.
constexpr double MinShapingSize = 0.25;
// Larger fonts lay out nothing: their outlines would overflow the rasteriser.
constexpr double MaxFontSize = 1e5;
// Characters shaped as one line at most: bounds the fixed-point advances of the line
// and the per-cluster look-ups, which walk the line.
constexpr int MaxPieceLength = 1024;
// Glyphs placed farther out than this (user units) are dropped: positions summed from
// absurd spacings or shifts would only reach the rasteriser as overflowing coordinates.
constexpr double MaxPosition = 1e9;

constexpr char16_t LeftToRightOverride = 0x202D;
constexpr char16_t RightToLeftOverride = 0x202E;
constexpr char16_t PopDirectionalFormatting = 0x202C;

double FontSize(const TSVGGlyphStyle& Style)
{
    return Style.Font.pointSizeF();
}

bool IsValidSize(double Size)
{
    return std::isfinite(Size) && Size > 0 && Size <= MaxFontSize;
}

// Characters set upright in vertical text by glyph-orientation-vertical auto: the wide
// scripts of East Asia and the full-width forms.
bool IsUpright(char32_t Code)
{
    return (Code >= 0x1100 && Code <= 0x11FF) || (Code >= 0x2E80 && Code <= 0xA4CF) ||
           (Code >= 0xAC00 && Code <= 0xD7A3) || (Code >= 0xF900 && Code <= 0xFAFF) ||
           (Code >= 0xFE30 && Code <= 0xFE4F) || (Code >= 0xFF00 && Code <= 0xFF60) ||
           (Code >= 0xFFE0 && Code <= 0xFFE6) || (Code >= 0x20000 && Code <= 0x3FFFD);
}

// Letter spacing would tear apart the letters of the scripts that join them (and their
// clusters): they take none.
bool SpacesLetters(char32_t Code)
{
    switch (QChar::script(Code)) {
    case QChar::Script_Arabic:
    case QChar::Script_Syriac:
    case QChar::Script_Nko:
    case QChar::Script_Manichaean:
    case QChar::Script_PsalterPahlavi:
    case QChar::Script_Mandaic:
    case QChar::Script_Mongolian:
    case QChar::Script_PhagsPa:
    case QChar::Script_Devanagari:
    case QChar::Script_Bengali:
    case QChar::Script_Gurmukhi:
    case QChar::Script_Modi:
    case QChar::Script_Sharada:
    case QChar::Script_SylotiNagri:
    case QChar::Script_Tirhuta:
    case QChar::Script_Ogham:
        return false;
    default:
        return true;
    }
}

char32_t CodeAt(const QString& Text, int Index)
{
    const QChar c = Text[Index];
    if (c.isHighSurrogate() && Index + 1 < Text.size() && Text[Index + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, Text[Index + 1]);
    return c.unicode();
}

// Consecutive characters of one element in a chunk.
struct TElementRun {
    int Start = 0;
    int End = 0;
    TSVGCustomText* Element = nullptr;
    const TSVGGlyphStyle* Style = nullptr;
    double Size = 0;  // user units; 0 when the run lays out nothing
    double Offset = 0; // baseline offset (user units, down), baseline shift included
    TFontMetrics Metrics;
    // Small caps: the size of the capitals that stand for lower-case letters, as a part
    // of the font size; 0 for other text.
    double SmallCaps = 0;
};

// The run's metrics, baseline offset and small capitals.
void PrepareRun(TElementRun& Run)
{
    const TSVGGlyphStyle& style = *Run.Style;
    Run.Metrics = MetricsOf(style.Font, Run.Size);
    Run.Offset = BaselineOffset(style, Run.Metrics) - style.BaselineShift;
    // Fonts draw small capitals a little above the x-height (Qt's own small caps are
    // capitals at 70 %, smaller than the fonts' and the references').
    if (style.Font.capitalization() == QFont::SmallCaps && Run.Metrics.CapHeight > 0)
        Run.SmallCaps = std::clamp(Run.Metrics.XHeight * 1.04 / Run.Metrics.CapHeight, 0.6, 1.0);
}

// A unit of the chunk, from the shaper, and where it goes.
struct TUnit {
    int Start = 0; // chunk characters [Start, End)
    int End = 0;
    int Run = 0; // the element run of its first character
    double Left = 0; // user units on the shaped line, and its advance there
    double Advance = 0;
    int FirstRun = 0; // its glyph runs
    int RunCount = 0;
    double GlyphShift = 0; // shaping units from a glyph run's x to the line
    // Placement: the origin of its left end on the baseline, its rotation (degrees about
    // the origin), and the offset of its glyphs from the origin before the rotation.
    double X = 0;
    double Y = 0;
    double Angle = 0;
    QPointF GlyphOffset;
    double Extent = 0; // pen advance, spacing included
    bool Aligned = true; // moved by text-anchor (not on a path)
};

// Cuts [0, Length) into pieces of at most MaxPieceLength characters that end on
// grapheme boundaries, and calls Piece(start, end) for each.
template <typename F>
void ForEachPiece(const QString& Text, F&& Piece)
{
    const int length = int(Text.size());
    if (length <= MaxPieceLength) {
        Piece(0, length);
        return;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, Text);
    int start = 0;
    while (start < length) {
        int end = std::min(length, start + MaxPieceLength);
        if (end < length) {
            graphemes.setPosition(end);
            if (!graphemes.isAtBoundary()) {
                const qsizetype previous = graphemes.toPreviousBoundary();
                if (previous > start)
                    end = int(previous);
            }
        }
        Piece(start, end);
        start = end;
    }
}

// The shaping of a chunk: pieces shaped one after the other, their units in one list.
class TChunkShaping {
public:
    std::vector<TUnit> Units;
    std::vector<QGlyphRun> Runs;
    std::vector<double> Baselines; // per glyph run, the y of its baseline (shaping units)

    // Shapes Text[Start, End) of the chunk: characters of runs without a size are left
    // out. Scale turns user units into shaping units.
    void ShapePiece(const QString& Text, const std::vector<TElementRun>& ElementRuns, const std::vector<int>& RunOf,
                    int Start, int End, double Scale, bool RightToLeft, bool PerCluster)
    {
        FText.clear();
        FMap.clear();
        FRanges.clear();
        for (size_t r = size_t(RunOf[size_t(Start)]); r < ElementRuns.size() && ElementRuns[r].Start < End; ++r) {
            const TElementRun& run = ElementRuns[r];
            if (run.Size <= 0)
                continue;
            const int s = std::max(run.Start, Start);
            const int e = std::min(run.End, End);
            QFont font = run.Style->Font;
            font.setPointSizeF(run.Size * Scale);
            font.setHintingPreference(QFont::PreferNoHinting);
            font.setKerning(run.Style->AutoKerning);
            // Small caps: lower-case letters as capitals of a smaller font.
            QFont small;
            if (run.SmallCaps > 0) {
                font.setCapitalization(QFont::MixedCase);
                small = font;
                small.setPointSizeF(run.Size * run.SmallCaps * Scale);
            }
            TShapedRange range;
            range.Start = int(FText.size());
            bool lower = false;
            const bool override = run.Style->BidiOverride;
            if (override)
                Append(run.Style->RightToLeft ? RightToLeftOverride : LeftToRightOverride, -1);
            for (int i = s; i < e; ++i) {
                const bool isLower = run.SmallCaps > 0 && Text[i].isLower();
                if (isLower != lower && int(FText.size()) > range.Start) {
                    range.End = int(FText.size());
                    range.Font = lower ? small : font;
                    FRanges.push_back(range);
                    range.Start = range.End;
                }
                lower = isLower;
                Append(isLower ? Text[i].toUpper() : Text[i], i);
            }
            if (override)
                Append(PopDirectionalFormatting, -1);
            range.End = int(FText.size());
            range.Font = lower ? small : font;
            FRanges.push_back(range);
        }
        FShaper.Shape(FText, FRanges, RightToLeft, PerCluster);

        const double advance = FShaper.Advance();
        const double shift = RightToLeft ? -(FLineAdvance + advance) : FLineAdvance;
        FLineAdvance += advance;
        const int firstRun = int(Runs.size());
        Runs.insert(Runs.end(), FShaper.Runs().begin(), FShaper.Runs().end());
        Baselines.resize(Runs.size(), FShaper.Baseline());
        for (const TShapedUnit& shaped : FShaper.Units()) {
            int first = -1;
            int last = -1;
            for (int i = shaped.Start; i < shaped.End; ++i) {
                if (FMap[size_t(i)] >= 0) {
                    if (first < 0)
                        first = FMap[size_t(i)];
                    last = FMap[size_t(i)];
                }
            }
            if (first < 0)
                continue;
            TUnit unit;
            unit.Start = first;
            unit.End = last + 1;
            unit.Run = RunOf[size_t(first)];
            unit.Left = (shaped.Left + shift) / Scale;
            unit.Advance = shaped.Advance / Scale;
            unit.FirstRun = firstRun + shaped.FirstRun;
            unit.RunCount = shaped.RunCount;
            unit.GlyphShift = shift;
            Units.push_back(unit);
        }
    }

private:
    void Append(QChar C, int Index)
    {
        FText.append(C);
        FMap.push_back(Index);
    }

    TGlyphShaper FShaper;
    QString FText;
    std::vector<int> FMap; // shaped character -> chunk character, -1 for bidi controls
    std::vector<TShapedRange> FRanges;
    double FLineAdvance = 0;
};

// A decoration line being drawn across units: extended while the units follow each other
// on one baseline.
struct TOpenLine {
    TSVGCustomText* Owner = nullptr;
    double Top = 0;
    double Height = 0;
    double X0 = 0;
    double X1 = 0;
};

} // namespace

QPointF TSVGGlyphLayout::LayoutChunk(const TSVGTextChunk& Chunk, QPointF Pen)
{
    // Every absolute position starts a part of its own, across the line too (a y in
    // horizontal text, an x in vertical text): the part is shaped and aligned apart from
    // what comes before it, as SVG 2 cuts text chunks and the reference renderings show.
    const int length = int(std::min(Chunk.Text.size(), qsizetype(Chunk.Chars.size())));
    int start = 0;
    for (int i = 1; i <= length; ++i) {
        if (i < length) {
            const TSVGCharChunk& c = Chunk.Chars[size_t(i)];
            if (c.OnPath || !(c.XIsSpecified || c.YIsSpecified))
                continue;
        }
        if (start == 0 && i == length)
            return LayoutPart(Chunk, Pen);
        TSVGTextChunk part;
        part.Text = Chunk.Text.mid(start, i - start);
        part.Chars.assign(Chunk.Chars.begin() + start, Chunk.Chars.begin() + i);
        Pen = LayoutPart(part, Pen);
        start = i;
    }
    return Pen;
}

QPointF TSVGGlyphLayout::LayoutPart(const TSVGTextChunk& Chunk, QPointF Pen)
{
    const int length = int(std::min(Chunk.Text.size(), qsizetype(Chunk.Chars.size())));
    if (length == 0)
        return Pen;

    // The element runs, their sizes and metrics.
    std::vector<TElementRun> runs;
    std::vector<int> runOf(size_t(length), 0);
    double largest = 0;
    for (int i = 0; i < length; ++i) {
        TSVGCustomText* element = Chunk.Chars[size_t(i)].Element;
        if (runs.empty() || runs.back().Element != element) {
            TElementRun run;
            run.Start = i;
            run.Element = element;
            run.Style = &FClient.StyleOf(element);
            const double size = FontSize(*run.Style);
            run.Size = IsValidSize(size) ? size : 0;
            largest = std::max(largest, run.Size);
            runs.push_back(run);
        }
        runs.back().End = i + 1;
        runOf[size_t(i)] = int(runs.size() - 1);
    }
    if (largest <= 0)
        return Pen;
    const double scale = ShapingSize / largest;
    for (TElementRun& run : runs) {
        if (run.Size * scale < MinShapingSize)
            run.Size = 0;
        if (run.Size > 0) {
            PrepareRun(run);
        }
    }

    const TSVGGlyphStyle& chunkStyle = *runs.front().Style;
    const bool vertical = chunkStyle.Vertical;
    const bool rightToLeft = chunkStyle.RightToLeft && !vertical;

    // Per cluster when anything moves characters apart; otherwise an element run is a
    // unit and its glyphs stay where shaping put them.
    bool perCluster = vertical || Chunk.Chars.front().Rotate != 0;
    for (int i = 1; i < length && !perCluster; ++i) {
        const TSVGCharChunk& c = Chunk.Chars[size_t(i)];
        perCluster = c.DX != 0 || c.DY != 0 || c.Rotate != 0 || c.XIsSpecified || c.YIsSpecified;
    }
    for (int i = 0; i < length && !perCluster; ++i)
        perCluster = Chunk.Chars[size_t(i)].IsClipped || Chunk.Chars[size_t(i)].OnPath;
    for (const TElementRun& run : runs) {
        const TSVGGlyphStyle& style = *run.Style;
        perCluster = perCluster || style.LetterSpacing != 0 || style.WordSpacing != 0 ||
                     (!style.AutoKerning && style.Kerning != 0) || style.OrientationHorizontal > oh0Deg;
    }

    TChunkShaping shaping;
    ForEachPiece(Chunk.Text.left(length), [&](int Start, int End) {
        shaping.ShapePiece(Chunk.Text, runs, runOf, Start, End, scale, rightToLeft, perCluster);
    });
    std::vector<TUnit>& units = shaping.Units;
    if (units.empty())
        return Pen;

    // The pen advance of each unit, spacing included, and its place on the line.
    bool spaced = false;
    for (TUnit& unit : units) {
        const TElementRun& run = runs[size_t(unit.Run)];
        const TSVGGlyphStyle& style = *run.Style;
        unit.Extent = unit.Advance;
        if (vertical) {
            const TSVGGlyphOrientationVertical orientation = style.OrientationVertical;
            const bool upright = orientation == ov0Deg || orientation == ov180Deg ||
                                 ((orientation == ovAuto || orientation == ovNone) &&
                                  IsUpright(CodeAt(Chunk.Text, unit.Start)));
            if (upright) {
                // Upright: centred on the vertical line, the middle of its ascent and
                // descent half an em below the pen; a baseline shift moves it across.
                unit.Extent = run.Size;
                unit.Angle = orientation == ov180Deg ? 180 : 0;
                const double middle = (run.Metrics.Ascent - run.Metrics.Descent) / 2;
                unit.GlyphOffset = QPointF(-unit.Advance / 2 + style.BaselineShift,
                                           unit.Angle != 0 ? middle - run.Size / 2 : run.Size / 2 + middle);
            } else {
                // Turned: the baseline runs down the line, the em box centred on it (the
                // vertical line is the central baseline, whatever the alignment).
                // The font the glyphs come from decides (a fallback font may be much
                // taller than the element's).
                unit.Angle = orientation == ov270Deg ? 270 : 90;
                double middle = (run.Metrics.Ascent - run.Metrics.Descent) / 2;
                if (unit.RunCount > 0) {
                    const QRawFont font = shaping.Runs[size_t(unit.FirstRun)].rawFont();
                    middle = (font.ascent() - font.descent()) / 2 / scale;
                }
                unit.GlyphOffset = QPointF(0, middle - style.BaselineShift);
            }
        } else {
            unit.GlyphOffset = QPointF(0, run.Offset);
        }
        if (!vertical && style.OrientationHorizontal > oh0Deg) {
            unit.Angle = style.OrientationHorizontal == oh90Deg ? 90 : style.OrientationHorizontal == oh180Deg ? 180 : 270;
            if (unit.Angle != 180)
                unit.Extent = run.Size;
        }
        // Spacing goes between clusters: none after the chunk's last, and no letter
        // spacing in the scripts whose letters join.
        if (&unit != &units.back()) {
            double spacing = SpacesLetters(CodeAt(Chunk.Text, unit.Start)) ? style.LetterSpacing : 0;
            if (Chunk.Text[unit.Start] == u' ')
                spacing += style.WordSpacing;
            if (!style.AutoKerning)
                spacing += style.Kerning;
            unit.Extent += spacing;
        }
        spaced = spaced || unit.Extent != unit.Advance;
    }
    // Where each unit starts along the line: as shaped, or, when spacing or turned glyphs
    // change advances, the advances laid end to end in visual order.
    // Vertical text goes down in the order of the shaped line, so a right-to-left word
    // turned sideways reads as it does on the line.
    std::vector<double> along(units.size());
    if (vertical || spaced) {
        std::vector<int> order(units.size());
        for (size_t u = 0; u < order.size(); ++u)
            order[u] = int(u);
        std::stable_sort(order.begin(), order.end(), [&](int A, int B) { return units[size_t(A)].Left < units[size_t(B)].Left; });
        double x = vertical ? 0 : units[size_t(order.front())].Left;
        for (int u : order) {
            along[size_t(u)] = x;
            x += units[size_t(u)].Extent;
        }
    } else {
        for (size_t u = 0; u < units.size(); ++u)
            along[u] = units[u].Left;
    }

    // The per-character positions: shifts in logical order; an absolute value across the
    // line sets the baseline (or, vertically, the column).
    const TSVGCharChunk& head = Chunk.Chars.front();
    const QPointF start(head.XIsSpecified ? head.X : Pen.x(), head.YIsSpecified ? head.Y : Pen.y());
    double shift = 0;
    double across = vertical ? start.x() : start.y();
    for (size_t u = 0; u < units.size(); ++u) {
        TUnit& unit = units[u];
        const TSVGCharChunk& c = Chunk.Chars[size_t(unit.Start)];
        if (c.OnPath) {
            // Centred on the path's point, along its direction.
            const double radians = c.Rotate * M_PI / 180;
            unit.X = c.X - std::cos(radians) * unit.Advance / 2;
            unit.Y = c.Y - std::sin(radians) * unit.Advance / 2;
            unit.Angle += c.Rotate;
            unit.Aligned = false;
            continue;
        }
        if (vertical) {
            if (u > 0 && c.XIsSpecified)
                across = c.X;
            across += c.DX;
            shift += c.DY;
            unit.X = across;
            unit.Y = along[u] + shift;
        } else {
            if (u > 0 && c.YIsSpecified)
                across = c.Y;
            across += c.DY;
            shift += c.DX;
            unit.X = along[u] + shift;
            unit.Y = across;
        }
        unit.Angle += c.Rotate;
    }

    // text-anchor: by the extent of the pen positions, from the first character's place.
    if (units.front().Aligned) {
        double low = 0;
        double high = 0;
        bool any = false;
        for (const TUnit& unit : units) {
            if (!unit.Aligned)
                continue;
            const double position = vertical ? unit.Y : unit.X;
            low = any ? std::min(low, position) : position;
            high = any ? std::max(high, position + unit.Extent) : position + unit.Extent;
            any = true;
        }
        const double anchor = vertical ? start.y() + head.DY : start.x() + head.DX;
        double target = low; // start
        switch (chunkStyle.Anchor) {
        case staCenter: target = (low + high) / 2; break;
        case staTrailing: target = rightToLeft ? low : high; break;
        default: target = rightToLeft ? high : low; break;
        }
        const double offset = anchor - target;
        for (TUnit& unit : units) {
            if (unit.Aligned)
                (vertical ? unit.Y : unit.X) += offset;
        }
    }

    // The outlines, the decorations and the pens.
    TOpenLine lines[3]; // underline, overline, line-through
    const auto lineOutline = [&](int Kind, TSVGCustomText* Owner) -> QPainterPath& {
        return Kind == 2 ? FClient.LineThroughOf(Owner) : FClient.DecorationOf(Owner);
    };
    const auto flush = [&](int Kind) {
        TOpenLine& line = lines[Kind];
        if (line.Owner && line.X1 > line.X0)
            lineOutline(Kind, line.Owner).addRect(QRectF(line.X0, line.Top, line.X1 - line.X0, line.Height));
        line.Owner = nullptr;
    };
    // The pen after a unit: on a path, past its advance along the path; otherwise the
    // farthest point of the line reached so far, in the direction of the text.
    double reached = rightToLeft ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    const auto penAfter = [&](const TUnit& Unit) {
        if (!Unit.Aligned) {
            const double radians = Unit.Angle * M_PI / 180;
            return QPointF(Unit.X + std::cos(radians) * Unit.Advance, Unit.Y + std::sin(radians) * Unit.Advance);
        }
        if (vertical) {
            reached = std::max(reached, Unit.Y + Unit.Extent);
            return QPointF(Unit.X, reached);
        }
        reached = rightToLeft ? std::min(reached, Unit.X) : std::max(reached, Unit.X + Unit.Extent);
        return QPointF(reached, Unit.Y);
    };
    const double toUser = 1 / scale;
    QPointF pen = Pen;
    for (size_t u = 0; u < units.size(); ++u) {
        const TUnit& unit = units[u];
        const TElementRun& run = runs[size_t(unit.Run)];
        const TSVGGlyphStyle& style = *run.Style;
        const bool placeable = std::abs(unit.X) < MaxPosition && std::abs(unit.Y) < MaxPosition &&
                               std::isfinite(unit.Angle);
        if (placeable && !Chunk.Chars[size_t(unit.Start)].IsClipped) {
            QTransform place;
            place.translate(unit.X, unit.Y);
            if (unit.Angle != 0)
                place.rotate(unit.Angle);
            place.translate(unit.GlyphOffset.x(), unit.GlyphOffset.y());
            QPainterPath& outline = FClient.OutlineOf(run.Element);
            TVelkGPGlyphRuns* const glyphRuns = FClient.GlyphRunsOf(run.Element);
            for (int r = unit.FirstRun; r < unit.FirstRun + unit.RunCount; ++r) {
                const QGlyphRun& glyphRun = shaping.Runs[size_t(r)];
                const QRawFont font = glyphRun.rawFont();
                const QList<quint32> indexes = glyphRun.glyphIndexes();
                const QList<QPointF> positions = glyphRun.positions();
                const double baseline = shaping.Baselines[size_t(r)];
                for (qsizetype g = 0; g < indexes.size(); ++g) {
                    const QPainterPath& glyph = FOutlines.Outline(font, indexes[g]);
                    if (glyph.isEmpty())
                        continue;
                    QTransform transform = place;
                    transform.translate((positions[g].x() + unit.GlyphShift) * toUser - unit.Left,
                                        (positions[g].y() - baseline) * toUser);
                    transform.scale(toUser, toUser);
                    outline.addPath(transform.map(glyph));
                    if (glyphRuns)
                        glyphRuns->Add(font, indexes[g], transform);
                }
            }
            // Decorations: underline, overline, line-through, in the owner's font.
            if (!vertical && style.DecorationOwner && (style.Underline || style.Overline || style.LineThrough)) {
                const TSVGGlyphStyle& ownerStyle = FClient.StyleOf(style.DecorationOwner);
                const double ownerSize = FontSize(ownerStyle);
                if (IsValidSize(ownerSize)) {
                    const TFontMetrics m = MetricsOf(ownerStyle.Font, ownerSize);
                    const bool has[3] = {style.Underline, style.Overline, style.LineThrough};
                    const double centre[3] = {m.UnderlinePos, -m.Ascent + m.UnderlineWidth / 2, m.StrikeOutPos};
                    const double width[3] = {m.UnderlineWidth, m.UnderlineWidth, m.StrikeOutWidth};
                    const double x0 = unit.X;
                    const double x1 = unit.X + unit.Extent;
                    for (int k = 0; k < 3; ++k) {
                        if (!has[k])
                            continue;
                        // On the baseline the glyphs sit on (alignment and shift included).
                        const double top = unit.Y + run.Offset + centre[k] - width[k] / 2;
                        TOpenLine& line = lines[k];
                        if (unit.Angle != 0) {
                            flush(k);
                            QTransform turn;
                            turn.translate(unit.X, unit.Y);
                            turn.rotate(unit.Angle);
                            const QRectF box(0, top - unit.Y, unit.Extent, width[k]);
                            QPainterPath path;
                            path.addPolygon(turn.map(QPolygonF(box)));
                            path.closeSubpath();
                            lineOutline(k, style.DecorationOwner).addPath(path);
                            continue;
                        }
                        const double tolerance = 1e-3 * ownerSize;
                        if (line.Owner == style.DecorationOwner && std::abs(line.Top - top) < tolerance &&
                            (std::abs(line.X1 - x0) < tolerance || std::abs(line.X0 - x1) < tolerance)) {
                            line.X0 = std::min(line.X0, x0);
                            line.X1 = std::max(line.X1, x1);
                            continue;
                        }
                        flush(k);
                        line = TOpenLine{style.DecorationOwner, top, width[k], x0, x1};
                    }
                }
            }
        }
        pen = penAfter(unit);
        if (u + 1 == units.size() || units[u + 1].Run != unit.Run)
            FClient.PenMoved(run.Element, pen);
    }
    for (int k = 0; k < 3; ++k)
        flush(k);
    return pen;
}

void TSVGGlyphLayout::MeasureAdvances(const QString& Text, const TSVGGlyphStyle& Style, std::vector<float>& Advances)
{
    Advances.assign(size_t(Text.size()), 0.0f);
    const double size = FontSize(Style);
    if (Text.isEmpty() || !IsValidSize(size))
        return;
    const double scale = ShapingSize / size;
    TElementRun run;
    run.End = int(Text.size());
    run.Style = &Style;
    run.Size = size;
    PrepareRun(run);
    const std::vector<TElementRun> runs{run};
    const std::vector<int> runOf(size_t(Text.size()), 0);
    TChunkShaping shaping;
    ForEachPiece(Text, [&](int Start, int End) {
        shaping.ShapePiece(Text, runs, runOf, Start, End, scale, Style.RightToLeft, true);
    });
    for (const TUnit& unit : shaping.Units)
        Advances[size_t(unit.Start)] = float(unit.Advance);
}

} // namespace velk
