// Geometry of TVelkPathData: shapes, bounds, transforms, flattening, the polygon
// approximation with its lengths, hit tests and stroke outlines.

#include "graphics/geometry/path_data.h"

#include "graphics/geometry/path_math.h"
#include "platform/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velk {

namespace {

// The circle constant of a quarter ellipse: 4/3 (sqrt(2) - 1).
constexpr double Kappa = 0.5522847498;
constexpr float MinFlatness = 0.05f;
constexpr float OutlineFlatness = 0.25f;
// Flattening estimates a curve's length from this many samples.
constexpr int LengthSamples = 6;

using path_math::CubicPoint;
using path_math::TCubic;

// The cubic whose first control point is entry I (a curve starts at the entry before
// it, or at (0, 0) at the very start).
TCubic CubicAt(const TVelkPathData& Path, int I)
{
    // Callers pass the index of a curve's first entry, and the curve's other two points are read
    // from the next two entries. At index 0 no earlier entry exists, so the curve starts at the
    // origin.
    return {I > 0 ? Path.GetPoint(I - 1).Point : TPointF{}, Path.GetPoint(I).Point, Path.GetPoint(I + 1).Point,
            Path.GetPoint(I + 2).Point};
}

double Distance(const TPointF& A, const TPointF& B)
{
    // The differences are taken in double, so subtracting two large floats loses no precision
    // before hypot.
    return std::hypot(double(B.X) - A.X, double(B.Y) - A.Y);
}

// How many evenly spaced samples flattening takes of a curve: its length estimated
// from six samples over Flatness, halves to even, at most MaxFlattenSegments. A count
// of 1 or less means one straight line.
int SampleCount(const TCubic& P, float Flatness)
{
    // Five chords join the six samples at t = 0, 1/5 … 1. For example, the cubic (0,0), (10/3,0),
    // (20/3,0), (10,0) measures 10; at Flatness 0.25 the count is 10 / 0.25 = 40 samples.
    double length = 0;
    TPointF previous = P[0];
    for (int i = 1; i < LengthSamples; ++i) {
        const TPointF next = CubicPoint(P, i, LengthSamples - 1);
        length += Distance(previous, next);
        previous = next;
    }
    const double count = length / Flatness;
    // A NaN length or flatness fails this comparison. The curve then becomes one straight line
    // instead of reaching Round with NaN.
    if (!(count >= 0)) // NaN coordinates
        return 1;
    // The cap applies before rounding, so very long curves or tiny flatness values stay at
    // MaxFlattenSegments samples.
    return Round<int>(std::min(count, double(TVelkPathData::MaxFlattenSegments)));
}

// Calls Emit for the polygon of each subpath, curves sampled by SplinePoints, until
// Emit returns true; returns whether it did. A close repeats the polygon's first point.
// A line or curve that begins a polygon (after a close) begins it at its start point.
template <typename F>
bool ForEachSubpathPolygon(const TVelkPathData& Path, bool BSpline, F&& Emit)
{
    // The budget is shared by all curves of the path. Once it is used up, each further curve adds
    // only its end point, as a straight chord.
    qsizetype budget = Path.FlattenBudget();
    TVelkPoints polygon;
    // This seeds an empty polygon with the entry before I. After a close, that entry is the close,
    // whose point is the current point after closing. At index 0 nothing precedes, so the polygon
    // starts at the entry's own point.
    const auto beginAt = [&](int I) {
        if (polygon.isEmpty() && I > 0)
            polygon.append(Path.GetPoint(I - 1).Point);
    };
    for (int i = 0; i < Path.Count(); ++i) {
        const TVelkPathPoint& e = Path.GetPoint(i);
        switch (e.Kind) {
        case ppMoveTo:
            // A move ends the pending subpath, which is emitted open, before a new polygon starts
            // at the move's point.
            if (!polygon.isEmpty() && Emit(polygon))
                return true;
            polygon = {e.Point};
            break;
        case ppLineTo:
            beginAt(i);
            polygon.append(e.Point);
            break;
        case ppCurveTo: {
            beginAt(i);
            const TCubic cubic = CubicAt(Path, i);
            if (budget > 0) {
                const TVelkPoints samples = SplinePoints(TVelkPoints(cubic.begin(), cubic.end()), BSpline, 1);
                // The budget shrinks by however many points SplinePoints returned, so it can go
                // below zero and stop sampling for the rest of the path.
                budget -= samples.size();
                polygon.append(samples);
            } else {
                polygon.append(cubic[3]);
            }
            // This skips the curve's two remaining entries, which were already read through
            // CubicAt.
            i += 2;
            break;
        }
        case ppClose:
            if (!polygon.isEmpty()) {
                polygon.append(polygon.first());
                if (Emit(polygon))
                    return true;
                polygon.clear();
            }
            break;
        }
    }
    // A trailing subpath without a close is still emitted. The result is then whatever Emit
    // returns for it.
    return !polygon.isEmpty() && Emit(polygon);
}

// The rectangle of half width H around the segment A -> B (nothing when A equals B).
bool SegmentRectangle(const TPointF& A, const TPointF& B, double H, std::array<TPointF, 4>& Corners)
{
    // A zero-length segment has no direction. Rejecting it also keeps the division by length below
    // from dividing by zero.
    if (A == B)
        return false;
    const double length = Distance(A, B);
    // (nx, ny) is the unit normal (dy, -dx) / length scaled by H. For A = (0,0), B = (10,0) and H
    // = 2, it is (0, -2), giving the corners (0,-2), (0,2), (10,2), (10,-2) in order around the
    // rectangle.
    const double nx = H * (double(B.Y) - A.Y) / length;
    const double ny = -H * (double(B.X) - A.X) / length;
    const auto offset = [](const TPointF& P, double X, double Y) {
        return TPointF{static_cast<float>(P.X + X), static_cast<float>(P.Y + Y)};
    };
    Corners = {offset(A, nx, ny), offset(A, -nx, -ny), offset(B, -nx, -ny), offset(B, nx, ny)};
    return true;
}

// Calls Segment(A, B) for every straight segment of a flattened path, a close giving
// the segment to its point and the one from there to the subpath start, until Segment
// returns true; returns whether it did.
template <typename F>
bool ForEachSegment(const TVelkPathData& Flat, F&& Segment)
{
    TPointF start;
    TPointF previous;
    for (int i = 0; i < Flat.Count(); ++i) {
        const TVelkPathPoint& e = Flat.GetPoint(i);
        switch (e.Kind) {
        case ppMoveTo:
            start = e.Point;
            break;
        case ppLineTo:
            if (Segment(previous, e.Point))
                return true;
            break;
        case ppClose:
            // Both segments a close implies are tested. When the close's point already equals the
            // start, the second one has zero length, and SegmentRectangle rejects it in both
            // callers.
            if (Segment(previous, e.Point) || Segment(e.Point, start))
                return true;
            break;
        case ppCurveTo: // flattened away
            break;
        }
        // Every entry, a close included, becomes the start of the next segment.
        previous = e.Point;
    }
    return false;
}

} // namespace

