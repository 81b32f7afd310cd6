/*
 * Gives each test a hidden SDL OpenGL window, an engine and a world made over freshly generated
 * world data, and takes them down again in reverse order. Draw renders one still frame and reads
 * it back as 0xRRGGBB pixels. Differs compares two such pixels with a per-channel tolerance.
 */
#include "tests/levels/world_on_screen.h"

#include "platform/render/adapter.h"
#include "platform/render/gl_device.h"
#include "tests/levels/world_data.h"

#include <cstdlib>
#include <string>

bool WorldOnScreen::Differs(uint32_t a, uint32_t b) {
    // Only the three low bytes are compared, so any top byte is ignored; 0x102030 and 0x10202D
    // differ by 3 in blue and count as the same.
    constexpr int CHANGED = 12;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255);
        if (std::abs(d) > CHANGED) return true;
    }
    return false;
}

void WorldOnScreen::SetUp() {
    std::string error;
    // The data must exist in the scratch folder before the world is made and initialised below.
    ASSERT_TRUE(MakeWorldData(error)) << error;
    // Real rendering is switched on only for these tests; TearDown switches null rendering back
    // on.
    render::SetNullRendering(false);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("world", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    engine = cTavik_ENGINE::Create(window, nullptr, false, WIDTH, HEIGHT, 0, false);
    ASSERT_NE(engine, nullptr);
    world = new cWORLD(engine);
    ASSERT_TRUE(world->Init());
}

void WorldOnScreen::TearDown() {
    // The world goes before the engine it was built with, reversing SetUp.
    delete world;
    delete engine;
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    render::SetNullRendering(true);
}

std::vector<uint32_t> WorldOnScreen::Draw() {
    engine->ClearBillboards();
    engine->BeginFrame();
    engine->animationStep = 0.0f;
    engine->RenderScene();
    // The back buffer is read before EndFrame.
    std::vector<uint32_t> pixels = static_cast<render::GlDevice*>(engine->GetDevice())->ReadBackBuffer();
    engine->EndFrame();
    return pixels;
}
