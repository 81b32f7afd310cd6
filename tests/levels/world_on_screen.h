#pragma once
// The world of the built-in data set drawn by the engine on llvmpipe into a hidden window the size
// of the game's, for the tests that read back what the follow camera shows. Error boxes are kept
// by `boxes` instead of shown.
#include "game/world/world.h"
#include "graphics/engine/engine.h"
#include "platform/system/message_capture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class WorldOnScreen : public testing::Test {
public:
    static constexpr int WIDTH = 800, HEIGHT = 600;  // pixels

    // Two read-back pixels (0xRRGGBB) differ: some colour channel by more than 12.
    static bool Differs(uint32_t a, uint32_t b);

protected:
    void SetUp() override;
    void TearDown() override;
    // Draws a frame of the scene as it stands, nothing moving and no billboards, and reads it back
    // (0xRRGGBB, rows from the top). Ending the frame sets the engine's animation step to the time
    // the frame took.
    std::vector<uint32_t> Draw();

    SDL_Window* window = nullptr;
    cTavik_ENGINE* engine = nullptr;
    cWORLD* world = nullptr;
    platform::cMessageCapture boxes;
};
