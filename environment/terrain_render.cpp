// Drawing the terrain in three passes: near modules blend two base textures, far modules show
// the generic texture fading toward the view range, and up to three overlay layers cover the
// nearest modules. Modules are drawn grouped by tile so textures switch about once per tile.
#include <cmath>
#include <vector>

#include "environment/render_helpers.h"
#include "environment/terrain.h"
#include "environment/vegetation.h"
#include "environment/water.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/vertex_shader.h"
#include "platform/render/device.h"

using namespace render;
using environment::SetStage;

namespace {

// Pass numbers DrawLists uses to choose which cached modules it draws.
constexpr int BASE_PASS = 0, FAR_PASS = 1, OVERLAY_PASS = 2;
// Modules beyond FAR_RATIO of distanceRatio go to the far pass. Those under OVERLAY_RATIO after
// the LOD factor get overlays. Both also set the fade distances of their passes.
constexpr float FAR_RATIO = 0.57f, OVERLAY_RATIO = 0.06f;

// The shared part of the five shaders: world position r0 = v0 + c7, clip position, depth r1.x
// and fog from c8; texture base (u, v) = (x, z) of the input.
constexpr const char* SHADER_HEAD =
    "vs.1.1\n"
    "add r0, v0, c7\n"
    "m4x4 oPos, r0, c0\n"
    "dp4 r1.x, r0, c2\n"
    "rcp r2.x, c8.z\n"
    "sub r1.y, r1.x, c8.x\n"
    "mul r1.y, r1.y, r2.x\n"
    "sub oFog, c9.x, r1.y\n"
    "mov r3.x, v0.x\n"
    "mov r3.y, v0.z\n"
    "mov r7, c6\n";
// Fade 1 - (depth - c10.x) / c10.z into r4.x.
constexpr const char* SHADER_FADE =
    "rcp r2.z, c10.z\n"
    "sub r4.x, r1.x, c10.x\n"
    "mul r4.x, r4.x, r2.z\n"
    "sub r4.x, c9.x, r4.x\n";
// Far and overlay coordinates: T0 tiled by c4, T1 = T2 onto the tile by c5 and c6.
constexpr const char* SHADER_FAR_COORDINATES =
    "mul oT0.xy, r3, c4\n"
    "mad r5.xy, r3, c5, r7\n"
    "mov oT1.xy, r5\n"
    "mov oT2.xy, r5\n";

// Shader 0 blends two tiled base textures: T0 and T1 take the tiled coordinates, T2 and T3 the
// tile coordinates, and the diffuse comes from the vertex colour. Shader 1 is the far shader, with
// the vertex colour as colour and the fade as alpha. Shaders 2..4 are the overlay levels, white
// with alpha set to one vertex colour channel times the fade.
std::string ShaderSource(int n) {
    std::string source = SHADER_HEAD;
    if (n == 0) {
        return source +
               "mul r5.xy, r3, c4\n"
               "mov oT0.xy, r5\n"
               "mov oT1.xy, r5\n"
               "mad r6.xy, r3, c5, r7\n"
               "mov oT2.xy, r6\n"
               "mov oT3.xy, r6\n"
               "mov oD0, v1\n";
    }
    source += SHADER_FAR_COORDINATES;
    source += SHADER_FADE;
    if (n == 1) return source + "mov oD0.xyz, v1\nmov oD0.w, r4.x\n";
    static const char* WEIGHT[3] = {"v1.z", "v1.y", "v1.x"};  // blue, green, red of the vertex colour
    // Overlay level 0 reads blue, 1 green and 2 red, because SelectOverlay picks shader 2 + level.
    return source + "mov oD0.xyz, c9\nmul oD0.w, " + WEIGHT[n - 2] + ", r4.x\n";
}

}  // namespace

bool cTavik_TERRAIN::CreateVertexShaders() {
    // Each vertex is three position floats (v0) and one colour (v1), 16 bytes in all, which
    // matches the stream stride DrawModule sets.
    const uint32_t declaration[] = {VsdStream(0), VsdRegister(0, kVsdFloat3), VsdRegister(1, kVsdColor), kVsdEnd};
    bool ok = true;
    // All five shaders are attempted even after one fails; the result is false if any is null.
    for (int n = 0; n < 5; ++n) {
        shaders[n] = engine->CreateVertexShader(declaration, ShaderSource(n).c_str());
        ok = ok && shaders[n] != nullptr;
    }
    return ok;
}

