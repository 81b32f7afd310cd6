// The sky: palette keys, the clock, colour interpolation, the sun, the dome and the engine frame.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "environment/sky.h"
#include "environment_fixture.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/light.h"

namespace {

using environment_test::EnvironmentTest;
using environment_test::WriteText;
using environment_test::WriteTga;

// Key i, colour k of the test palette: red 40 i, green 40 k, blue 200.
uint32_t KeyColor(int i, int k) { return uint32_t(40 * i) << 16 | uint32_t(40 * k) << 8 | 200u; }

// The palette is 210 by 150 pixels in 30-pixel blocks, so x / 30 picks key 0 to 6 and y / 30 picks
// colour 0 to 4, each pixel opaque; the other five images are 8 by 8 half-transparent white.
void WriteSkyFiles() {
    WriteTga("sky_palette.tga", 210, 150, [](int x, int y) { return 0xFF000000u | KeyColor(x / 30, y / 30); });
    for (const char* name : {"night.tga", "sun.tga", "moon.tga", "sky_first.tga", "sky_layer.tga"})
        WriteTga(name, 8, 8, [](int, int) { return 0x80FFFFFFu; });
}

// One triangle in text .x form (three vertices, one face, normals and texture coordinates), so a
// rendered dome adds exactly one triangle to the engine's count.
void WriteDomeMesh() {
    std::filesystem::create_directories("gfx");
    WriteText("gfx/sky.x",
              "xof 0302txt 0032\nMesh Dome {\n 3;\n -10.0;0.0;0.0;, 10.0;0.0;0.0;, 0.0;10.0;0.0;;\n"
              " 1;\n 3;0,1,2;;\n MeshNormals { 1; 0.0;0.0;1.0;; 1; 3;0,0,0;; }\n"
              " MeshTextureCoords { 3; 0;0;, 1;0;, 0;1;; }\n}\n");
}

// True when each of the four 8-bit channels differs by at most 1, which absorbs rounding in the
// interpolated colours.
bool ChannelsNear(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 1) return false;
    return true;
}

class SkyTest : public EnvironmentTest {
protected:
    // The gfx folder is removed before the base SetUp, so a sky made here has no dome unless the
    // test writes the mesh itself.
    void SetUp() override {
        WriteSkyFiles();
        std::filesystem::remove_all("gfx");
        EnvironmentTest::SetUp();
    }
    cTavik_SKY* MakeSky() { return engine->CreateSky(10.0f, -50.0f, "sky_first", "sky_layer"); }
    // A zero time step leaves the clock where SetHour put it, so colours and sun are computed for
    // exactly that hour.
    void UpdateAt(cTavik_SKY* sky, float hour) {
        sky->SetHour(hour);
        const cLomar_VECTOR3 camera(0.0f, 0.0f, 0.0f);
        sky->Update(&camera, 0.0f);
    }
};

TEST_F(SkyTest, PaletteKeysAndInterpolation) {
    cTavik_SKY* sky = MakeSky();
    ASSERT_NE(sky, nullptr);
    const float hours[SKY_KEYS] = {0.0f, 5.3f, 7.0f, 10.0f, 20.0f, 22.5f, 23.0f};
    for (int i = 0; i < SKY_KEYS; ++i) {
        EXPECT_FLOAT_EQ(cTavik_SKY::GetKeys()[i].hour, hours[i]);
        for (int k = 0; k < SKY_COLORS; ++k) EXPECT_EQ(cTavik_SKY::GetKeys()[i].colors[k], KeyColor(i, k));
    }
    // 6.15 is (5.3 + 7.0) / 2; red is 40 in key 1 and 80 in key 2, so 60 is expected, while green
    // 40 k and blue 200 are the same in both keys.
    UpdateAt(sky, 6.15f);  // halfway between keys 1 and 2
    for (int k = 0; k < SKY_COLORS; ++k)
        EXPECT_TRUE(ChannelsNear(sky->GetColor(k), 60u << 16 | uint32_t(40 * k) << 8 | 200u)) << k;
    EXPECT_EQ(sky->GetLightColor(), sky->GetColor(2));
    EXPECT_EQ(engine->fogColor, sky->GetColor(3));
    // 22.99 lies in the last interval, 22.5 to 23, and the colour read here is what 23.5 must
    // leave unchanged.
    UpdateAt(sky, 22.99f);
    const uint32_t before = sky->GetColor(1);
    UpdateAt(sky, 23.5f);  // no interval from 23 to 24: the colours stay
    EXPECT_EQ(sky->GetColor(1), before);
}

// Speed 3600 with a one-second step moves the clock one hour: 10 becomes 11, and 23.5 becomes
// 24.5, wrapped to 0.5. A NaN step, an infinite hour and a NaN speed each leave clock and speed as
// they were.
TEST_F(SkyTest, ClockAdvancesWrapsAndIgnoresNonFiniteValues) {
    cTavik_SKY* sky = MakeSky();
    const cLomar_VECTOR3 camera(1.0f, 2.0f, 3.0f);
    sky->SetTimeSpeed(3600.0f);
    sky->SetHour(10.0f);
    sky->Update(&camera, 1.0f);
    EXPECT_NEAR(sky->GetHour(), 11.0f, 1e-4f);
    sky->SetHour(23.5f);
    sky->Update(&camera, 1.0f);
    EXPECT_NEAR(sky->GetHour(), 0.5f, 1e-4f);
    sky->Update(&camera, NAN);
    sky->SetHour(INFINITY);
    sky->SetTimeSpeed(NAN);
    EXPECT_NEAR(sky->GetHour(), 0.5f, 1e-4f);
    sky->Update(&camera, 1.0f);  // the speed is still 3600
    EXPECT_NEAR(sky->GetHour(), 1.5f, 1e-4f);
    // Hours set out of range wrap into 0 to 24: -1 gives 23 and 49 gives 1.
    sky->SetHour(-1.0f);
    EXPECT_FLOAT_EQ(sky->GetHour(), 23.0f);
    sky->SetHour(49.0f);
    EXPECT_FLOAT_EQ(sky->GetHour(), 1.0f);
    EXPECT_LE(std::fabs(sky->GetScrollOffset(0)[0]), 1.0f);
}

