#include "svg/text/path_placement.h"

#include "svg/text/path_walk.h"

#include <cmath>
#include <numbers>

namespace velk {

void PlaceOnPath(const TSVGPathWalk& Walk, const TSVGPathPlacement& Placement, std::span<TSVGCharChunk> Chars,
                 std::span<const float> Advances)
{
    const auto advanceAt = [&](std::size_t I) { return I < Advances.size() ? double(Advances[I]) : 0.0; };
    double whole = 0;
    for (std::size_t i = 0; i < Chars.size(); ++i)
        whole += advanceAt(i);
    const double start = Placement.StartOffset - Placement.AnchorShare * whole;

    double distance = start;
    double shift = 0; // dy so far, away from the path
    const TSVGCharChunk* clusterStart = nullptr;
    for (std::size_t i = 0; i < Chars.size(); ++i) {
        TSVGCharChunk& c = Chars[i];
        if (c.XIsSpecified)
            distance = start + c.X;
        distance += c.DX;
        shift += c.DY;
        const double advance = advanceAt(i);
        // A character without an advance of its own continues its cluster (a mark, the
        // second half of a surrogate pair) and goes where the cluster's first goes.
        if (advance == 0 && clusterStart) {
            TSVGCustomText* element = c.Element;
            c = *clusterStart;
            c.Element = element;
            continue;
        }
        TPointF point;
        float angle = 0;
        const bool placed = Walk.PointAt(distance + advance / 2, point, angle);
        c.DX = 0;
        c.DY = 0;
        c.OnPath = true;
        c.IsClipped = !placed;
        c.XIsSpecified = placed;
        c.YIsSpecified = placed;
        if (placed) {
            const double radians = angle * std::numbers::pi / 180;
            c.X = float(point.X - shift * std::sin(radians));
            c.Y = float(point.Y + shift * std::cos(radians));
            c.Rotate += angle;
        }
        clusterStart = &c;
        distance += advance;
    }
}

} // namespace velk
