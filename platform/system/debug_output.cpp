/*
 * Sends debugger text to stderr, flushing so it appears at once.
 */
#include "platform/system/debug_output.h"

#include <cstdio>

namespace platform {

void WriteDebugString(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

}  // namespace platform
