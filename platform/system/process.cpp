/*
 * Ends the process with std::exit, first passing the code to a hook when one is set; a throwing
 * hook skips the exit.
 */
#include "platform/system/process.h"

#include <cstdlib>

namespace platform {
namespace {

std::function<void(int)>& Hook() {
    static std::function<void(int)> hook;
    return hook;
}

}  // namespace

void ExitProgram(int code) {
    if (Hook()) {
        Hook()(code);
    }
    std::exit(code);
}

void SetExitHook(std::function<void(int)> hook) { Hook() = std::move(hook); }

}  // namespace platform
