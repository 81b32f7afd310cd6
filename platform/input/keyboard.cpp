#include "platform/input/acquire_flag.h"
#include "platform/input/event_state.h"

namespace platform {
namespace {

// The key bytes follow the events at all times; reading them needs the device acquired. A key that
// went down since the last read reads as down even when it is up again already.
class cSdlKeyboard final : public InputKeyboard {
public:
    explicit cSdlKeyboard(sInputEventState* state) : state(state) {}

    InputResult Acquire() override {
        const InputResult result = acquired.Acquire();
        if (result == InputResult::OK) {
            state->DropKeyPresses();  // presses made while not acquired are not reported
        }
        return result;
    }
    InputResult Unacquire() override { return acquired.Unacquire(); }
    InputResult GetState(uint8_t keys[KEYBOARD_STATE_SIZE]) override {
        if (!acquired.IsAcquired()) {
            return InputResult::NOT_ACQUIRED;
        }
        state->ReadKeys(keys);
        return InputResult::OK;
    }

private:
    sInputEventState* state;
    cAcquireFlag acquired;
};

}  // namespace

std::unique_ptr<InputKeyboard> MakeKeyboard(sInputEventState* state) { return std::make_unique<cSdlKeyboard>(state); }

}  // namespace platform
