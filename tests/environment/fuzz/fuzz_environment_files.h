/*
 * Prepares the fuzz targets' shared engine: CreateEngineWithFiles switches on null rendering,
 * creates a 320 x 240 engine and writes the listed textures and description files into the working
 * folder. Every texture is the same 8 x 8 grey TGA from WriteTexture. The four description texts
 * are kept as constants, so a fuzz target can write a default back after an input has replaced it.
 * A file that cannot be opened, or an engine that cannot be created, traps at once.
 */
#pragma once
// Fuzz helpers: an engine on the null device and the environment's description files and small
// textures in the scratch folder.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/engine/engine.h"
#include "platform/render/null_device.h"

namespace environment_fuzz {

inline void WriteBytes(const std::string& name, const void* data, size_t size) {
    FILE* file = std::fopen(name.c_str(), "wb");
    // Traps when the file cannot be opened, so the run stops right away instead of going on with a
    // missing file.
    if (file == nullptr) __builtin_trap();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

inline void WriteText(const std::string& name, const std::string& text) { WriteBytes(name, text.data(), text.size()); }

// An 8 x 8 grey 32-bit TGA.
inline void WriteTexture(const std::string& name) {
    // 18 header bytes plus 8 x 8 pixels of 4 bytes each, all 0x80, so every channel is mid grey.
    std::vector<uint8_t> bytes(18 + 8 * 8 * 4, 0x80);
    std::fill(bytes.begin(), bytes.begin() + 18, uint8_t(0));
    // TGA header: type 2 is uncompressed true colour, width and height are 8, 32 bits per pixel,
    // and descriptor 0x28 gives 8 alpha bits with a top-left origin.
    bytes[2] = 2, bytes[12] = 8, bytes[14] = 8, bytes[16] = 32, bytes[17] = 0x28;
    WriteBytes(name, bytes.data(), bytes.size());
}

// The same texts the test fixture writes, without its comment lines; fuzz targets write them back
// after an input has replaced a file.
inline const char* const TERRAIN_TYPES =
    "[BASE 0]\n{\nName \"Grass\"\nTexture \"grass.tga\" 1\n}\n"
    "[BASE 1]\n{\nName \"Rock\"\nTexture \"rock.tga\" 1\n}\n"
    "[GENERIC 0]\n{\nName \"Far\"\nTexture \"far.tga\" 0\n}\n"
    "[OVERLAY 0]\n{\nName \"Sand\"\nTexture \"sand.tga\" 1\nTiling 2.0\nLevel 0\n}\n";
inline const char* const TERRAIN_PARAM = "Light_Range 10.0\nLight_MaxLight 1.0\nLight_MinLight 0.0\n";
inline const char* const WATER =
    "Water_Bump \"bump%02d.tga\"\nWater_Enviroment \"envmap.tga\"\nWater_Bordersize 32.0\n"
    "Water_UVScale 1.0 1.0\nWater_AnimationRate 16.0\nWater_Transparency 0.2 0.8\n"
    "Water_Specular 255 128 128 255\nWater_MaxShoreHeight 100.0\n";
inline const char* const VEGETATION =
    "[GLOBALS]\n{\nObjectDirectory \"\"\n}\n[TEXTURES_MASKED]\n{\nFile \"vegetation.tga\" 0\n}\n"
    "[PLANT]\n{\nName \"Grass\"\nPixel 0 0 128 128\nScale 1.0 0.8\nChild \"Flower\"\n}\n"
    "[PLANT]\n{\nName \"Flower\"\nPixel 128 0 128 128\nScale 0.6 0.6\n}\n";

// The engine and the files every terrain loads.
inline cTavik_ENGINE* CreateEngineWithFiles() {
    render::SetNullRendering(true);
    cTavik_ENGINE* engine = cTavik_ENGINE::Create(nullptr, nullptr, false, 320, 240, 32, false);
    if (engine == nullptr) __builtin_trap();
    // Unlike the test fixture, this writes the palette as the same 8 x 8 grey as every other
    // texture.
    for (const char* name : {"grey_debug.tga", "terrain_depth.tga", "overlay_depth.tga", "grass.tga", "rock.tga",
                             "far.tga", "sand.tga", "envmap.tga", "vegetation.tga", "vegetation_palette.tga"})
        WriteTexture(name);
    for (int i = 0; i < 32; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "bump%02d.tga", i);
        WriteTexture(name);
    }
    WriteText("terrain_types.txt", TERRAIN_TYPES);
    WriteText("terrain_param.txt", TERRAIN_PARAM);
    WriteText("water_01.txt", WATER);
    WriteText("vegetation.txt", VEGETATION);
    return engine;
}

}  // namespace environment_fuzz
