#pragma once
// Turns the input state table into the control flags and the analog turn that the world takes,
// for the chosen controller (keyboard, joystick or mouse).
#include <cstdint>

constexpr int INPUT_JUMP = 1;      // only in the poll of the press
constexpr int INPUT_FORWARD = 2;
constexpr int INPUT_BACK = 4;
constexpr int INPUT_LEFT = 8;
constexpr int INPUT_RIGHT = 16;

// Reads one input state by its code (cOrlen_INPUT::GetState, or a test's script).
using tINPUT_READER = int32_t (*)(int code);

struct sCONTROLS {
    int flags = 0;
    float turn = 0.0f;  // analog turn; 0 unless the controller supplies one
};

// frameTime scales the joystick's turn (seconds of the frame). An unknown controller gives none.
sCONTROLS ReadControls(int controller, float frameTime, tINPUT_READER state);
