#pragma once

// Opening a web address in the user's browser: the stand-in for the shell's "open".
namespace platform {

// True for an address that starts with "http://" or "https://" (any case) and holds no control
// characters; only such addresses are ever opened.
bool IsWebAddress(const char* address);
// Starts "xdg-open <address>" with an argument vector (no shell) and does not wait for it; the
// opener is reaped in the background when it ends, so no defunct child stays behind. True when
// the program was started; false for any other address or when starting fails.
bool OpenWebAddress(const char* address);

}  // namespace platform
