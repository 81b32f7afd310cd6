// Pictures of the world's art drawn by the engine on llvmpipe, for a person to look at:
// worldart_hero.png, worldart_hero_back.png, worldart_hero_close.png, worldart_parts.png,
// worldart_gaps_THEME.png, worldart_things.png,
// worldart_creatures.png, worldart_effects.png and a sheet of
// every texture, worldart_textures.png, in the test's scratch folder.
#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "graphics/engine/animated_mesh.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/mesh_instance.h"
#include "graphics/engine/particle_emitter.h"
#include "platform/render/adapter.h"
#include "platform/render/gl_device.h"
#include "platform/system/message_capture.h"
#include "tests/worldart/worldart_fixture.h"
#include "tools/worldart/image.h"
#include "tools/worldart/params.h"
#include "tools/worldart/textures.h"

namespace {

// Every preview is drawn at this size. The pass thresholds below are fractions of its 480000
// pixels; for example, kWidth * kHeight / 3 is 160000.
constexpr int kWidth = 800, kHeight = 600;  // pixels
// Used as both clear colour and fog colour, so fogged distance fades into the background. Snap
// compares only its low 24 bits, the ones it maps to the three colour channels.
constexpr uint32_t kSkyBlue = 0xFF6FA8E0;

// Fixture giving each test a hidden 800 x 600 OpenGL window and an engine with real drawing. Tests
// place models and creatures, aim the camera with Look and write pictures with Snap, and every
// message captured in boxes fails the test.
class WorldArtPreview : public ::testing::Test {
protected:
    void SetUp() override {
        worldart_test::GenerateOnce();
        // Real rendering is switched on for the previews; TearDown switches null rendering back
        // on.
        render::SetNullRendering(false);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // The window stays hidden because the pictures come from reading back the back buffer, not
        // from the screen.
        window = SDL_CreateWindow("art", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        engine = cTavik_ENGINE::Create(window, nullptr, false, kWidth, kHeight, 0, false);
        ASSERT_NE(engine, nullptr);
        worldart_test::SetUpLikeTheWorld(engine);
        engine->SetClearColor(kSkyBlue);
        engine->SetFog(kSkyBlue, 80.0f, 100.0f);
        engine->GetCamera()->SetFar(3500);
    }
    void TearDown() override {
        // Teardown runs in reverse order of SetUp: the engine, created on the window, is deleted
        // before the window is destroyed and SDL is shut down.
        delete engine;
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
        render::SetNullRendering(true);
    }
    // A static model placed as the level places it: baked lighting for its quarter turn.
    void Place(const std::string& name, float x, float y, float z, float turns = 0) {
        // Takes a backslash-separated path under gfx; for example, "block_meadow_6x6" loads
        // gfx\block_meadow_6x6. A failed ASSERT only leaves this helper, so the test keeps running
        // after the failure is recorded.
        cTavik_MESH* mesh = engine->LoadMesh(("gfx\\" + name).c_str(), 0);
        ASSERT_NE(mesh, nullptr) << name;
        cTavik_MESH_INSTANCE* instance = mesh->CreateInstance();
        // turns counts quarter turns. 1.5707964 is π/2 radians, so turns = 2 gives a half turn.
        instance->SetRotationY(turns * 1.5707964f);
        instance->BakeLighting(false);
        instance->SetPosition(cLomar_VECTOR3(x, y, z));
        // Placed instances are owned by placed and deleted by RemovePlaced.
        placed.push_back(instance);
    }
    void RemovePlaced() {
        for (cTavik_MESH_INSTANCE* instance : placed) delete instance;
        placed.clear();
    }
    cTavik_ANIMATED_MESH_INSTANCE* Animated(const std::string& name, float x, float y, float z, float scale, int clip) {
        cTavik_ANIMATED_MESH* mesh = engine->LoadAnimatedMesh(("gfx\\" + name + ".ani").c_str());
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value. A missing model is reported and the caller gets nullptr instead.
        EXPECT_NE(mesh, nullptr) << name;
        if (mesh == nullptr) return nullptr;
        cTavik_ANIMATED_MESH_INSTANCE* instance = mesh->CreateInstance();
        instance->SetPosition(cLomar_VECTOR3(x, y, z));
        instance->SetScale(scale);
        instance->SetSpeed(0.5f);
        instance->PlayAnimation(clip, 0.0f, -1);
        return instance;
    }
    void Look(float x, float y, float z, float tx, float ty, float tz) {
        engine->GetCamera()->SetPositionXYZ(x, y, z);
        engine->GetCamera()->LookAtXYZ(tx, ty, tz);
    }
    // Draws a frame `seconds` of animation on and writes it; returns the pixels not left as sky.
    int Snap(const char* file, float seconds) {
        engine->BeginFrame();
        // animationStep is set after BeginFrame and before RenderScene, so this frame's animation
        // advances by seconds.
        engine->animationStep = seconds;
        engine->RenderScene();
        // Read after RenderScene and before EndFrame, while the back buffer still holds this
        // frame. The cast expects the engine's device to be a GlDevice.
        const std::vector<uint32_t> pixels = static_cast<render::GlDevice*>(engine->GetDevice())->ReadBackBuffer();
        engine->EndFrame();
        worldart::Image image(kWidth, kHeight);
        int drawn = 0;
        // Expects ReadBackBuffer to return kWidth * kHeight pixels in image order. Bits 16-23
        // become red, 8-15 green and 0-7 blue; alpha is forced to 1 so the PNG is opaque.
        for (size_t i = 0; i < pixels.size(); ++i) {
            const uint32_t p = pixels[i];
            image.pixels[i] = {float(p >> 16 & 255) / 255, float(p >> 8 & 255) / 255, float(p & 255) / 255, 1};
            // A pixel counts as drawn when its colour bits differ from kSkyBlue's, whatever its
            // top byte, so a surface that comes out exactly sky-coloured is not counted.
            drawn += (p & 0xFFFFFF) != (kSkyBlue & 0xFFFFFF);
        }
        EXPECT_TRUE(worldart::WritePng(file, image));
        std::printf("preview written to %s\n", std::filesystem::absolute(file).c_str());
        return drawn;
    }

    SDL_Window* window = nullptr;
    cTavik_ENGINE* engine = nullptr;
    std::vector<cTavik_MESH_INSTANCE*> placed;  // static models put down by Place
    // Collects message boxes raised while a test runs. Each test turns every collected box into a
    // failure carrying its text.
    platform::cMessageCapture boxes;
};

TEST_F(WorldArtPreview, HeroInItsPoses) {
    Place("block_meadow_6x6", 0, 0, 0);
    Place("block_meadow_6x6", 6, 0, 0);
    Place("block_meadow_6x6", -6, 0, 0);
    const int clips[5] = {6, 0, 2, 8, 5};
    // Five hares stand 1.6 apart at x = -3.2, -1.6, 0, 1.6 and 3.2, each playing another clip from
    // clips. The two osterhase models stand 2.2 further from the camera.
    for (int i = 0; i < 5; ++i) Animated("hase_000", -3.2f + 1.6f * float(i), 0, 0, 0.015f, clips[i]);
    Animated("osterhase_000", 1.0f, 0, 2.2f, 0.015f, 7);
    Animated("osterhase_000", -1.0f, 0, 2.2f, 0.015f, 0);
    Look(0, 1.7f, -6.8f, 0, 0.9f, 0.8f);
    // Passes when more than a third of the frame, 160000 pixels, is not sky.
    EXPECT_GT(Snap("worldart_hero.png", 0.3f), kWidth * kHeight / 3);
    // As the follow camera sees the hero: from behind and above, 6.5 units back.
    Look(-0.8f, 4.6f, 6.5f, -0.8f, 1.6f, 0);
    EXPECT_GT(Snap("worldart_hero_back.png", 0.3f), kWidth * kHeight / 3);
    for (const auto& box : boxes.GetBoxes()) ADD_FAILURE() << box.text;
}

TEST_F(WorldArtPreview, HeroSkinsUpClose) {
    Place("block_easter_6x6", 0, 0, 0);
    Animated("hase_000", -0.5f, 0, 0, 0.015f, 6);
    Animated("osterhase_000", 0.5f, 0, 0, 0.015f, 5);
    Look(0, 1.2f, -2.6f, 0, 0.85f, 0);
    // In this close shot more than half the frame, 240000 pixels, must be covered.
    EXPECT_GT(Snap("worldart_hero_close.png", 0.7f), kWidth * kHeight / 2);
    for (const auto& box : boxes.GetBoxes()) ADD_FAILURE() << box.text;
}

TEST_F(WorldArtPreview, LevelParts) {
    const char* themes[6] = {"meadow", "forest", "snow", "autumn", "canyon", "easter"};
    for (int i = 0; i < 6; ++i) {
        // One block and one disc per theme, 5 apart from x = -12.5 to 12.5. Each disc sits 1.5 up
        // at z = 2, nearer the camera than its block.
        Place(std::string("block_") + themes[i] + "_4x4", -12.5f + 5 * float(i), 0, 6);
        Place(std::string("disc_") + themes[i] + "_r1", -12.5f + 5 * float(i), 1.5f, 2);
    }
    const char* parts[] = {"ice_2x2",     "bridge_2x2",   "wall_stone",   "wall_hedge", "wall_wood",
                           "wall_ice",    "pillar_stone", "pillar_stump", "lift_wood",  "lift_stone",
                           "pillar_lift", "raft",         "spring",       "goal"};
    // Two rows of seven. Parts 0-6 sit at x = -7.8 + 2.6 * i, 0.5 up at z -1.5; parts 7-13 are
    // shifted 1.3 along x and rest on the ground at z -5.5. For example, i = 8 gives x = -7.8 +
    // 2.6 + 1.3 = -3.9.
    for (int i = 0; i < 14; ++i)
        Place(parts[i], -7.8f + 2.6f * float(i % 7) + (i >= 7 ? 1.3f : 0), i >= 7 ? 0.0f : 0.5f,
              i >= 7 ? -5.5f : -1.5f);
    Look(0, 11, -24, 0, -1, 1);
    // Snapped at 0 seconds since only static models are shown; a quarter of the frame, 120000
    // pixels, must be covered.
    EXPECT_GT(Snap("worldart_parts.png", 0.0f), kWidth * kHeight / 4);
    for (const auto& box : boxes.GetBoxes()) ADD_FAILURE() << box.text;
}

// Ground of each theme as the follow camera sees it down a level: a gap of 2.5 units, a step up
// of 1 and a round island across a gap, over the world's dark depth.
TEST_F(WorldArtPreview, GapsFromTheFollowCamera) {
    // A dark clear colour and shorter fog values replace the sky here; the next test's SetUp
    // starts again from the sky colour.
    engine->SetClearColor(0xFF032008);
    engine->SetFog(0x00032008, 48.0f, 60.0f);
    const char* themes[6] = {"meadow", "forest", "snow", "autumn", "canyon", "easter"};
    for (int i = 0; i < 6; ++i) {
        char file[48];
        // Every theme name has six letters, so the longest file name, such as
        // worldart_gaps_meadow.png, is 24 characters, well inside the 48-byte buffer.
        std::snprintf(file, sizeof file, "worldart_gaps_%s.png", themes[i]);
        // Three rows at z -4, 0 and 4. Each row has a block at x 0, one at 6.5 past the gap, and
        // one at 10.5 raised by 1 for the step.
        for (float z : {-4.0f, 0.0f, 4.0f}) {
            Place(std::string("block_") + themes[i] + "_4x4", 0, 0, z);
            Place(std::string("block_") + themes[i] + "_4x4", 6.5f, 0, z);
            Place(std::string("block_") + themes[i] + "_4x4", 10.5f, 1, z);
        }
        Place(std::string("disc_") + themes[i] + "_r2", 17, 1, 0);
        Place(std::string("disc_") + themes[i] + "_r1", 21.5f, 1.5f, 0);
        // The camera sits behind x = 0 and looks along +x down the row of blocks.
        Look(-5, 4.6f, 0, 1.5f, 1.6f, 0);
        EXPECT_GT(Snap(file, 0.0f), kWidth * kHeight / 3) << file;
        // Cleared before the next theme so each picture shows only its own theme's ground.
        RemovePlaced();
    }
    for (const auto& box : boxes.GetBoxes()) ADD_FAILURE() << box.text;
}

TEST_F(WorldArtPreview, PickupsCreaturesAndScenery) {
    cTavik_MESH* sky = engine->LoadMesh("gfx\\himmel", 0);
    ASSERT_NE(sky, nullptr);
    sky->SetVertexColor(0xFFFFFFFF, false);
    cTavik_MESH_INSTANCE* dome = sky->CreateInstance();
    // The sky mesh is scaled by 1000 and lowered by 100 around the scene, with fog off so distance
    // fog does not cover it.
    dome->SetScale(1000);
    dome->SetPosition(cLomar_VECTOR3(0, -100, 0));
    dome->SetFogEnabled(false);
    Place("block_meadow_6x6", -9, 0, 0);
    Place("block_meadow_6x6", -3, 0, 0);
    Place("block_meadow_6x6", 3, 0, 0);
    Place("block_meadow_6x6", 9, 0, 0);
    Place("block_snow_6x6", -9, 0, 6);
    Place("block_forest_6x6", -3, 0, 6);
    Place("block_autumn_6x6", 3, 0, 6);
    Place("block_easter_6x6", 9, 0, 6);
    const char* pickups[] = {"carrot", "clover", "coin", "egg_red", "egg_blue", "egg_gold", "extralife", "seed"};
    // Eight pickups stand 1.5 apart from x = -5.25 to 5.25, centred on 0, raised 0.5 at z -2.2.
    for (int i = 0; i < 8; ++i) Place(pickups[i], -5.25f + 1.5f * float(i), 0.5f, -2.2f);
    Place("savepoint", 6.5f, 0, -2.2f);
    const char* creatures[] = {"beetle", "wasp", "fox", "shooter", "hedgehog"};
    // Creatures stand at x = -6, -3.5, -1, 1.5 and 4. The hedgehog (i == 4) plays clip 1, the rest
    // play clip 0.
    for (int i = 0; i < 5; ++i) Animated(creatures[i], -6 + 2.5f * float(i), 0, 0.2f, 0.01f, i == 4 ? 1 : 0);
    const char* scenery[] = {"tree_oak", "fir_snow",     "tree_autumn", "bush_flower", "house",
                             "snowman",  "crystal_pink", "sign",        "rock_big",    "fence",
                             "mushroom", "flowers",      "tree_birch",  "fir"};
    // at[i] is the (x, z) of scenery[i], so both arrays must keep the same order and 14 entries.
    const float at[14][2] = {{-8, 5},       {-10.5f, 7},   {3, 7},        {-4.5f, 3.5f}, {9, 6.5f},
                             {-7.5f, 3.2f}, {5.5f, 3.5f},  {-1.5f, 3.0f}, {1.5f, 4.5f},  {6, 1.5f},
                             {-2.8f, 2.0f}, {-0.3f, 1.8f}, {-4, 7.5f},    {0.5f, 8}};
    for (int i = 0; i < 14; ++i) Place(scenery[i], at[i][0], 0, at[i][1]);
    Look(0, 5.5f, -13.5f, 0, 0.8f, 2);
    // Static and animated models together must cover over half the frame, 240000 pixels.
    EXPECT_GT(Snap("worldart_things.png", 0.2f), kWidth * kHeight / 2);
    for (const auto& box : boxes.GetBoxes()) ADD_FAILURE() << box.text;
}

TEST_F(WorldArtPreview, CreaturesUpClose) {
    Place("block_forest_6x6", 0, 0, 0);
    // hedgehog appears twice, so clip 0 and clip 1 (i == 5) are both shown, at x = -2.5 to 2.5,
    // one unit apart.
    const char* creatures[] = {"beetle", "wasp", "fox", "shooter", "hedgehog", "hedgehog"};
    for (int i = 0; i < 6; ++i) {
        cTavik_ANIMATED_MESH_INSTANCE* c = Animated(creatures[i], -2.5f + 1.0f * float(i), 0, 0, 0.01f, i == 5 ? 1 : 0);
        // A creature whose model failed to load comes back as nullptr and is skipped.
        if (c) c->SetRotation(0, 0.4f, 0);
    }
    Look(0, 1.3f, -3.8f, 0, 0.35f, 0);
    EXPECT_GT(Snap("worldart_creatures.png", 0.25f), kWidth * kHeight / 2);
    for (const auto& box : boxes.GetBoxes()) ADD_FAILURE() << box.text;
}

// Each particle description emitting above a block for two seconds, as elements show them.
TEST_F(WorldArtPreview, ParticleEffects) {
    // Effects use the same x spacing as the pickups, x = -5.25 + 1.5 * i. The first two get a
    // taller up vector, y 3 rather than 2.
    const char* effects[] = {"star_miracle_y", "hurt",      "goal_sparkle", "smoke",
                             "crystal_glow",   "fireflies", "leaves",       "bubbles"};
    for (int i = 0; i < 8; ++i) {
        const float x = -5.25f + 1.5f * float(i);
        Place("block_snow_1x1", x, 0, 0);
        cTavik_PARTICLE_SYSTEM* system =
            engine->LoadParticleSystem((std::string("effects\\") + effects[i] + ".txt").c_str());
        ASSERT_NE(system, nullptr) << effects[i];
        const cLomar_VECTOR3 up(0, i < 2 ? 3.0f : 2.0f, 0), at(x, 0.2f, 0);
        system->SetDirection(&up);
        system->CreateEmitter(&at);
        // 100 updates of 0.02 s run each system for two seconds before the frame is drawn.
        for (int step = 0; step < 100; ++step) system->Update(0.02f);
        engine->ClearBillboards();
    }
    engine->SetClearColor(0xFF304060);
    Look(0, 2.8f, -10.5f, 0, 1.9f, 0);
    // The effects cover little of the frame, so the pass mark is one fiftieth, 9600 pixels.
    EXPECT_GT(Snap("worldart_effects.png", 0.02f), kWidth * kHeight / 50);
    for (const auto& box : boxes.GetBoxes()) ADD_FAILURE() << box.text;
}

// Every texture of the recipe file at 128 x 128, eight to a row, over a dark checker that shows alpha.
TEST(WorldArtTextures, ContactSheet) {
    worldart::ParamFile recipes;
    std::string error;
    ASSERT_TRUE(recipes.Load(std::string(WORLD_DATA) + "/textures.txt", &error)) << error;
    // rows rounds up: 17 recipes give (17 + 7) / 8 = 3 rows, the last holding one cell.
    const int cell = 128, columns = 8, rows = int(recipes.records.size() + columns - 1) / columns;
    worldart::Image sheet(cell * columns, cell * rows);
    for (size_t i = 0; i < recipes.records.size(); ++i) {
        // A texture that fails to paint comes back with width 0 and the reason in error.
        worldart::Image t = worldart::PaintTexture(recipes.records[i], &error);
        ASSERT_GT(t.width, 0) << error;
        const int x0 = int(i % columns) * cell, y0 = int(i / columns) * cell;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                // Nearest sampling scales any texture size to the 128-pixel cell: for a 256-wide
                // texture, x = 127 reads column 254.
                worldart::Color c = t.At(x * t.width / cell, y * t.height / cell);
                // Checker of 16-pixel squares: where x / 16 + y / 16 is odd, the darker 0.2 grey
                // shows.
                worldart::Color back = ((x / 16 + y / 16) % 2) ? worldart::Color{0.2f, 0.2f, 0.2f, 1}
                                                               : worldart::Color{0.35f, 0.35f, 0.35f, 1};
                // The texture goes over the checker by its own alpha, and the result's alpha is
                // then set to 1 so the sheet is opaque.
                worldart::Color mixed = worldart::Mix(back, c, c.a);
                mixed.a = 1;
                sheet.At(x0 + x, y0 + y) = mixed;
            }
    }
    EXPECT_TRUE(worldart::WritePng("worldart_textures.png", sheet));
}

}  // namespace
