/*
 * Wraps one SDL joystick as an InputController. Acquire must succeed before Poll or GetState
 * return data. Poll refreshes SDL's joystick state, and GetState copies the current axes, hats and
 * buttons into a zeroed ControllerState. When the device is detached, Poll drops the acquisition
 * and the next Acquire tries to reopen a device with the same GUID.
 */
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/input/acquire_flag.h"
#include "platform/input/event_state.h"

namespace platform {
namespace {

constexpr int AXIS_COUNT = 6;  // x, y, z, rx, ry, rz
// At most this many hats, six axes and CONTROLLER_BUTTON_COUNT buttons are read; any extra ones on
// the device are ignored.
constexpr int HAT_COUNT = 4;

// Hundredths of degrees clockwise from up, POV_CENTERED when the hat rests.
uint32_t PovOfHat(uint8_t hat) {
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return POV_CENTERED;
    }
}

// One SDL joystick. Axes come in -32768..32767 and are reported in 0..65535; an axis the device
// lacks reads 0. A device that is unplugged reports INPUT_LOST until Acquire finds a device with
// the same GUID that no one has open.
class cSdlController final : public InputController {
public:
    // The GUID is captured at open so that Reopen can later look for the same kind of device.
    cSdlController(SDL_Joystick* joystick) : joystick(joystick), guid(SDL_JoystickGetGUID(joystick)) {}
    ~cSdlController() override { Close(); }

    InputResult Acquire() override {
        // A detached handle is replaced before the flag is set; if the controller is already
        // acquired, the flag returns ALREADY_ACQUIRED.
        if (!IsAttached() && !Reopen()) {
            return InputResult::INPUT_LOST;
        }
        return acquired.Acquire();
    }
    InputResult Unacquire() override { return acquired.Unacquire(); }
    InputResult Poll() override {
        if (!acquired.IsAcquired()) {
            return InputResult::NOT_ACQUIRED;
        }
        if (!IsAttached()) {
            // The caller must call Acquire again, and that call goes through Reopen.
            acquired.Unacquire();
            return InputResult::INPUT_LOST;
        }
        // Updates the state of all open joysticks, so a GetState after Poll sees current values.
        SDL_JoystickUpdate();
        return InputResult::OK;
    }
    InputResult GetState(ControllerState* state) override {
        if (!acquired.IsAcquired()) {
            return InputResult::NOT_ACQUIRED;
        }
        if (!IsAttached()) {
            return InputResult::INPUT_LOST;
        }
        *state = ControllerState{};
        ReadAxes(state);
        ReadHats(state);
        ReadButtons(state);
        return InputResult::OK;
    }

private:
    bool IsAttached() const { return joystick != nullptr && SDL_JoystickGetAttached(joystick) == SDL_TRUE; }

    void Close() {
        if (joystick != nullptr) {
            SDL_JoystickClose(joystick);
            joystick = nullptr;
        }
    }

    // Closes the stale handle first, and SDL_JoystickUpdate refreshes the device list before the
    // scan. The first listed device with the same GUID that no handle already has open is taken,
    // which may be another unit of the same model.
    bool Reopen() {
        Close();
        SDL_JoystickUpdate();
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            const bool sameKind = memcmp(SDL_JoystickGetDeviceGUID(index).data, guid.data, sizeof(guid.data)) == 0;
            const bool openElsewhere = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)) != nullptr;
            if (sameKind && !openElsewhere) {
                joystick = SDL_JoystickOpen(index);
                return joystick != nullptr;
            }
        }
        return false;
    }

    void ReadAxes(ControllerState* state) const {
        int32_t* axes[AXIS_COUNT] = {&state->x, &state->y, &state->z, &state->rx, &state->ry, &state->rz};
        // An SDL reading of -32768 becomes 0, 0 becomes 32768, and 32767 becomes 65535.
        const int count = std::min(AXIS_COUNT, SDL_JoystickNumAxes(joystick));
        for (int axis = 0; axis < count; ++axis) {
            *axes[axis] = SDL_JoystickGetAxis(joystick, axis) + 32768;
        }
    }

    void ReadHats(ControllerState* state) const {
        const int count = std::min(HAT_COUNT, SDL_JoystickNumHats(joystick));
        for (int hat = 0; hat < count; ++hat) {
            state->pov[hat] = PovOfHat(SDL_JoystickGetHat(joystick, hat));
        }
    }

    void ReadButtons(ControllerState* state) const {
        // Pressed buttons get KEY_DOWN_BIT and released ones get 0.
        const int count = std::min(CONTROLLER_BUTTON_COUNT, SDL_JoystickNumButtons(joystick));
        for (int button = 0; button < count; ++button) {
            state->buttons[button] = SDL_JoystickGetButton(joystick, button) != 0 ? KEY_DOWN_BIT : 0;
        }
    }

    SDL_Joystick* joystick;
    SDL_JoystickGUID guid;
    cAcquireFlag acquired;
};

}  // namespace

// Returns null when SDL cannot open the device at that index.
std::unique_ptr<InputController> MakeController(int deviceIndex) {
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (joystick == nullptr) {
        return nullptr;
    }
    return std::make_unique<cSdlController>(joystick);
}

}  // namespace platform
