// Render patterns: texture-stage programs with a blend mode, applied with a material's textures.
#include "graphics/engine/render_pattern.h"

#include <cstring>

#include "foundation/base/errors.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/material.h"
#include "graphics/engine/scene_object.h"
#include "platform/render/device.h"

using namespace render;

namespace {

// A fresh stage does nothing: both operations are disabled and it has no factor source, so
// UsesTextureFactors skips it.
sTavik_PATTERN_STAGE NewStage() {
    sTavik_PATTERN_STAGE stage{};
    stage.colorOp = top::Disable;
    stage.alphaOp = top::Disable;
    stage.factorSource = -1;
    return stage;
}

}  // namespace

cTavik_RENDER_PATTERN::cTavik_RENDER_PATTERN(uint32_t count, uint32_t mode)
    : stageCount(0), blendMode(mode), stages(nullptr), name{}, handle(-1) {
    SetStageCount(count);
}

cTavik_RENDER_PATTERN::~cTavik_RENDER_PATTERN() { delete[] stages; }

// Throws away every existing stage setting. After changing the count, each stage has to be set
// again.
void cTavik_RENDER_PATTERN::SetStageCount(uint32_t count) {
    delete[] stages;
    stageCount = count;
    stages = new sTavik_PATTERN_STAGE[count];
    for (uint32_t i = 0; i < count; ++i) stages[i] = NewStage();
}

// Shared guard of the stage setters. The error box names the pattern, so a bad stage index can be
// traced to the pattern that received it.
bool cTavik_RENDER_PATTERN::CheckStage(uint32_t stage) const {
    if (stage < stageCount) return true;
    ErrorBox(__FILE__, __LINE__, "Invalid stage %d in pattern '%s'", int(stage), name);
    return false;
}

void cTavik_RENDER_PATTERN::SetColorOp(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2) {
    if (!CheckStage(stage)) return;
    stages[stage].colorOp = op;
    stages[stage].colorArg1 = arg1;
    stages[stage].colorArg2 = arg2;
}

void cTavik_RENDER_PATTERN::SetAlphaOp(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2) {
    if (!CheckStage(stage)) return;
    stages[stage].alphaOp = op;
    stages[stage].alphaArg1 = arg1;
    stages[stage].alphaArg2 = arg2;
}

void cTavik_RENDER_PATTERN::AddStageFlags(uint32_t stage, uint32_t flags) {
    if (CheckStage(stage)) stages[stage].flags |= flags;
}

void cTavik_RENDER_PATTERN::SetFactorSource(uint32_t stage, int32_t source) {
    if (CheckStage(stage)) stages[stage].factorSource = source;
}

void cTavik_RENDER_PATTERN::SetTexCoordIndex(uint32_t stage, uint32_t index) {
    if (CheckStage(stage)) stages[stage].texCoordIndex = index;
}

void cTavik_RENDER_PATTERN::ResetStage(uint32_t stage) {
    if (stage < stageCount) stages[stage] = NewStage();
}

void cTavik_RENDER_PATTERN::SetName(const char* text) { cTavik_ENGINE::CopyName(name, PATTERN_NAME_LENGTH, text); }

// Programs device stage i from stage i of the pattern. textureCursor is shared by all stages of
// one Apply, so each textured stage takes the material's next texture. With stages 0 and 2
// textured and stage 1 not, stage 0 gets textures[0] and stage 2 gets textures[1].
void cTavik_RENDER_PATTERN::ApplyStage(Device* device, uint32_t i, const sTavik_MATERIAL_ENTRY* material,
                                       int* textureCursor) const {
    const sTavik_PATTERN_STAGE& stage = stages[i];
    device->SetTextureStageState(i, StageState::TexCoordIndex, stage.texCoordIndex);
    device->SetTextureStageState(i, StageState::ColorOp, stage.colorOp);
    device->SetTextureStageState(i, StageState::ColorArg1, stage.colorArg1);
    device->SetTextureStageState(i, StageState::ColorArg2, stage.colorArg2);
    device->SetTextureStageState(i, StageState::AlphaOp, stage.alphaOp);
    device->SetTextureStageState(i, StageState::AlphaArg1, stage.alphaArg1);
    device->SetTextureStageState(i, StageState::AlphaArg2, stage.alphaArg2);
    bool clamp = (stage.flags & STAGEFLAG_CLAMP) != 0;
    bool point = (stage.flags & STAGEFLAG_POINT) != 0;
    // Once MATERIAL_TEXTURES textures have been taken, further textured stages bind nothing. A
    // slot holding -1 still moves the cursor on, but it binds no texture and adds no texture
    // flags.
    if ((stage.flags & STAGEFLAG_TEXTURED) != 0 && *textureCursor < MATERIAL_TEXTURES) {
        int texture = material->textures[(*textureCursor)++];
        if (texture != -1) {
            const sTavik_TEXTURE_ENTRY& entry = cTavik_ENGINE::Get()->textures[texture];
            device->SetTexture(i, entry.texture);
            // Either the stage or the texture is enough to turn on clamp addressing or point
            // filtering.
            clamp = clamp || (entry.flags & TEXFLAG_CLAMP) != 0;
            point = point || (entry.flags & TEXFLAG_POINT) != 0;
        }
    }
    // Addressing and filtering are set on every stage, whether or not it is textured.
    uint32_t address = clamp ? taddress::Clamp : taddress::Wrap;
    uint32_t filter = point ? texf::Point : texf::Linear;
    device->SetTextureStageState(i, StageState::AddressU, address);
    device->SetTextureStageState(i, StageState::AddressV, address);
    device->SetTextureStageState(i, StageState::MipFilter, filter);
    device->SetTextureStageState(i, StageState::MagFilter, filter);
    device->SetTextureStageState(i, StageState::MinFilter, filter);
}

