// The camera and light tables, the per-frame light setup and the light ramp.
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/light.h"
#include "platform/render/device.h"

namespace {

// Moves every entry after `index` down one place, renumbering the moved objects.
template <typename T>
void Compact(T** table, uint32_t* count, int index) {
    // An index outside the table is ignored.
    if (index < 0 || uint32_t(index) >= *count) return;
    // With count 4 and index 1, entries 2 and 3 move to positions 1 and 2 and take those indices,
    // slot 3 is nulled and the count becomes 3.
    for (uint32_t i = uint32_t(index); i + 1 < *count; ++i) {
        table[i] = table[i + 1];
        table[i]->SetIndex(int(i));
    }
    table[--*count] = nullptr;
}

// Red comes from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, each scaled to 0 to 1.
// The top byte is ignored and alpha comes from the caller. For example, 0x00FF8000 gives 1, about
// 0.5 and 0.
render::ColorValue ColorOf(uint32_t argb, float alpha) {
    return {float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
            alpha};
}

}  // namespace

cTavik_CAMERA* cTavik_ENGINE::CreateCamera() {
    if (cameraCount == uint32_t(CAMERA_TABLE_SIZE)) return nullptr;
    // A new camera's index is its table position, and Compact keeps that true when entries move.
    cTavik_CAMERA* camera = new cTavik_CAMERA(int(cameraCount));
    cameras[cameraCount++] = camera;
    camera->Init();
    return camera;
}

void cTavik_ENGINE::SetCamera(cTavik_CAMERA* camera) {
    // The camera is looked up by its index, so the active camera is always the table's entry. A
    // null camera leaves it unchanged.
    if (camera != nullptr) activeCamera = cameras[camera->GetIndex()];
}

cTavik_LIGHT* cTavik_ENGINE::CreateLight(int type, uint32_t color) {
    if (lightCount == uint32_t(LIGHT_TABLE_SIZE)) return nullptr;
    cTavik_LIGHT* light = new cTavik_LIGHT(int(lightCount));
    lights[lightCount++] = light;
    light->Init(type, color);
    return light;
}

void cTavik_ENGINE::RemoveCamera(int index) { Compact(cameras, &cameraCount, index); }

void cTavik_ENGINE::RemoveLight(int index) { Compact(lights, &lightCount, index); }

void cTavik_ENGINE::RemoveVertexBuffer(int index) { Compact(vertexBuffers, &vertexBufferCount, index); }

void cTavik_ENGINE::DeleteCameras() {
    while (cameraCount > 0) delete cameras[0];
}

void cTavik_ENGINE::DeleteLights() {
    while (lightCount > 0) delete lights[0];
}

void cTavik_ENGINE::DeleteVertexBuffers() {
    while (vertexBufferCount > 0) delete vertexBuffers[0];
}

bool cTavik_ENGINE::SetupLights() {
    cTavik_LIGHT* sun = nullptr;
    cTavik_LIGHT* ambient = nullptr;
    // Takes the first directional light and the first ambient light in the table, and stops as
    // soon as both are found.
    for (uint32_t i = 0; i < lightCount && (sun == nullptr || ambient == nullptr); ++i) {
        if (sun == nullptr && lights[i]->GetLightType() == LIGHT_DIRECTIONAL) sun = lights[i];
        if (ambient == nullptr && lights[i]->GetLightType() == LIGHT_AMBIENT) ambient = lights[i];
    }
    render::Light light{};
    light.type = render::LightType::Directional;
    // Without a directional light, diffuse is black; without an ambient light, ambient is white.
    light.diffuse = sun != nullptr ? ColorOf(sun->GetColor(), 0.0f) : render::ColorValue{0, 0, 0, 0};
    light.ambient = ambient != nullptr ? ColorOf(ambient->GetColor(), 0.0f) : render::ColorValue{1, 1, 1, 0};
    cLomar_VECTOR3 forward(0.0f, 0.0f, -1.0f);
    if (sun != nullptr) sun->GetForward(&forward);
    light.direction = {forward.x, forward.y, forward.z};
    // The constant holds the negated forward vector, or 0, -1, 0 when there is no directional
    // light.
    const float sunDirection[4] = {sun != nullptr ? -forward.x : 0.0f, sun != nullptr ? -forward.y : -1.0f,
                                   sun != nullptr ? -forward.z : 0.0f, 0.0f};
    const float diffuse[4] = {light.diffuse.r, light.diffuse.g, light.diffuse.b, 1.0f};
    const float ambientColor[4] = {light.ambient.r, light.ambient.g, light.ambient.b, 1.0f};
    // Constant registers 1, 8 and 7 receive the direction, diffuse color and ambient color, with
    // the colors at alpha 1. Light 0 gets the same colors at alpha 0.
    device->SetVertexShaderConstant(1, sunDirection, 1);
    device->SetVertexShaderConstant(8, diffuse, 1);
    device->SetVertexShaderConstant(7, ambientColor, 1);
    // Returns false when either setting or enabling light 0 fails.
    if (render::Failed(device->SetLight(0, &light))) return false;
    return render::Succeeded(device->LightEnable(0, true));
}

void cTavik_ENGINE::BuildLightRamp() {
    // Entries 0 to 126 are zero.
    for (int i = 0; i < 256; ++i) lightRamp[i] = i < 127 ? 0 : uint8_t(2 * (i + 1));
    lightCount = 0;
}
