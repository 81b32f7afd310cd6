#pragma once
#include <functional>
#include <string>

struct SDL_Window;

namespace platform {

struct sMessageBox {
    std::string caption;
    std::string text;
    bool systemModal;
};

// Shows a box with an OK button and returns when it is closed. Every box is written to stderr;
// it is also shown on screen (SDL_ShowSimpleMessageBox) when a display is present and no hook
// is set. owner may be null.
void ShowMessageBox(SDL_Window* owner, const char* text, const char* caption, bool systemModal);

// While set, boxes go to the hook instead of the screen (stderr still gets them). An empty hook
// restores the screen.
void SetMessageBoxHook(std::function<void(const sMessageBox&)> hook);

}  // namespace platform