void cTavik_TERRAIN::SetLodFactor(float factor) {
    // Negative or non-finite factors are ignored and the previous factor stays.
    if (std::isfinite(factor) && factor >= 0.0f) lodFactor = factor;
}
float cTavik_TERRAIN::GetLodFactor() { return lodFactor; }
void cTavik_TERRAIN::SetRenderMode(int mode) { renderMode = mode; }

bool cTavik_TERRAIN::ToggleWireframe() {
    wireframe = !wireframe;
    // The clear colour changes with wireframe mode, opaque black when it is on and 0 when it is
    // off.
    engine->SetClearColor(wireframe ? 0xFF000000u : 0u);
    return wireframe;
}

bool cTavik_TERRAIN::ToggleOverlays() { return overlaysOn = !overlaysOn; }

// Marks only entries that hold a module and were seen this frame. Far or near depends on
// distanceRatio alone, while the overlay flag and the LOD level use the ratio scaled by lodFactor.
// The level counts the thresholds that the scaled ratio exceeds, so exceeding two thresholds gives
// level 2.
void cTavik_TERRAIN::ClassifyDrawnModules() {
    for (sTavik_MODULE_CACHE_ENTRY& entry : moduleCache) {
        entry.drawn = false;
        if (entry.moduleIndex == -1 || entry.framesSinceSeen != 0) continue;
        entry.far = entry.distanceRatio > FAR_RATIO;
        const float d = entry.distanceRatio * lodFactor;
        entry.overlay = d < OVERLAY_RATIO;
        entry.level = 0;
        for (float threshold : lodThresholds) entry.level += d > threshold;
        entry.drawn = true;
    }
    // Stitch masks are computed in a second loop, so every drawn entry's level is final before any
    // mask is made. With stitching off the mask is 0.
    for (sTavik_MODULE_CACHE_ENTRY& entry : moduleCache)
        if (entry.drawn) entry.stitchMask = stitching ? ComputeStitchMask(entry.column, entry.row, entry.level) : 0;
}

// Draws the base, far and optional overlay passes over the same per-tile lists, then vegetation
// and water. Overlays appear only in render modes 0 and 3.
void cTavik_TERRAIN::Render() {
    if (!IsBuilt() || !engine->GetCamera()) return;
    cLomar_VECTOR3 eye;
    engine->GetCamera()->GetPosition(&eye);
    // Counts colour texture rebinds this frame; DrawModule increments it.
    textureSwitches = 0;
    ClassifyDrawnModules();
    std::vector<std::vector<uint16_t>> lists(TERRAIN_TILE_CACHE_SIZE);
    // A list may gather more than a tile's 64 modules: with more tiles in view than tile cache
    // entries, several tiles share an entry within one frame.
    for (int i = 0; i < TERRAIN_MODULE_CACHE_SIZE; ++i)
        if (moduleCache[i].drawn) lists[size_t(moduleCache[i].tileEntry)].push_back(uint16_t(i));
    // Each Begin call sets the stage and render states that the DrawLists call after it relies on,
    // so the pairs must stay in this order.
    BeginBasePass();
    DrawLists(lists, BASE_PASS);
    BeginFarPass();
    DrawLists(lists, FAR_PASS);
    if (overlaysOn && (renderMode == 0 || renderMode == 3)) {
        BeginOverlayPass();
        DrawLists(lists, OVERLAY_PASS);
    }
    EndRender();
    // Vegetation gets the eye's cell coordinates and the same light colour and module cache.
    vegetation->Render(int(eye.x / params.cellSize), int(eye.z / params.cellSize), 0.0f, lightColor, moduleCache);
    water->Render();
}

