// The framework's engine seam, filled by the graphics engine.
#include "graphics/engine/engine_service.h"

#include "foundation/app/engine_service.h"
#include "graphics/engine/engine.h"

namespace {

// Each call forwards to the engine singleton returned by cTavik_ENGINE::Get.
class cENGINE_SERVICE final : public cOrlen_ENGINE_SERVICE {
public:
    bool Create(platform::WindowHandle window, platform::InstanceHandle instance, bool fullscreen, int width,
                int height, int bitsPerPixel, bool vsync) override {
        // Success means the engine's Create returned an engine.
        return cTavik_ENGINE::Create(window, instance, fullscreen, width, height, bitsPerPixel, vsync) != nullptr;
    }
    // Release deletes the singleton itself.
    void Release() override { delete cTavik_ENGINE::Get(); }
    void EnableFog(bool enable) override { Engine()->EnableFog(enable); }
    void BeginFrame() override { Engine()->BeginFrame(); }
    void RenderScene() override { Engine()->RenderScene(); }
    void EndFrame() override { Engine()->EndFrame(); }
    void Pause() override { Engine()->Pause(); }
    void Resume() override { Engine()->Resume(); }
    // Reads the engine's paused field directly rather than through a method.
    bool IsPaused() override { return Engine()->paused; }
    float GetFrameTime() override { return Engine()->GetFrameTime(); }
    float GetAnimationStep() override { return Engine()->GetAnimationStep(); }

private:
    // The framework calls these only between a successful Create and Release.
    static cTavik_ENGINE* Engine() { return cTavik_ENGINE::Get(); }
};

}  // namespace

void RegisterGraphicsEngine() {
    // A single function-local instance lives until the program ends, so calling this again
    // registers the same object.
    static cENGINE_SERVICE service;
    RegisterEngineService(&service);
}
