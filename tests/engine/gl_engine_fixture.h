#pragma once
// An engine on the GL device (Mesa's llvmpipe) in a hidden 320 x 240 window, message boxes
// captured: the fixture of the engine's pixel tests and reference scenes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/engine/engine.h"
#include "platform/render/adapter.h"
#include "platform/render/gl_device.h"
#include "platform/system/message_capture.h"

namespace engine_test {

constexpr int kWidth = 320, kHeight = 240;  // window and back buffer, in pixels

class GlEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        render::SetNullRendering(false);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("engine test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        engine = cTavik_ENGINE::Create(window, nullptr, false, width, height, 0, false);
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override {
        delete engine;
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
        render::SetNullRendering(true);
    }
    // The back buffer as ARGB words, top row first.
    std::vector<uint32_t> Pixels() { return static_cast<render::GlDevice*>(engine->GetDevice())->ReadBackBuffer(); }

    int width = kWidth, height = kHeight;  // a derived fixture may choose another size before SetUp
    SDL_Window* window = nullptr;
    cTavik_ENGINE* engine = nullptr;
    platform::cMessageCapture boxes;
};

}  // namespace engine_test
