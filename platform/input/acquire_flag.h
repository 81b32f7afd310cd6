#pragma once
#include "platform/input/input_device.h"

// The acquired state every device keeps (private to the devices): a second Acquire changes nothing.
namespace platform {

class cAcquireFlag {
public:
    InputResult Acquire() {
        if (acquired) {
            return InputResult::ALREADY_ACQUIRED;
        }
        acquired = true;
        return InputResult::OK;
    }
    InputResult Unacquire() {
        acquired = false;
        return InputResult::OK;
    }
    bool IsAcquired() const { return acquired; }

private:
    bool acquired = false;
};

}  // namespace platform
