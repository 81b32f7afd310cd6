#pragma once
#include <cstdint>

#include "platform/input/input_device.h"

union SDL_Event;

// Keyboard and mouse state, and the window's focus losses, kept from SDL events as they enter the
// queue (private to the devices).
// A key or button that goes down is also latched until the next read, so a press that ends before
// that read (a tap, a synthetic click) still reads as down once and as up in the read after.
namespace platform {

struct sInputEventState {
    uint8_t keys[KEYBOARD_STATE_SIZE] = {};         // KEY_DOWN_BIT while down, by key number
    uint8_t keysPressed[KEYBOARD_STATE_SIZE] = {};  // KEY_DOWN_BIT: went down since the last read
    int32_t motionX = 0, motionY = 0;               // relative motion not yet read
    int32_t wheel = 0;                              // wheel units not yet read
    uint32_t buttons = 0;                           // bit n: mouse button n down
    uint32_t buttonsPressed = 0;                    // bit n: mouse button n went down since the last read
    int32_t cursorX = 0, cursorY = 0;               // last cursor position, window coordinates
    uint32_t cursorWindowId = 0;                    // SDL id of the window the cursor was over
    uint32_t focusLosses = 0;                       // times a window lost the keyboard focus

    void Apply(const SDL_Event& event);
    // The keys down now or pressed since the last read; clears the key latches.
    void ReadKeys(uint8_t out[KEYBOARD_STATE_SIZE]);
    // The buttons down now or pressed since the last read (bit n: button n); clears their latches.
    uint32_t ReadButtons();
    // Forget presses made while a device was not acquired.
    void DropKeyPresses();
    void DropButtonPresses() { buttonsPressed = 0; }
};

std::unique_ptr<InputKeyboard> MakeKeyboard(sInputEventState* state);
std::unique_ptr<InputMouse> MakeMouse(sInputEventState* state);
std::unique_ptr<InputController> MakeController(int deviceIndex);

}  // namespace platform
