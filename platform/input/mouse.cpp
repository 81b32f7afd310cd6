#include <SDL.h>

#include "platform/input/acquire_flag.h"
#include "platform/input/event_state.h"

namespace platform {
namespace {

// Motion and wheel pile up in the event state until a read takes them; a button that went down
// since the last read reads as down even when it is up again already.
class cSdlMouse final : public InputMouse {
public:
    explicit cSdlMouse(sInputEventState* state) : state(state) {}

    InputResult Acquire() override {
        const InputResult result = acquired.Acquire();
        if (result == InputResult::OK) {
            DropPendingMotion();  // motion and presses made while not acquired are not reported
            state->DropButtonPresses();
        }
        return result;
    }
    InputResult Unacquire() override { return acquired.Unacquire(); }
    InputResult GetState(MouseState* mouse) override {
        if (!acquired.IsAcquired()) {
            return InputResult::NOT_ACQUIRED;
        }
        *mouse = MouseState{};
        mouse->dx = state->motionX;
        mouse->dy = state->motionY;
        mouse->wheel = state->wheel;
        const uint32_t buttons = state->ReadButtons();
        for (int button = 0; button < MOUSE_BUTTON_COUNT; ++button) {
            mouse->buttons[button] = (buttons & (1u << button)) != 0 ? KEY_DOWN_BIT : 0;
        }
        DropPendingMotion();
        return InputResult::OK;
    }
    void GetCursorPosition(SDL_Window* window, int* x, int* y) override {
        *x = state->cursorX;
        *y = state->cursorY;
        ScaleToBackBuffer(window, x, y);
    }

private:
    void DropPendingMotion() {
        state->motionX = 0;
        state->motionY = 0;
        state->wheel = 0;
    }

    // Window coordinates to drawable pixels (they differ on high-density displays).
    static void ScaleToBackBuffer(SDL_Window* window, int* x, int* y) {
        if (window == nullptr) {
            return;
        }
        int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
        if (windowWidth > 0 && windowHeight > 0 && pixelWidth > 0 && pixelHeight > 0) {
            *x = static_cast<int>(static_cast<int64_t>(*x) * pixelWidth / windowWidth);
            *y = static_cast<int>(static_cast<int64_t>(*y) * pixelHeight / windowHeight);
        }
    }

    sInputEventState* state;
    cAcquireFlag acquired;
};

}  // namespace

std::unique_ptr<InputMouse> MakeMouse(sInputEventState* state) { return std::make_unique<cSdlMouse>(state); }

}  // namespace platform
