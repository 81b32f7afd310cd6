// Terrain construction, description files, the light table and the engine's terrain slots.
#include <cmath>

#include "environment/vegetation.h"
#include "environment/water.h"
#include "environment_fixture.h"
#include "foundation/base/keyword.h"
#include "graphics/engine/texture.h"

namespace {

using environment_test::EnvironmentTest;
using environment_test::WriteText;

// True when any captured message box contains text as a substring.
bool BoxSays(const platform::cMessageCapture& boxes, const std::string& text) {
    for (const platform::sMessageBox& box : boxes.GetBoxes())
        if (box.text.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(EnvironmentTest, SidesRoundDownAndAreWrittenBack) {
    // Sides round down to whole modules of 32 cells: 300 becomes 288, or 9 modules, and 1000
    // becomes 992, or 31 modules. Both are written back into params. The world width is 288 × 2 =
    // 576.
    sTavik_TERRAIN_PARAMS params{2.0f, 0.0f, 300, 1000};
    cTavik_TERRAIN* terrain = engine->CreateTerrain(&params);
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(params.width, 288);
    EXPECT_EQ(params.depth, 992);
    EXPECT_EQ(params.secondValue, 3.0f);
    EXPECT_EQ(terrain->GetModulesAcross(), 9);
    EXPECT_EQ(terrain->GetModulesDeep(), 31);
    EXPECT_EQ(terrain->GetTilesAcross(), 1);
    EXPECT_EQ(terrain->GetTilesDeep(), 3);
    EXPECT_FLOAT_EQ(terrain->GetWorldWidth(), 576.0f);
    // Samples every 37th row and 13th column. Every new cell must start at height -300 with shade
    // at least 200 and plant 255.
    for (int z = 0; z < terrain->GetVerticesDeep(); z += 37) {
        for (int x = 0; x < terrain->GetVerticesAcross(); x += 13) {
            const sTavik_TERRAIN_CELL& cell = *terrain->GetCell(x, z);
            EXPECT_EQ(cell.height, -300.0f);
            EXPECT_GE(cell.shade, 200);
            EXPECT_EQ(cell.plant, 255);
        }
    }
    EXPECT_EQ(terrain->GetModule(8, 30)->minHeight, -300.0f);
    EXPECT_TRUE(boxes.GetBoxes().empty());
}

TEST_F(EnvironmentTest, UnbuildableParametersGiveNoTerrain) {
    // The cases are: a side below one module, a side too large, and a cell size that is zero,
    // negative, NaN or infinite.
    const sTavik_TERRAIN_PARAMS cases[] = {
        {1.0f, 0, 31, 64},  {1.0f, 0, 64, 5000}, {0.0f, 0, 64, 64},
        {-1.0f, 0, 64, 64}, {NAN, 0, 64, 64},    {INFINITY, 0, 64, 64},
    };
    for (sTavik_TERRAIN_PARAMS params : cases) {
        // The capture is cleared for each case, so a message left by an earlier case cannot
        // satisfy this one.
        boxes.Clear();
        EXPECT_EQ(engine->CreateTerrain(&params), nullptr);
        EXPECT_TRUE(BoxSays(boxes, "Invalid terrain parameters"));
    }
    // Null parameters give no terrain. No message is checked for this case.
    EXPECT_EQ(engine->CreateTerrain(nullptr), nullptr);
}

TEST_F(EnvironmentTest, ReplacingTheTerrainReleasesEveryTextureOfTheFirst) {
    sTavik_TERRAIN_PARAMS params{1.0f, 0, 256, 256};
    // A second CreateTerrain replaces the first. The texture count must stay the same, so every
    // texture of the first terrain has been released.
    ASSERT_NE(engine->CreateTerrain(&params), nullptr);
    const uint32_t used = engine->GetTextureCount();
    params = {1.0f, 0, 256, 256};
    ASSERT_NE(engine->CreateTerrain(&params), nullptr);
    EXPECT_EQ(engine->GetTextureCount(), used);
    // Deleting the terrain must also clear the engine's pointer to it.
    delete engine->terrain;
    EXPECT_EQ(engine->terrain, nullptr);
}

TEST_F(EnvironmentTest, TypeSectionsFillTheirSlots) {
    // In this test OVERLAY n lands in type slot n + 6 (3 → 9, 4 → 10), BASE 1 lands in slot 4, and
    // BaseIndex 0 lands in slot 3. OVERLAY 11 and BASE 2 are refused, which gives the two index
    // messages counted below.
    WriteText("terrain_types.txt",
              "[OVERLAY 3]\n{\nName \"Moss\"\nTexture \"sand.tga\" 0\nLevel 2\n}\n"
              "[BASE 1]\n{\nTexture \"rock.tga\" 1\n}\n"
              "[GENERIC 7]\n{\nName \"Far\"\n}\n"
              "[BaseIndex 0]\n{\nName \"First\"\nBASE 0.5\n}\n"
              "[OVERLAY 11]\n{\nName \"Lost\"\n}\n"
              "[BASE 2]\n{\nName \"Lost\"\n}\n"
              "[OVERLAY 4]\n{\nLevel 3\nTiling 4.0\n}\n");
    sTavik_TERRAIN_PARAMS params{1.0f, 0, 256, 256};
    cTavik_TERRAIN* terrain = engine->CreateTerrain(&params);
    ASSERT_NE(terrain, nullptr);
    EXPECT_STREQ(terrain->GetType(9).name, "Moss");
    EXPECT_EQ(terrain->GetType(9).level, 2);
    ASSERT_GE(terrain->GetType(9).texture, 0);
    EXPECT_TRUE(engine->textures[terrain->GetType(9).texture].flags & TEXFLAG_SINGLE_LEVEL);
    EXPECT_GE(terrain->GetType(4).texture, 0);
    EXPECT_STREQ(terrain->GetType(5).name, "Far");
    EXPECT_STREQ(terrain->GetType(3).name, "First");
    EXPECT_FLOAT_EQ(terrain->GetType(3).baseIndex, 0.5f);
    // The section sets Level 3, which is refused, so the level stays 0 while its Tiling is still
    // applied.
    EXPECT_EQ(terrain->GetType(10).level, 0);  // level 3 refused
    EXPECT_FLOAT_EQ(terrain->GetType(10).tiling, 4.0f);
    int invalid = 0;
    for (const platform::sMessageBox& box : boxes.GetBoxes())
        invalid += box.text.find("Invalid terrain texture index") != std::string::npos;
    EXPECT_EQ(invalid, 2);
    EXPECT_TRUE(BoxSays(boxes, "Invalid terrain type level: 3"));
    char name[8];
    // Index 3 names the overlay called "Moss", which fits the 8-byte buffer. Overlay 4 has no
    // texture, so its index gives false.
    EXPECT_TRUE(terrain->GetTextureName(3, name, sizeof(name)));
    EXPECT_STREQ(name, "Moss");
    EXPECT_FALSE(terrain->GetTextureName(4, name, sizeof(name)));  // no texture
    EXPECT_FALSE(terrain->GetTextureName(10, name, sizeof(name)));
}

TEST_F(EnvironmentTest, LightTableFromTheParameterFile) {
    // The table has at least 500 entries, with its peak at 250 and matching values at 1 and 499.
    // Light_MaxLight 0.8 scales the peak to 0.8 × 255 = 204.
    struct {
        const char* text;
        int entry0, entry1, entry250, entry499;
    } cases[] = {
        {"Light_MaxLight 0.8\nLight_MinLight 0.2\n", 50, 52, 204, 52},
        {"; defaults\n", 0, 3, 255, 3},
    };
    for (const auto& c : cases) {
        WriteText("terrain_param.txt", c.text);
        sTavik_TERRAIN_PARAMS params{1.0f, 0, 256, 256};
        cTavik_TERRAIN* terrain = engine->CreateTerrain(&params);
        ASSERT_NE(terrain, nullptr);
        const uint8_t* table = terrain->GetLightTable();
        EXPECT_EQ(table[0], c.entry0) << c.text;
        EXPECT_EQ(table[1], c.entry1) << c.text;
        EXPECT_EQ(table[250], c.entry250) << c.text;
        EXPECT_EQ(table[499], c.entry499) << c.text;
    }
}

TEST_F(EnvironmentTest, TypeTextureThatCannotLoadIsFatal) {
    // A type texture that cannot load ends the program, seen here as a thrown sProgramExit, after
    // a message box that names the file.
    WriteText("terrain_types.txt", "[BASE 0]\n{\nTexture \"missing.tga\" 1\n}\n");
    sTavik_TERRAIN_PARAMS params{1.0f, 0, 256, 256};
    EXPECT_THROW(engine->CreateTerrain(&params), platform::sProgramExit);
    EXPECT_TRUE(BoxSays(boxes, "Failed to create terrain texture from file: 'missing.tga'"));
}

TEST_F(EnvironmentTest, LodFactorAndToggles) {
    sTavik_TERRAIN_PARAMS params{1.0f, 0, 256, 256};
    cTavik_TERRAIN* terrain = engine->CreateTerrain(&params);
    ASSERT_NE(terrain, nullptr);
    // The LOD factor defaults to 1.15. Zero is accepted, and NaN is refused, leaving the factor at
    // 0.
    EXPECT_FLOAT_EQ(terrain->GetLodFactor(), 1.15f);
    terrain->SetLodFactor(0.0f);
    EXPECT_EQ(terrain->GetLodFactor(), 0.0f);
    terrain->SetLodFactor(NAN);
    EXPECT_EQ(terrain->GetLodFactor(), 0.0f);
    // Each toggle returns the new state, so overlays start out on.
    EXPECT_FALSE(terrain->ToggleOverlays());
    EXPECT_TRUE(terrain->ToggleOverlays());
    // Turning wireframe on sets the clear colour to opaque black. Turning it off sets it back to
    // 0.
    EXPECT_TRUE(terrain->ToggleWireframe());
    EXPECT_EQ(engine->clearColor, 0xFF000000u);
    EXPECT_FALSE(terrain->ToggleWireframe());
    EXPECT_EQ(engine->clearColor, 0u);
}

}  // namespace
