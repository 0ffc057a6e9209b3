/*
 * Unit tests for the free geometry helpers: tolerant float comparison, rounding between float and
 * integer points and rectangles, point and colour text, rectangle centring and fitting,
 * point-in-polygon, 3x3 row-vector matrices, and spline sampling. Each test calls the helpers
 * directly with a table of cases and expected values. The tables also record edge-case behaviour,
 * such as half-to-even rounding, polygon edges at the larger X and Y counting as outside, and the
 * cap on spline samples. The PrintTo overloads let gtest show a failing point or rectangle as a
 * coordinate tuple.
 */
#include "graphics/geometry/geometry.h"
#include "platform/exceptions.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <numbers>

using namespace velk;

namespace velk {
// gtest looks up PrintTo in the value type's namespace, so these overloads must stay inside velk
// to be used when an expectation on a TPointF or TRectF fails.
void PrintTo(const TPointF& P, std::ostream* Out)
{
    *Out << '(' << P.X << ", " << P.Y << ')';
}
// Prints the edges in the order Left, Top, Right, Bottom.
void PrintTo(const TRectF& R, std::ostream* Out)
{
    *Out << '(' << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ')';
}
} // namespace velk

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float HalfPi = std::numbers::pi_v<float> / 2;

// Checks each axis on its own against an absolute tolerance, and labels each failure with the
// whole actual point.
void ExpectNear(const TPointF& Actual, const TPointF& Expected, float Tolerance = 1e-4f)
{
    EXPECT_NEAR(Actual.X, Expected.X, Tolerance) << "x of (" << Actual.X << ", " << Actual.Y << ")";
    EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance) << "y of (" << Actual.X << ", " << Actual.Y << ")";
}

