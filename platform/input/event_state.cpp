/*
 * Turns SDL events into the shared keyboard, mouse and focus state, and hands that state out
 * through reads that clear the press latches. Apply runs once per event: it sets the current key
 * and button bits and also latches each press. The Read methods return the current state ORed with
 * the latches and then clear the latches, so a press released before the next read is still seen
 * once.
 */
#include "platform/input/event_state.h"

#include <SDL.h>

#include <cstring>

namespace platform {
namespace {

// Mouse button number of an SDL button: 0 left, 1 right, 2 middle, then the extra buttons.
int MouseButtonNumber(uint8_t sdlButton) {
    // Buttons past the three named ones shift down by one, while a button value of 0 gives -1,
    // which Apply rejects along with numbers of 8 and above.
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return sdlButton - 1;  // X1 3, X2 4, ...
    }
}

}  // namespace

void sInputEventState::Apply(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int number = KeyNumberOfScancode(event.key.keysym.scancode);
        if (number == 0) {
            break;
        }
        const bool down = event.type == SDL_KEYDOWN;
        // A release clears only the current byte, and the latch set by the press stays until
        // ReadKeys or DropKeyPresses.
        keys[number] = down ? KEY_DOWN_BIT : 0;
        if (down) {
            keysPressed[number] = KEY_DOWN_BIT;
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            ++focusLosses;
        }
        break;
    case SDL_MOUSEMOTION:
        motionX += event.motion.xrel;
        motionY += event.motion.yrel;
        cursorX = event.motion.x;
        cursorY = event.motion.y;
        cursorWindowId = event.motion.windowID;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int number = MouseButtonNumber(event.button.button);
        if (number < 0 || number >= MOUSE_BUTTON_COUNT) {
            break;
        }
        const uint32_t bit = 1u << number;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            buttons |= bit;
            buttonsPressed |= bit;
        } else {
            buttons &= ~bit;
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports y reversed, so negating it keeps notches away from the user
        // positive: two such notches add 240 to wheel.
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        wheel += notches * WHEEL_DELTA;
        break;
    }
    default:
        break;
    }
}

void sInputEventState::ReadKeys(uint8_t out[KEYBOARD_STATE_SIZE]) {
    for (int number = 0; number < KEYBOARD_STATE_SIZE; ++number) {
        out[number] = keys[number] | keysPressed[number];
    }
    DropKeyPresses();
}

uint32_t sInputEventState::ReadButtons() {
    const uint32_t down = buttons | buttonsPressed;
    buttonsPressed = 0;
    return down;
}

void sInputEventState::DropKeyPresses() { memset(keysPressed, 0, sizeof keysPressed); }

}  // namespace platform