// --- Shapes ---

void TVelkPathData::AddPolygon(const TCanvasPoints& Poly)
{
    // Empty input adds nothing, not even a move.
    if (Poly.isEmpty())
        return;
    WithinUpdate(*this, [&] {
        MoveTo(PointToPointF(Poly.first()));
        for (qsizetype i = 1; i < Poly.size(); ++i)
            LineTo(PointToPointF(Poly[i]));
        // Every point, including a last point equal to the first, becomes a line before the close.
        // The float overload below instead drops that repeated last point.
        if (Poly.last() == Poly.first())
            ClosePath();
    });
}

void TVelkPathData::AddPolygon(const TVelkPoints& Poly)
{
    if (Poly.isEmpty())
        return;
    WithinUpdate(*this, [&] {
        MoveTo(Poly.first());
        // The last point is handled after the loop. With [(0,0),(1,0),(1,1),(0,0)], this gives
        // M(0,0) L(1,0) L(1,1) Z. A single point gives a move followed by a close.
        for (qsizetype i = 1; i < Poly.size() - 1; ++i)
            LineTo(Poly[i]);
        if (Poly.last() == Poly.first())
            ClosePath();
        else
            LineTo(Poly.last());
    });
}

void TVelkPathData::AddPolygons(const TPointPolygons& Polys)
{
    WithinUpdate(*this, [&] {
        for (const TCanvasPoints& poly : Polys)
            AddPolygon(poly);
    });
}

void TVelkPathData::AddPolygons(const TVelkPolygons& Polys)
{
    WithinUpdate(*this, [&] {
        for (const TVelkPoints& poly : Polys)
            AddPolygon(poly);
    });
}

