// The walk along a path's outline: lengths, points and directions at distances, subpaths
// without a gap, the path's own transform, paths that place nothing, and size.

#include "graphics/geometry/path_data.h"
#include "svg/text/path_walk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace velk;

namespace {

TSVGPathWalk Walk(const char16_t* Data, const TMatrix& Matrix = IdentityMatrix)
{
    TVelkPathData path;
    path.SetData(Data);
    TSVGPathWalk walk;
    walk.Assign(path, Matrix);
    return walk;
}

TEST(PathWalk, PointsAndDirectionsAtDistances)
{
    struct TCase {
        const char16_t* Data;
        double Length;
        double Distance;
        TPointF Point;
        float Angle;
    };
    const TCase cases[] = {
        {u"M10 20 L110 20", 100, 0, {10, 20}, 0},
        {u"M10 20 L110 20", 100, 25, {35, 20}, 0},
        {u"M10 20 L110 20", 100, 100, {110, 20}, 0},
        {u"M100 0 L0 0", 100, 40, {60, 0}, 180},
        // An L: the corner takes the incoming direction.
        {u"M0 0 L30 0 L30 40", 70, 30, {30, 0}, 0},
        {u"M0 0 L30 0 L30 40", 70, 50, {30, 20}, 90},
        // Two subpaths: the second starts where the first ends, the gap takes nothing.
        {u"M0 0 L10 0 M100 100 L100 120", 30, 10, {10, 0}, 0},
        {u"M0 0 L10 0 M100 100 L100 120", 30, 15, {100, 105}, 90},
        {u"M0 0 L10 0 M100 100 L100 120", 30, 30, {100, 120}, 90},
        // A closed subpath walks back to its start.
        {u"M0 0 H30 V40 Z", 120, 95, {15, 20}, -126.869896f},
        // Relative commands and a lone move between subpaths.
        {u"M0 0 h10 M50 50 M60 60 v-10", 20, 12, {60, 58}, -90},
    };
    for (const TCase& c : cases) {
        const TSVGPathWalk walk = Walk(c.Data);
        SCOPED_TRACE(QString::fromUtf16(c.Data).toStdString() + " at " + std::to_string(c.Distance));
        EXPECT_DOUBLE_EQ(walk.Length(), c.Length);
        TPointF p;
        float angle = 0;
        ASSERT_TRUE(walk.PointAt(c.Distance, p, angle));
        EXPECT_NEAR(p.X, c.Point.X, 1e-4);
        EXPECT_NEAR(p.Y, c.Point.Y, 1e-4);
        EXPECT_NEAR(angle, c.Angle, 1e-4);
    }
}

TEST(PathWalk, PathsWithoutLengthAndDistancesOffThePathPlaceNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        const char16_t* Data;
        double Distance;
    };
    const TCase cases[] = {
        {u"", 0},           {u"M10 10", 0},      {u"M10 10 L10 10", 0}, {u"M10 10 Z", 0},
        {u"M0 0 L10 0", -0.001}, {u"M0 0 L10 0", 10.001}, {u"M0 0 L10 0", nan}, {u"M0 0 L10 0", 1e300},
    };
    for (const TCase& c : cases) {
        const TSVGPathWalk walk = Walk(c.Data);
        SCOPED_TRACE(QString::fromUtf16(c.Data).toStdString() + " at " + std::to_string(c.Distance));
        TPointF p{-1, -1};
        float angle = -1;
        EXPECT_FALSE(walk.PointAt(c.Distance, p, angle));
        EXPECT_EQ(p, (TPointF{-1, -1}));
        EXPECT_EQ(angle, -1);
    }
    EXPECT_EQ(Walk(u"M10 10").Length(), 0);
}

TEST(PathWalk, FollowsThePathThroughItsTransform)
{
    // Scaled by 2 and moved by (5, 7): the line is 20 long and starts at (5, 7).
    const TMatrix m{2, 0, 0, 0, 2, 0, 5, 7, 1};
    const TSVGPathWalk walk = Walk(u"M0 0 L10 0", m);
    EXPECT_DOUBLE_EQ(walk.Length(), 20);
    TPointF p;
    float angle = 0;
    ASSERT_TRUE(walk.PointAt(5, p, angle));
    EXPECT_EQ(p, (TPointF{10, 7}));
    // Turned a quarter: the direction turns with it.
    const TSVGPathWalk turned = Walk(u"M0 0 L10 0", TMatrix{0, 1, 0, -1, 0, 0, 0, 0, 1});
    ASSERT_TRUE(turned.PointAt(4, p, angle));
    EXPECT_NEAR(p.X, 0, 1e-6);
    EXPECT_NEAR(p.Y, 4, 1e-6);
    EXPECT_NEAR(angle, 90, 1e-4);
}

TEST(PathWalk, CurvesAreFollowedClosely)
{
    // A half circle of radius 100 from (0, 100) over the top to (200, 100).
    const TSVGPathWalk walk = Walk(u"M0 100 A100 100 0 0 1 200 100");
    EXPECT_NEAR(walk.Length(), 100 * std::numbers::pi, 0.05);
    TPointF p;
    float angle = 0;
    ASSERT_TRUE(walk.PointAt(walk.Length() / 2, p, angle));
    EXPECT_NEAR(p.X, 100, 0.1);
    EXPECT_NEAR(p.Y, 0, 0.1);
    EXPECT_NEAR(angle, 0, 0.1); // the curve's own direction, not a chord's
    ASSERT_TRUE(walk.PointAt(walk.Length() / 4, p, angle));
    EXPECT_NEAR(p.X, 100 - 100 * std::numbers::sqrt2 / 2, 0.1);
    EXPECT_NEAR(angle, -45, 0.1);
}

TEST(PathWalk, AMillionSegmentsWalkByBinarySearch)
{
    TVelkPathData path;
    path.BeginUpdate();
    path.MoveTo({0, 0});
    for (int i = 1; i <= 1'000'000; ++i)
        path.LineTo({float(i), float(i % 2)});
    path.EndUpdate();
    TSVGPathWalk walk;
    walk.Assign(path, IdentityMatrix);
    EXPECT_NEAR(walk.Length(), 1'000'000 * std::numbers::sqrt2, 1);
    TPointF p;
    float angle = 0;
    for (int k = 0; k < 100'000; ++k)
        ASSERT_TRUE(walk.PointAt(walk.Length() * k / 100'000, p, angle));
    ASSERT_TRUE(walk.PointAt(walk.Length() - std::numbers::sqrt2 / 2, p, angle));
    EXPECT_NEAR(p.X, 999'999.5, 1e-3);
    EXPECT_NEAR(p.Y, 0.5, 1e-3);
    EXPECT_NEAR(angle, -45, 1e-3);
}

TEST(PathWalk, HostileCoordinatesNeverBecomeAPlace)
{
    // A point scaled past the range of a float cannot be a place; the rest still is.
    const TSVGPathWalk walk = Walk(u"M0 0 L10 0 L1e38 0 M0 10 L10 10", TMatrix{1e10f, 0, 0, 0, 1, 0, 0, 0, 1});
    TPointF p;
    float angle = 0;
    for (double d = 0; d <= walk.Length(); d += walk.Length() / 64 + 1)
        if (walk.PointAt(d, p, angle)) {
            EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
            EXPECT_TRUE(std::isfinite(angle));
        }
}

} // namespace
