#pragma once

namespace platform {

// Text for an attached debugger: written to stderr as it is.
void WriteDebugString(const char* text);

}  // namespace platform
