// The texture table: empty textures, locks, copies, release, restore and render targets.
#include <cstring>

#include "foundation/base/errors.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/material.h"
#include "graphics/engine/render_pattern.h"
#include "platform/d3dx/texture_load.h"
#include "platform/render/adapter.h"
#include "platform/render/device.h"
#include "platform/render/resources.h"

using namespace render;

namespace {

// Keeps the engine's texture table. CreateTexture takes the first entry without a texture, and
// CreateTextureSurface makes that entry's single-level device texture. ReleaseTexture and
// ReleaseTextures free entries, and ForgetInMaterials clears any material slot that named a freed
// entry. lockedTexture tracks the one texture that may be locked at a time, and release and
// restore unlock it first. textureCount is one past the last entry in use, so index checks and
// loops stop there.
Format FormatOfIndex(int formatIndex) {
    static const Format kFormats[] = {Format::R5G6B5, Format::X8R8G8B8, Format::L8, Format::P8};
    // Index 0 to 3 picks a table entry; any other value, such as -1 or 4, gives Format::Unknown,
    // which IsTextureFormatSupported rejects.
    return formatIndex >= 0 && formatIndex < 4 ? kFormats[formatIndex] : Format::Unknown;
}

Pool PoolOfFlags(uint32_t flags) { return (flags & TEXFLAG_SYSTEMMEM) != 0 ? Pool::SystemMem : Pool::Managed; }

uint32_t UsageOfFlags(uint32_t flags) {
    return (flags & TEXFLAG_RENDER_TARGET) != 0 ? uint32_t(usage::RenderTarget) : 0u;
}

// Zeroes the whole entry, so its texture pointer becomes null, which is how CreateTexture's search
// recognises a free entry.
void ClearEntry(sTavik_TEXTURE_ENTRY* entry) { std::memset(entry, 0, sizeof(*entry)); }

// A freed entry is reused by the next texture: no material may bind it under its old name.
void ForgetInMaterials(cTavik_ENGINE* engine, int index) {
    // Checks all MATERIAL_TEXTURES slots of the first materialCount materials, and each slot that
    // matches becomes -1 (none).
    for (uint32_t m = 0; m < engine->materialCount; ++m)
        for (int32_t& slot : engine->materials[m].textures)
            if (slot == index) slot = -1;
}

}  // namespace

bool cTavik_ENGINE::IsTextureFormatSupported(int formatIndex) {
    Format format = FormatOfIndex(formatIndex);
    // With no adapter no check can be made, so every format counts as unsupported.
    if (format == Format::Unknown || adapter == nullptr) return false;
    return Succeeded(adapter->CheckDeviceFormat(0, DeviceType::Hal, displayFormat, 0, ResourceType::Texture, format));
}

bool cTavik_ENGINE::CreateTextureSurface(sTavik_TEXTURE_ENTRY* entry, int surfaceWidth, int surfaceHeight,
                                         int formatIndex) {
    // An unknown or unsupported format ends in FatalError, while a zero or negative size only
    // returns false.
    if (formatIndex < 0 || formatIndex > 4 || !IsTextureFormatSupported(formatIndex))
        FatalError(__FILE__, __LINE__, "Invalid texture format: %d", formatIndex);
    if (surfaceWidth <= 0 || surfaceHeight <= 0) return false;
    Texture* texture = nullptr;
    // Makes one mip level, with usage and pool taken from entry->flags, so the flags must be set
    // before this call, as CreateTexture and RestoreTextures do.
    if (!d3dx::Succeeded(d3dx::CreateTexture(device, uint32_t(surfaceWidth), uint32_t(surfaceHeight), 1,
                                             UsageOfFlags(entry->flags), FormatOfIndex(formatIndex),
                                             PoolOfFlags(entry->flags), &texture)))
        return false;
    entry->texture = texture;
    // TEXFLAG_CREATED and the stored size and format let RestoreTextures rebuild this surface
    // instead of reloading a file.
    entry->flags |= TEXFLAG_CREATED;
    entry->width = surfaceWidth;
    entry->height = surfaceHeight;
    entry->formatIndex = formatIndex;
    return true;
}

int cTavik_ENGINE::CreateTexture(int textureWidth, int textureHeight, int formatIndex, const char* name,
                                 uint32_t flags) {
    int index = 0;
    while (index < TEXTURE_TABLE_SIZE && textures[index].texture != nullptr) ++index;
    if (index == TEXTURE_TABLE_SIZE) return -1;
    sTavik_TEXTURE_ENTRY* entry = &textures[index];
    ClearEntry(entry);
    // Render targets are never put in system memory; the flag is dropped before PoolOfFlags reads
    // it.
    if ((flags & TEXFLAG_RENDER_TARGET) != 0) flags &= ~TEXFLAG_SYSTEMMEM;
    entry->flags = flags;
    // On failure the entry stays cleared, so it still counts as free.
    if (!CreateTextureSurface(entry, textureWidth, textureHeight, formatIndex)) return -1;
    // The count grows only when the new entry sits just past the end; with a count of 3 and entry
    // 1 free, reusing index 1 leaves the count at 3.
    if (uint32_t(index) == textureCount) ++textureCount;
    CopyName(entry->name, TEXTURE_NAME_LENGTH, name);
    entry->flags = flags | TEXFLAG_CREATED;
    return index;
}

