/*
 * Builds one frame's control flags and analog turn for the chosen controller: ReadControls picks
 * one reader, and each reader starts from an empty sCONTROLS and fills it from the reader function
 * alone, keeping nothing between frames. Jump needs a state of exactly 1, while movement needs any
 * positive state.
 */
#include "game/app/controls.h"

#include "foundation/app/input_codes.h"
#include "game/app/game_ids.h"

namespace {

// Stick deflection along PAD0_Y must pass this magnitude to set forward or back; smaller values
// give neither flag.
constexpr int32_t STICK_DEAD_ZONE = 10000;
constexpr float STICK_TURN_DIVISOR = 350.0f;
constexpr float MOUSE_TURN_FACTOR = 0.18f;

bool Held(tINPUT_READER state, int code) { return state(code) > 0; }
bool Pressed(tINPUT_READER state, int code) { return state(code) == 1; }

sCONTROLS ReadKeyboard(tINPUT_READER state) {
    sCONTROLS controls;
    if (Pressed(state, KEY_SPACE) || Pressed(state, KEY_J) || Pressed(state, KEY_E)) controls.flags |= INPUT_JUMP;
    if (Held(state, KEY_UP) || Held(state, KEY_W)) controls.flags |= INPUT_FORWARD;
    if (Held(state, KEY_DOWN) || Held(state, KEY_S)) controls.flags |= INPUT_BACK;
    if (Held(state, KEY_LEFT) || Held(state, KEY_A)) controls.flags |= INPUT_LEFT;
    if (Held(state, KEY_RIGHT) || Held(state, KEY_D)) controls.flags |= INPUT_RIGHT;
    return controls;
}

sCONTROLS ReadJoystick(float frameTime, tINPUT_READER state) {
    sCONTROLS controls;
    if (state(PAD0_BUTTON0) == 1 || state(PAD0_BUTTON1) == 1) controls.flags |= INPUT_JUMP;
    if (state(PAD0_Y) > STICK_DEAD_ZONE) controls.flags |= INPUT_FORWARD;
    if (state(PAD0_Y) < -STICK_DEAD_ZONE) controls.flags |= INPUT_BACK;
    // The turn is proportional to stick X and frame time, with its sign flipped: X = 7000 at
    // frameTime 0.02 gives -0.02 * 20 = -0.4. No dead zone applies to the turn.
    controls.turn = -frameTime * (static_cast<float>(state(PAD0_X)) / STICK_TURN_DIVISOR);
    return controls;
}

sCONTROLS ReadMouse(tINPUT_READER state) {
    sCONTROLS controls;
    const int32_t dx = state(MOUSE_DX);
    if (state(MOUSE_BUTTON0) == 1) controls.flags |= INPUT_JUMP;
    if (Held(state, MOUSE_BUTTON1) || Held(state, KEY_UP)) controls.flags |= INPUT_FORWARD;
    if (Held(state, KEY_DOWN)) controls.flags |= INPUT_BACK;
    // Horizontal mouse motion sets a direction flag as well as the analog turn: dx = 10 gives
    // INPUT_RIGHT and turn 1.8, with no frame-time scaling.
    if (dx < 0) controls.flags |= INPUT_LEFT;
    if (dx > 0) controls.flags |= INPUT_RIGHT;
    controls.turn = static_cast<float>(dx) * MOUSE_TURN_FACTOR;
    return controls;
}

}  // namespace

sCONTROLS ReadControls(int controller, float frameTime, tINPUT_READER state) {
    switch (controller) {
    case CONTROLLER_KEYBOARD:
        return ReadKeyboard(state);
    case CONTROLLER_JOYSTICK:
        return ReadJoystick(frameTime, state);
    case CONTROLLER_MOUSE:
        return ReadMouse(state);
    default:
        // An unknown controller gives no flags and a zero turn.
        return {};
    }
}
