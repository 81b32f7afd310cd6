#include <cstring>

#include "platform/input/acquire_flag.h"
#include "platform/input/event_state.h"

namespace platform {
namespace {

// The key bytes follow the events at all times; reading them needs the device acquired.
class cSdlKeyboard final : public InputKeyboard {
public:
    explicit cSdlKeyboard(const sInputEventState* state) : state(state) {}

    InputResult Acquire() override { return acquired.Acquire(); }
    InputResult Unacquire() override { return acquired.Unacquire(); }
    InputResult GetState(uint8_t keys[KEYBOARD_STATE_SIZE]) override {
        if (!acquired.IsAcquired()) {
            return InputResult::NOT_ACQUIRED;
        }
        memcpy(keys, state->keys, KEYBOARD_STATE_SIZE);
        return InputResult::OK;
    }

private:
    const sInputEventState* state;
    cAcquireFlag acquired;
};

}  // namespace

std::unique_ptr<InputKeyboard> MakeKeyboard(sInputEventState* state) { return std::make_unique<cSdlKeyboard>(state); }

}  // namespace platform
