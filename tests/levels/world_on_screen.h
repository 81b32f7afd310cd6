#pragma once
// The world of the built-in data set drawn by the engine on llvmpipe into a hidden window the size
// of the game's, for the tests that read back what the follow camera shows. Error boxes are kept
// by `boxes` instead of shown.
#include "game/world/world.h"
#include "graphics/engine/engine.h"
#include "platform/system/message_capture.h"

#include <SDL.h>
#include <gtest/gtest.h>

class WorldOnScreen : public testing::Test {
public:
    static constexpr int WIDTH = 800, HEIGHT = 600;  // pixels

protected:
    void SetUp() override;
    void TearDown() override;

    SDL_Window* window = nullptr;
    cTavik_ENGINE* engine = nullptr;
    cWORLD* world = nullptr;
    platform::cMessageCapture boxes;
};
