// The 80 shared index lists of a terrain module, checked on the CPU.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "environment/terrain.h"

namespace {

struct sPOINT {
    double c, r;  // column, row
};

sPOINT Vertex(uint16_t index) { return {double(index % 33), double(index / 33)}; }

double SignedArea(sPOINT a, sPOINT b, sPOINT c) { return ((b.c - a.c) * (c.r - a.r) - (c.c - a.c) * (b.r - a.r)) / 2; }

// True when p lies strictly inside the triangle (the sample points never lie on an edge).
bool Inside(sPOINT p, sPOINT a, sPOINT b, sPOINT c) {
    const double d1 = SignedArea(p, a, b), d2 = SignedArea(p, b, c), d3 = SignedArea(p, c, a);
    return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}

class IndexListTest : public ::testing::TestWithParam<int> {};

// Every list: indices in range, one winding, the 32 x 32 square covered exactly once.
TEST_P(IndexListTest, CoversTheModuleOnceWithOneWinding) {
    const int level = GetParam();
    for (int mask = 0; mask < 16; ++mask) {
        SCOPED_TRACE(mask);
        const std::vector<uint16_t> list = cTavik_TERRAIN::BuildIndexList(level, mask);
        ASSERT_EQ(list.size() % 3, 0u);
        double area = 0.0;
        for (size_t i = 0; i < list.size(); i += 3) {
            for (size_t k = 0; k < 3; ++k) ASSERT_LT(list[i + k], 1089);
            const double a = SignedArea(Vertex(list[i]), Vertex(list[i + 1]), Vertex(list[i + 2]));
            ASSERT_GT(a, 0.0) << "triangle " << i / 3 << " is degenerate or wound the other way";
            area += a;
        }
        EXPECT_DOUBLE_EQ(area, 32.0 * 32.0);
        for (double r = 0.29; r < 32; r += 0.5) {  // off every triangle edge
            for (double c = 0.13; c < 32; c += 0.5) {
                int covering = 0;
                for (size_t i = 0; i < list.size(); i += 3)
                    covering += Inside({c, r}, Vertex(list[i]), Vertex(list[i + 1]), Vertex(list[i + 2]));
                ASSERT_EQ(covering, 1) << "at column " << c << " row " << r;
            }
        }
    }
}

// The vertices a list uses along one edge of the module.
std::set<int> EdgeVertices(const std::vector<uint16_t>& list, int edgeBit) {
    std::set<int> used;
    for (uint16_t index : list) {
        const int r = index / 33, c = index % 33;
        if (edgeBit == 1 && r == 0) used.insert(c);
        if (edgeBit == 4 && r == 32) used.insert(c);
        if (edgeBit == 8 && c == 0) used.insert(r);
        if (edgeBit == 2 && c == 32) used.insert(r);
    }
    return used;
}

// A stitched edge uses exactly the vertices of the next coarser level, so the two meet.
TEST(IndexLists, StitchedEdgesMatchTheCoarserNeighbour) {
    for (int level = 0; level < 4; ++level) {
        const int coarse = 2 << level;
        for (int bit : {1, 2, 4, 8}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " bit " << bit);
            std::set<int> expected;
            for (int v = 0; v <= 32; v += coarse) expected.insert(v);
            EXPECT_EQ(EdgeVertices(cTavik_TERRAIN::BuildIndexList(level, bit), bit), expected);
            EXPECT_EQ(EdgeVertices(cTavik_TERRAIN::BuildIndexList(level + 1, 0), bit), expected);
        }
    }
}

TEST_P(IndexListTest, StitchedListsAreNeverLongerThanTheUnstitched) {
    const int level = GetParam();
    const size_t plain = cTavik_TERRAIN::BuildIndexList(level, 0).size();
    for (int mask = 1; mask < 16; ++mask) EXPECT_LE(cTavik_TERRAIN::BuildIndexList(level, mask).size(), plain);
    EXPECT_LE(plain, size_t(6144 >> level) + 12 * (32 >> level));
}

INSTANTIATE_TEST_SUITE_P(Levels, IndexListTest, ::testing::Range(0, 5));

TEST(IndexLists, UnstitchedCounts) {
    EXPECT_EQ(cTavik_TERRAIN::BuildIndexList(0, 0).size(), 6144u);  // 2048 triangles
    EXPECT_EQ(cTavik_TERRAIN::BuildIndexList(4, 0).size(), 24u);    // eight triangles
}

}  // namespace
