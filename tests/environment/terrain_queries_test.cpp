// Height, segment and info queries against brute force; horizons, shade and the sun.
#include <cmath>
#include <random>

#include "environment/water.h"
#include "environment_fixture.h"
#include "platform/d3dx/math.h"

namespace {

using environment_test::EnvironmentTest;

// Height function for these tests: a wave of amplitude 20 plus the step term x % 7, which adds 0
// to 6. Neighbouring vertices therefore differ, so a height that is interpolated wrongly or read
// from the wrong vertex shows up.
float Relief(int x, int z) { return 20.0f * std::sin(float(x) * 0.21f) * std::cos(float(z) * 0.17f) + float(x % 7); }

// The first hit of a segment over every cell of the grid, as the walk should find it.
bool BruteForceHit(cTavik_TERRAIN* terrain, const cLomar_VECTOR3& start, const cLomar_VECTOR3& delta, float* best) {
    const float size = terrain->GetParams().cellSize;
    bool hit = false;
    *best = 1e30f;
    const d3dx::Vector3 o{start.x, start.y, start.z}, d{delta.x, delta.y, delta.z};
    // Both loops stop one short of the vertex count, because each cell also reads the vertices at
    // x + 1 and z + 1.
    for (int z = 0; z < terrain->GetVerticesDeep() - 1; ++z) {
        for (int x = 0; x < terrain->GetVerticesAcross() - 1; ++x) {
            const float X0 = float(x) * size, X1 = X0 + size, Z0 = float(z) * size, Z1 = Z0 + size;
            const d3dx::Vector3 a{X0, terrain->GetCellHeight(x, z), Z0}, b{X0, terrain->GetCellHeight(x, z + 1), Z1};
            const d3dx::Vector3 c{X1, terrain->GetCellHeight(x + 1, z), Z0},
                e{X1, terrain->GetCellHeight(x + 1, z + 1), Z1};
            float t;
            if (d3dx::IntersectTri(a, b, c, o, d, nullptr, nullptr, &t) && t <= 1.0f && t < *best)
                *best = t, hit = true;
            if (d3dx::IntersectTri(c, b, e, o, d, nullptr, nullptr, &t) && t <= 1.0f && t < *best)
                *best = t, hit = true;
        }
    }
    return hit;
}

// Cell size 2 maps world (20, 30) to vertex (10, 15). World x = 21 lies halfway to vertex 11, so
// the expected height is the mean of the two. Positions at or past 512, negative positions and
// non-finite coordinates must be refused.
TEST_F(EnvironmentTest, HeightQueriesFollowTheCells) {
    cTavik_TERRAIN* terrain = MakeTerrain(256, 256, 2.0f, Relief);
    ASSERT_NE(terrain, nullptr);
    struct {
        cLomar_VECTOR3 position;
        bool inside;
        float expected;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, true, Relief(0, 0)},
        {{20.0f, 0.0f, 30.0f}, true, Relief(10, 15)},
        {{21.0f, 0.0f, 30.0f}, true, (Relief(10, 15) + Relief(11, 15)) / 2},
        {{512.0f, 0.0f, 10.0f}, false, 0},
        {{511.9999f, 0.0f, 511.9999f}, true, Relief(256, 256)},
        {{-0.5f, 0.0f, 10.0f}, false, 0},
        {{NAN, 0.0f, 10.0f}, false, 0},
        {{10.0f, 0.0f, INFINITY}, false, 0},
    };
    for (const auto& c : cases) {
        float height = 1234.0f;
        EXPECT_EQ(terrain->GetHeight(&c.position, &height), c.inside) << c.position.x << "," << c.position.z;
        if (c.inside) {
            EXPECT_NEAR(height, c.expected, 0.05f) << c.position.x << "," << c.position.z;
        }
    }
}

// The ground lies at 600 here. The query still reports the position as inside, but it must not
// overwrite the caller's height.
TEST_F(EnvironmentTest, HeightAboveTheRayIsLeftAlone) {
    cTavik_TERRAIN* terrain = MakeTerrain(256, 256, 1.0f, [](int, int) { return 600.0f; });
    float height = 7.0f;
    const cLomar_VECTOR3 p(10.0f, 0.0f, 10.0f);
    EXPECT_TRUE(terrain->GetHeight(&p, &height));
    EXPECT_EQ(height, 7.0f);
}

TEST_F(EnvironmentTest, SegmentWalkAgreesWithBruteForce) {
    cTavik_TERRAIN* terrain = MakeTerrain(256, 256, 2.0f, Relief);
    // The fixed seed makes the 200 segments the same on every run. Starts range past both edges of
    // the 512-unit grid, and the y component of delta is never positive.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(-50.0f, 560.0f), height(-10.0f, 60.0f), step(-200.0f, 200.0f);
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
        const cLomar_VECTOR3 start(position(random), height(random), position(random));
        const cLomar_VECTOR3 delta(step(random), -std::fabs(step(random)) * 0.3f, step(random));
        float expected, distance = -1.0f;
        cLomar_VECTOR3 point;
        const bool brute = BruteForceHit(terrain, start, delta, &expected);
        const bool walked = terrain->IntersectSegment(&start, &delta, &point, &distance);
        if (!brute) continue;  // the walk may also report hits past the segment's end
        ++hits;
        ASSERT_TRUE(walked) << i << " start " << start.x << "," << start.y << "," << start.z << " delta " << delta.x
                            << "," << delta.y << "," << delta.z << " t " << expected;
        // The walk takes the first hit in its cell order: the nearest one or one in a cell next to it.
        const float along = std::sqrt(delta.x * delta.x + delta.z * delta.z);
        // The gap in t is scaled by the horizontal length of delta to give world units. The
        // allowance is two cells of diagonal 1.415 at cell size 2: 2 × 1.415 × 2 ≈ 5.66.
        EXPECT_LE(std::fabs(distance - expected) * along, 2.0f * 1.415f * 2.0f) << i;
        // The returned point must lie on the segment at the returned distance, so distance is
        // measured in units of delta, like t.
        EXPECT_NEAR(point.y, start.y + distance * delta.y, 1e-2f);
    }
    // Requires at least 20 of the 200 segments to hit, so the comparison above cannot pass by
    // never running.
    EXPECT_GT(hits, 20);
    const cLomar_VECTOR3 outside(-100.0f, 10.0f, -100.0f), away(-1e30f, 0.0f, -1e30f), bad(NAN, 0.0f, 0.0f);
    // A segment leaving the grid, and a segment with a NaN delta, must both report no hit. Null
    // output pointers are accepted.
    EXPECT_FALSE(terrain->IntersectSegment(&outside, &away, nullptr, nullptr));
    EXPECT_FALSE(terrain->IntersectSegment(&outside, &bad, nullptr, nullptr));
}

