// Textures loaded by name from image files in the texture directory, and bump maps from height maps.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <strings.h>

#include "foundation/base/errors.h"
#include "foundation/base/file.h"
#include "graphics/engine/engine.h"
#include "platform/d3dx/texture_load.h"
#include "platform/render/device.h"
#include "platform/render/resources.h"

using namespace render;

namespace {

constexpr const char* kTextureExtensions[] = {".DDS", ".JPG", ".PNG", ".TGA", ".BMP"};
constexpr int kRequestedNameLength = 255;

// The whole file into memory; false after the error box when it cannot be read.
bool ReadWholeFile(const char* path, std::unique_ptr<uint8_t[]>* data, int* size) {
    cLomar_FILE file(path, FILE_READ);
    // A file that will not open and an empty file both give a length of zero or less, so both end
    // in the error box.
    int length = file.IsOpen() ? file.GetLength() : -1;
    if (length > 0) {
        *data = std::make_unique<uint8_t[]>(size_t(length));
        if (file.ReadData(data->get(), length)) {
            *size = length;
            return true;
        }
    }
    ErrorBox(__FILE__, __LINE__, "Failed to read texture data from file: %s", path);
    return false;
}

// Clamps to the signed byte range, e.g. 150 becomes 127 and -300 becomes -128, so steep slopes
// saturate instead of wrapping.
int8_t SaturateByte(int value) { return int8_t(std::clamp(value, -128, 127)); }

// Writes one bump texel of the format from the height differences; nothing for other formats.
void WriteBumpTexel(uint8_t* out, Format format, int du, int dv, int luminance) {
    if (format == Format::V8U8) {
        out[0] = uint8_t(SaturateByte(du));
        out[1] = uint8_t(SaturateByte(dv));
    } else if (format == Format::L6V5U5) {
        // Five signed bits per axis after dropping three bits: du 40 gives 5, and du -200 gives
        // -25, which is clamped to -16 and stored as 16. Luminance loses two bits and starts at
        // bit 10, so 127 becomes 31.
        uint16_t word = uint16_t((std::clamp(du >> 3, -16, 15) & 31) | ((std::clamp(dv >> 3, -16, 15) & 31) << 5) |
                                 ((luminance >> 2) << 10));
        std::memcpy(out, &word, 2);
    } else if (format == Format::X8L8V8U8) {
        out[0] = uint8_t(SaturateByte(du));
        out[1] = uint8_t(SaturateByte(dv));
        out[2] = uint8_t(luminance);
        out[3] = 0;
    }
}

// Bytes per texel of the three formats WriteBumpTexel handles; 0 marks any other format, for which
// the bump texture keeps its contents as created.
int BumpTexelBytes(Format format) {
    if (format == Format::V8U8 || format == Format::L6V5U5) return 2;
    if (format == Format::X8L8V8U8) return 4;
    return 0;
}

// Height maps are decoded to 32-bit pixels; the height is each pixel's first byte. The picture wraps.
void ConvertHeightsToBumps(const LockedRect& source, const LockedRect& dest, int w, int h, Format format) {
    int texelBytes = BumpTexelBytes(format);
    if (texelBytes == 0) return;
    auto height = [&](int x, int y) {
        // Neighbours wrap across the edges: x = -1 reads column w - 1, and x = w reads column 0.
        x = (x + w) % w;
        y = (y + h) % h;
        return int(static_cast<const uint8_t*>(source.bits)[y * source.pitch + x * 4]);
    };
    for (int y = 0; y < h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(dest.bits) + y * dest.pitch;
        for (int x = 0; x < w; ++x) {
            // Central differences, left minus right and top minus bottom: heights 200 and 50 give
            // du 150, which saturates to 127 in the 8-bit formats.
            int du = height(x - 1, y) - height(x + 1, y);
            int dv = height(x, y - 1) - height(x, y + 1);
            // Heights of 0 or 1 give luminance 127 and all others give 63; only the formats with a
            // luminance channel store it.
            int luminance = height(x, y) <= 1 ? 127 : 63;
            WriteBumpTexel(row + x * texelBytes, format, du, dv, luminance);
        }
    }
}

bool CreateBumpMap(Device* device, const uint8_t* data, int size, uint32_t flags, Texture** result) {
    Texture* heights = nullptr;
    // Decodes the file at its own size into one 32-bit level in system memory, so that it can be
    // locked and read.
    if (!d3dx::Succeeded(d3dx::CreateTextureFromFileInMemoryEx(
            device, data, size_t(size), d3dx::kDefault, d3dx::kDefault, 1, 0, Format::A8R8G8B8, Pool::SystemMem,
            d3dx::kFilterPoint, d3dx::kFilterPoint, 0, &heights, nullptr)))
        return false;
    SurfaceDesc desc{};
    heights->GetLevelDesc(0, &desc);
    Format bumpFormat = cTavik_ENGINE::bumpMapFormat;
    Texture* bumps = nullptr;
    // The bump texture takes its size from the decoded level and its format from the engine's
    // bumpMapFormat; usage and pool come from the entry flags.
    uint32_t usage = (flags & TEXFLAG_RENDER_TARGET) != 0 ? uint32_t(usage::RenderTarget) : 0u;
    Pool pool = (flags & TEXFLAG_SYSTEMMEM) != 0 ? Pool::SystemMem : Pool::Managed;
    if (!d3dx::Succeeded(d3dx::CreateTexture(device, desc.width, desc.height, 1, usage, bumpFormat, pool, &bumps))) {
        heights->Release();
        return false;
    }
    LockedRect source{}, dest{};
    bool lockedSource = Succeeded(heights->LockRect(0, &source, nullptr, 0));
    bool lockedDest = Succeeded(bumps->LockRect(0, &dest, nullptr, 0));
    // Converts only when both locks succeed, and undoes each lock that did succeed.
    if (lockedSource && lockedDest) ConvertHeightsToBumps(source, dest, int(desc.width), int(desc.height), bumpFormat);
    if (lockedSource) heights->UnlockRect(0);
    if (lockedDest) bumps->UnlockRect(0);
    // The height texture serves only as a source and is released here; the caller takes over the
    // reference from CreateTexture.
    heights->Release();
    *result = bumps;
    return true;
}

}  // namespace

