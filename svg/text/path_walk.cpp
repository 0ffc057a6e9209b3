#include "svg/text/path_walk.h"

#include "graphics/geometry/path_data.h"
#include "graphics/geometry/path_math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace velk {

namespace {

// Points curves may add beyond one per entry: past them a curve is a single line, so a
// path of a million long curves costs tens of megabytes, not gigabytes.
constexpr int CurvePointBudget = 1 << 21;
// Nor is one curve cut into more lines than this.
constexpr int MaxPiecesPerCurve = 10000;

bool IsFinitePoint(const TPointF& P)
{
    return std::isfinite(P.X) && std::isfinite(P.Y);
}

} // namespace

void TSVGPathWalk::Clear()
{
    FPoints.clear();
    FDistances.clear();
    FTangents.clear();
}

void TSVGPathWalk::AddPoint(const TPointF& P, bool StartsSubpath, const TTangents* Tangents)
{
    double length = 0;
    TTangents tangents;
    if (!StartsSubpath && !FPoints.empty()) {
        const double dx = double(P.X) - FPoints.back().X;
        const double dy = double(P.Y) - FPoints.back().Y;
        length = std::hypot(dx, dy);
        // A segment from or to a point that is not a number takes no distance, so the
        // search never lands on it.
        if (!std::isfinite(length))
            length = 0;
        if (Tangents && std::isfinite(Tangents->Start) && std::isfinite(Tangents->End))
            tangents = *Tangents;
        else
            tangents.Start = tangents.End = float(std::atan2(dy, dx) * 180 / std::numbers::pi);
    }
    FDistances.push_back(FDistances.empty() ? length : FDistances.back() + length);
    FPoints.push_back(P);
    FTangents.push_back(tangents);
}

void TSVGPathWalk::AddCubic(const TPointF& P0, const TPointF& P1, const TPointF& P2, const TPointF& P3,
                            double Tolerance, int& Budget)
{
    // Wang's bound: n lines keep within the tolerance of the curve when n^2 is at least
    // 3/4 of the larger second difference of the controls over the tolerance.
    const auto secondDifference = [](const TPointF& A, const TPointF& B, const TPointF& C) {
        return std::hypot(double(A.X) - 2.0 * B.X + C.X, double(A.Y) - 2.0 * B.Y + C.Y);
    };
    const double dd = std::max(secondDifference(P0, P1, P2), secondDifference(P1, P2, P3));
    const double wanted = std::ceil(std::sqrt(0.75 * dd / Tolerance));
    int count = 1;
    if (wanted > 1 && Budget > 0) // false for NaN
        count = int(std::min({wanted, double(MaxPiecesPerCurve), double(Budget)}));
    Budget -= count - 1;
    const path_math::TCubic cubic{P0, P1, P2, P3};
    // The curve's direction at parameter t, from its derivative; NaN where that vanishes
    // (a control point on its end point), so the piece's own direction stands in.
    const auto tangent = [&](int Step) {
        const double t = double(Step) / count;
        const double a = 3 * (1 - t) * (1 - t);
        const double b = 6 * (1 - t) * t;
        const double c = 3 * t * t;
        const double dx = a * (double(P1.X) - P0.X) + b * (double(P2.X) - P1.X) + c * (double(P3.X) - P2.X);
        const double dy = a * (double(P1.Y) - P0.Y) + b * (double(P2.Y) - P1.Y) + c * (double(P3.Y) - P2.Y);
        if (std::hypot(dx, dy) < 1e-9)
            return std::numeric_limits<float>::quiet_NaN();
        return float(std::atan2(dy, dx) * 180 / std::numbers::pi);
    };
    float previous = tangent(0);
    for (int step = 1; step <= count; ++step) {
        const TTangents tangents{previous, tangent(step)};
        AddPoint(path_math::CubicPoint(cubic, step, count), false, &tangents);
        previous = tangents.End;
    }
}

void TSVGPathWalk::Assign(const TVelkPathData& Path, const TMatrix& Matrix)
{
    Clear();
    FPoints.reserve(std::size_t(Path.Count()));
    FDistances.reserve(std::size_t(Path.Count()));
    FTangents.reserve(std::size_t(Path.Count()));
    int budget = CurvePointBudget;
    const TRectF bounds = TransformRectBoundsF(Matrix, Path.GetBounds());
    const double extent = std::max(std::fabs(bounds.Width()), std::fabs(bounds.Height()));
    double tolerance = FlattenTolerance;
    if (extent > 0 && extent < MinExtent) // false for NaN
        tolerance *= extent / MinExtent;
    const auto place = [&](const TPointF& P) { return PointTimesMatrix(P, Matrix); };
    // A subpath's first point is added with its first segment, so a lone move (or a
    // path of one point) leaves nothing to walk.
    TPointF current = place({});
    TPointF start = current;
    bool open = false;
    const auto segmentFromCurrent = [&] {
        if (!open) {
            AddPoint(current, true);
            open = true;
        }
    };
    for (int i = 0; i < Path.Count(); ++i) {
        const TVelkPathPoint& e = Path.GetPoint(i);
        switch (e.Kind) {
        case ppMoveTo:
            current = start = place(e.Point);
            open = false;
            break;
        case ppLineTo:
            segmentFromCurrent();
            current = place(e.Point);
            AddPoint(current, false);
            break;
        case ppCurveTo: {
            segmentFromCurrent();
            // A curve is three entries; a truncated one ends at its last entry.
            const int last = std::min(i + 2, Path.Count() - 1);
            const TPointF p1 = place(e.Point);
            const TPointF p2 = place(Path.GetPoint(std::min(i + 1, last)).Point);
            const TPointF p3 = place(Path.GetPoint(last).Point);
            if (IsFinitePoint(current) && IsFinitePoint(p1) && IsFinitePoint(p2) && IsFinitePoint(p3))
                AddCubic(current, p1, p2, p3, tolerance, budget);
            else
                AddPoint(p3, false);
            current = p3;
            i = last;
            break;
        }
        case ppClose:
            if (open)
                AddPoint(start, false);
            current = start;
            break;
        }
    }
    if (Length() <= 0)
        Clear();
}

bool TSVGPathWalk::PointAt(double Distance, TPointF& Point, float& Angle) const
{
    const double length = Length();
    if (!(length > 0 && Distance >= 0 && Distance <= length))
        return false;
    // The segment that reaches Distance: the first point at or past it ends it, so the
    // segment has a length (a gap between subpaths has none) and starts before Distance.
    // At 0, the first segment with a length.
    const auto end = Distance > 0 ? std::lower_bound(FDistances.begin(), FDistances.end(), Distance)
                                  : std::upper_bound(FDistances.begin(), FDistances.end(), 0.0);
    const std::size_t i = std::size_t(end - FDistances.begin());
    const TPointF& a = FPoints[i - 1];
    const TPointF& b = FPoints[i];
    const double t = (Distance - FDistances[i - 1]) / (FDistances[i] - FDistances[i - 1]);
    Point = {float(a.X + (double(b.X) - a.X) * t), float(a.Y + (double(b.Y) - a.Y) * t)};
    // The shorter way round from the piece's start direction to its end direction.
    const TTangents& tangents = FTangents[i];
    const double turn = std::remainder(double(tangents.End) - tangents.Start, 360.0);
    Angle = float(tangents.Start + turn * t);
    return true;
}

} // namespace velk
