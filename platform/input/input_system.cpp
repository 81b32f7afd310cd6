#include <SDL.h>

#include "platform/input/event_state.h"

namespace platform {
namespace {

// Mouse button number of an SDL button: 0 left, 1 right, 2 middle, then the extra buttons.
int MouseButtonNumber(uint8_t sdlButton) {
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

void SetKey(uint8_t* keys, int scancode, bool down) {
    const int number = KeyNumberOfScancode(scancode);
    if (number != 0) {
        keys[number] = down ? KEY_DOWN_BIT : 0;
    }
}

void SetButton(uint32_t* buttons, uint8_t sdlButton, bool down) {
    const int number = MouseButtonNumber(sdlButton);
    if (number < 0 || number >= MOUSE_BUTTON_COUNT) {
        return;
    }
    const uint32_t bit = 1u << number;
    *buttons = down ? (*buttons | bit) : (*buttons & ~bit);
}

class cSdlInputSystem final : public InputSystem {
public:
    cSdlInputSystem() { SDL_AddEventWatch(&cSdlInputSystem::Watch, &state); }
    ~cSdlInputSystem() override {
        SDL_DelEventWatch(&cSdlInputSystem::Watch, &state);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS);
    }

    std::unique_ptr<InputKeyboard> CreateKeyboard() override { return MakeKeyboard(&state); }
    std::unique_ptr<InputMouse> CreateMouse() override { return MakeMouse(&state); }
    int GetControllerCount() override { return SDL_NumJoysticks(); }
    std::unique_ptr<InputController> CreateController(int index) override { return MakeController(index); }

private:
    static int Watch(void* data, SDL_Event* event) {
        static_cast<sInputEventState*>(data)->Apply(*event);
        return 0;
    }

    sInputEventState state;
};

}  // namespace

void sInputEventState::Apply(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        SetKey(keys, event.key.keysym.scancode, event.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEMOTION:
        motionX += event.motion.xrel;
        motionY += event.motion.yrel;
        cursorX = event.motion.x;
        cursorY = event.motion.y;
        cursorWindowId = event.motion.windowID;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        SetButton(&buttons, event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL: {
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        wheel += notches * WHEEL_DELTA;
        break;
    }
    default:
        break;
    }
}

std::unique_ptr<InputSystem> InputSystem::Create() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) != 0) {
        return nullptr;
    }
    return std::make_unique<cSdlInputSystem>();
}

}  // namespace platform
