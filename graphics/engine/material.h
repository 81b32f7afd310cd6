#pragma once
#include <cstdint>

class cTavik_RENDER_PATTERN;

constexpr int MATERIAL_TABLE_SIZE = 512;
constexpr int PATTERN_TABLE_SIZE = 256;
constexpr int MATERIAL_TEXTURES = 4;
constexpr int MATERIAL_NAME_LENGTH = 128;  // characters of one texture name including the terminator

// One entry of the engine's material table: a render pattern and up to four textures by name.
struct sTavik_MATERIAL_ENTRY {
    int32_t textures[MATERIAL_TEXTURES];                  // texture indices, -1 none
    char names[MATERIAL_TEXTURES][MATERIAL_NAME_LENGTH];  // "" = no texture
    cTavik_RENDER_PATTERN* pattern;                       // null = free entry (not owned)
};
