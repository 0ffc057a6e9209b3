#include "svg/painting/marker_placement.h"

#include "graphics/geometry/path_data.h"

#include <optional>

namespace velk {

namespace {

// The vertices as the placement sees them: a point list, or path data whose entries
// have kinds that bound the direction search and the mid-vertex walk.
class TMarkerVertices {
public:
    // A closed list has its first point once more after the last.
    TMarkerVertices(std::span<const TPointF> Points, bool Closed)
        : FPoints(Points), FPointCount(static_cast<int>(Points.size()) + (Closed && !Points.empty() ? 1 : 0))
    {
    }
    explicit TMarkerVertices(const TVelkPathData& Data) : FData(&Data) {}

    int Count() const { return FData ? FData->Count() : FPointCount; }
    TPointF Point(int Index) const
    {
        if (FData)
            return FData->GetPoint(Index).Point;
        return static_cast<std::size_t>(Index) < FPoints.size() ? FPoints[Index] : FPoints.front();
    }
    bool IsKind(int Index, TVelkPathPointKind Kind) const { return FData && FData->GetPoint(Index).Kind == Kind; }
    bool IsPathData() const { return FData != nullptr; }

private:
    std::span<const TPointF> FPoints;
    int FPointCount = 0;
    const TVelkPathData* FData = nullptr;
};

// Whether the vertices hold a segment: a point list always does; path data that is only
// moves and closes (a lone "M4,4") draws nothing, and shows no markers either.
bool HasSegment(const TMarkerVertices& Vertices)
{
    if (!Vertices.IsPathData())
        return true;
    for (int i = 0; i < Vertices.Count(); ++i)
        if (Vertices.IsKind(i, ppLineTo) || Vertices.IsKind(i, ppCurveTo))
            return true;
    return false;
}

struct TDirection {
    TPointF From;
    TPointF To;
};

// From vertex I, the first vertex from J onwards that differs from it (stopping at the
// last vertex, and after a close entry); when there is none, the vertices before I
// (stopping at a move entry) are tried as the origin instead. Nothing when every vertex
// reached is the same point.
std::optional<TDirection> FindDirection(const TMarkerVertices& Vertices, int I, int J)
{
    const int last = Vertices.Count() - 1;
    TPointF from = Vertices.Point(I);
    TPointF to = Vertices.Point(J);
    while (SamePointF(to, from) && J < last && !Vertices.IsKind(J, ppClose))
        to = Vertices.Point(++J);
    while (SamePointF(to, from) && I > 0 && !Vertices.IsKind(I, ppMoveTo))
        from = Vertices.Point(--I);
    if (SamePointF(to, from))
        return std::nullopt;
    return TDirection{from, to};
}

void Place(const TMarkerVertices& Vertices, bool PathWalk, TSVGMarkerPositions Positions,
           TSVGMarkerNeighbours Neighbours, TSVGMarkerPlacements& Result)
{
    Result.clear();
    const int n = Vertices.Count();
    if (n < 2)
        return;

    if (Positions.Contains(mpStart)) {
        if (Neighbours == mnAdjacent) {
            const TPointF point = Vertices.Point(0);
            Result.push_back({mpStart, point, point, Vertices.Point(1)});
        } else if (const std::optional<TDirection> direction = FindDirection(Vertices, 0, 1)) {
            Result.push_back({mpStart, direction->From, direction->From, direction->To});
        } else if (HasSegment(Vertices)) {
            const TPointF point = Vertices.Point(0);
            Result.push_back({mpStart, point, point, point});
        }
    }

    // A close right after a close ("Z Z") closes nothing more: it is no vertex, and the
    // path ends at the first close of a run that ends it.
    const auto repeatedClose = [&](int K) { return Vertices.IsKind(K, ppClose) && Vertices.IsKind(K - 1, ppClose); };
    int last = n - 1;
    while (last > 1 && repeatedClose(last))
        --last;

    if (Positions.Contains(mpMid) && n >= 3) {
        // A path that opens with a curve has its first vertex after the two control points.
        int k = PathWalk && Vertices.IsKind(0, ppMoveTo) && Vertices.IsKind(1, ppCurveTo) ? 3 : 1;
        while (k < last) {
            if (!repeatedClose(k))
                Result.push_back({mpMid, Vertices.Point(k - 1), Vertices.Point(k), Vertices.Point(k + 1)});
            k += PathWalk && Vertices.IsKind(k + 1, ppCurveTo) ? 3 : 1;
        }
    }

    if (Positions.Contains(mpEnd)) {
        if (Neighbours == mnAdjacent) {
            const TPointF point = Vertices.Point(last);
            Result.push_back({mpEnd, Vertices.Point(last - 1), point, point});
        } else if (const std::optional<TDirection> direction = FindDirection(Vertices, last - 1, last)) {
            Result.push_back({mpEnd, direction->From, direction->To, direction->To});
        } else if (HasSegment(Vertices)) {
            const TPointF point = Vertices.Point(last);
            Result.push_back({mpEnd, point, point, point});
        }
    }
}

} // namespace

void SVGPointMarkerPlacements(std::span<const TPointF> Points, bool Closed, TSVGMarkerPositions Positions,
                              TSVGMarkerNeighbours Neighbours, TSVGMarkerPlacements& Result)
{
    Place(TMarkerVertices(Points, Closed), false, Positions, Neighbours, Result);
}

void SVGPathMarkerPlacements(const TVelkPathData& Data, TSVGMarkerPositions Positions,
                             TSVGMarkerNeighbours Neighbours, TSVGMarkerPlacements& Result)
{
    Place(TMarkerVertices(Data), true, Positions, Neighbours, Result);
}

} // namespace velk
