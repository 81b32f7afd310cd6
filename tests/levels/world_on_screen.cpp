#include "tests/levels/world_on_screen.h"

#include "platform/render/adapter.h"
#include "tests/levels/world_data.h"

#include <string>

void WorldOnScreen::SetUp() {
    std::string error;
    ASSERT_TRUE(MakeWorldData(error)) << error;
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
    delete world;
    delete engine;
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    render::SetNullRendering(true);
}
