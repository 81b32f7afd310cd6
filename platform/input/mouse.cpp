#include <SDL.h>

#include "platform/input/acquire_flag.h"
#include "platform/input/event_state.h"

namespace platform {
namespace {

// Motion and wheel pile up in the event state until a read takes them; a button that went down
// since the last read reads as down even when it is up again already. The exclusive level holds
// the pointer through SDL's relative mode while acquired: on X11 SDL then reads XInput2 raw motion
// (or, without it, warps the pointer back to the window's centre and leaves the warp's own motion
// unreported), so motion goes on at the window's edge and the position SDL reports stays inside
// the window. Drivers without relative mode (offscreen) refuse it, and motion stays the pointer's.
class cSdlMouse final : public InputMouse {
public:
    explicit cSdlMouse(sInputEventState* state) : state(state) {}

    InputResult SetCooperativeLevel(SDL_Window* window, MouseCooperation level) override {
        EndAcquisitionLostToFocus();
        if (acquired.IsAcquired() || (level == MouseCooperation::EXCLUSIVE && window == nullptr)) {
            return InputResult::FAILED;
        }
        cooperation = level;
        return InputResult::OK;
    }
    InputResult Acquire() override {
        EndAcquisitionLostToFocus();
        const InputResult result = acquired.Acquire();
        if (result == InputResult::OK) {
            focusLossesAtAcquire = state->focusLosses;
            DropPendingMotion();  // motion and presses made while not acquired are not reported
            state->DropButtonPresses();
            if (IsExclusive()) {
                HoldPointer(true);
            }
        }
        return result;
    }
    InputResult Unacquire() override {
        if (acquired.IsAcquired() && IsExclusive()) {
            HoldPointer(false);
        }
        return acquired.Unacquire();
    }
    InputResult GetState(MouseState* mouse) override {
        if (EndAcquisitionLostToFocus()) {
            return InputResult::INPUT_LOST;
        }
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
    bool IsExclusive() const { return cooperation == MouseCooperation::EXCLUSIVE; }

    // An exclusive mouse is the foreground window's: a focus loss since it was acquired ends the
    // acquisition (and frees the pointer). True when it did so now.
    bool EndAcquisitionLostToFocus() {
        if (!IsExclusive() || !acquired.IsAcquired() || state->focusLosses == focusLossesAtAcquire) {
            return false;
        }
        Unacquire();
        return true;
    }

    static void HoldPointer(bool hold) {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            SDL_SetRelativeMouseMode(hold ? SDL_TRUE : SDL_FALSE);
        }
    }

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
    MouseCooperation cooperation = MouseCooperation::SHARED;
    uint32_t focusLossesAtAcquire = 0;
};

}  // namespace

std::unique_ptr<InputMouse> MakeMouse(sInputEventState* state) { return std::make_unique<cSdlMouse>(state); }

}  // namespace platform