TEST_F(SkyTest, SunDirectionFollowsTheHour) {
    cTavik_SKY* sky = MakeSky();
    // 14.65 is the midpoint of 5.3 and 24.0; the test expects the sun straight down there and a y
    // of sin(0.2 pi), about 0.588, at 5.3.
    UpdateAt(sky, 14.65f);  // halfway through the day: straight down
    EXPECT_TRUE(sky->GetSunDirection().IsNear(cLomar_VECTOR3(0.0f, -1.0f, 0.0f), 1e-4f));
    UpdateAt(sky, 5.3f);  // sunrise: 0.2 pi above the horizon
    EXPECT_NEAR(sky->GetSunDirection().y, std::sin(0.2f * 3.14159265f), 1e-4f);
}

TEST_F(SkyTest, SunBillboardOnlyInDaytime) {
    cTavik_SKY* sky = MakeSky();
    EXPECT_FALSE(sky->HasDome());  // no gfx\sky.x: a sky without a dome
    cTavik_CAMERA* camera = engine->GetCamera();
    // 24.5 wraps to 0.5; looking along the negated sun direction puts the billboard in view, and
    // its two triangles are expected only at 12.
    for (float hour : {3.0f, 12.0f, 24.5f}) {
        UpdateAt(sky, hour);
        cLomar_VECTOR3 d = sky->GetSunDirection();
        camera->LookAtXYZ(-d.x, -d.y, -d.z);  // facing the sun
        camera->Update();
        engine->triangleCount = 0;
        sky->Render();
        EXPECT_EQ(engine->triangleCount, hour == 12.0f ? 2u : 0u) << hour;
    }
}

TEST_F(SkyTest, DomeLoadsAtATenthAndKeepsTheMeshScale) {
    WriteDomeMesh();
    // The scale is set before the sky is made and must still read 2.0 afterwards, so loading the
    // dome leaves the engine's scale as it found it.
    engine->SetMeshScale(2.0f);
    cTavik_SKY* sky = MakeSky();
    EXPECT_TRUE(sky->HasDome());
    EXPECT_FLOAT_EQ(engine->meshScale, 2.0f);
    UpdateAt(sky, 3.0f);
    engine->triangleCount = 0;
    sky->Render();
    // At hour 3 only the dome's single face is drawn, with no sun billboard.
    EXPECT_EQ(engine->triangleCount, 1u);
}

TEST_F(SkyTest, EngineFrameDrivesTheSkyAndTheTerrainLight) {
    cTavik_SKY* sky = MakeSky();
    cTavik_TERRAIN* terrain = MakeTerrain(64, 64, 4.0f, [](int, int) { return 0.0f; });
    ASSERT_NE(terrain, nullptr);
    sky->SetTimeSpeed(3600.0f);
    sky->SetHour(8.0f);
    engine->animationStep = 1.0f;
    // With speed 3600 and an animation step of 1, two updates of one hour each take 8 to 10.
    engine->BeginFrame();  // the sky is updated twice per frame
    EXPECT_NEAR(sky->GetHour(), 10.0f, 1e-4f);
    // The terrain light is captured after the first update, at hour 9, so UpdateAt(9) must
    // reproduce it.
    const uint32_t terrainLight = terrain->GetLightColor();  // taken between the two updates
    UpdateAt(sky, 9.0f);
    EXPECT_EQ(terrainLight, sky->GetLightColor());
    engine->RenderScene();
    engine->EndFrame();
    MakeSky();  // a second sky replaces the first
    EXPECT_EQ(engine->sky != nullptr, true);
}

TEST_F(SkyTest, MissingPaletteKeepsTheColours) {
    cTavik_SKY* sky = MakeSky();
    // With the palette file gone, reloading shows exactly one message box and the static keys keep
    // the colours of the earlier load.
    std::remove("sky_palette.tga");
    boxes.Clear();
    sky->LoadPalette("sky_palette.tga");
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(cTavik_SKY::GetKeys()[3].colors[2], KeyColor(3, 2));
}

}  // namespace

namespace {

using environment_test::EnvironmentTest;

// A texture that the terrain and the sky both load by name stays until its last user lets go.
TEST_F(EnvironmentTest, TexturesSharedByNameLiveUntilTheirLastUser) {
    // This test uses the plain EnvironmentTest fixture, so WriteSkyFiles has not run; night.tga is
    // written here.
    environment_test::WriteTga("night.tga", 8, 8, [](int, int) { return 0xFF000000u; });
    cTavik_TERRAIN* terrain = MakeTerrain(64, 64, 4.0f, [](int, int) { return 0.0f; });
    ASSERT_NE(terrain, nullptr);
    const int grass = terrain->GetType(3).texture;
    ASSERT_GE(grass, 0);
    cTavik_SKY* sky = engine->CreateSky(1.0f, 0.0f, "grass", "grass");  // first and layer: the terrain's grass
    // Deleting the sky keeps the texture because the terrain still uses the same name; deleting
    // the terrain, its last user, frees it.
    delete sky;
    EXPECT_NE(engine->textures[grass].texture, nullptr);
    delete terrain;
    EXPECT_EQ(engine->textures[grass].texture, nullptr);
}

}  // namespace