// Walks the lists tile entry by tile entry, so consecutive modules usually share textures. Each
// pass draws its own subset: near modules in the base pass, far ones in the far pass, and
// overlay-flagged ones in the overlay pass.
void cTavik_TERRAIN::DrawLists(const std::vector<std::vector<uint16_t>>& lists, int pass) {
    // The bound-texture cache is cleared, so the first module of each pass always binds its
    // textures.
    boundColorTexture = boundShadowTexture = -1;
    for (const std::vector<uint16_t>& list : lists) {
        for (uint16_t i : list) {
            const sTavik_MODULE_CACHE_ENTRY& entry = moduleCache[i];
            if (pass == BASE_PASS && !entry.far) DrawModule(i, false);
            if (pass == FAR_PASS && entry.far) DrawModule(i, true);
            if (pass != OVERLAY_PASS || !entry.overlay) continue;
            const sTavik_TERRAIN_MODULE& module = *GetModule(entry.column, entry.row);
            // Levels are drawn from 2 down to 0, so level 0 blends on top. Out-of-range types are
            // skipped.
            for (int level = 2; level >= 0; --level) {
                if (module.type[level] < 0 || module.type[level] >= TERRAIN_OVERLAY_TYPES) continue;
                SelectOverlay(level, module.type[level]);
                DrawModule(i, true);
            }
        }
    }
}

void cTavik_TERRAIN::BindStageTexture(int stage, int texture) {
    // A negative texture index unbinds the stage.
    device->SetTexture(uint32_t(stage), texture >= 0 ? engine->textures[texture].texture : nullptr);
}

// Fills shader constants c4..c10 except c6 and c7, which DrawModule sets per module. c4 repeats
// the base texture every 8 * cellSize / tiling world units. c5 scales module-local x and z so that
// eight modules span one tile's 0..1 coordinates. c8 and c10 hold start, end and range for the fog
// and fade formulas in SHADER_HEAD and SHADER_FADE.
void cTavik_TERRAIN::SetPassConstants(float tiling, float fadeStart, float fadeEnd) {
    const float size = params.cellSize;
    const float c4[4] = {tiling / (8.0f * size), tiling / (8.0f * size), 1.0f, 1.0f};
    const float c5[4] = {1.0f / (8.0f * moduleSize), 1.0f / (8.0f * moduleSize), 1.0f, 1.0f};
    const float c8[4] = {engine->fogStart, engine->fogEnd, engine->fogEnd - engine->fogStart, 1.0f};
    const float c9[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float c10[4] = {fadeStart, fadeEnd, fadeEnd - fadeStart, 1.0f};
    shaders[0]->SetConstant(4, c4);
    shaders[0]->SetConstant(5, c5);
    shaders[0]->SetConstant(8, c8);
    shaders[0]->SetConstant(9, c9);
    shaders[0]->SetConstant(10, c10);
}

namespace {

// Wireframe fill is switched on here only; EndRender switches it back.
void SetCommonPassStates(Device* device, bool wireframe) {
    device->SetRenderState(RenderState::CullMode, cull::CCW);
    device->SetRenderState(RenderState::VertexBlend, 0);
    device->SetRenderState(RenderState::FogVertexMode, fog::None);
    if (wireframe) device->SetRenderState(RenderState::FillMode, fill::Wireframe);
}

// The tile shadow goes in shadowStage and the tile colour in the next stage, each added signed to
// the running result. Clamping keeps samples at a tile's edge from wrapping to its far side.
void SetTileStages(Device* device, uint32_t shadowStage) {
    SetStage(device, shadowStage, top::AddSigned, ta::Texture, ta::Current, top::Disable);
    SetStage(device, shadowStage + 1, top::AddSigned, ta::Texture, ta::Current, top::Disable);
    for (uint32_t stage : {shadowStage, shadowStage + 1}) environment::SetStageSampling(device, stage, taddress::Clamp);
}

}  // namespace

// Sets up the base pass. Stage 0 takes the first base texture and stage 1 blends in the second by
// the vertex alpha. The tile shadow and colour occupy stages 2 and 3, and stage 4 multiplies by
// the light colour with alpha forced to 255. Render modes other than 0 and 3 bind types[0] to both
// base stages.
void cTavik_TERRAIN::BeginBasePass() {
    SetCommonPassStates(device, wireframe);
    environment::TransposedViewProjection(engine->GetCamera(), shaderMatrix);
    shaders[0]->SetMatrixConstant(0, shaderMatrix);
    const bool debugBases = renderMode != 0 && renderMode != 3;
    BindStageTexture(0, debugBases ? types[0].texture : types[3].texture);
    BindStageTexture(1, debugBases ? types[0].texture : types[4].texture);
    SetStage(device, 0, top::SelectArg1, ta::Texture, ta::Current, top::Disable);
    SetStage(device, 1, top::BlendDiffuseAlpha, ta::Texture, ta::Current, top::Disable);
    for (uint32_t stage : {0u, 1u}) environment::SetStageSampling(device, stage, taddress::Wrap);
    SetTileStages(device, 2);
    SetStage(device, 4, top::Modulate, ta::Current, ta::TFactor, top::Disable);
    device->SetTextureStageState(5, StageState::ColorOp, top::Disable);
    for (uint32_t stage = 0; stage < 5; ++stage) device->SetTextureStageState(stage, StageState::TexCoordIndex, stage);
    savedLighting = engine->lightingOn;
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::FogEnable, 1);
    device->SetRenderState(RenderState::ZWriteEnable, 1);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    device->SetRenderState(RenderState::AlphaTestEnable, 0);
    device->SetRenderState(RenderState::TextureFactor, lightColor | 0xFF000000u);
    // The alpha reference and function are set only when the device supports greater-or-equal.
    // Alpha testing stays off here and is enabled later in the overlay pass.
    if (environment::HasAlphaGreaterEqual(device)) {
        device->SetRenderState(RenderState::AlphaRef, 6);
        device->SetRenderState(RenderState::AlphaFunc, cmp::GreaterEqual);
    }
    shaders[0]->Select();
    // The fade values are placeholders, since shader 0 computes no fade.
    SetPassConstants(0.5f, 0.0f, 1.0f);
}

