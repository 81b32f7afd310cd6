// The message pump, the window procedure and the per-frame services of the application.
#include "foundation/app/application.h"
#include "foundation/app/engine_service.h"
#include "foundation/app/input.h"
#include "foundation/app/media_player.h"
#include "foundation/app/sound_manager.h"

bool cOrlen_APPLICATION::PumpMessages() {
    if (!DrainMessages()) {
        return false;
    }
    if (active != 0) {
        RunFrameServices();
    }
    return closeRequested == 0;
}

// Peeks while active and waits while inactive, reading the flag before each message, so an
// activation in the middle of the drain switches to peeking. An inactive window with a close
// request does not wait. False when a quit message came: in either mode it ends the program.
bool cOrlen_APPLICATION::DrainMessages() {
    platform::WindowMessage message;
    for (;;) {
        if (active == 0 && closeRequested != 0) {
            return true;  // nothing left to wait for: the pass reports the close
        }
        if (active != 0) {
            if (!platform::PeekWindowMessage(&message)) {
                return true;
            }
        } else if (platform::GetWindowMessage(&message) <= 0) {
            return message.id != platform::MESSAGE_QUIT;
        }
        if (message.id == platform::MESSAGE_QUIT) {
            return false;
        }
        platform::DispatchWindowMessage(message);
    }
}

void cOrlen_APPLICATION::RunFrameServices() {
    if ((flags & APP_INPUT) != 0 && cOrlen_INPUT::GetInstance() != nullptr) {
        cOrlen_INPUT::GetInstance()->Update();
    }
    if ((flags & APP_SOUND) != 0 && cOrlen_SOUND_MANAGER::GetInstance() != nullptr) {
        cOrlen_SOUND_MANAGER::GetInstance()->Update();
    }
    if ((flags & APP_MEDIA) != 0 && cOrlen_MEDIA_PLAYER::GetInstance() != nullptr) {
        cOrlen_MEDIA_PLAYER::GetInstance()->Update();
    }
    if ((flags & APP_GRAPHICS) != 0 && engine != nullptr) {
        engine->BeginFrame();
        Render(0);
        engine->RenderScene();
        Render(1);
        engine->EndFrame();
    }
}

intptr_t cOrlen_APPLICATION::WindowProc(platform::WindowHandle window, uint32_t message, intptr_t wParam,
                                        intptr_t lParam) {
    cOrlen_APPLICATION* application = GetInstance();
    if (application == nullptr) {
        return 1;
    }
    return application->HandleMessage(window, message, wParam, lParam);
}

intptr_t cOrlen_APPLICATION::HandleMessage(platform::WindowHandle messageWindow, uint32_t message, intptr_t wParam,
                                           intptr_t lParam) {
    switch (message) {
    case platform::MESSAGE_CREATE:
        return 1;  // the window keeps the system's standard arrow cursor
    case platform::MESSAGE_ACTIVATE:
        OnActivateMessage(wParam);
        return 1;
    case platform::MESSAGE_MOUSEACTIVATE:
    case platform::MESSAGE_NCACTIVATE:
    case platform::MESSAGE_KEYDOWN:
        return 1;
    case platform::MESSAGE_CLOSE:
        closeRequested = 1;
        return 1;
    default:
        return platform::DefaultWindowProcedure(messageWindow, message, wParam, lParam);
    }
}

// Active only for an activation while not minimised; the input module hears every activation
// and deactivation, minimised or not.
void cOrlen_APPLICATION::OnActivateMessage(intptr_t wParam) {
    const bool activated = (wParam & 0xFFFF) != platform::ACTIVATE_INACTIVE;
    const bool minimized = (wParam & platform::ACTIVATE_MINIMIZED) != 0;
    active = (activated && !minimized) ? 1 : 0;
    if ((flags & APP_INPUT) != 0 && cOrlen_INPUT::GetInstance() != nullptr) {
        cOrlen_INPUT::GetInstance()->OnActivate(activated);
    }
    OnActivate(active != 0);
    if (engine != nullptr) {
        if (active != 0) {
            engine->Resume();
        } else {
            engine->Pause();
        }
    }
}
