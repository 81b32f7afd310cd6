#pragma once
#include <cstdint>

namespace render {
class Texture;
}

// Texture flags of the engine's texture table.
constexpr uint32_t TEXFLAG_SYSTEMMEM = 0x01;      // system-memory pool; the only kind unlocked and copied from
constexpr uint32_t TEXFLAG_CREATED = 0x02;        // made by CreateTexture: recreated, not reloaded
constexpr uint32_t TEXFLAG_SINGLE_LEVEL = 0x04;   // one level, no filtering
constexpr uint32_t TEXFLAG_RENDER_TARGET = 0x08;  // render-target usage (never system memory)
constexpr uint32_t TEXFLAG_CLAMP = 0x10;          // clamp addressing wherever a pattern binds it
constexpr uint32_t TEXFLAG_POINT = 0x20;          // point filtering wherever a pattern binds it
constexpr uint32_t TEXFLAG_BUMPMAP = 0x40;        // the image is a height map, made a bump map

// Format indices of CreateTexture, LockTexture and IsTextureFormatSupported.
constexpr int TEXFORMAT_R5G6B5 = 0;
constexpr int TEXFORMAT_X8R8G8B8 = 1;
constexpr int TEXFORMAT_L8 = 2;
constexpr int TEXFORMAT_P8 = 3;
constexpr int TEXFORMAT_NONE = 4;  // always invalid

constexpr int TEXTURE_TABLE_SIZE = 2048;
constexpr int TEXTURE_NAME_LENGTH = 128;  // characters including the terminator

// One entry of the engine's texture table; free while texture is null.
struct sTavik_TEXTURE_ENTRY {
    render::Texture* texture;        // one reference owned by the entry
    char name[TEXTURE_NAME_LENGTH];  // loaded: requested name upper case without extension; created: as given
    uint32_t flags;                  // TEXFLAG_*
    int32_t width, height;           // created textures only (to recreate them); 0 when loaded
    int32_t formatIndex;
};

// What LockTexture hands out: level 0 of the locked texture.
struct sTavik_TEXTURE_LOCK {
    int32_t pitch;        // bytes per row
    void* bits;           // first texel
    int32_t formatIndex;  // the entry's format index
    uint32_t width, height;
};
