#pragma once
#include <cstdint>

#include "platform/input/input_device.h"

union SDL_Event;

// Keyboard and mouse state kept from SDL events as they enter the queue (private to the devices).
namespace platform {

struct sInputEventState {
    uint8_t keys[KEYBOARD_STATE_SIZE] = {};  // KEY_DOWN_BIT while down, by key number
    int32_t motionX = 0, motionY = 0;        // relative motion not yet read
    int32_t wheel = 0;                       // wheel units not yet read
    uint32_t buttons = 0;                    // bit n: mouse button n down
    int32_t cursorX = 0, cursorY = 0;        // last cursor position, window coordinates
    uint32_t cursorWindowId = 0;             // SDL id of the window the cursor was over

    void Apply(const SDL_Event& event);
};

std::unique_ptr<InputKeyboard> MakeKeyboard(sInputEventState* state);
std::unique_ptr<InputMouse> MakeMouse(sInputEventState* state);
std::unique_ptr<InputController> MakeController(int deviceIndex);

}  // namespace platform