void cTavik_ENGINE::ReleaseTexture(int index) {
    if (index < 0 || uint32_t(index) >= textureCount) return;
    sTavik_TEXTURE_ENTRY* entry = &textures[index];
    // Unlocking first means lockedTexture never names a freed entry.
    if (index == lockedTexture) UnlockTexture();
    if (entry->texture != nullptr) entry->texture->Release();
    ClearEntry(entry);
    ForgetInMaterials(this, index);
    // Only freeing the last entry shrinks the count, and only by one; freeing entry 2 of 5 leaves
    // the count at 5 with a gap.
    if (uint32_t(index) == textureCount - 1) --textureCount;
}

bool cTavik_ENGINE::LockTexture(int index, sTavik_TEXTURE_LOCK* lock) {
    // Only one lock at a time: locking any texture fails until UnlockTexture is called.
    if (lockedTexture != -1 || index < 0 || uint32_t(index) >= textureCount || lock == nullptr) return false;
    sTavik_TEXTURE_ENTRY* entry = &textures[index];
    if (entry->texture == nullptr) return false;
    LockedRect locked{};
    if (Failed(entry->texture->LockRect(0, &locked, nullptr, 0))) return false;
    SurfaceDesc desc{};
    entry->texture->GetLevelDesc(0, &desc);
    lockedTexture = index;
    lock->pitch = locked.pitch;
    lock->bits = locked.bits;
    lock->formatIndex = entry->formatIndex;
    lock->width = desc.width;
    lock->height = desc.height;
    return true;
}

bool cTavik_ENGINE::UnlockTexture() {
    if (lockedTexture == -1) return false;
    Texture* texture = textures[lockedTexture].texture;
    // lockedTexture is cleared before the unlock, so the lock state is dropped even when
    // UnlockRect fails or the texture is gone.
    lockedTexture = -1;
    return texture != nullptr && Succeeded(texture->UnlockRect(0));
}

bool cTavik_ENGINE::CopyTexture(int destination, int source) {
    if (destination < 0 || source < 0 || uint32_t(destination) >= textureCount || uint32_t(source) >= textureCount)
        return false;
    const sTavik_TEXTURE_ENTRY& to = textures[destination];
    const sTavik_TEXTURE_ENTRY& from = textures[source];
    // Copies only from a system-memory source into a destination outside system memory; any other
    // pairing returns false.
    if (to.texture == nullptr || (to.flags & TEXFLAG_SYSTEMMEM) != 0) return false;
    if (from.texture == nullptr || (from.flags & TEXFLAG_SYSTEMMEM) == 0) return false;
    Surface* sourceSurface = nullptr;
    Surface* destSurface = nullptr;
    // The && chain stops at the first failure, and any surface fetched before it is still released
    // below.
    bool copied = Succeeded(from.texture->GetSurfaceLevel(0, &sourceSurface)) &&
                  Succeeded(to.texture->GetSurfaceLevel(0, &destSurface)) &&
                  Succeeded(device->CopyRects(sourceSurface, nullptr, 0, destSurface, nullptr));
    if (sourceSurface != nullptr) sourceSurface->Release();
    if (destSurface != nullptr) destSurface->Release();
    return copied;
}

void cTavik_ENGINE::RestoreTextures() {
    // Forces the next material to be bound again.
    currentMaterial = -1;
    for (uint32_t i = 0; i < textureCount; ++i) {
        sTavik_TEXTURE_ENTRY* entry = &textures[i];
        if (entry->texture == nullptr || (entry->flags & TEXFLAG_SYSTEMMEM) != 0) continue;
        if (int(i) == lockedTexture) UnlockTexture();
        entry->texture->Release();
        entry->texture = nullptr;
        // Entries made by CreateTexture get a new empty surface of their old size and format, so
        // their contents are lost; other entries are reloaded from their stored name.
        bool restored = (entry->flags & TEXFLAG_CREATED) != 0
                            ? CreateTextureSurface(entry, entry->width, entry->height, entry->formatIndex)
                            : LoadTextureFile(entry, entry->name);
        // A failed rebuild leaves the texture null and unbinds the entry from every material.
        if (!restored) ForgetInMaterials(this, int(i));
    }
}

bool cTavik_ENGINE::SetRenderTarget(int index) {
    renderTarget = index;
    // Index -1 passes null to the device.
    if (index == -1) return Succeeded(device->SetRenderTarget(nullptr, nullptr));
    if (index < 0 || uint32_t(index) >= textureCount) return false;
    const sTavik_TEXTURE_ENTRY& entry = textures[index];
    // Only entries created with TEXFLAG_RENDER_TARGET qualify.
    if (entry.texture == nullptr || (entry.flags & TEXFLAG_RENDER_TARGET) == 0) return false;
    Surface* surface = nullptr;
    if (Failed(entry.texture->GetSurfaceLevel(0, &surface))) return false;
    bool set = Succeeded(device->SetRenderTarget(surface, nullptr));
    // The surface reference from GetSurfaceLevel is released whether or not the device accepted
    // it.
    surface->Release();
    return set;
}

void cTavik_ENGINE::ReleaseTextures() {
    if (lockedTexture != -1) UnlockTexture();
    for (uint32_t i = 0; i < textureCount; ++i) {
        if (textures[i].texture != nullptr) textures[i].texture->Release();
        ClearEntry(&textures[i]);
    }
    textureCount = 0;
    // Materials are dropped by count only; their entries are not cleared.
    materialCount = 0;
    // Patterns are owned by the engine and deleted here.
    for (cTavik_RENDER_PATTERN*& pattern : patterns) {
        delete pattern;
        pattern = nullptr;
    }
    patternCount = 0;
    DeleteVertexShaders();
}
