// Drawing the sky: the dome with its two scrolling layers and the sun billboard.
#include <cmath>

#include "environment/render_helpers.h"
#include "environment/sky.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/light.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/mesh_instance.h"
#include "graphics/engine/texture.h"
#include "graphics/engine/vertex_buffer.h"
#include "platform/d3dx/mesh.h"
#include "platform/render/device.h"

using namespace render;

namespace {

// Draws the sky each frame. Render sets the ambient light for the sky, draws the dome between
// SetDomeStates and RestoreStates, draws the sun, then sets the ambient light for the rest of the
// scene. SetDomeStates stores the lighting state in savedLighting for RestoreStates to put back,
// so the two must stay paired. The dome is drawn with depth buffering off. The sun is a
// screen-space quad placed SUN_DISTANCE units from the camera against sunDirection. Both paths end
// with depth buffering on and the texture stages they used disabled.
constexpr float SUN_DISTANCE = 5000.0f;

// A transform of two-element coordinates (u, v, 1) that adds (du, dv): the translation sits in
// the row the padded 1 multiplies.
Matrix ScrollMatrix(float du, float dv) {
    Matrix m = Matrix::Identity();
    m.m[2][0] = du;
    m.m[2][1] = dv;
    return m;
}

}  // namespace

void cTavik_SKY::Render() {
    // The sky is drawn with colors[0] as the ambient colour and everything after it with
    // colors[4]. SetupLights is called after each change, so the dome and the scene each get their
    // own colour.
    if (ambientLight) ambientLight->SetColor(colors[0]);
    engine->SetupLights();
    if (domeInstance) {
        SetDomeStates();
        DrawDome();
        RestoreStates();
    }
    DrawSun();
    if (ambientLight) ambientLight->SetColor(colors[4]);
    engine->SetupLights();
}

void cTavik_SKY::SetDomeStates() {
    Device* device = engine->GetDevice();
    // The current lighting state is kept in savedLighting so RestoreStates can put it back after
    // the dome.
    device->GetRenderState(RenderState::Lighting, &savedLighting);
    device->SetRenderState(RenderState::Lighting, 1);
    // Fog, alpha testing, blending and depth buffering are off, so the dome is not depth-tested
    // against the rest of the scene.
    device->SetRenderState(RenderState::FogEnable, 0);
    device->SetRenderState(RenderState::AlphaTestEnable, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    device->SetRenderState(RenderState::ZEnable, 0);
    device->SetTexture(0, nullptr);
    // Stage 0 passes the lit vertex colour through, and its alpha op is disabled.
    environment::SetStage(device, 0, top::SelectArg1, ta::Diffuse, ta::Current, top::Disable);
    // A negative layerTexture binds no texture to the two layer stages.
    Texture* layer = layerTexture >= 0 ? engine->textures[layerTexture].texture : nullptr;
    // Stage 1 scrolls by scrollOffsets[1] as (u, v). Stage 2 takes scrollOffsets[0] with its two
    // components in reverse order, so the two copies of the layer move independently.
    const Matrix scroll[2] = {ScrollMatrix(scrollOffsets[1][0], scrollOffsets[1][1]),
                              ScrollMatrix(scrollOffsets[0][1], scrollOffsets[0][0])};
    // Stages 1 and 2 draw the same layer texture. Each is blended over the result so far by the
    // texture's alpha, with wrap addressing so scrolled coordinates repeat, texture coordinate set
    // 0 and a two-element texture transform.
    for (uint32_t stage = 1; stage <= 2; ++stage) {
        device->SetTexture(stage, layer);
        environment::SetStage(device, stage, top::BlendTextureAlpha, ta::Texture, ta::Current, top::Disable);
        environment::SetStageSampling(device, stage, taddress::Wrap);
        device->SetTextureStageState(stage, StageState::TexCoordIndex, 0);
        device->SetTextureStageState(stage, StageState::TextureTransformFlags, ttff::Count2);
        // The texture transform slots are consecutive, so Texture0 + stage selects the transform
        // of stage 1 or 2.
        device->SetTransform(TransformType(uint32_t(TransformType::Texture0) + stage), &scroll[stage - 1]);
    }
    device->SetTexture(3, nullptr);
    // Stage 3 multiplies the layered colour by the vertex colour again. Stage 4 is disabled to end
    // the stage chain.
    environment::SetStage(device, 3, top::Modulate, ta::Current, ta::Diffuse, top::Disable);
    device->SetTextureStageState(4, StageState::ColorOp, top::Disable);
    device->SetTextureStageState(4, StageState::AlphaOp, top::Disable);
    // Keeps the engine's record of lighting in step with the device state set above.
    engine->lightingOn = true;
}

void cTavik_SKY::DrawDome() {
    Device* device = engine->GetDevice();
    const Matrix world = domeInstance->ScaledMatrix();
    device->SetTransform(TransformType::World, &world);
    device->SetVertexShader(fvf::kMeshVertex);
    d3dx::Mesh* mesh = domeMesh->GetD3dxMesh();
    // One subset is drawn per material of the dome mesh. Then the mesh's face and vertex counts
    // are added to the engine's counters.
    for (size_t i = 0; i < domeMesh->GetMaterials().size(); ++i) mesh->DrawSubset(uint32_t(i));
    engine->triangleCount += mesh->GetNumFaces();
    engine->vertexCount += mesh->GetNumVertices();
}

void cTavik_SKY::RestoreStates() {
    Device* device = engine->GetDevice();
    device->SetRenderState(RenderState::Lighting, savedLighting);
    // lightingOn follows the restored state, and any non-zero saved value counts as on.
    engine->lightingOn = savedLighting != 0;
    device->SetRenderState(RenderState::ZEnable, 1);
    // Texture transforms are turned off on stages 0 to 2, and stages 0 to 3 are unbound and
    // disabled below. This undoes what SetDomeStates set, while stage 4 stays disabled.
    for (uint32_t stage = 0; stage <= 2; ++stage)
        device->SetTextureStageState(stage, StageState::TextureTransformFlags, ttff::Disable);
    for (uint32_t stage = 0; stage <= 3; ++stage) {
        device->SetTexture(stage, nullptr);
        device->SetTextureStageState(stage, StageState::ColorOp, top::Disable);
        device->SetTextureStageState(stage, StageState::AlphaOp, top::Disable);
    }
    engine->currentMaterial = -1;
}

void cTavik_SKY::DrawSun() {
    // The sun is drawn only while sunrise <= hour <= sunset, and only with a sun buffer and a
    // camera.
    if (hour < sunrise || hour > sunset || !sunBuffer || !engine->GetCamera()) return;
    Device* device = engine->GetDevice();
    device->SetRenderState(RenderState::AlphaTestEnable, 0);
    // Lighting is off for the screen-space quad, which carries its own white colour; lightingOn is
    // kept in step.
    device->SetRenderState(RenderState::Lighting, 0);
    engine->lightingOn = false;
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::ZEnable, 0);
    device->SetTexture(0, sunTexture >= 0 ? engine->textures[sunTexture].texture : nullptr);
    // Stage 0 blends the texture and current colour by the current alpha. Its alpha op selects the
    // texture alpha used by the blending turned on above.
    environment::SetStage(device, 0, top::BlendCurrentAlpha, ta::Texture, ta::Current, top::SelectArg1);
    device->SetTextureStageState(1, StageState::ColorOp, top::Disable);
    device->SetTextureStageState(1, StageState::AlphaOp, top::Disable);
    // Two triangles are drawn only when WriteSunQuad filled the buffer; the state reset below runs
    // either way.
    if (WriteSunQuad()) sunBuffer->DrawKeepMaterial(2);
    // Leaves stage 0 unbound and disabled, blending off and depth buffering on. Lighting is left
    // off, and Render's SetupLights follows.
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, StageState::ColorOp, top::Disable);
    device->SetTextureStageState(0, StageState::AlphaOp, top::Disable);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    device->SetRenderState(RenderState::ZEnable, 1);
    engine->currentMaterial = -1;
}