void TVelkPathData::AddEllipse(const TRectF& ARect)
{
    // The centre and control offsets are computed in double. For the rectangle (0,0,100,50): cx =
    // 50, cy = 25, kx ≈ 27.61, ky ≈ 13.81.
    const double cx = ARect.Left + (double(ARect.Right) - ARect.Left) / 2;
    const double cy = ARect.Top + (double(ARect.Bottom) - ARect.Top) / 2;
    const double kx = (double(ARect.Right) - ARect.Left) / 2 * Kappa;
    const double ky = (double(ARect.Bottom) - ARect.Top) / 2 * Kappa;
    const auto pt = [](double X, double Y) { return TPointF{static_cast<float>(X), static_cast<float>(Y)}; };
    const float l = ARect.Left;
    const float t = ARect.Top;
    const float r = ARect.Right;
    const float b = ARect.Bottom;
    WithinUpdate(*this, [&] {
        // Four quarter curves run from the left middle through the top, right and bottom middles
        // back to the start point. No close entry is added.
        MoveTo(pt(l, cy));
        CurveTo(pt(l, cy - ky), pt(cx - kx, t), pt(cx, t));
        CurveTo(pt(cx + kx, t), pt(r, cy - ky), pt(r, cy));
        CurveTo(pt(r, cy + ky), pt(cx + kx, b), pt(cx, b));
        CurveTo(pt(cx - kx, b), pt(l, cy + ky), pt(l, cy));
    });
}

void TVelkPathData::AddRectangle(const TRectF& ARect, float XRadius, float YRadius, TVelkCorners ACorners,
                                 TVelkCornerType ACornerType)
{
    // Corner controls at half the radius.
    WithinUpdate(*this, [&] {
        // With a factor of 0.5, each corner's control points sit half a radius from the corner.
        path_math::AddRectangleOutline(*this, ARect, XRadius, YRadius, ACorners, ACornerType, 0.5f);
    });
}

// --- Bounds and transforms ---

TRectF TVelkPathData::GetBounds() const
{
    // An empty path returns an empty rectangle without reading or updating the cache.
    if (FPathData.empty())
        return {};
    if (!FRecalcBounds)
        return FBounds;
    bool any = false;
    TRectF bounds;
    for (const TVelkPathPoint& e : FPathData) {
        // Close entries do not widen the bounds.
        if (e.Kind == ppClose)
            continue;
        if (!any) {
            bounds = {e.Point.X, e.Point.Y, e.Point.X, e.Point.Y};
            any = true;
            continue;
        }
        bounds.Left = std::min(bounds.Left, e.Point.X);
        bounds.Top = std::min(bounds.Top, e.Point.Y);
        bounds.Right = std::max(bounds.Right, e.Point.X);
        bounds.Bottom = std::max(bounds.Bottom, e.Point.Y);
    }
    if (any) {
        // A horizontal or vertical path gets a 0.001 extent, so IsEmpty does not report it as
        // empty. For example, (0,5) and (10,5) give the bounds (0, 5, 10, 5.001).
        if (bounds.Width() == 0)
            bounds.Right = bounds.Left + 0.001f;
        if (bounds.Height() == 0)
            bounds.Bottom = bounds.Top + 0.001f;
    }
    // The result is cached and returned as is until FRecalcBounds is set again.
    FBounds = bounds;
    FRecalcBounds = false;
    return FBounds;
}

bool TVelkPathData::IsEmpty() const
{
    if (FPathData.empty())
        return true;
    const TRectF bounds = GetBounds();
    // A path counts as empty when its bounds have zero area. With the widening in GetBounds, this
    // happens mainly when the path holds only close entries.
    return bounds.Width() * bounds.Height() == 0;
}

template <typename F>
void TVelkPathData::TransformPoints(F&& Transform)
{
    if (FPathData.empty())
        return;
    // Close entries too: their point is the current point after closing.
    for (TVelkPathPoint& e : FPathData)
        Transform(e.Point);
    // The start point is transformed with the entries, so it stays in their coordinate space.
    Transform(FStartPoint);
    DoChanged();
}

void TVelkPathData::Scale(float ScaleX, float ScaleY)
{
    TransformPoints([=](TPointF& P) {
        P.X *= ScaleX;
        P.Y *= ScaleY;
    });
}

void TVelkPathData::Translate(float DX, float DY)
{
    TransformPoints([=](TPointF& P) {
        P.X += DX;
        P.Y += DY;
    });
}