TEST(Geometry, Tolerances)
{
    // A tolerance of 0 asks SameValue for its default, which is the larger of 1e-4 and 1e-4 times
    // the smaller magnitude. For example, 10000 vs 10000.9 differ by 0.9, which is under 10000 x
    // 1e-4 = 1, while 10001.1 differs by 1.1 and fails.
    struct Case {
        float A, B, Tolerance;
        bool Same;
    } cases[] = {
        {1, 1.00009f, 0, true},        // the minimum absolute tolerance
        {1, 1.0002f, 0, false},
        {10000, 10000.9f, 0, true},    // relative: 1e-4 of the smaller magnitude
        {10000, 10001.1f, 0, false},
        {0, 0.00009f, 0, true},
        {1, 1.4f, 0.5f, true},         // an explicit tolerance replaces the default
        {1, 1.6f, 0.5f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameValue(c.A, c.B, c.Tolerance), c.Same) << c.A << " vs " << c.B;

    // At 1, the 5e-5 gap is within SameSingle's fixed tolerance.
    EXPECT_TRUE(SameSingle(1, 1.00005f));
    EXPECT_FALSE(SameSingle(10000, 10000.01f)); // absolute only, unlike SameValue
    // SamePointF applies the relative rule per axis, so a gap of 0.5 at Y = 10000 passes, while a
    // gap of 0.001 at Y = 2 is over 2e-4 and fails.
    EXPECT_TRUE(SamePointF({1, 10000}, {1.00005f, 10000.5f}));
    EXPECT_FALSE(SamePointF({1, 2}, {1, 2.001f}));
}

TEST(Geometry, Arithmetic)
{
    // DivideOr returns its third argument when the divisor is zero, instead of dividing.
    EXPECT_EQ(DivideOr(6, 3, -1), 2);
    EXPECT_EQ(DivideOr(6, 0, -1), -1);
    EXPECT_EQ(LerpPointF({0, 10}, {10, 20}, 0.25f), (TPointF{2.5f, 12.5f}));
    // Equal coordinates are copied, so infinities survive instead of giving NaN.
    EXPECT_EQ(LerpPointF({Inf, 0}, {Inf, 10}, 0.5f), (TPointF{Inf, 5}));
    // CharInArray tests membership in a UTF-16 string, and an empty string never matches.
    EXPECT_TRUE(CharInArray(u'L', u"MmLl"));
    EXPECT_FALSE(CharInArray(u'x', u"MmLl"));
    EXPECT_FALSE(CharInArray(u'x', {}));
}

TEST(Geometry, IntegerConversionsRoundHalvesToEven)
{
    // Halves go to the nearest even integer: 2.5 -> 2, 3.5 -> 4 and -2.5 -> -2. Other values round
    // normally, so -0.6 -> -1.
    EXPECT_EQ(PointFToPoint({2.5f, 3.5f}), (TPoint{2, 4}));
    EXPECT_EQ(PointFToPoint({-2.5f, -0.6f}), (TPoint{-2, -1}));
    // Each edge is rounded on its own and the edges are never swapped, so Bottom -3.5 becomes -4
    // and stays less than Top.
    EXPECT_EQ(RectFToRect({0.5f, 1.5f, 2.4f, -3.5f}), (TRect{0, 2, 2, -4}));
    EXPECT_EQ(PointToPointF({-3, 7}), (TPointF{-3, 7}));
    EXPECT_EQ(RectToRectF({1, 2, 3, 4}), MakeRectF(1, 2, 3, 4));
    // NaN, infinity and 3e9, which is too large for an integer point, are each expected to raise
    // EInvalidOp with this message.
    for (float bad : {NaN, Inf, 3e9f})
        EXPECT_EQ(velk::testing::MessageOf<EInvalidOp>([&] { PointFToPoint({bad, 0}); }), "Invalid floating point operation");
}

TEST(Geometry, PointText)
{
    // The second argument is a number format: '#' digits drop trailing zeros, '0' digits keep
    // them, and the text has no spaces.
    EXPECT_EQ(PointFToString({1.5f, -2}, u"0.###"), "(1.5,-2)");
    EXPECT_EQ(PointFToString({1.23456f, 0}, u"0.00"), "(1.23,0.00)");
    // An empty format must write enough digits for StringToPointF to read back the exact floats,
    // 1e-7 included.
    EXPECT_EQ(StringToPointF(PointFToString({0.1f, 1e-7f}, u"")), (TPointF{0.1f, 1e-7f}));

    // Text that fails to parse yields the zero point instead of an error, which is why the
    // rejected rows expect {}. This covers bad separators, non-finite numbers and values out of
    // range.
    struct Case {
        const char16_t* Text;
        TPointF Point;
    } cases[] = {
        {u"(1.5,2)", {1.5f, 2}},
        {u"( -1.5 , 2e3 )", {-1.5f, 2000}},
        {u"(1,5)", {1, 5}},
        {u"(1,5 2,5)", {}},     // a comma is never a decimal point
        {u"(1.5;2)", {}},
        {u"1.5,2", {}},         // the second and third pieces are X and Y
        {u"(abc)", {}},
        {u"", {}},
        {u"(nan,1)", {}},
        {u"(1,inf)", {}},
        {u"(1e39,1)", {}},      // beyond the single range
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringToPointF(c.Text), c.Point) << QString::fromUtf16(c.Text).toStdString();
}

TEST(Geometry, ColorText)
{
    // Known colours come out as names, and white is found even with the top byte set. Any other
    // value is written as lower-case six-digit hex.
    struct Case {
        std::uint32_t Color;
        const char* Text;
    } cases[] = {
        {0xFF0000, "red"},   {0x00FF00, "lime"},    {0x008000, "green"},   {0x000000, "black"},
        {0xC0C0C0, "silver"}, {0xFFFFFFFF, "white"}, {0x123456, "#123456"}, {0x0000AB, "#0000ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToText(c.Color), c.Text);
}

TEST(Geometry, RectangleHelpers)
{
    // The centre is the mean of each pair of edges: (10 + 30) / 2 = 20 and (20 + 60) / 2 = 40.
    EXPECT_EQ(RectFCenter({10, 20, 30, 60}), (TPointF{20, 40}));
    TRectF r{0, 0, 2, 2};
    // OffsetRectF moves all four edges and returns whether it had a rectangle to move, so null
    // gives false.
    EXPECT_TRUE(OffsetRectF(&r, 3, -1));
    EXPECT_EQ(r, MakeRectF(3, -1, 5, 1));
    EXPECT_FALSE(OffsetRectF(nullptr, 3, -1));
}

TEST(Geometry, CenterRectFOffsetsByWholeNumbers)
{
    // The result keeps R's size and sets Left to Bounds.Left + round((Bounds width - R width) /
    // 2), and Top the same way. In the third row, 100 + round(3.5) = 104 and 50 + round(3.5) = 54.
    // In the last row, round(-5) = -5 lets R overhang both sides.
    struct Case {
        TRectF R, Bounds, Expected;
    } cases[] = {
        {{0, 0, 3, 3}, {0, 0, 10, 10}, {4, 4, 7, 7}},           // round(3.5) = 4
        {{0, 0, 5, 5}, {0, 0, 10, 10}, {2, 2, 7, 7}},           // round(2.5) = 2
        {{7, 9, 10, 12}, {100, 50, 110, 60}, {104, 54, 107, 57}},
        {{0, 0, 20, 2}, {0, 0, 10, 10}, {-5, 4, 15, 6}},        // larger than Bounds
    };
    for (const Case& c : cases)
        EXPECT_EQ(CenterRectF(c.R, c.Bounds), c.Expected);
}

TEST(Geometry, FitRectF)
{
    // FitRectF changes R in place and returns R's size over the fitted size, even when AllowGrow
    // stops the scaling. 200x100 into 100x50 returns 2. 50x25 without AllowGrow keeps its size, is
    // centred, and returns 0.5, with the 12.5 vertical offset rounded half to even to 12. In the
    // fifth row the height fits exactly, so the box is centred across at 10 + 50 = 60.
    struct Case {
        TRectF R, Bounds;
        bool AllowGrow;
        float Ratio;
        TRectF Expected;
    } cases[] = {
        {{1, 2, 3, 4}, {0, 0, 0, 50}, true, 1, {1, 2, 3, 4}},           // zero area: R untouched
        {{0, 0, 200, 100}, {0, 0, 100, 50}, false, 2, {0, 0, 100, 50}},
        {{0, 0, 50, 25}, {0, 0, 100, 50}, false, 0.5f, {25, 12, 75, 37}}, // only centred
        {{0, 0, 50, 25}, {0, 0, 100, 50}, true, 0.5f, {0, 0, 100, 50}},
        {{0, 0, 100, 100}, {10, 0, 210, 100}, true, 1, {60, 0, 160, 100}},
        {{5, 5, 5, 5}, {0, 0, 10, 10}, true, 0, {5, 5, 5, 5}},          // empty R keeps its size
    };
    for (const Case& c : cases) {
        TRectF r = c.R;
        EXPECT_EQ(FitRectF(r, c.Bounds, c.AllowGrow), c.Ratio);
        EXPECT_EQ(r, c.Expected);
    }
}

TEST(Geometry, PointInPolygonF)
{
    // closedSquare repeats the first vertex at the end. Every case must give the same answer as
    // for the open square, so the duplicate closing vertex must add no crossing.
    const TVelkPoints square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    TVelkPoints closedSquare = square;
    closedSquare.append(square.first());
    // This vertex order makes the edges cross at (5, 5), giving a left and a right lobe. Points
    // between the diagonals below the crossing, such as (5, 2), lie in neither lobe.
    const TVelkPoints bowtie{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    struct Case {
        TPointF P;
        bool InSquare, InBowtie;
    } cases[] = {
        {{5, 5}, true, true},   // the bowtie's crossing point: only its right edge lies beyond
        {{0, 5}, true, true},   // left edge: inside
        {{10, 5}, false, false}, // right edge: outside
        {{5, 0}, true, false},  // bottom edge (y = min): inside
        {{5, 10}, false, false},
        {{2, 5}, true, true},
        {{-1, 5}, false, false},
        {{5, 2}, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointInPolygonF(square, c.P.X, c.P.Y), c.InSquare) << c.P.X << "," << c.P.Y;
        EXPECT_EQ(PointInPolygonF(closedSquare, c.P.X, c.P.Y), c.InSquare) << c.P.X << "," << c.P.Y;
        EXPECT_EQ(PointInPolygonF(bowtie, c.P.X, c.P.Y), c.InBowtie) << c.P.X << "," << c.P.Y;
    }
    EXPECT_FALSE(PointInPolygonF({}, 0, 0));
}

TEST(Geometry, Vectors)
{
    EXPECT_EQ(MakeVector(1, 2, 3), (TVector{1, 2, 3}));
    EXPECT_EQ(VectorFromPointF({1, 2}, 0), (TVector{1, 2, 0}));
    EXPECT_EQ(PointFromVector({4, 6, 2}), (TPointF{4, 6})); // no division by W
    EXPECT_EQ(VectorLengthSquared({3, 4, 9}), 25);
    // X and Y are scaled to unit length (3, -4 has length 5) and W is left alone. A vector with
    // zero X and Y comes back unchanged rather than being divided by zero.
    const TVector unit = NormalizeVector({3, -4, 7});
    EXPECT_FLOAT_EQ(unit.X, 0.6f);
    EXPECT_FLOAT_EQ(unit.Y, -0.8f);
    EXPECT_EQ(unit.W, 7);
    EXPECT_EQ(NormalizeVector({0, 0, 5}), (TVector{0, 0, 5}));

    // Points are row vectors multiplied on the left, so this product scales before it translates:
    // (1, 1) -> (2, 3) -> (12, 23).
    const TMatrix m = MatrixMultiply(CreateScalingMatrix(2, 3), CreateTranslationMatrix(10, 20));
    EXPECT_EQ(VectorTimesMatrix({1, 1, 1}, m), (TVector{12, 23, 1}));
    // With W = 0 the translation row is not added, and the result carries W = 1.
    EXPECT_EQ(VectorTimesMatrix({1, 1, 0}, m), (TVector{2, 3, 1})); // a direction is not moved
    EXPECT_EQ(PointTimesMatrix({1, 1}, m), (TPointF{12, 23}));
}

TEST(Geometry, MatrixProductAppliesLeftFactorFirst)
{
    const TMatrix scale = CreateScalingMatrix(2, 2);
    const TMatrix move = CreateTranslationMatrix(10, 0);
    // Scale then move gives (1, 1) x 2 + (10, 0) = (12, 2). Move then scale gives ((1, 1) + (10,
    // 0)) x 2 = (22, 2).
    EXPECT_EQ(PointTimesMatrix({1, 1}, MatrixMultiply(scale, move)), (TPointF{12, 2}));
    EXPECT_EQ(PointTimesMatrix({1, 1}, MatrixMultiply(move, scale)), (TPointF{22, 2}));
    // Entries that take no part in transforming a point still multiply.
    TMatrix a = IdentityMatrix;
    // For a x move, row 1 of a times column 3 of move is 0.5. For move x a, row 3 of move (10, 0,
    // 1) times column 3 of a (0.5, 0, 1) gives 10 x 0.5 + 1 = 6.
    a.m13 = 0.5f;
    EXPECT_EQ(MatrixMultiply(a, move).m13, 0.5f);
    EXPECT_EQ(MatrixMultiply(move, a).m33, 6);
}

TEST(Geometry, Rotations)
{
    // Positive angles turn +X towards +Y.
    ExpectNear(PointTimesMatrix({1, 0}, CreateRotationMatrix(HalfPi)), {0, 1});
    // The matrix shifts the centre to the origin, rotates, and shifts back. So (20, 10) goes to
    // (10, 20) and the centre stays where it is.
    const TMatrix around = CreateRotationAroundMatrix({10, 10}, HalfPi);
    ExpectNear(PointTimesMatrix({20, 10}, around), {10, 20});
    ExpectNear(PointTimesMatrix({10, 10}, around), {10, 10});

    // Only two corners are transformed, and the result is not normalised.
    const TRectF r = TransformRectF(CreateRotationMatrix(HalfPi), {0, 0, 10, 20});
    // Corner (0, 0) stays put and (10, 20) becomes (-20, 10), which is used directly as Right and
    // Bottom.
    EXPECT_NEAR(r.Left, 0, 1e-5);
    EXPECT_NEAR(r.Right, -20, 1e-5);
    EXPECT_NEAR(r.Bottom, 10, 1e-5);
    EXPECT_GT(r.Left, r.Right);

    // All four corners, normalised: the whole rotated rectangle.
    const TRectF box = TransformRectBoundsF(CreateRotationMatrix(HalfPi / 2), {0, 0, 10, 10});
    EXPECT_NEAR(box.Left, -7.0711f, 1e-3);
    EXPECT_NEAR(box.Top, 0, 1e-3);
    EXPECT_NEAR(box.Right, 7.0711f, 1e-3);
    EXPECT_NEAR(box.Bottom, 14.1421f, 1e-3);
}

TEST(Geometry, MatrixComparison)
{
    // operator[] reaches the nine entries row-major, with index 0 at m11 and index 8 at m33.
    TMatrix m = IdentityMatrix;
    EXPECT_TRUE(IsIdentityMatrix(m));
    m[8] = 1.0000001f; // flat index 8 is m33
    EXPECT_EQ(m.m33, 1.0000001f);
    // IsIdentityMatrix compares exactly. SameMatrix with tolerance 0 falls back to a default that
    // accepts a difference of 1e-7 but not 0.01.
    EXPECT_FALSE(IsIdentityMatrix(m));
    EXPECT_TRUE(SameMatrix(m, IdentityMatrix, 0));
    m[7] = 0.01f; // m32
    EXPECT_FALSE(SameMatrix(m, IdentityMatrix, 0));
    EXPECT_TRUE(SameMatrix(m, IdentityMatrix, 0.02f));
    // Brace order is row-major, so translation sits in the third row.
    EXPECT_EQ(CreateScalingMatrix(2, 3), (TMatrix{2, 0, 0, 0, 3, 0, 0, 0, 1}));
    EXPECT_EQ(CreateTranslationMatrix(4, 5), (TMatrix{1, 0, 0, 0, 1, 0, 4, 5, 1}));
}

TEST(Geometry, SplineBasis)
{
    // Kinds 0 to 3 are the uniform cubic B-spline weights, kinds 10 to 13 the Catmull-Rom weights,
    // and any other kind gives 0. For example, kind 1 at t = 0.5 is (3t^3 - 6t^2 + 4) / 6 = (0.375
    // - 1.5 + 4) / 6 = 23/48.
    struct Case {
        int Kind;
        float T, Weight;
    } cases[] = {
        {0, 0, 1.f / 6}, {1, 0, 2.f / 3}, {2, 0, 1.f / 6}, {3, 0, 0},
        {0, 1, 0},       {3, 1, 1.f / 6}, {1, 0.5f, 23.f / 48},
        {10, 0, 0},      {11, 0, 1},      {12, 1, 1},      {13, 1, 0},
        {10, 0.5f, -0.0625f}, {12, 0.5f, 0.5625f},
        {4, 0.5f, 0},    {-1, 0.5f, 0},   {14, 0.5f, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SplineBasis(c.Kind, c.T), c.Weight) << "kind " << c.Kind << " at " << c.T;
    // Each family's four weights must sum to 1 at any t, so a spline over equal points stays on
    // that point.
    for (int offset : {0, 10})
        for (float t : {0.f, 0.3f, 0.7f, 1.f})
            EXPECT_NEAR(SplineBasis(offset, t) + SplineBasis(offset + 1, t) + SplineBasis(offset + 2, t)
                            + SplineBasis(offset + 3, t),
                        1, 1e-6);
}

TEST(Geometry, SplinePointsSamplesEachSegment)
{
    // Fewer than two points give no samples.
    EXPECT_TRUE(SplinePoints({}, false, 1).isEmpty());
    EXPECT_TRUE(SplinePoints({{1, 1}}, false, 1).isEmpty());

    // Catmull-Rom passes through its points: one sample per unit, both ends included.
    const TVelkPoints line = SplinePoints({{0, 0}, {10, 0}, {10, 5}}, false, 1);
    ASSERT_EQ(line.size(), 11 + 6);
    ExpectNear(line[0], {0, 0});
    ExpectNear(line[10], {10, 0});
    ExpectNear(line[11], {10, 0});
    ExpectNear(line.last(), {10, 5});

    // A uniform B-spline only approaches them.
    const TVelkPoints smooth = SplinePoints({{0, 0}, {6, 0}}, true, 2);
    ASSERT_EQ(smooth.size(), 4);
    ExpectNear(smooth.first(), {1, 0});
    ExpectNear(smooth.last(), {5, 0});

    // A segment of length 0 counts as length 1.
    EXPECT_EQ(SplinePoints({{3, 3}, {3, 3}}, false, 0.5f).size(), 3);
}

TEST(Geometry, SplinePointsStaysBounded)
{
    // A spacing that is not a positive finite number, or any non-finite point, yields no samples
    // at all.
    for (float density : {0.f, -1.f, NaN, Inf, -Inf})
        EXPECT_TRUE(SplinePoints({{0, 0}, {10, 0}}, false, density).isEmpty()) << density;
    EXPECT_TRUE(SplinePoints({{0, 0}, {NaN, 0}}, false, 1).isEmpty());
    EXPECT_TRUE(SplinePoints({{0, 0}, {Inf, 0}}, false, 1).isEmpty());

    // Long segments and tiny densities are sampled evenly, ends included.
    const TVelkPoints huge = SplinePoints({{0, 0}, {1e30f, 0}}, false, 1);
    ASSERT_EQ(huge.size(), MaxSplineSamples);
    EXPECT_EQ(huge.first(), (TPointF{0, 0}));
    EXPECT_FLOAT_EQ(huge.last().X, 1e30f);
    // Three points make two segments here, and each one is capped.
    EXPECT_EQ(SplinePoints({{0, 0}, {1, 0}, {2, 0}}, true, 1e-30f).size(), 2 * MaxSplineSamples);
    // 999 units at spacing 1 would need 1000 samples, and the cap limits this too.
    EXPECT_EQ(SplinePoints({{0, 0}, {999, 0}}, false, 1).size(), MaxSplineSamples);
}

} // namespace