// Projects the sun point and writes its square; false when it lies off screen or behind.
bool cTavik_SKY::WriteSunQuad() {
    cTavik_CAMERA* camera = engine->GetCamera();
    cLomar_VECTOR3 d = sunDirection;
    // A zero sunDirection cannot be normalized, so no quad is written.
    if (d.Length() <= 0.0f) return false;
    d.Normalize();
    // The sun sits around the camera's x and z, but its height does not follow the camera. For
    // example, a direction of (0, -1, 0) puts it 5000 units up, straight above the camera's x and
    // z.
    const cLomar_VECTOR3 sun(cameraPosition.x - SUN_DISTANCE * d.x, -SUN_DISTANCE * d.y,
                             cameraPosition.z - SUN_DISTANCE * d.z);
    float p[4];
    camera->Project(&sun, p);
    const float width = float(engine->GetWidth()), height = float(engine->GetHeight());
    // e is half the quad's side in pixels, growing with p[3] and the screen height. With a near
    // plane of 1, a height of 600 and p[3] = 0.0002, it is 5000 * 1 * 600 * 0.5 * 0.0002 = 300.
    const float e = SUN_DISTANCE * camera->GetNear() * height * 0.5f * p[3];
    // The centre may lie up to e outside the screen while the quad still overlaps it, so with
    // width 800 and e 300 any x strictly between -300 and 1100 passes. The test is negated as a
    // whole, so a NaN coordinate also rejects.
    if (!(p[0] > -e && p[0] < width + e && p[1] > -e && p[1] < height + e && p[3] > 0.0f)) return false;
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    // A failed lock writes nothing and returns false, so DrawSun skips the draw.
    if (!sunBuffer->Lock(&vertices, &indices)) return false;
    auto* v = static_cast<sTavik_SCREEN_VERTEX*>(vertices);
    // Corners go clockwise on screen from top left, with 0 and 1 as third and fourth values, white
    // colour, and texture coordinates spanning the whole sun texture.
    v[0] = {p[0] - e, p[1] - e, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f};
    v[1] = {p[0] + e, p[1] - e, 0.0f, 1.0f, 0xFFFFFFFF, 1.0f, 0.0f};
    v[2] = {p[0] + e, p[1] + e, 0.0f, 1.0f, 0xFFFFFFFF, 1.0f, 1.0f};
    v[3] = {p[0] - e, p[1] + e, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, 1.0f};
    // Two triangles, 0-1-2 and 0-2-3, cover the square.
    const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) indices[i] = quad[i];
    sunBuffer->Unlock();
    return true;
}