void TVelkPathData::ApplyMatrix(const TMatrix& M)
{
    TransformPoints([&](TPointF& P) { P = PointTimesMatrix(P, M); });
}

void TVelkPathData::FitToRect(const TRectF& ARect)
{
    const TRectF bounds = GetBounds();
    // This guards the divisions by the bounds' width and height in FitMatrix. For example, fitting
    // the bounds (0,0,10,20) onto (0,0,100,100) scales by 10 in x and 5 in y.
    if (bounds.Width() == 0 || bounds.Height() == 0)
        return;
    ApplyMatrix(path_math::FitMatrix(bounds, ARect));
}

// --- Flattening ---

int TVelkPathData::FlattenBudget() const
{
    // The product is formed in qsizetype so a large path cannot overflow int before the clamp. The
    // budget is at least MinFlattenBudget.
    return int(std::clamp<qsizetype>(qsizetype(FPathData.size()) * FlattenPointsPerEntry, MinFlattenBudget,
                                      std::numeric_limits<int>::max()));
}

void TVelkPathData::Flatten(float Flatness)
{
    if (FPathData.empty())
        return;
    // NaN fails the comparison and is raised to MinFlatness as well.
    if (!(Flatness >= MinFlatness))
        Flatness = MinFlatness;
    int budget = FlattenBudget();
    TVelkPathData source;
    // The swap moves the old entries into source and leaves this path empty. MoveTo, LineTo and
    // ClosePath then rebuild it from scratch.
    source.FPathData.swap(FPathData);
    FStartPoint = {};
    WithinUpdate(*this, [&] {
        FPathData.reserve(source.FPathData.size());
        for (int i = 0; i < source.Count(); ++i) {
            const TVelkPathPoint& e = source.GetPoint(i);
            switch (e.Kind) {
            case ppMoveTo:
                MoveTo(e.Point);
                break;
            case ppLineTo:
                LineTo(e.Point);
                break;
            case ppClose:
                ClosePath();
                break;
            case ppCurveTo: {
                const TCubic cubic = CubicAt(source, i);
                // The count never exceeds the remaining budget, so the budget never drops below
                // zero. Sample steps 0 … count-1 map to t = step / (count-1); for a count of 4,
                // that is t = 0, 1/3, 2/3, 1. Step 0 repeats the curve's start, and the last step
                // is its exact end.
                const int count = std::min(SampleCount(cubic, Flatness), budget);
                if (count > 1) {
                    budget -= count;
                    for (int step = 0; step < count; ++step)
                        LineTo(CubicPoint(cubic, step, count - 1));
                } else {
                    LineTo(cubic[3]);
                }
                i += 2;
                break;
            }
            }
        }
    });
}

TPointF TVelkPathData::FlattenToPolygon(TVelkPoints& Polygon, float Flatness) const
{
    Polygon.clear();
    if (!(Flatness >= MinFlatness))
        Flatness = MinFlatness;
    const auto append = [&](const TPointF& P) {
        // A point within Epsilon of the previous one on both axes is dropped. This removes the
        // repeated start points of curves and closes.
        if (!Polygon.isEmpty() && std::fabs(Polygon.last().X - P.X) <= Epsilon
            && std::fabs(Polygon.last().Y - P.Y) <= Epsilon)
            return;
        Polygon.append(P);
    };
    int budget = FlattenBudget();
    TPointF start;
    for (int i = 0; i < Count(); ++i) {
        const TVelkPathPoint& e = GetPoint(i);
        switch (e.Kind) {
        case ppMoveTo:
            if (!Polygon.isEmpty())
                append(PolygonSeparator);
            append(e.Point);
            start = e.Point;
            break;
        case ppLineTo:
            append(e.Point);
            break;
        case ppCurveTo: {
            const TCubic cubic = CubicAt(*this, i);
            const int count = std::min(SampleCount(cubic, Flatness), budget);
            if (count > 1) {
                budget -= count;
                for (int step = 0; step < count; ++step)
                    append(CubicPoint(cubic, step, count - 1));
            } else {
                // When a curve is not sampled, it contributes its start and end. The start usually
                // duplicates the previous point and is dropped.
                append(cubic[0]);
                append(cubic[3]);
            }
            i += 2;
            break;
        }
        case ppClose:
            // A close returns to the point of the latest move, then ends the polygon with a
            // separator.
            append(start);
            append(PolygonSeparator);
            break;
        }
    }
    const TRectF bounds = GetBounds();
    // The result is the absolute size of the path's bounds, not the extent of the flattened
    // polygon.
    return {std::fabs(bounds.Width()), std::fabs(bounds.Height())};
}