// Far modules show types[5] under the tile stages 1 and 2. Stage 3 modulates by the light colour
// and passes the vertex fade as alpha, which is then blended over what lies behind.
void cTavik_TERRAIN::BeginFarPass() {
    SetCommonPassStates(device, false);
    BindStageTexture(0, types[5].texture);
    SetStage(device, 0, top::SelectArg1, ta::Texture, ta::Current, top::Disable);
    environment::SetStageSampling(device, 0, taddress::Wrap);
    SetTileStages(device, 1);
    device->SetTexture(3, nullptr);
    SetStage(device, 3, top::Modulate, ta::Current, ta::TFactor, top::SelectArg1, ta::Diffuse);
    device->SetTexture(4, nullptr);
    device->SetTextureStageState(4, StageState::ColorOp, top::Disable);
    for (uint32_t stage = 0; stage < 4; ++stage) device->SetTextureStageState(stage, StageState::TexCoordIndex, stage);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
    shaders[1]->Select();
    // The fade runs from FAR_RATIO * 1.4 * viewRange down to 0.9 * viewRange. With a range of
    // 1000, alpha is 1 at depth 798 and reaches 0 at 900.
    SetPassConstants(0.5f, FAR_RATIO * 1.4f * viewRange, 0.9f * viewRange);
}

// Overlay layers blend by diffuse alpha, which is the channel weight times the fade. Depth writes
// are off, so stacked layers do not hide one another. No shader is selected here; SelectOverlay
// picks one per layer.
void cTavik_TERRAIN::BeginOverlayPass() {
    SetCommonPassStates(device, wireframe);
    SetStage(device, 0, top::SelectArg1, ta::Texture, ta::Current, top::BlendDiffuseAlpha, ta::Current, ta::Diffuse);
    environment::SetStageSampling(device, 0, taddress::Wrap);
    SetTileStages(device, 1);
    device->SetTexture(3, nullptr);
    SetStage(device, 3, top::Modulate, ta::Current, ta::TFactor, top::Modulate, ta::Current, ta::Diffuse);
    device->SetTextureStageState(4, StageState::ColorOp, top::Disable);
    device->SetRenderState(RenderState::TextureFactor, lightColor | 0xFF000000u);
    device->SetRenderState(RenderState::AlphaTestEnable, 1);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
}

