#pragma once
// Turns the input state table into the control flags and the analog turn that the world takes,
// for the chosen controller (keyboard, joystick or mouse).
#include <cstdint>

#include "game/world/player.h"  // the control flags INPUT_JUMP .. INPUT_RIGHT

// Reads one input state by its code (cOrlen_INPUT::GetState, or a test's script).
using tINPUT_READER = int32_t (*)(int code);

struct sCONTROLS {
    int flags = 0;
    float turn = 0.0f;  // analog turn; 0 unless the controller supplies one
};

// frameTime scales the joystick's turn (seconds of the frame). An unknown controller gives none.
sCONTROLS ReadControls(int controller, float frameTime, tINPUT_READER state);
