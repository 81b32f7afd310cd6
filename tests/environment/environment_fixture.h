/*
 * Gives the environment tests an engine on the null device at 640 x 480, plus the description
 * files and textures it reads, all written into the working folder before the engine exists.
 * WriteEnvironmentFiles writes grey checker textures, 32 numbered bump maps, a palette strip and
 * four text files for terrain types, the light table, water and vegetation. SetUp writes these
 * files, switches null rendering on and creates the engine; TearDown deletes the engine and then
 * switches null rendering off. MakeTerrain builds a terrain with heights chosen by the caller, and
 * ReadFile reads any file back whole.
 */
#pragma once
// Test helpers: an engine on the recording null device with the environment's description
// files and small textures in the scratch folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "environment/terrain.h"
#include "graphics/engine/engine.h"
#include "platform/render/null_device.h"
#include "platform/system/message_capture.h"
#include "tests/engine_objects/engine_fixture.h"

namespace environment_test {

// File writers shared with the engine object tests.
using engine_test::WriteFile;
using engine_test::WriteText;
using engine_test::WriteTga;

// Reads the whole file one byte at a time; a file that cannot be opened gives an empty vector, the
// same result as an empty file.
inline std::vector<uint8_t> ReadFile(const std::string& name) {
    std::vector<uint8_t> bytes;
    FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) return bytes;
    int c;
    while ((c = std::fgetc(file)) != EOF) bytes.push_back(uint8_t(c));
    std::fclose(file);
    return bytes;
}

// The palette: reference colour k = (8k, 4k, 2k); tints a mid green.
inline uint32_t PaletteColor(int k) {
    // Red, green and blue are 8k, 4k and 2k, so k must stay at 31 or below to keep red within one
    // byte; k=31 gives (248,124,62).
    return 0xFF000000u | uint32_t(8 * k) << 16 | uint32_t(4 * k) << 8 | uint32_t(2 * k);
}

inline void WriteEnvironmentFiles() {
    // Nine 8 x 8 textures, each a one-pixel checker of 0x808080 and 0xA0A0A0 grey.
    for (const char* name : {"grey_debug.tga", "terrain_depth.tga", "overlay_depth.tga", "grass.tga", "rock.tga",
                             "far.tga", "sand.tga", "envmap.tga", "vegetation.tga"})
        WriteTga(name, 8, 8, [](int x, int y) { return 0xFF808080u + uint32_t((x ^ y) & 1) * 0x202020u; });
    // Writes bump00.tga to bump31.tga, the names the water file's "bump%02d.tga" pattern gives;
    // each is a grey ramp shifted by i, e.g. i=3 at x=1, y=2 gives 35.
    for (int i = 0; i < 32; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "bump%02d.tga", i);
        WriteTga(name, 8, 8,
                 [i](int x, int y) { return 0xFF000000u | uint32_t((x * 16 + y * 8 + i) & 255) * 0x010101u; });
    }
    // Row 0 holds the 32 palette colours and row 1 the green they tint.
    WriteTga("vegetation_palette.tga", 32, 2, [](int x, int y) { return y == 0 ? PaletteColor(x) : 0xFF3C8C28u; });
    WriteText("terrain_types.txt",
              "; types of the test terrain\n"
              "[BASE 0]\n{\nName \"Grass\"\nTexture \"grass.tga\" 1\n}\n"
              "[BASE 1]\n{\nName \"Rock\"\nTexture \"rock.tga\" 1\n}\n"
              "[GENERIC 0]\n{\nName \"Far\"\nTexture \"far.tga\" 0\n}\n"
              "[OVERLAY 0]\n{\nName \"Sand\"\nTexture \"sand.tga\" 1\nTiling 2.0\nLevel 0\n}\n");
    WriteText("terrain_param.txt", "; light table\nLight_Range 10.0\nLight_MaxLight 1.0\nLight_MinLight 0.0\n");
    WriteText("water_01.txt",
              "; water\nWater_Bump \"bump%02d.tga\"\nWater_Enviroment \"envmap.tga\"\nWater_Bordersize 32.0\n"
              "Water_UVScale 1.0 1.0\nWater_AnimationRate 16.0\nWater_Transparency 0.2 0.8\n"
              "Water_Specular 255 128 128 255\nWater_MaxShoreHeight 100.0\n");
    WriteText("vegetation.txt",
              "[GLOBALS]\n{\nObjectDirectory \"\"\n}\n"
              "[TEXTURES_MASKED]\n{\nFile \"vegetation.tga\" 0\n}\n"
              "[PLANT]\n{\nName \"Grass\"\nPixel 0 0 128 128\nScale 1.0 0.8\nChild \"Flower\"\n}\n"
              "[PLANT]\n{\nName \"Flower\"\nPixel 128 0 128 128\nScale 0.6 0.6\n}\n");
}

// An engine on the null device (640 x 480) with the environment files written and boxes captured.
class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteEnvironmentFiles();
        // Null rendering is switched on before the engine is created and stays on until TearDown
        // has deleted it.
        render::SetNullRendering(true);
        engine = cTavik_ENGINE::Create(nullptr, nullptr, false, 640, 480, 32, false);
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override {
        delete engine;
        render::SetNullRendering(false);
    }
    // A built terrain of width x depth cells of size `cell`, every height from `height`.
    template <typename HeightFn>
    cTavik_TERRAIN* MakeTerrain(int width, int depth, float cell, HeightFn height) {
        sTavik_TERRAIN_PARAMS params{cell, 0.0f, width, depth};
        cTavik_TERRAIN* terrain = engine->CreateTerrain(&params);
        if (!terrain) return nullptr;
        // Heights are set for each vertex, using the terrain's own vertex counts and not width and
        // depth; ComputeHeightBounds runs only after all of them are in place.
        for (int z = 0; z < terrain->GetVerticesDeep(); ++z)
            for (int x = 0; x < terrain->GetVerticesAcross(); ++x) terrain->GetCell(x, z)->height = height(x, z);
        terrain->ComputeHeightBounds();
        return terrain;
    }

    platform::cMessageCapture boxes;
    cTavik_ENGINE* engine = nullptr;
};

}  // namespace environment_test
