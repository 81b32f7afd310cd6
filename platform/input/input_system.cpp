/*
 * Creates the SDL-backed device factory, which owns the one event state shared by the keyboard and
 * mouse it makes and feeds that state from an SDL event watch.
 */
#include <SDL.h>

#include "platform/input/event_state.h"

namespace platform {
namespace {

class cSdlInputSystem final : public InputSystem {
public:
    // The watch runs Apply as each event enters the queue, so the state follows events without
    // anyone polling them.
    cSdlInputSystem() { SDL_AddEventWatch(&cSdlInputSystem::Watch, &state); }
    ~cSdlInputSystem() override {
        SDL_DelEventWatch(&cSdlInputSystem::Watch, &state);
        // Balances the SDL_InitSubSystem call made in Create.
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

std::unique_ptr<InputSystem> InputSystem::Create() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) != 0) {
        return nullptr;
    }
    return std::make_unique<cSdlInputSystem>();
}

}  // namespace platform
