#include "svg/text/path_placement.h"

#include "svg/text/path_walk.h"

#include <cmath>
#include <numbers>

namespace velk {

void PlaceOnPath(const TSVGPathWalk& Walk, const TSVGPathPlacement& Placement, std::span<TSVGCharChunk> Chars,
                 std::span<const TSVGPathAdvance> Advances)
{
    const auto advanceAt = [&](std::size_t I) { return I < Advances.size() ? Advances[I] : TSVGPathAdvance{}; };
    double whole = 0;
    for (std::size_t i = 0; i < Chars.size(); ++i)
        whole += double(advanceAt(i).Glyph) + advanceAt(i).Spacing;
    const double start = Placement.StartOffset - Placement.AnchorShare * whole;

    // Where text after the path goes on.
    TPointF next;
    float unused = 0;
    Walk.PointAt(0, next, unused);

    double distance = start;
    double shift = 0; // dy so far, away from the path
    const TSVGCharChunk* clusterStart = nullptr;
    for (std::size_t i = 0; i < Chars.size(); ++i) {
        TSVGCharChunk& c = Chars[i];
        if (c.XIsSpecified)
            distance = start + c.X;
        distance += c.DX;
        shift += c.DY;
        const TSVGPathAdvance advance = advanceAt(i);
        // A character without an advance of its own continues its cluster (a mark, the
        // second half of a surrogate pair) and goes where the cluster's first goes.
        if (advance.Glyph == 0 && advance.Spacing == 0 && clusterStart) {
            TSVGCustomText* element = c.Element;
            c = *clusterStart;
            c.Element = element;
            continue;
        }
        TPointF point;
        float angle = 0;
        // A character clipped already (a font size of nothing) stays so.
        const bool placed = !c.IsClipped && Walk.PointAt(distance + advance.Glyph / 2.0, point, angle);
        c.DX = 0;
        c.DY = 0;
        c.OnPath = true;
        c.IsClipped = !placed;
        c.XIsSpecified = true;
        c.YIsSpecified = true;
        if (placed) {
            const double radians = angle * std::numbers::pi / 180;
            double x = point.X - shift * std::sin(radians);
            double y = point.Y + shift * std::cos(radians);
            if (c.Rotate != 0) {
                // rotate turns the glyph about its origin (on the path, half its advance
                // back), and the record holds the middle of the turned glyph.
                const double turned = (angle + c.Rotate) * std::numbers::pi / 180;
                const double half = advance.Glyph / 2.0;
                x += half * (std::cos(turned) - std::cos(radians));
                y += half * (std::sin(turned) - std::sin(radians));
            }
            c.X = float(x);
            c.Y = float(y);
            c.Rotate += angle;
            next = {float(point.X + double(advance.Glyph) + advance.Spacing), point.Y};
        } else {
            // Centred half its advance before the point where the text goes on.
            c.X = float(next.X - advance.Glyph / 2.0);
            c.Y = next.Y;
            c.Rotate = 0;
        }
        clusterStart = &c;
        distance += double(advance.Glyph) + advance.Spacing;
    }
}

} // namespace velk
