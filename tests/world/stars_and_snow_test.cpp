// Stars on their ring and snow folded around the camera.
#include <cmath>

#include "foundation/base/random.h"
#include "game/world/stars_and_snow.h"
#include "graphics/engine/camera.h"
#include "tests/world/world_fixture.h"

namespace {

using StarsAndSnow = world_test::WorldTest;

// Stars are checked against a sphere of radius 950 centred 100 units below the origin, so
// star.position plus (0, 100, 0) must have that length. The elevation is asin(y / 950) turned into
// degrees at 57.29578 per radian, and it must lie between 9 and 18 with a small tolerance.
TEST_F(StarsAndSnow, StarsLieOnAFarRingAndTwinkle) {
    // Seeding the random generator first gives the same star layout on every run.
    LomarSrand(3);
    cSTARS_AND_SNOW sky;
    ASSERT_TRUE(sky.Init(40, 0));
    for (uint32_t i = 0; i < sky.GetStarCount(); ++i) {
        const sSTAR& star = sky.GetStar(i);
        const cLomar_VECTOR3 p = star.position + cLomar_VECTOR3(0, 100, 0);
        EXPECT_NEAR(p.Length(), 950.0f, 0.01f);
        const float elevation = std::asin(p.y / 950.0f) * 57.29578f;
        EXPECT_GE(elevation, 8.99f);
        EXPECT_LE(elevation, 18.01f);
        EXPECT_GE(star.size, 100.0f);
        EXPECT_LT(star.size, 250.0f);
        EXPECT_GE(star.color.argb >> 24, 128u);
    }
    Step(0.05f);
    engine->ClearBillboards();
    sky.Update();
    // Update draws one billboard per star. The drawn alpha may be dimmed to about half of the
    // stored alpha but never raised above it, which is how twinkling shows up here.
    ASSERT_EQ(engine->billboardCount, 40u);
    const uint32_t stored = sky.GetStar(0).color.argb >> 24;
    const uint32_t drawn = engine->billboards[0].color >> 24;
    EXPECT_GE(drawn, stored / 2 - 1);
    EXPECT_LE(drawn, stored);
    sky.Release();
    EXPECT_EQ(sky.GetStarCount(), 0u);
}

TEST_F(StarsAndSnow, FlakesFoldIntoACubeAroundTheCameraAndFall) {
    float brightness = 0.0f;
    const cLomar_VECTOR3 flake(3.0f, 40.0f, -7.0f), camera(1.0f, 2.0f, 3.0f);
    const cLomar_VECTOR3 folded = cSTARS_AND_SNOW::WrapAroundCamera(flake, camera, brightness) - camera;
    // Shifting the camera by 25 along x, by -25 along y, or by 50 along z leaves the folded offset
    // unchanged. So the fold repeats every 25 units on each axis and puts each coordinate within
    // 12.5 of the camera.
    for (const cLomar_VECTOR3& shift :
         {cLomar_VECTOR3(25, 0, 0), cLomar_VECTOR3(0, -25, 0), cLomar_VECTOR3(0, 0, 50)}) {
        float moved = 0.0f;
        const cLomar_VECTOR3 again = cSTARS_AND_SNOW::WrapAroundCamera(flake, camera + shift, moved) - (camera + shift);
        EXPECT_NEAR(again.x, folded.x, 1e-3f);
        EXPECT_NEAR(again.y, folded.y, 1e-3f);
        EXPECT_NEAR(again.z, folded.z, 1e-3f);
    }
    EXPECT_LE(std::fabs(folded.x), 12.5f);
    cSTARS_AND_SNOW::WrapAroundCamera({12.5f, 12.5f, 0.0f}, {0, 0, 0}, brightness);  // folds to (-12.5, -12.5, -12.5)
    EXPECT_LE(brightness, 0.0f);

    cSTARS_AND_SNOW snow;
    ASSERT_TRUE(snow.Init(0, 300));
    EXPECT_GE(snow.GetStarMaterial(), 0);
    EXPECT_GE(snow.GetSnowMaterial(), 0);
    const cLomar_VECTOR3 start = snow.GetFlake(0).position;
    // Step writes the engine's animation step, and Update reads it. At zero nothing moves; at one
    // second a flake falls 0.3 units.
    Step(0.0f);  // paused: nothing moves
    snow.Update();
    EXPECT_EQ(snow.GetFlake(0).position.y, start.y);
    EXPECT_EQ(snow.GetFlake(0).position.x, start.x);
    engine->ClearBillboards();
    Step(1.0f);
    snow.Update();
    EXPECT_NEAR(snow.GetFlake(0).position.y, start.y - 0.3f, 1e-3f);  // snow falls
    cLomar_VECTOR3 eye;
    engine->GetCamera()->GetPosition(&eye);
    uint32_t lit = 0;
    // Each flake is folded around the real camera position. Only flakes that end up with positive
    // brightness become billboards, and between 100 and 300 of the 300 flakes should be lit.
    for (uint32_t i = 0; i < snow.GetFlakeCount(); ++i) {
        cSTARS_AND_SNOW::WrapAroundCamera(snow.GetFlake(i).position, eye, brightness);
        lit += brightness > 0.0f ? 1 : 0;
    }
    EXPECT_EQ(engine->billboardCount, lit);
    EXPECT_GT(lit, 100u);
    EXPECT_LT(lit, 300u);
}

}  // namespace
