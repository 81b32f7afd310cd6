/*
 * Runs a single SDL2 window and turns SDL's event queue into WindowMessage values for a
 * Windows-style message loop. All state lives at file level. mainWindow holds the one window, its
 * procedure and the direction of the last activation. iconImages holds icons until a window is
 * created. postedEventType is the user event type that carries posted messages. CreateMainWindow
 * must come first: it starts SDL video, which also brings up the event queue, and until then the
 * peek, get and post calls return failure. TranslateEvent turns each event into a message, which
 * reaches the procedure only through DispatchWindowMessage.
 */
#include "platform/system/window.h"

#include <SDL.h>

#include <map>
#include <vector>

namespace platform {
namespace {

struct sIconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // ARGB, rows top first
};

struct sMainWindow {
    WindowHandle window = nullptr;
    WindowProcedure procedure = nullptr;
    bool deactivated = false;  // the last activation message from the system was a deactivation
};

sMainWindow mainWindow;
std::map<int, sIconImage> iconImages;
uint32_t postedEventType = 0;  // SDL user event carrying a posted message; 0 until registered

// SDL's event types are registered once per process; (uint32_t)-1 when none are left.
uint32_t PostedEventType() {
    // A failed registration stores (uint32_t)-1, which is nonzero, so registration is not tried
    // again.
    if (postedEventType == 0) {
        postedEventType = SDL_RegisterEvents(1);
    }
    return postedEventType;
}

void SetGlSurfaceAttributes() {
    // These attributes must be set before SDL_CreateWindow, since they apply to windows created
    // after them.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

void ApplyIcon(WindowHandle window, int iconId) {
    // Ids are masked to their low 16 bits here and in RegisterIconImage, so 0x10065 and 0x65 name
    // the same icon.
    const auto found = iconImages.find(iconId & 0xFFFF);
    if (found == iconImages.end()) {
        return;
    }
    sIconImage& image = found->second;
    // The surface borrows image.pixels without copying them, with a pitch of width × 4 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

bool IsMinimized(WindowHandle window) {
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
}

// One deactivation per activation, as the input module's acquisition count expects: SDL reports
// a minimise both as a focus loss and as a minimise, and the second one is not passed on.
WindowMessage ActivationMessage(WindowHandle window, intptr_t state) {
    // The mask drops ACTIVATE_MINIMIZED, so INACTIVE | MINIMIZED also counts as a deactivation.
    // Trace of a minimise: FOCUS_LOST passes and sets deactivated, the MINIMIZED that follows
    // becomes MESSAGE_OTHER, and FOCUS_GAINED passes again and clears the flag.
    const bool deactivation = (state & 0xFFFF) == ACTIVATE_INACTIVE;
    if (deactivation && mainWindow.deactivated) {
        return WindowMessage{window, MESSAGE_OTHER, 0, 0};
    }
    mainWindow.deactivated = deactivation;
    // An activation that arrives while the window is still minimised carries ACTIVATE_MINIMIZED.
    if (!deactivation && IsMinimized(window)) {
        state |= ACTIVATE_MINIMIZED;
    }
    return WindowMessage{window, MESSAGE_ACTIVATE, state, 0};
}

WindowMessage TranslateWindowEvent(const SDL_WindowEvent& event) {
    // Every window event is credited to the main window; the event's windowID is not consulted.
    WindowHandle window = mainWindow.window;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        return WindowMessage{window, MESSAGE_CLOSE, 0, 0};
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        return ActivationMessage(window, ACTIVATE_ACTIVE);
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return ActivationMessage(window, ACTIVATE_INACTIVE);
    case SDL_WINDOWEVENT_MINIMIZED:
        return ActivationMessage(window, ACTIVATE_INACTIVE | ACTIVATE_MINIMIZED);
    case SDL_WINDOWEVENT_RESTORED:
        // A restore without keyboard focus sends no activation.
        if (window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0) {
            return ActivationMessage(window, ACTIVATE_ACTIVE);
        }
        return WindowMessage{window, MESSAGE_OTHER, 0, 0};
    default:
        return WindowMessage{window, MESSAGE_OTHER, 0, 0};
    }
}

WindowMessage TranslatePostedEvent(const SDL_UserEvent& event) {
    const uint32_t id = static_cast<uint32_t>(event.code);
    // Quit messages are thread messages and get no window. An id of a destroyed window also
    // resolves to null, so such messages are never dispatched.
    WindowHandle window = id == MESSAGE_QUIT ? nullptr : SDL_GetWindowFromID(event.windowID);
    // wParam and lParam travel in the two pointer fields, which keeps their full intptr_t width.
    return WindowMessage{window, id, reinterpret_cast<intptr_t>(event.data1), reinterpret_cast<intptr_t>(event.data2)};
}

WindowMessage TranslateEvent(const SDL_Event& event) {
    WindowHandle window = mainWindow.window;
    // Registered user types are not among the fixed cases below, so they are checked first. The
    // zero test keeps this check out until the first post has registered the type.
    if (postedEventType != 0 && event.type == postedEventType) {
        return TranslatePostedEvent(event.user);
    }
    switch (event.type) {
    case SDL_QUIT:  // the session asks the program to end: handled like the close button
        return WindowMessage{window, MESSAGE_CLOSE, 0, 0};
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(event.window);
    case SDL_KEYDOWN:
        return WindowMessage{window, MESSAGE_KEYDOWN, event.key.keysym.sym, event.key.keysym.scancode};
    case SDL_KEYUP:
        return WindowMessage{window, MESSAGE_KEYUP, event.key.keysym.sym, event.key.keysym.scancode};
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return WindowMessage{window, MESSAGE_MOUSE, 0, 0};
    default:
        return WindowMessage{window, MESSAGE_OTHER, 0, 0};
    }
}

bool PushPosted(WindowHandle window, uint32_t id, intptr_t wParam, intptr_t lParam) {
    const uint32_t type = PostedEventType();
    // Posting fails when no event type could be registered or the event subsystem is not up, for
    // example before CreateMainWindow.
    if (type == static_cast<uint32_t>(-1) || SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return false;
    }
    SDL_Event event{};
    event.type = type;
    event.user.code = static_cast<Sint32>(id);
    event.user.windowID = window != nullptr ? SDL_GetWindowID(window) : 0;
    event.user.data1 = reinterpret_cast<void*>(wParam);
    event.user.data2 = reinterpret_cast<void*>(lParam);
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter dropped it and a negative
    // value on error; only 1 counts as success.
    return SDL_PushEvent(&event) == 1;
}

}  // namespace

WindowHandle CreateMainWindow(const char* caption, int iconId, int x, int y, int width, int height,
                              WindowProcedure procedure) {
    // Only one main window exists at a time; a second call returns null and leaves the first
    // window alone.
    if (mainWindow.window != nullptr || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return nullptr;
    }
    SetGlSurfaceAttributes();
    const uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    WindowHandle window = SDL_CreateWindow(caption, x, y, width, height, flags);
    if (window == nullptr) {
        // Each successful SDL_InitSubSystem here is paired with one SDL_QuitSubSystem, either on
        // this failure path or in DestroyMainWindow.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    ApplyIcon(window, iconId);
    // mainWindow is set before MESSAGE_CREATE, so messages dispatched while the procedure handles
    // it already reach the procedure. The assignment also clears deactivated.
    mainWindow = sMainWindow{window, procedure};
    if (procedure != nullptr) {
        // MESSAGE_CREATE goes straight to the procedure; it is not queued.
        procedure(window, MESSAGE_CREATE, 0, 0);
    }
    return window;
}

void DestroyMainWindow(WindowHandle window) {
    // Handles other than the current main window are ignored. Resetting mainWindow afterwards lets
    // CreateMainWindow run again.
    if (window == nullptr || window != mainWindow.window) {
        return;
    }
    SDL_DestroyWindow(window);
    mainWindow = sMainWindow{};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void ShowMainWindow(WindowHandle window) {
    if (window != nullptr) {
        SDL_ShowWindow(window);
    }
}

intptr_t DefaultWindowProcedure(WindowHandle, uint32_t, intptr_t, intptr_t) { return 0; }

bool PeekWindowMessage(WindowMessage* message) {
    SDL_Event event;
    // Checking SDL_WasInit first makes this return a plain false before any window exists.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 || SDL_PollEvent(&event) == 0) {
        return false;
    }
    *message = TranslateEvent(event);
    return true;
}

int GetWindowMessage(WindowMessage* message) {
    SDL_Event event;
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 || SDL_WaitEvent(&event) == 0) {
        return -1;
    }
    *message = TranslateEvent(event);
    // Only MESSAGE_QUIT gives 0. A MESSAGE_CLOSE made from SDL_QUIT gives 1 and still needs
    // dispatching.
    return message->id == MESSAGE_QUIT ? 0 : 1;
}

intptr_t DispatchWindowMessage(const WindowMessage& message) {
    // Thread messages (null window) and messages for any window but the current one return 0
    // without calling the procedure.
    if (message.window == nullptr || message.window != mainWindow.window || mainWindow.procedure == nullptr) {
        return 0;
    }
    return mainWindow.procedure(message.window, message.id, message.wParam, message.lParam);
}

// The post's result is dropped, so a quit posted before the event subsystem is up is lost.
void PostQuitMessage(int exitCode) { PushPosted(nullptr, MESSAGE_QUIT, exitCode, 0); }

bool PostWindowMessage(WindowHandle window, uint32_t id, intptr_t wParam, intptr_t lParam) {
    return PushPosted(window, id, wParam, lParam);
}

void GetScreenSize(int* width, int* height) {
    *width = 0;
    *height = 0;
    // Video is started just for this query and stopped again below. Display 0 is the primary
    // display.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return;
    }
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *width = mode.w;
        *height = mode.h;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void ShowSystemCursor(bool show) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

void RegisterIconImage(int iconId, int width, int height, const uint32_t* argbPixels) {
    // Invalid sizes or null pixels register nothing and keep any earlier image under that id.
    if (width <= 0 || height <= 0 || argbPixels == nullptr) {
        return;
    }
    sIconImage& image = iconImages[iconId & 0xFFFF];
    image.width = width;
    image.height = height;
    // The pixel count is computed in size_t so a large width × height does not overflow int. Icons
    // are applied only in CreateMainWindow, so an image registered later does not change a window
    // that already exists.
    image.pixels.assign(argbPixels, argbPixels + static_cast<size_t>(width) * static_cast<size_t>(height));
}

}  // namespace platform
