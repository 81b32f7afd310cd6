#pragma once
#include <cstdint>

struct SDL_Window;

// The main window and its message queue: the stand-in for the window class, CreateWindowEx,
// the message loop calls and DefWindowProc, over SDL2. One thread; the window procedure runs
// inside DispatchWindowMessage.
namespace platform {

using WindowHandle = SDL_Window*;  // the main window; null when none
using InstanceHandle = void*;      // the program instance; carries nothing on this platform

// Message numbers (our own numbering).
enum WindowMessageId : uint32_t {
    MESSAGE_NULL = 0,
    MESSAGE_CREATE,         // sent by CreateMainWindow before it returns
    MESSAGE_ACTIVATE,       // wParam: ACTIVATE_* state, ored with ACTIVATE_MINIMIZED
    MESSAGE_MOUSEACTIVATE,  // a click into the window
    MESSAGE_NCACTIVATE,     // the frame's activation (sent beside MESSAGE_ACTIVATE)
    MESSAGE_CLOSE,          // the window's close button, or the session asked the program to end
    MESSAGE_QUIT,           // posted by PostQuitMessage; never dispatched to the procedure
    MESSAGE_KEYDOWN,        // wParam: SDL key code, lParam: SDL scancode
    MESSAGE_KEYUP,          // wParam: SDL key code, lParam: SDL scancode
    MESSAGE_MOUSE,          // any mouse motion, button or wheel event
    MESSAGE_OTHER,          // any other system event (controllers, display changes)
};

// MESSAGE_ACTIVATE wParam: the low 16 bits give the state, ACTIVATE_MINIMIZED tells that the
// window is minimised at the same time.
constexpr intptr_t ACTIVATE_INACTIVE = 0;
constexpr intptr_t ACTIVATE_ACTIVE = 1;
constexpr intptr_t ACTIVATE_CLICKACTIVE = 2;
constexpr intptr_t ACTIVATE_MINIMIZED = 0x10000;

struct WindowMessage {
    WindowHandle window = nullptr;  // null for thread messages (MESSAGE_QUIT)
    uint32_t id = MESSAGE_NULL;
    intptr_t wParam = 0;
    intptr_t lParam = 0;
};

// The window procedure: called for every dispatched message; returns the message's result.
using WindowProcedure = intptr_t (*)(WindowHandle window, uint32_t message, intptr_t wParam, intptr_t lParam);

// Creates the borderless main window of width x height pixels at (x, y) in screen pixels (a
// negative position is allowed), hidden, with an OpenGL-capable surface on which the render
// device creates its own context. The procedure receives MESSAGE_CREATE before this returns.
// The icon is the one registered under iconId (see RegisterIconImage); none when not found.
// Null on failure (no video driver, no GL surface).
WindowHandle CreateMainWindow(const char* caption, int iconId, int x, int y, int width, int height,
                              WindowProcedure procedure);
void DestroyMainWindow(WindowHandle window);
void ShowMainWindow(WindowHandle window);

// Default handling of a message the procedure does not handle; returns 0.
intptr_t DefaultWindowProcedure(WindowHandle window, uint32_t message, intptr_t wParam, intptr_t lParam);

// Takes the next message without waiting; false when the queue is empty.
bool PeekWindowMessage(WindowMessage* message);
// Waits until a message arrives and takes it: 0 for MESSAGE_QUIT, -1 when waiting failed,
// else 1.
int GetWindowMessage(WindowMessage* message);
// Calls the procedure of the message's window; 0 for messages without a window.
intptr_t DispatchWindowMessage(const WindowMessage& message);
// Posts MESSAGE_QUIT (wParam = exitCode) to the queue. Safe from any thread.
void PostQuitMessage(int exitCode);
// Posts a message for the window to the queue. Safe from any thread; false when the queue is full.
bool PostWindowMessage(WindowHandle window, uint32_t id, intptr_t wParam, intptr_t lParam);

// Size of the primary display in pixels; 0 x 0 when no video driver is up.
void GetScreenSize(int* width, int* height);
// Shows or hides the system cursor over the window.
void ShowSystemCursor(bool show);

// Registers a window icon under a resource number: width x height pixels, 32-bit ARGB, rows top
// first. The pixels are copied. A second image under the same number replaces the first.
void RegisterIconImage(int iconId, int width, int height, const uint32_t* argbPixels);

}  // namespace platform
