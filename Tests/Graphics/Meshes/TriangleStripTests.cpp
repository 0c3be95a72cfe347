#include "Graphics/Meshes/TriangleStrips.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace
{
std::vector<std::int32_t> Strip(const std::vector<std::int32_t>& triangles)
{
    std::vector<std::int32_t> strip;
    EXPECT_TRUE(BuildTriangleStrip(triangles.data(), triangles.size(), strip));
    return strip;
}

std::vector<std::int32_t> Triangles(const std::vector<std::int32_t>& strip)
{
    std::vector<std::uint32_t> wide(strip.begin(), strip.end());
    std::vector<std::int32_t> triangles;
    AppendStripAsTriangles(wide.data(), wide.size(), triangles);
    return triangles;
}

// Two triangles for each quad of a grid, row by row.
std::vector<std::int32_t> Grid(int columns, int rows)
{
    std::vector<std::int32_t> grid;
    for (int y = 0; y < rows; ++y)
    {
        for (int x = 0; x < columns; ++x)
        {
            const int a = y * (columns + 1) + x;
            grid.insert(grid.end(), {a, a + 1, a + columns + 2, a, a + columns + 2, a + columns + 1});
        }
    }
    return grid;
}

// The same triangles with the same winding, in any order and starting from any corner.
std::vector<std::array<std::int32_t, 3>> Canonical(const std::vector<std::int32_t>& triangles)
{
    std::vector<std::array<std::int32_t, 3>> out;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        std::array<std::int32_t, 3> tri = {triangles[t], triangles[t + 1], triangles[t + 2]};
        std::rotate(tri.begin(), std::min_element(tri.begin(), tri.end()), tri.end());
        out.push_back(tri);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(TriangleStripTest, StripsReadBackAsTrianglesWithoutDegenerates)
{
    const std::uint16_t strip[] = {0, 1, 2, 2, 3, 4};
    EXPECT_EQ(CountTrianglesInStrip(strip, 6), 2u);
    const std::uint16_t quad[] = {0, 1, 2, 3};
    std::uint16_t out[6];
    DestripifyIndices(quad, 4, out);
    EXPECT_THAT(out, ElementsAre(0, 1, 2, 2, 1, 3));
    EXPECT_EQ(CountTrianglesInStrip(quad, 2), 0u);

    // Every index width reads the same strip the same way: two degenerate windows, then an odd one.
    const std::uint16_t narrow[] = {0, 1, 2, 2, 3, 4, 5};
    const std::uint32_t wide[] = {0, 1, 2, 2, 3, 4, 5};
    EXPECT_EQ(CountTrianglesInStrip(wide, 7), 3u);
    std::uint32_t fromNarrow[9];
    DestripifyIndices(narrow, 7, fromNarrow);
    std::uint32_t fromWide[9];
    DestripifyIndices(wide, 7, fromWide);
    EXPECT_THAT(fromNarrow, ElementsAre(0, 1, 2, 3, 2, 4, 3, 4, 5));
    EXPECT_THAT(fromWide, ElementsAre(0, 1, 2, 3, 2, 4, 3, 4, 5));
}

TEST(TriangleStripTest, AStripReadIntoAListAddsItsTrianglesAfterWhatTheListHeld)
{
    // A window that comes back to its first index is degenerate too.
    const std::uint16_t returning[] = {0, 1, 0, 2};
    EXPECT_EQ(CountTrianglesInStrip(returning, 4), 1u);
    std::uint16_t single[3];
    DestripifyIndices(returning, 4, single);
    EXPECT_THAT(single, ElementsAre(0, 1, 2));

    // Triangles are appended after what the list held, from either index width.
    std::vector<std::int32_t> list = {7, 8, 9};
    const std::uint16_t quad[] = {0, 1, 2, 3};
    AppendStripAsTriangles(quad, 4, list);
    const std::uint32_t wideQuad[] = {4, 5, 6, 7};
    AppendStripAsTriangles(wideQuad, 4, list);
    EXPECT_THAT(list, ElementsAre(7, 8, 9, 0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7));
}

TEST(TriangleStripTest, BuiltStripsKeepEveryTriangleAndItsWinding)
{
    EXPECT_THAT(Strip({0, 1, 2}), ElementsAre(2, 0, 1));
    EXPECT_THAT(Strip({0, 1, 2, 2, 1, 3}), ElementsAre(3, 2, 1, 0));
    EXPECT_THAT(Strip({0, 1, 2, 0, 2, 3}), ElementsAre(1, 2, 0, 3));
    EXPECT_THAT(Strip({0, 1, 2, 3, 4, 5}), ElementsAre(2, 0, 1, 1, 5, 5, 5, 3, 4));

    // A grid of 3 x 3 quads, and back.
    const std::vector<std::int32_t> grid = Grid(3, 3);
    const std::vector<std::int32_t> strip = Strip(grid);
    EXPECT_THAT(Canonical(Triangles(strip)), ElementsAreArray(Canonical(grid)));
    EXPECT_LT(strip.size(), grid.size());
}

TEST(TriangleStripTest, EachShapeGivesTheStripTheBuildersRulesLeadTo)
{
    // Strips worked out by hand from the builder's rules: the least connected triangles start, the longest of the
    // three trials wins and the earlier one on a tie, the winding is repaired and the strips are joined at even
    // positions.
    const struct
    {
        const char* shape;
        std::vector<std::int32_t> triangles;
        std::vector<std::int32_t> strip;
    } kBuilt[] = {
        {"3x3 grid", Grid(3, 3), {14, 14, 15, 10, 11, 6,  7,  2,  3, 3,  1, 1, 0, 5, 4,
                                  9,  8,  13, 12, 12, 13, 13, 14, 9, 10, 5, 6, 1, 2}},
        {"hexagon fan",
         {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 1},
         {5, 6, 0, 1, 2, 2, 2, 2, 2, 3, 0, 4, 5}},
        {"two quads apart", {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, {1, 2, 0, 3, 3, 5, 5, 6, 4, 7}},
        {"closed tetrahedron", {0, 1, 3, 1, 2, 3, 0, 3, 2, 0, 2, 1}, {1, 0, 2, 3, 1, 0}},
        {"two quads in a row over one",
         {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4, 3, 4, 7, 3, 7, 6},
         {3, 0, 4, 1, 5, 2, 2, 6, 6, 3, 7, 4}},
        {"chain of five", {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}},
        {"chain of five listed from its middle", {2, 3, 4, 0, 1, 2, 2, 1, 3, 4, 3, 5, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}},
        {"chain of five and one apart",
         {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4, 4, 5, 6, 9, 10, 11},
         {11, 9, 10, 10, 0, 0, 0, 1, 2, 3, 4, 5, 6}},
        {"two quads, one below the other",
         {5, 6, 10, 5, 10, 9, 0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5},
         {2, 2, 1, 6, 5, 10, 9, 9, 4, 4, 4, 0, 5, 1}},
    };
    for (const auto& built : kBuilt)
        EXPECT_THAT(Strip(built.triangles), ElementsAreArray(built.strip)) << built.shape;
}

TEST(TriangleStripTest, AnEdgeOfThreeTrianglesOrNoneGivesNoStrip)
{
    std::vector<std::int32_t> strip = {9};
    const std::vector<std::int32_t> fan = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    EXPECT_FALSE(BuildTriangleStrip(fan.data(), fan.size(), strip));
    EXPECT_THAT(strip, IsEmpty());
    EXPECT_FALSE(BuildTriangleStrip(nullptr, 0, strip));
}
} // namespace

// Soups of random triangles over a few vertices, with repeats, degenerate triangles and edges of three faces:
// whatever builds must give back every proper triangle with its winding.
TEST(TriangleStripTest, EveryTriangleSoupThatBuildsComesBackWhole)
{
    std::uint32_t seed = 12345;
    const auto next = [&](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::int32_t>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    int built = 0;
    for (int round = 0; round < 3000; ++round)
    {
        const int vertices = 3 + next(12);
        const int count = 1 + next(20);
        std::vector<std::int32_t> soup;
        for (int i = 0; i < 3 * count; ++i)
            soup.push_back(next(vertices));
        std::vector<std::int32_t> strip;
        if (!BuildTriangleStrip(soup.data(), soup.size(), strip))
        {
            EXPECT_THAT(strip, IsEmpty());
            continue;
        }
        ++built;
        std::vector<std::int32_t> kept;
        for (std::size_t t = 0; t + 2 < soup.size(); t += 3)
        {
            if (soup[t] != soup[t + 1] && soup[t] != soup[t + 2] && soup[t + 1] != soup[t + 2])
                kept.insert(kept.end(), {soup[t], soup[t + 1], soup[t + 2]});
        }
        EXPECT_THAT(Canonical(Triangles(strip)), ElementsAreArray(Canonical(kept))) << round;
        if (HasFailure())
            break;
    }
    // Most soups have an edge of three faces; enough of them build.
    EXPECT_GT(built, 500);
}
