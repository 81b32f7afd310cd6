#pragma once
#include <functional>

namespace platform {

// Ends the program with the code (static destructors run). When an exit hook is set it is called
// first; a hook may leave by throwing (tests turn a fatal error into a catchable event that way).
[[noreturn]] void ExitProgram(int code);

// An empty hook restores the plain exit.
void SetExitHook(std::function<void(int)> hook);

}  // namespace platform
