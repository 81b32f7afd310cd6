/*
 * Serves as the demo's engine through SDL. Create makes a GL context on the given window and looks
 * up glClearColor and glClear by name. BeginFrame clears to a green that follows a sine of elapsed
 * time. EndFrame swaps buffers and records the time since the previous EndFrame.
 */
#include "tools/demo/demo_engine.h"

#include <SDL.h>

#include <cmath>

#include "platform/system/clock.h"

namespace {
constexpr unsigned int GL_COLOR_BUFFER_BIT_VALUE = 0x4000;
}

bool cDEMO_ENGINE::Create(platform::WindowHandle newWindow, platform::InstanceHandle, bool, int, int, int, bool) {
    // A second Create while a context exists is refused, as is a null window.
    if (context != nullptr || newWindow == nullptr) {
        return false;
    }
    context = SDL_GL_CreateContext(newWindow);
    if (context == nullptr) {
        return false;
    }
    window = newWindow;
    clearColor = reinterpret_cast<ClearColorFunction>(SDL_GL_GetProcAddress("glClearColor"));
    clear = reinterpret_cast<ClearFunction>(SDL_GL_GetProcAddress("glClear"));
    startTime = platform::MonotonicSeconds();
    lastFrame = startTime;
    return true;
}

void cDEMO_ENGINE::Release() {
    if (context != nullptr) {
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    window = nullptr;
}

void cDEMO_ENGINE::BeginFrame() {
    if (clearColor == nullptr || clear == nullptr) {
        return;
    }
    const double t = platform::MonotonicSeconds() - startTime;
    // pulse runs from 0 to 1 with a period of pi seconds, so green moves between 0.2 and 0.5.
    const float pulse = static_cast<float>(0.5 + 0.5 * std::sin(t * 2.0));
    clearColor(0.1f, 0.2f + 0.3f * pulse, 0.4f, 1.0f);
    clear(GL_COLOR_BUFFER_BIT_VALUE);
}

void cDEMO_ENGINE::EndFrame() {
    if (window != nullptr) {
        SDL_GL_SwapWindow(window);
    }
    const double now = platform::MonotonicSeconds();
    frameTime = static_cast<float>(now - lastFrame);
    lastFrame = now;
}