// --- Polygons and lengths ---

const TVelkPolygons& TVelkPathData::ToPolygons() const
{
    // The polygons are built once with plain curve sampling, and every subpath is kept because
    // Emit returns false. They are then reused until FPolygonsValid is cleared.
    if (!FPolygonsValid) {
        TVelkPolygons polygons;
        ForEachSubpathPolygon(*this, false, [&](const TVelkPoints& Polygon) {
            polygons.append(Polygon);
            return false;
        });
        FPolygons = std::move(polygons);
        FPolygonsValid = true;
    }
    return FPolygons;
}

void TVelkPathData::Measure() const
{
    if (FLengthValid)
        return;
    TVelkDistances distances;
    double total = 0;
    // The running total carries over between polygons, and the gaps between subpaths are not
    // counted. For example, [(0,0),(3,4)] and [(10,0),(13,4)] give the distances [0,5] and [5,10]
    // and a length of 10.
    for (const TVelkPoints& polygon : ToPolygons()) {
        QList<float> running;
        running.reserve(polygon.size());
        for (qsizetype j = 0; j < polygon.size(); ++j) {
            if (j > 0)
                total += Distance(polygon[j - 1], polygon[j]);
            running.append(static_cast<float>(total));
        }
        distances.append(std::move(running));
    }
    FDistances = std::move(distances);
    FLength = total;
    FLengthValid = true;
}

double TVelkPathData::GetLength() const
{
    Measure();
    return FLength;
}

const TVelkDistances& TVelkPathData::GetDistances() const
{
    Measure();
    return FDistances;
}

// --- Hit tests and outlines ---

bool TVelkPathData::PointInPath(const TPointF& P) const
{
    return PointInPath(P.X, P.Y);
}

bool TVelkPathData::PointInPath(float X, float Y) const
{
    // Unlike ToPolygons, this samples curves with the BSpline flag set. Each subpath is tested on
    // its own, so a point inside any one of them counts as inside, and testing stops at the first
    // hit.
    return ForEachSubpathPolygon(*this, true,
                                 [&](const TVelkPoints& Polygon) { return PointInPolygonF(Polygon, X, Y); });
}

bool TVelkPathData::PointInPathOutline(const TPointF& P, float StrokeWidth) const
{
    return PointInPathOutline(P.X, P.Y, StrokeWidth);
}

bool TVelkPathData::PointInPathOutline(float X, float Y, float StrokeWidth) const
{
    // With fewer than two entries there is no segment to stroke.
    if (Count() < 2)
        return false;
    TVelkPathData flat;
    // Only the entries are copied into a fresh object, so flattening leaves this const path
    // untouched.
    flat.FPathData = FPathData;
    flat.Flatten(OutlineFlatness);
    TVelkPoints rectangle;
    std::array<TPointF, 4> corners;
    return ForEachSegment(flat, [&](const TPointF& A, const TPointF& B) {
        // The stroke reaches half its width on each side of the segment. Zero-length segments are
        // skipped.
        if (!SegmentRectangle(A, B, StrokeWidth / 2.0, corners))
            return false;
        rectangle = TVelkPoints(corners.begin(), corners.end());
        return PointInPolygonF(rectangle, X, Y);
    });
}

void TVelkPathData::AddPathOutline(const TVelkPathData& P, float StrokeWidth)
{
    if (P.Count() < 2)
        return;
    TVelkPathData flat;
    flat.FPathData = P.FPathData;
    flat.Flatten(OutlineFlatness);
    WithinUpdate(*this, [&] {
        std::array<TPointF, 4> corners;
        ForEachSegment(flat, [&](const TPointF& A, const TPointF& B) {
            // Each segment becomes its own closed rectangle subpath. Neighbouring rectangles
            // overlap at shared points, and no joins or caps are added.
            if (SegmentRectangle(A, B, StrokeWidth / 2.0, corners)) {
                MoveTo(corners[0]);
                LineTo(corners[1]);
                LineTo(corners[2]);
                LineTo(corners[3]);
                ClosePath();
            }
            // Returning false makes ForEachSegment visit every segment.
            return false;
        });
    });
}

} // namespace velk
