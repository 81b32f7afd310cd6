#pragma once
#include "platform/system/window.h"

// What the application framework asks of the graphics engine. The engine library sits above the
// framework, so it fills this seam: the program registers the engine's service before the
// framework starts. With none registered the framework creates no engine and draws nothing.
class cOrlen_ENGINE_SERVICE {
public:
    virtual ~cOrlen_ENGINE_SERVICE() = default;
    // Creates the engine on the window; false when that fails or an engine exists already.
    virtual bool Create(platform::WindowHandle window, platform::InstanceHandle instance, bool fullscreen, int width,
                        int height, int bitsPerPixel, bool vsync) = 0;
    // Destroys the engine made by Create; nothing when there is none.
    virtual void Release() = 0;
    virtual void EnableFog(bool enable) = 0;
    virtual void BeginFrame() = 0;
    virtual void RenderScene() = 0;
    virtual void EndFrame() = 0;  // presents
    virtual void Pause() = 0;     // the engine's frame clock stops
    virtual void Resume() = 0;
    virtual bool IsPaused() = 0;
    virtual float GetFrameTime() = 0;      // seconds of the last frame
    virtual float GetAnimationStep() = 0;  // seconds, at most 1, 0 while paused
};

// Registers the engine service (not owned; null unregisters). Call before the framework's
// Execute; the service must outlive it.
void RegisterEngineService(cOrlen_ENGINE_SERVICE* service);
cOrlen_ENGINE_SERVICE* GetEngineService();
