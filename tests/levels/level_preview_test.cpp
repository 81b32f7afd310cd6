// Pictures of the built-in levels as the game shows them, drawn by the engine on llvmpipe for a
// person to look at: level_NNN.png in the test's scratch folder, from the follow camera at the
// start of a few levels, and from the title and ending cameras.
#include "tests/levels/world_on_screen.h"

#include "graphics/engine/camera.h"
#include "platform/render/gl_device.h"
#include "tools/worldart/image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

constexpr uint32_t CLEAR_COLOUR = 0x032008;  // the world's clear colour, RGB

class LevelPreview : public WorldOnScreen {
protected:
    // Lets the world run for a while without input (the cameras settle), draws a frame as the game
    // does and writes it; returns the share of pixels that show something other than the clear colour.
    float Snap(const char* file) {
        for (int frame = 0; frame < 40; ++frame) {
            engine->animationStep = 0.05f;
            engine->ClearBillboards();  // one frame's stars and snow, as a drawn frame would leave
            world->Update(0.05f, 0, 0.0f);
        }
        engine->GetCamera()->Update();  // the frustum of the camera where the world has put it
        world->GetLevel()->UpdateVisibility(engine->GetCamera(), 60.0f, false);
        engine->BeginFrame();
        engine->RenderScene();
        const std::vector<uint32_t> pixels = static_cast<render::GlDevice*>(engine->GetDevice())->ReadBackBuffer();
        engine->EndFrame();
        worldart::Image image(WIDTH, HEIGHT);
        size_t drawn = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const uint32_t p = pixels[i];
            image.pixels[i] = {float(p >> 16 & 255) / 255, float(p >> 8 & 255) / 255, float(p & 255) / 255, 1};
            drawn += (p & 0xFFFFFF) != CLEAR_COLOUR ? 1 : 0;
        }
        EXPECT_TRUE(worldart::WritePng(file, image));
        std::printf("level picture written to %s\n", std::filesystem::absolute(file).c_str());
        return static_cast<float>(drawn) / static_cast<float>(pixels.size());
    }
};

TEST_F(LevelPreview, LevelStartsFromTheFollowCamera) {
    for (int level : {0, 1, 2, 3, 7, 11, 13, 15, 20}) {
        char file[32];
        std::snprintf(file, sizeof file, "level_%03d.png", level);
        world->StartLevel(level, 600.0f);
        EXPECT_GT(Snap(file), 0.3f) << file;
    }
    for (const auto& box : boxes.GetBoxes()) ADD_FAILURE() << box.text;
}

// Places along the way, the hero set down there facing +x: a lift, beetles, ice, a shooting flower,
// the goal.
TEST_F(LevelPreview, PlacesAlongTheWay) {
    const struct {
        int level;
        float x, y, z;
        const char* file;
    } places[] = {
        {1, 21.5f, 16.0f, 0.0f, "level_001_lift.png"},  {2, 24.0f, 15.0f, 1.5f, "level_002_beetles.png"},
        {0, 48.0f, 16.0f, 25.0f, "level_000_goal.png"}, {7, 5.0f, 15.0f, 0.0f, "level_007_ice.png"},
        {3, 8.0f, 15.0f, 0.0f, "level_003_flower.png"},
    };
    for (const auto& place : places) {
        world->StartLevel(place.level, 600.0f);
        world->GetPlayer()->SetPosition(cLomar_VECTOR3(place.x, place.y, place.z));
        EXPECT_GT(Snap(place.file), 0.3f) << place.file;
    }
    for (const auto& box : boxes.GetBoxes()) ADD_FAILURE() << box.text;
}

TEST_F(LevelPreview, TitleAndEndingScenes) {
    world->ShowTitleLevel(100);
    EXPECT_GT(Snap("level_100.png"), 0.3f);
    for (int level : {18, 23}) {
        char file[32];
        std::snprintf(file, sizeof file, "level_%03d.png", level);
        world->StartLevel(level, 60.0f);
        EXPECT_GT(Snap(file), 0.3f) << file;
    }
    for (const auto& box : boxes.GetBoxes()) ADD_FAILURE() << box.text;
}

}  // namespace
