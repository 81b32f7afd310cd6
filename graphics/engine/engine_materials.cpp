// The pattern and material tables: the default patterns, shared materials and material application.
#include <cstring>
#include <strings.h>

#include "foundation/base/errors.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/render_pattern.h"
#include "graphics/engine/vertex_shader.h"
#include "platform/render/device.h"

using namespace render;

namespace {

// The name block with every name cut to 127 characters and terminated.
void CopyNames(char (*to)[MATERIAL_NAME_LENGTH], const char names[4][128]) {
    for (int i = 0; i < MATERIAL_TEXTURES; ++i) {
        // Each row is zeroed before copying, so a null names block leaves all four rows empty and
        // shorter names are padded with zeros.
        std::memset(to[i], 0, MATERIAL_NAME_LENGTH);
        if (names != nullptr) cTavik_ENGINE::CopyName(to[i], MATERIAL_NAME_LENGTH, names[i]);
    }
}

// A cleared entry has a null pattern, which FindMaterial, CreateMaterial, DeleteMaterial and
// ApplyMaterial read as a free slot. Every texture index is set to -1, meaning nothing is loaded.
void ClearMaterialEntry(sTavik_MATERIAL_ENTRY* entry) {
    std::memset(entry, 0, sizeof(*entry));
    for (int32_t& texture : entry->textures) texture = -1;
}

}  // namespace

// Takes the lowest empty slot and makes that slot number the pattern's handle, which lets
// CreateMaterial find the pattern again by indexing patterns directly. Returns null when all
// PATTERN_TABLE_SIZE slots are taken. patternCount counts live patterns, not the highest slot
// used.
cTavik_RENDER_PATTERN* cTavik_ENGINE::CreatePattern(const char* name, uint32_t stageCount, uint32_t blendMode) {
    for (int slot = 0; slot < PATTERN_TABLE_SIZE; ++slot) {
        if (patterns[slot] != nullptr) continue;
        cTavik_RENDER_PATTERN* pattern = new cTavik_RENDER_PATTERN(stageCount, blendMode);
        pattern->SetName(name);
        pattern->SetHandle(slot);
        patterns[slot] = pattern;
        ++patternCount;
        return pattern;
    }
    return nullptr;
}

