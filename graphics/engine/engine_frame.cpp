// One frame: BeginFrame, RenderScene and EndFrame, and the frame clock.
#include "environment/sky.h"
#include "environment/terrain.h"
#include "foundation/base/timer.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/render_queue.h"
#include "graphics/engine/vertex_buffer.h"
#include "platform/render/device.h"

using namespace render;

// Camera, sky and terrain are updated before the device-lost check, so they advance even on frames
// that draw nothing.
void cTavik_ENGINE::BeginFrame() {
    if (activeCamera != nullptr) {
        activeCamera->Update();
        device->SetTransform(TransformType::Projection, &activeCamera->GetProjection());
        device->SetTransform(TransformType::View, &activeCamera->GetView());
    }
    cLomar_VECTOR3 cameraPosition;
    if (activeCamera != nullptr) activeCamera->GetPosition(&cameraPosition);
    if (sky != nullptr && activeCamera != nullptr) sky->Update(&cameraPosition, animationStep);
    if (terrain != nullptr) {
        terrain->UpdateVisibility(false);
        if (sky != nullptr)
            terrain->UpdateLighting(sky->GetLightColor(), sky->GetHour(), sky->GetSunrise(), sky->GetSunset());
    }
    HandleDeviceLost();
    if (deviceLost) return;
    // The counters reset only on frames that will draw, so a lost frame keeps the last values.
    triangleCount = objectCount = materialChangeCount = vertexCount = 0;
    device->ShowCursor(false);
    uint32_t clearFlags = clear::ZBuffer;
    // With clearColor 0x00FF0000 only depth is cleared. With 0xFFFF0000 the colour buffer is
    // cleared too.
    if ((clearColor >> 24) != 0) clearFlags |= clear::Target;
    device->Clear(0, nullptr, clearFlags, clearColor, 1.0f, 0);
    device->BeginScene();
    SetupLights();
    device->SetRenderState(RenderState::Clipping, 1);
    device->SetRenderState(RenderState::FogEnable, fogEnabled ? 1 : 0);
    if (sky != nullptr && activeCamera != nullptr) sky->Update(&cameraPosition, animationStep);
}

void cTavik_ENGINE::RenderScene() {
    if (deviceLost) return;
    // The stopwatch spans the sky, terrain, queued meshes and animated meshes, and the result is
    // stored as statistic 1.
    cLomar_TIMER stopwatch;
    if (sky != nullptr) sky->Render();
    if (terrain != nullptr) terrain->Render();
    device->SetVertexShader(fvf::kMeshVertex);
    device->SetRenderState(RenderState::FogEnable, 1);
    device->SetRenderState(RenderState::FogVertexMode, fog::Linear);
    if (activeCamera != nullptr) QueueMeshInstances();
    renderQueue->Draw();
    DrawAnimatedMeshes();
    SetStatistic(1, float(stopwatch.GetElapsed()));
    device->SetRenderState(RenderState::FogEnable, 0);
    device->SetRenderState(RenderState::Clipping, 1);
    // The auto-draw vertex buffers are drawn with an identity world transform and the mesh vertex
    // format.
    device->SetTransform(TransformType::World, &worldIdentity);
    device->SetVertexShader(fvf::kMeshVertex);
    for (uint32_t i = 0; i < vertexBufferCount; ++i)
        if (vertexBuffers[i]->IsAutoDraw()) vertexBuffers[i]->DrawAll();
    UpdateParticleSystems();
    DrawBillboards();
    DrawScreenQuads();
    // The sun is drawn last, after billboards and screen quads.
    if (sky != nullptr) sky->RenderSun();
}

void cTavik_ENGINE::EndFrame() {
    if (deviceLost) return;
    device->EndScene();
    if (presentEnabled) device->Present(nullptr, nullptr, nullptr, nullptr);
    double now = Now();
    double elapsed = now - lastFrameStamp;
    // A 2.5 s gap between frames is stored as 1.0.
    frameTime = elapsed > 1.0 ? 1.0f : float(elapsed);
    lastFrameStamp = now;
    // While paused, the step is 0, so the sky does not advance even though the frame time is still
    // measured.
    animationStep = paused ? 0.0f : frameTime;
}