TEST_F(EnvironmentTest, InfoAtAPosition) {
    cTavik_TERRAIN* terrain = MakeTerrain(256, 256, 2.0f, [](int, int) { return 5.0f; });
    terrain->GetModule(1, 2)->type[2] = 0;
    sTavik_TERRAIN_INFO info;
    const cLomar_VECTOR3 p(70.0f, 0.0f, 130.0f);
    ASSERT_TRUE(terrain->GetInfoAt(&p, &info));
    EXPECT_FLOAT_EQ(info.cellX, 35.0f);
    EXPECT_NEAR(info.height, 5.0f, 1e-3f);
    EXPECT_EQ(info.moduleColumn, 1);
    EXPECT_EQ(info.moduleRow, 2);
    EXPECT_EQ(info.overlay[0], -1);
    EXPECT_STREQ(info.overlayName[0], "<none>");
    EXPECT_EQ(info.overlay[2], 0);
    EXPECT_STREQ(info.overlayName[2], "Sand");
    const cLomar_VECTOR3 outside(-1.0f, 0.0f, 0.0f);
    EXPECT_FALSE(terrain->GetInfoAt(&outside, &info));
}

TEST_F(EnvironmentTest, HorizonsAndAmbientShade) {
    // The ground is flat except for one pit 10 deep at (50, 60). Cell (10, 10) sees an open sky:
    // horizons 0 and full shade 255.
    cTavik_TERRAIN* terrain =
        MakeTerrain(256, 256, 1.0f, [](int x, int z) { return x == 50 && z == 60 ? -10.0f : 0.0f; });
    // Horizons and ambient shade are read only after this call fills them.
    terrain->ComputeHorizons();
    EXPECT_EQ(terrain->GetCell(10, 10)->horizonPositive, 0);
    EXPECT_EQ(terrain->GetCell(10, 10)->horizonNegative, 0);
    EXPECT_EQ(terrain->GetCell(10, 10)->shade, 255);
    EXPECT_EQ(terrain->GetCell(50, 60)->shade, 55);
    EXPECT_GT(terrain->GetCell(50, 60)->horizonPositive, 100);  // a wall of 10 at distance 1
}

TEST_F(EnvironmentTest, ShadeRegionFacesTheSunAndCastsShadows) {
    // A ridge along z at x = 100: its east side faces a low sun in the east, the west lies in shadow.
    cTavik_TERRAIN* terrain =
        MakeTerrain(256, 256, 1.0f, [](int x, int) { return std::max(0.0f, 30.0f - std::fabs(float(x) - 100.0f)); });
    const cLomar_VECTOR3 none(0.0f, 0.0f, 0.0f);
    // A zero light direction must leave every shade value unchanged when ShadeRegion runs.
    terrain->SetLightDirection(&none);
    const uint8_t before = terrain->GetCell(110, 50)->shade;
    terrain->ShadeRegion(0, 0, 255, 255);
    EXPECT_EQ(terrain->GetCell(110, 50)->shade, before);  // no direction, no shading
    // This vector points west and downward, so the light arrives from the east. The ridge covers x
    // from 70 to 130, cell 200 lies on its sunlit side and cell 60 lies behind it.
    const cLomar_VECTOR3 fromEast(-1.0f, -0.3f, 0.0f);
    terrain->SetLightDirection(&fromEast);
    terrain->ShadeRegion(0, 0, 255, 255);
    EXPECT_GT(terrain->GetCell(110, 50)->shade, 200);  // facing the sun
    // Flat ground behind the ridge lies in its shadow: 0.3 darker than flat ground in the sun.
    EXPECT_NEAR(terrain->GetCell(200, 50)->shade - terrain->GetCell(60, 50)->shade, 76, 1);
}

TEST_F(EnvironmentTest, SunPositionFollowsTheHour) {
    cTavik_TERRAIN* terrain = MakeTerrain(256, 256, 1.0f, [](int, int) { return 0.0f; });
    // Hour 14.65 must place the sun at 256, and the colour is passed on to the water.
    terrain->UpdateLighting(0xFFFFEEDDu, 14.65f, 5.3f, 24.0f);
    EXPECT_NEAR(terrain->GetSunPosition(), 256.0f, 0.01f);
    EXPECT_EQ(terrain->GetWater()->GetColor(), 0xFFFFEEDDu);
    // A NaN hour is refused, and the sun stays where the previous call put it.
    terrain->UpdateLighting(0xFFFFFFFFu, NAN, 5.3f, 24.0f);
    EXPECT_NEAR(terrain->GetSunPosition(), 256.0f, 0.01f);  // ignored
}

}  // namespace
