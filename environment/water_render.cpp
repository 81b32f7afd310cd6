// Drawing the water: dot-product lighting of the bump frame, bump-environment mapping of the
// screen-projected environment texture, and per-vertex transparency from the shore maps.
#include <cmath>

#include "environment/render_helpers.h"
#include "environment/water.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/vertex_shader.h"
#include "platform/render/device.h"

using namespace render;

namespace {

constexpr uint32_t SHORE_REGISTER = 11;  // c11..c35: diffuse colour of vertex n in c[11 + n]

}  // namespace

void cTavik_WATER::SetRenderStates() {
    Device* device = engine->GetDevice();
    // The water colour, forced opaque, is what stage 3 multiplies by.
    device->SetRenderState(RenderState::TextureFactor, color | 0xFF000000u);
    device->SetRenderState(RenderState::Lighting, 1);
    device->SetRenderState(RenderState::FogEnable, 1);
    device->SetRenderState(RenderState::CullMode, cull::None);
    device->SetRenderState(RenderState::FogVertexMode, fog::None);
    device->SetRenderState(RenderState::VertexBlend, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::AlphaTestEnable, 1);
    device->SetRenderState(RenderState::ZWriteEnable, 1);
    device->SetRenderState(RenderState::Clipping, 1);
    for (uint32_t stage = 0; stage < 4; ++stage) environment::SetStageSampling(device, stage, taddress::Wrap);
    // The alpha reference is set only when the device supports a greater-or-equal test.
    if (environment::HasAlphaGreaterEqual(device)) {
        device->SetRenderState(RenderState::AlphaRef, 0);
        device->SetRenderState(RenderState::AlphaFunc, cmp::GreaterEqual);
    }
    // The bump matrix turns 0.1 radian per second of animation time: 1 radian after 10 seconds.
    const float angle = animationTime * 0.2f * 0.5f;
    const int frame = GetBumpFrame();
    render::Texture* bump = bumpTextures[frame] >= 0 ? engine->textures[bumpTextures[frame]].texture : nullptr;
    device->SetTexture(0, bump);
    // Stage 0 lights the bump frame by dot product with the specular colour the shader writes;
    // stage 1 uses the same frame to offset the coordinates of stage 2's environment texture.
    environment::SetStage(device, 0, top::DotProduct3, ta::Texture, ta::Specular, top::SelectArg1, ta::Diffuse);
    device->SetTexture(1, bump);
    environment::SetStage(device, 1, top::BumpEnvMap, ta::Texture, ta::Current, top::Disable);
    const float matrix[4] = {std::cos(angle), -std::sin(angle), std::sin(angle), std::cos(angle)};
    // The rotation is written to both bump stages.
    for (uint32_t stage = 0; stage < 2; ++stage) {
        device->SetTextureStageState(stage, StageState::BumpEnvMat00, FloatBits(matrix[0]));
        device->SetTextureStageState(stage, StageState::BumpEnvMat01, FloatBits(matrix[1]));
        device->SetTextureStageState(stage, StageState::BumpEnvMat10, FloatBits(matrix[2]));
        device->SetTextureStageState(stage, StageState::BumpEnvMat11, FloatBits(matrix[3]));
    }
    device->SetTextureStageState(0, StageState::TexCoordIndex, 0);
    device->SetTextureStageState(1, StageState::TexCoordIndex, 1);
    device->SetTexture(2, environmentTexture >= 0 ? engine->textures[environmentTexture].texture : nullptr);
    environment::SetStage(device, 2, top::AddSigned, ta::Texture, ta::Current, top::SelectArg1, ta::Diffuse);
    device->SetTextureStageState(2, StageState::TexCoordIndex, 2);
    device->SetTexture(3, nullptr);
    // Stage 3 tints by the water colour; disabling stage 4 ends the chain.
    environment::SetStage(device, 3, top::Modulate, ta::Current, ta::TFactor, top::Disable);
    device->SetTextureStageState(4, StageState::ColorOp, top::Disable);
}

void cTavik_WATER::SetShaderConstants() {
    shader->Select();
    Device* device = engine->GetDevice();
    // 36 bytes per vertex, the nine floats BuildTileMesh writes.
    device->SetStreamSource(0, vertexBuffer, 36);
    device->SetIndices(indexBuffer, 0);
    environment::TransposedViewProjection(engine->GetCamera(), shaderMatrix);
    shader->SetMatrixConstant(0, shaderMatrix);
    const float screenOffset[4] = {0.2f, -0.2f, 0.0f, 0.0f};
    const float fogRange[4] = {engine->fogStart, engine->fogEnd, engine->fogEnd - engine->fogStart, 1.0f};
    const float byteScale[4] = {1.0f, 1.0f, 1.0f, 256.0f};
    const float one[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    shader->SetConstant(5, screenOffset);
    shader->SetConstant(8, fogRange);
    // w = 256 turns the vertex number stored as n/255 into the register offset n.
    shader->SetConstant(6, byteScale);
    shader->SetConstant(9, one);
    shader->SetConstant(10, specular);
    // Every shore register starts at the deep colour with maximum transparency, which tiles
    // without a shore map draw with.
    const float deep[4] = {0.2f, 0.4f, 0.8f, maximumTransparency};
    for (uint32_t i = 0; i < WATER_SHORE_MAP_SIZE; ++i) shader->SetConstant(SHORE_REGISTER + i, deep);
}

void cTavik_WATER::DrawTiles() {
    Device* device = engine->GetDevice();
    cTavik_CAMERA* camera = engine->GetCamera();
    // True while the registers hold an earlier tile's map; a tile without a map rewrites them only
    // then, so for tiles with a map, none, none, the second rewrites the deep values and the third
    // writes nothing.
    bool shoreInRegisters = false;
    for (int i = 0; i <= highestUsed; ++i) {
        const sTavik_WATER_TILE& tile = tiles[i];
        if (tile.shoreMap == -1) continue;
        const cLomar_VECTOR3 low(tile.x, tile.level, tile.z), high(tile.x + tileSize, tile.level, tile.z + tileSize);
        // Culled with a flat box at the water level.
        if (!camera->IsBoxVisible(&low, &high, nullptr)) continue;
        if (tile.shoreMap > 0 || shoreInRegisters) {
            const uint8_t* map = tile.shoreMap > 0 ? shoreMaps[tile.shoreMap].get() : nullptr;
            for (uint32_t v = 0; v < WATER_SHORE_MAP_SIZE; ++v) {
                const float value[4] = {0.2f, 0.4f, 0.8f, map ? float(map[v]) / 255.0f : maximumTransparency};
                shader->SetConstant(SHORE_REGISTER + v, value);
            }
            shoreInRegisters = map != nullptr;
        }
        const float corner[4] = {tile.x, tile.level, tile.z, 0.0f};
        // Added to every vertex position in the shader.
        shader->SetConstant(4, corner);
        device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, uint32_t(vertexCount), 0, uint32_t(triangleCount));
        engine->vertexCount += uint32_t(vertexCount);
        engine->triangleCount += uint32_t(triangleCount);
        engine->objectCount += 1;
        ++tilesDrawn;
    }
}

void cTavik_WATER::Render() {
    // Cleared before the early return, so GetTilesDrawn reports 0 when nothing could be drawn.
    tilesDrawn = 0;
    if (!shader || !engine->GetCamera()) return;
    // Animation time advances only on frames that render.
    animationTime += engine->GetAnimationStep();
    SetRenderStates();
    SetShaderConstants();
    DrawTiles();
    // No material is marked current, since the stages and states set here replace those of the
    // last material.
    engine->currentMaterial = -1;
}
