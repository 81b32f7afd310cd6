/*
 * Reports a message on stderr and then either passes it to a settable hook or shows an SDL error
 * box. The hook lives in a function-local static shared by ShowMessageBox and SetMessageBoxHook.
 * No box appears on screen when no display variable is set or SDL is told to render off screen.
 */
#include "platform/system/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::function<void(const sMessageBox&)>& Hook() {
    static std::function<void(const sMessageBox&)> hook;
    return hook;
}

// A display is present when X11 or Wayland is reachable and SDL is not told to draw off screen.
bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        return false;
    }
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

}  // namespace

void ShowMessageBox(SDL_Window* owner, const char* text, const char* caption, bool systemModal) {
    std::fprintf(stderr, "%s: %s", caption, text);
    const size_t length = std::strlen(text);
    // Adds a newline only when the text lacks one, so each box ends exactly one stderr line.
    if (length == 0 || text[length - 1] != '\n') {
        std::fputc('\n', stderr);
    }
    std::fflush(stderr);
    if (Hook()) {
        Hook()(sMessageBox{caption, text, systemModal});
        return;
    }
    if (HasDisplay()) {
        // Without a display the stderr line is the only trace.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, owner);
    }
}

void SetMessageBoxHook(std::function<void(const sMessageBox&)> hook) { Hook() = std::move(hook); }

}  // namespace platform
