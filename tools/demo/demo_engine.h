#pragma once
#include "foundation/app/engine_service.h"

// Stands in for the graphics engine in the demo: a GL context on the framework's window whose
// frames only clear the back buffer to a colour that pulses with time.
class cDEMO_ENGINE : public cOrlen_ENGINE_SERVICE {
public:
    bool Create(platform::WindowHandle window, platform::InstanceHandle instance, bool fullscreen, int width,
                int height, int bitsPerPixel, bool vsync) override;
    void Release() override;
    void EnableFog(bool) override {}
    void BeginFrame() override;
    void RenderScene() override {}
    void EndFrame() override;
    void Pause() override { paused = true; }
    void Resume() override { paused = false; }
    bool IsPaused() override { return paused; }
    float GetFrameTime() override { return frameTime; }
    float GetAnimationStep() override { return paused ? 0.0f : (frameTime < 1.0f ? frameTime : 1.0f); }

private:
    using ClearColorFunction = void (*)(float red, float green, float blue, float alpha);
    using ClearFunction = void (*)(unsigned int mask);

    platform::WindowHandle window = nullptr;
    void* context = nullptr;  // the GL context, null when none
    ClearColorFunction clearColor = nullptr;
    ClearFunction clear = nullptr;
    double startTime = 0;  // seconds
    double lastFrame = 0;  // seconds
    float frameTime = 0;   // seconds
    bool paused = false;
};