// Resets the texture directory and the material, texture, pattern and vertex shader tables, then
// builds the four default patterns. The material and texture arrays are allocated only on the
// first call and are cleared on later ones.
void cTavik_ENGINE::CreateDefaultPatterns() {
    textureDirectory[0] = '\0';
    distanceMaterial = lockedTexture = currentMaterial = -1;
    materialCount = textureCount = patternCount = 0;
    if (!materials) materials = std::make_unique<sTavik_MATERIAL_ENTRY[]>(MATERIAL_TABLE_SIZE);
    if (!textures) textures = std::make_unique<sTavik_TEXTURE_ENTRY[]>(TEXTURE_TABLE_SIZE);
    for (int i = 0; i < MATERIAL_TABLE_SIZE; ++i) ClearMaterialEntry(&materials[i]);
    // Patterns must be nulled before the CreatePattern calls below, since CreatePattern picks
    // slots by looking for null entries. On the cleared table the four patterns land in slots 0 to
    // 3.
    std::memset(patterns, 0, sizeof(patterns));
    std::memset(textures.get(), 0, sizeof(sTavik_TEXTURE_ENTRY) * TEXTURE_TABLE_SIZE);

    cTavik_RENDER_PATTERN* solid = CreatePattern("default_solid", 1, PATTERN_SOLID);
    solid->SetColorOp(0, top::Modulate, ta::Texture, ta::Diffuse);
    solid->AddStageFlags(0, STAGEFLAG_TEXTURED);
    const char* blendedNames[] = {"default_alpha", "default_masked"};
    const uint32_t blendedModes[] = {PATTERN_ALPHA, PATTERN_MASKED};
    cTavik_RENDER_PATTERN* blended[2];
    for (int i = 0; i < 2; ++i) {
        // The alpha and masked patterns share the same two stages and differ only in blend mode.
        // Stage 0 modulates the texture with diffuse in both color and alpha, and stage 1
        // multiplies the color by the texture factor.
        cTavik_RENDER_PATTERN* p = blended[i] = CreatePattern(blendedNames[i], 2, blendedModes[i]);
        p->SetColorOp(0, top::Modulate, ta::Texture, ta::Diffuse);
        p->SetAlphaOp(0, top::Modulate, ta::Texture, ta::Diffuse);
        p->AddStageFlags(0, STAGEFLAG_TEXTURED);
        p->SetColorOp(1, top::Modulate, ta::Current, ta::TFactor);
        p->SetAlphaOp(1, top::Disable, ta::Current, ta::Current);
        p->SetFactorSource(1, 0);
    }
    // Three stages: the base texture, a second texture blended over it by the diffuse alpha, then
    // the texture factor.
    cTavik_RENDER_PATTERN* textureBlend = CreatePattern("default_textureblend", 3, PATTERN_SOLID);
    textureBlend->SetColorOp(0, top::Modulate, ta::Texture, ta::Diffuse);
    textureBlend->AddStageFlags(0, STAGEFLAG_TEXTURED);
    textureBlend->SetColorOp(1, top::BlendDiffuseAlpha, ta::Texture, ta::Current);
    // Stage 1 reads texture coordinate set 0, so both textures share one set of coordinates.
    textureBlend->SetTexCoordIndex(1, 0);
    textureBlend->AddStageFlags(1, STAGEFLAG_TEXTURED);
    textureBlend->SetColorOp(2, top::Modulate, ta::Current, ta::TFactor);
    textureBlend->SetAlphaOp(2, top::Disable, ta::Current, ta::Current);
    textureBlend->SetFactorSource(2, 0);
    // defaultPatterns maps the index accepted by CreateDefaultMaterial to a handle: 0 solid, 1
    // alpha, 2 masked, 3 texture blend.
    defaultPatterns[0] = solid->GetHandle();
    defaultPatterns[1] = blended[0]->GetHandle();
    defaultPatterns[2] = blended[1]->GetHandle();
    defaultPatterns[3] = textureBlend->GetHandle();
    std::memset(vertexShaders, 0, sizeof(vertexShaders));
    vertexShaderCount = 0;
}

// Returns the lowest index whose pattern has the given handle and whose four names all match
// without regard to case, or -1. Freed entries are skipped because their pattern is null.
int cTavik_ENGINE::FindMaterial(int pattern, const char names[4][128]) {
    char wanted[MATERIAL_TEXTURES][MATERIAL_NAME_LENGTH];
    // The wanted names go through the same truncation as stored names, so an overlong name still
    // matches its stored cut copy.
    CopyNames(wanted, names);
    for (uint32_t i = 0; i < materialCount; ++i) {
        const sTavik_MATERIAL_ENTRY& entry = materials[i];
        if (entry.pattern == nullptr || entry.pattern->GetHandle() != pattern) continue;
        bool same = true;
        for (int n = 0; n < MATERIAL_TEXTURES && same; ++n)
            same = strncasecmp(entry.names[n], wanted[n], MATERIAL_NAME_LENGTH) == 0;
        if (same) return int(i);
    }
    return -1;
}

// Empty name slots are skipped and keep -1. Loading stops at the first texture for which
// LoadTexture returns -1, and the later slots are not tried.
bool cTavik_ENGINE::LoadMaterialTextures(sTavik_MATERIAL_ENTRY* material) {
    for (int i = 0; i < MATERIAL_TEXTURES; ++i) {
        if (material->names[i][0] == '\0') continue;
        material->textures[i] = LoadTexture(material->names[i], 0);
        if (material->textures[i] == -1) return false;
    }
    return true;
}