void cTavik_TERRAIN::SelectOverlay(int level, int overlay) {
    const sTavik_TERRAIN_TYPE& type = *GetOverlayType(overlay);
    BindStageTexture(0, type.texture);
    shaders[2 + level]->Select();
    shaders[2 + level]->SetMatrixConstant(0, shaderMatrix);
    // Each overlay type brings its own tiling. Its fade runs from 0.55 to 1.0 of OVERLAY_RATIO *
    // viewRange, so a range of 1000 gives 33 to 60.
    SetPassConstants(type.tiling, OVERLAY_RATIO * 0.55f * viewRange, OVERLAY_RATIO * viewRange);
}

void cTavik_TERRAIN::DrawModule(int index, bool farOrOverlay) {
    const sTavik_MODULE_CACHE_ENTRY& entry = moduleCache[index];
    // A stride of 16 bytes matches the vertex declaration. Each LOD level and stitch mask has its
    // own index buffer and index count.
    device->SetStreamSource(0, entry.buffer, 16);
    device->SetIndices(indexBuffers[entry.level][entry.stitchMask], 0);
    // c6 places the module within its tile by column % 8 and row % 8, so module column 11 starts
    // at 3/8. c7 moves the module-local vertices to its world corner.
    const float c6[4] = {float(entry.column % 8) / 8.0f, float(entry.row % 8) / 8.0f, 0.0f, 0.0f};
    const float c7[4] = {entry.cornerX, 0.0f, entry.cornerZ, 0.0f};
    shaders[0]->SetConstant(6, c6);
    shaders[0]->SetConstant(7, c7);
    const sTavik_TILE_CACHE_ENTRY& tile = tileCache[entry.tileEntry];
    // The tile's colour shows in modes 0 and 2, its shadow in modes 0 and 1; every other mode
    // (3 and those outside 0..3) puts "grey_debug" in their place.
    const int color = (renderMode == 0 || renderMode == 2) ? tile.colorTexture : types[0].texture;
    const int shadow = (renderMode == 0 || renderMode == 1) ? tile.shadowTexture : types[0].texture;
    // Consecutive modules of one tile skip rebinding. The base pass uses stages 2 and 3 for the
    // tile textures, while the far and overlay passes use 1 and 2.
    if (color != boundColorTexture) {
        BindStageTexture(farOrOverlay ? 2 : 3, color);
        boundColorTexture = color;
        ++textureSwitches;
    }
    if (shadow != boundShadowTexture) {
        BindStageTexture(farOrOverlay ? 1 : 2, shadow);
        boundShadowTexture = shadow;
    }
    const uint32_t count = indexCounts[entry.level][entry.stitchMask];
    // A module has 33 x 33 = 1089 vertices, one more than its 32 cells along each side.
    device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 1089, 0, count / 3);
    engine->triangleCount += count / 3;
    engine->vertexCount += 2 * (count / 3) / 3;
}

// Returns every stage and the changed render states to defaults once the terrain is drawn.
// Lighting is restored from the engine's flag, and currentMaterial is set to -1 so the engine
// applies its next material anew.
void cTavik_TERRAIN::EndRender() {
    for (uint32_t stage = 0; stage < 5; ++stage) {
        device->SetTexture(stage, nullptr);
        device->SetTextureStageState(stage, StageState::TexCoordIndex, stage == 4 ? 1 : 0);
        environment::SetStageSampling(device, stage, taddress::Wrap);
        device->SetTextureStageState(stage, StageState::ColorOp, top::Disable);
        device->SetTextureStageState(stage, StageState::AlphaOp, top::Disable);
        device->SetTextureStageState(stage, StageState::TextureTransformFlags, ttff::Disable);
    }
    device->SetTextureStageState(4, StageState::ColorArg1, ta::Current);
    device->SetRenderState(RenderState::Lighting, engine->lightingOn ? 1 : 0);
    engine->currentMaterial = -1;
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    device->SetRenderState(RenderState::AlphaTestEnable, 0);
    device->SetRenderState(RenderState::FogEnable, 0);
    device->SetRenderState(RenderState::FogVertexMode, fog::Linear);
    if (wireframe) device->SetRenderState(RenderState::FillMode, fill::Solid);
}