int cTavik_ENGINE::FindTexture(const char* name) {
    // Linear scan of the used part of the table that skips free entries and compares without
    // regard to case; the first match wins.
    for (uint32_t i = 0; i < textureCount; ++i)
        if (textures[i].texture != nullptr && strncasecmp(textures[i].name, name, TEXTURE_NAME_LENGTH) == 0)
            return int(i);
    return -1;
}

int cTavik_ENGINE::LoadTexture(const char* name, uint32_t flags) {
    if (name == nullptr) return -1;
    char converted[kRequestedNameLength + 1] = {};
    CopyName(converted, sizeof(converted), name);
    // Upper-cases the copy, so names that differ only in case land on the same entry.
    for (char* c = converted; *c != '\0'; ++c) *c = char(std::toupper(static_cast<unsigned char>(*c)));
    StripExtension(converted);
    int found = FindTexture(converted);
    // An already loaded texture is shared: its index is returned, and this call's flags are
    // ignored.
    if (found >= 0) return found;
    uint32_t index = 0;
    while (index < textureCount && textures[index].texture != nullptr) ++index;
    if (index == textureCount) {
        if (textureCount == uint32_t(TEXTURE_TABLE_SIZE)) {
            ErrorBox(__FILE__, __LINE__, "Too many textures - can't add '%s'", name);
            return -1;
        }
        ++textureCount;
    }
    sTavik_TEXTURE_ENTRY* entry = &textures[index];
    std::memset(entry, 0, sizeof(*entry));
    CopyName(entry->name, TEXTURE_NAME_LENGTH, converted);
    entry->flags = flags;
    // On failure the texture stays null, so the slot counts as free for the next load, even if
    // textureCount grew for it.
    if (!LoadTextureFile(entry, entry->name)) {
        ErrorBox(__FILE__, __LINE__, "Failed to create texture: '%s'", name);
        return -1;
    }
    return int(index);
}

bool cTavik_ENGINE::LoadTextureFile(sTavik_TEXTURE_ENTRY* entry, const char* name) {
    char path[TEXTURE_DIRECTORY_LENGTH + TEXTURE_NAME_LENGTH + 8];
    bool found = false;
    for (const char* extension : kTextureExtensions) {
        snprintf(path, sizeof(path), "%s%s%s", textureDirectory, name, extension);
        if (FileExists(path)) {
            found = true;
            break;
        }
    }
    if (!found) return false;
    std::unique_ptr<uint8_t[]> data;
    int size = 0;
    if (!ReadWholeFile(path, &data, &size)) return false;
    Texture* texture = nullptr;
    if ((entry->flags & TEXFLAG_BUMPMAP) != 0) {
        if (!CreateBumpMap(device, data.get(), size, entry->flags, &texture)) return false;
    } else {
        // Non-bump textures always go to the managed pool in the file's format. With
        // TEXFLAG_SINGLE_LEVEL they get one level without filtering; otherwise they get the
        // default level count, with linear image filtering and box mip filtering.
        bool single = (entry->flags & TEXFLAG_SINGLE_LEVEL) != 0;
        if (!d3dx::Succeeded(d3dx::CreateTextureFromFileInMemoryEx(
                device, data.get(), size_t(size), d3dx::kDefault, d3dx::kDefault, single ? 1 : d3dx::kDefault, 0,
                Format::Unknown, Pool::Managed, single ? d3dx::kFilterNone : d3dx::kFilterLinear,
                single ? d3dx::kFilterNone : d3dx::kFilterBox, 0, &texture, nullptr)))
            return false;
    }
    entry->texture = texture;
    return true;
}