int cTavik_ENGINE::CreateMaterial(int pattern, const char names[4][128]) {
    // An identical material is shared: the existing index is returned without checking the pattern
    // again or loading anything.
    int found = FindMaterial(pattern, names);
    if (found >= 0) return found;
    if (pattern < 0 || pattern >= PATTERN_TABLE_SIZE || patterns[pattern] == nullptr) {
        ErrorBox(__FILE__, __LINE__, "Invalid material pattern handle: %d", pattern);
        return -1;
    }
    uint32_t index = 0;
    while (index < materialCount && materials[index].pattern != nullptr) ++index;
    // Reached only when every entry is in use and the table is full.
    if (index == uint32_t(MATERIAL_TABLE_SIZE)) return -1;
    sTavik_MATERIAL_ENTRY* entry = &materials[index];
    ClearMaterialEntry(entry);
    CopyNames(entry->names, names);
    entry->pattern = patterns[pattern];
    // When a texture fails to load, the entry is cleared again, so its pattern is null, the slot
    // stays free and materialCount is not raised.
    if (!LoadMaterialTextures(entry)) {
        ErrorBox(__FILE__, __LINE__, "Failed to load material texture: '%s'", entry->names[0]);
        ClearMaterialEntry(entry);
        return -1;
    }
    if (index == materialCount) ++materialCount;
    return int(index);
}

int cTavik_ENGINE::CreateDefaultMaterial(int defaultPattern, const char names[4][128]) {
    // An index outside 0 to 3 becomes handle -1, which CreateMaterial rejects with an error box.
    int handle = defaultPattern >= 0 && defaultPattern < 4 ? defaultPatterns[defaultPattern] : -1;
    return CreateMaterial(handle, names);
}

int cTavik_ENGINE::CreateMaterialFromTexture(int defaultPattern, int texture) {
    char names[4][128] = {};
    // An out-of-range texture index leaves all four names empty, giving a material that loads no
    // texture.
    if (texture >= 0 && uint32_t(texture) < textureCount)
        CopyName(names[0], MATERIAL_NAME_LENGTH, textures[texture].name);
    return CreateDefaultMaterial(defaultPattern, names);
}

bool cTavik_ENGINE::DeleteMaterial(int material) {
    if (material < 0 || uint32_t(material) >= materialCount) return false;
    // Nulling the pattern frees the entry, and trailing free entries are then dropped from the
    // count. With count 5, entry 3 already free and entry 4 deleted, the count falls to 3, while a
    // hole lower down stays for CreateMaterial to reuse.
    materials[material].pattern = nullptr;
    while (materialCount > 0 && materials[materialCount - 1].pattern == nullptr) --materialCount;
    if (material == distanceMaterial) distanceMaterial = -1;
    // A later material in this entry must be applied in full.
    if (material == currentMaterial) currentMaterial = -1;
    return true;
}

cTavik_RENDER_PATTERN* cTavik_ENGINE::ApplyMaterial(int material) {
    bool valid = material >= 0 && uint32_t(material) < materialCount && materials[material].pattern != nullptr;
    if (!valid) {
        // No material: nothing is sampled until a material is applied.
        device->SetTextureStageState(0, StageState::ColorOp, top::Disable);
        device->SetTextureStageState(0, StageState::AlphaOp, top::Disable);
        // Clearing currentMaterial makes the next valid call apply its pattern in full, even when
        // it names the material that was applied before.
        currentMaterial = -1;
        return nullptr;
    }
    cTavik_RENDER_PATTERN* pattern = materials[material].pattern;
    // Reapplying the current material is skipped, so materialChangeCount counts only real switches
    // and the device state is not sent twice.
    if (material != currentMaterial) {
        ++materialChangeCount;
        pattern->Apply(device, &materials[material]);
        currentMaterial = material;
    }
    return pattern;
}