void cTavik_RENDER_PATTERN::ApplyBlendMode(Device* device) const {
    // Alpha testing is set up only when the device can compare greater-or-equal. Otherwise the
    // alpha and masked modes leave the alpha-test states as they were.
    bool greaterEqual = (cTavik_ENGINE::Get()->caps.alphaCmpCaps & cmpcaps::GreaterEqual) != 0;
    auto alphaTest = [&](uint32_t reference) {
        if (!greaterEqual) return;
        device->SetRenderState(RenderState::AlphaRef, reference);
        device->SetRenderState(RenderState::AlphaTestEnable, 1);
        device->SetRenderState(RenderState::AlphaFunc, cmp::GreaterEqual);
    };
    // The masked bit is checked first, so a mode with both the masked and alpha bits is drawn
    // masked. Masked keeps depth writes because only texels from alpha 180 upward are drawn. Alpha
    // mode turns depth writes off and drops only the nearly transparent texels, those below 6.
    if ((blendMode & PATTERN_MASKED) != 0) {
        alphaTest(180);
        device->SetRenderState(RenderState::ZWriteEnable, 1);
        device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    } else if ((blendMode & PATTERN_ALPHA) != 0) {
        device->SetRenderState(RenderState::ZWriteEnable, 0);
        alphaTest(6);
        device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    } else {
        device->SetRenderState(RenderState::AlphaBlendEnable, 0);
        device->SetRenderState(RenderState::AlphaTestEnable, 0);
        device->SetRenderState(RenderState::ZWriteEnable, (blendMode & PATTERN_NO_ZWRITE) != 0 ? 0 : 1);
    }
}

bool cTavik_RENDER_PATTERN::Apply(Device* device, const sTavik_MATERIAL_ENTRY* material) {
    int textureCursor = 0;
    for (uint32_t i = 0; i < stageCount; ++i) ApplyStage(device, i, material, &textureCursor);
    // Disables the first unused stage so the device's stage cascade ends after the pattern's last
    // stage. When every device stage is in use, there is no stage left to disable.
    if (stageCount < uint32_t(kMaxTextureStages)) {
        device->SetTextureStageState(stageCount, StageState::ColorOp, top::Disable);
        device->SetTextureStageState(stageCount, StageState::AlphaOp, top::Disable);
    }
    ApplyBlendMode(device);
    return true;
}

bool cTavik_RENDER_PATTERN::UsesTextureFactors() const {
    for (uint32_t i = 0; i < stageCount; ++i)
        if (stages[i].factorSource != -1) return true;
    return false;
}

// Asks the object for every named source's colour, but only source 0 reaches the device. There is
// one TEXTUREFACTOR state for all stages, so a later stage with source 0 overwrites an earlier
// one.
void cTavik_RENDER_PATTERN::ApplyTextureFactors(Device* device, cTavik_SCENE_OBJECT* object) {
    for (uint32_t i = 0; i < stageCount; ++i) {
        int source = stages[i].factorSource;
        uint32_t color = 0;
        if (source != -1 && object->GetFactorColor(source, &color) && source == 0)
            device->SetRenderState(RenderState::TextureFactor, color);
    }
}
