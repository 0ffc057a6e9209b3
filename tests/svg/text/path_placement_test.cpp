// Placing characters on a path: the middle of each cluster on its point, anchors and
// start offsets, absolute x, dx along and dy away from the path, rotate added to the
// path's direction, clusters off either end, and clusters of several characters.

#include "graphics/geometry/path_data.h"
#include "svg/text/path_placement.h"
#include "svg/text/path_walk.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velk;

namespace {

TSVGPathWalk Walk(const char16_t* Data)
{
    TVelkPathData path;
    path.SetData(Data);
    TSVGPathWalk walk;
    walk.Assign(path, IdentityMatrix);
    return walk;
}

struct TExpected {
    float X, Y, Rotate;
    bool Clipped = false;
};

void ExpectPlaces(const TSVGCharChunks& Chars, const std::vector<TExpected>& Expected)
{
    ASSERT_EQ(Chars.size(), Expected.size());
    for (std::size_t i = 0; i < Chars.size(); ++i) {
        SCOPED_TRACE("character " + std::to_string(i));
        const TSVGCharChunk& c = Chars[i];
        EXPECT_TRUE(c.OnPath);
        EXPECT_EQ(c.IsClipped, Expected[i].Clipped);
        EXPECT_EQ(c.DX, 0);
        EXPECT_EQ(c.DY, 0);
        EXPECT_TRUE(c.XIsSpecified && c.YIsSpecified);
        EXPECT_NEAR(c.X, Expected[i].X, 1e-4);
        EXPECT_NEAR(c.Y, Expected[i].Y, 1e-4);
        EXPECT_NEAR(c.Rotate, Expected[i].Rotate, 1e-4);
    }
}

TEST(PathPlacement, ClusterMiddlesGoOnThePathByAnchorAndStartOffset)
{
    const TSVGPathWalk walk = Walk(u"M0 0 L100 0");
    // Glyphs of 8 with 2 of spacing after each: the middles are 4 into each 10.
    const std::vector<TSVGPathAdvance> advances{{8, 2}, {8, 2}, {8, 2}};
    struct TCase {
        TSVGPathPlacement Placement;
        float FirstX;
    };
    // Start puts the first middle 4 past the offset; middle centres the 30 on it; end
    // ends them there.
    const TCase cases[] = {{{0, 0}, 4}, {{50, 0}, 54}, {{50, 0.5}, 39}, {{50, 1}, 24}};
    for (const TCase& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.Placement.StartOffset) + " share " +
                     std::to_string(c.Placement.AnchorShare));
        TSVGCharChunks chars(3);
        PlaceOnPath(walk, c.Placement, chars, advances);
        ExpectPlaces(chars, {{c.FirstX, 0, 0}, {c.FirstX + 10, 0, 0}, {c.FirstX + 20, 0, 0}});
    }
}

TEST(PathPlacement, ClustersOffEitherEndAreClippedAndStillAdvance)
{
    const TSVGPathWalk walk = Walk(u"M0 0 L20 0");
    const std::vector<TSVGPathAdvance> advances{{10}, {10}, {10}};
    TSVGCharChunks chars(3);
    PlaceOnPath(walk, {0, 0}, chars, advances);
    // The clipped one ends where text after the path goes on: the last placed middle
    // and its advance along x.
    ExpectPlaces(chars, {{5, 0, 0}, {15, 0, 0}, {20, 0, 0, true}});

    TSVGCharChunks before(3);
    PlaceOnPath(walk, {-10, 0}, before, advances);
    ExpectPlaces(before, {{-5, 0, 0, true}, {5, 0, 0}, {15, 0, 0}});

    // A path without length places nothing.
    TSVGCharChunks none(2);
    PlaceOnPath(Walk(u"M10 10"), {0, 0}, none, advances);
    ExpectPlaces(none, {{-5, 0, 0, true}, {-5, 0, 0, true}});
}

TEST(PathPlacement, PositionsAlongAndAwayFromThePath)
{
    // Down the page: the path turns the text a quarter clockwise, so "down" for the
    // glyphs (positive dy) is towards -x.
    const TSVGPathWalk walk = Walk(u"M50 0 L50 100");
    const std::vector<TSVGPathAdvance> advances{{10}, {10}, {10}, {10}};
    TSVGCharChunks chars(4);
    chars[1].DX = 4;     // along the path, and every later character with it
    chars[1].DY = 3;     // away from it, summed: 3, then 3 + 2
    chars[2].DY = 2;
    chars[2].Rotate = 15; // added to the path's direction, turning about the origin
    chars[3].XIsSpecified = true;
    chars[3].X = 60; // restarts at that distance
    PlaceOnPath(walk, {10, 0}, chars, advances);
    ExpectPlaces(chars, {{50, 15, 90}, {47, 29, 90}, {43.705905f, 38.829629f, 105}, {45, 75, 90}});
}

TEST(PathPlacement, TheCharactersOfAClusterShareItsPlace)
{
    const TSVGPathWalk walk = Walk(u"M0 0 L100 0");
    const std::vector<TSVGPathAdvance> advances{{10}, {0}, {6, 2}};
    TSVGCharChunks chars(3);
    PlaceOnPath(walk, {0, 0}, chars, advances);
    ExpectPlaces(chars, {{5, 0, 0}, {5, 0, 0}, {13, 0, 0}});
}

} // namespace
