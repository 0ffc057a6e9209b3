#pragma once
// TSVGPathWalk: a path's outline as text on a path walks it. The path is flattened once
// (through a matrix: the path element's own transform) into points with the running
// distance at each; the point and direction at a distance are then found by binary
// search, so placing a glyph on a path of a million segments costs a few comparisons.
// Subpaths follow each other: the gap from one subpath's end to the next one's start
// takes no distance. A path without length (empty, or a single point) places nothing.
//
//   TSVGPathWalk walk;
//   walk.Assign(path.Data(), path.Matrix());
//   TPointF p; float angle;
//   if (walk.PointAt(walk.Length() / 2, p, angle)) ...   // the middle and its direction

#include "graphics/geometry/geometry.h"

#include <vector>

namespace velk {

class TVelkPathData;

class TSVGPathWalk {
public:
    // Flattens Path through Matrix, replacing what was walked before. Curves become
    // lines within FlattenTolerance of them (of the path's extent, for a path smaller
    // than MinExtent: text in tiny units under a large scale); past a point budget,
    // curves become single lines, so hostile data stays bounded.
    void Assign(const TVelkPathData& Path, const TMatrix& Matrix);
    void Clear();

    // The total length; 0 for an empty path or one of a single point.
    double Length() const { return FDistances.empty() ? 0 : FDistances.back(); }
    // The flattened points kept (what the walk costs in memory).
    std::size_t PointCount() const { return FPoints.size(); }

    // The point at Distance along the path and the direction of the path there (degrees,
    // positive turns +X towards +Y); false when Distance lies off 0 .. Length (or is not
    // a number) or the path has no length. At a vertex the direction is the incoming
    // segment's, at the very start the first segment's. Along a curve it is the curve's
    // own (its tangents at the ends of each flattened piece, interpolated), so glyphs do
    // not tilt by the angle between the pieces.
    bool PointAt(double Distance, TPointF& Point, float& Angle) const;

    // How far (user units) a flattened curve may stray from the curve.
    static constexpr double FlattenTolerance = 0.05;
    static constexpr double MinExtent = 1000;

private:
    // The direction of a piece at its start and its end (degrees).
    struct TTangents {
        float Start = 0;
        float End = 0;
    };
    // Adds P, reached by a line (or the piece of a curve with Tangents, when given and
    // numbers) from the last point, or starting a subpath.
    void AddPoint(const TPointF& P, bool StartsSubpath, const TTangents* Tangents = nullptr);
    void AddCubic(const TPointF& P0, const TPointF& P1, const TPointF& P2, const TPointF& P3, double Tolerance,
                  int& Budget);

    std::vector<TPointF> FPoints;
    std::vector<double> FDistances;    // running distance at each point of FPoints
    std::vector<TTangents> FTangents; // of the piece that ends at each point
};

} // namespace velk
