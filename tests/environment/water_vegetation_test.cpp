// Water tiles, shore maps and chunk; vegetation prototypes, palette, objects and chunk.
#include <cstring>

#include "environment/height_source.h"
#include "environment/vegetation.h"
#include "environment/water.h"
#include "environment_fixture.h"
#include "foundation/base/file.h"

namespace {

using environment_test::EnvironmentTest;
using environment_test::PaletteColor;
using environment_test::ReadFile;
using environment_test::WriteText;

// Heights of a plane rising along x: h(x) = slope * x + offset.
class cPLANE : public cTavik_HEIGHT_SOURCE {
public:
    // The base is given null. Heights depend only on x, so z is ignored.
    cPLANE(float slope, float offset) : cTavik_HEIGHT_SOURCE(nullptr), slope(slope), offset(offset) {}
    float GetHeight(float x, float) override { return slope * x + offset; }

private:
    float slope, offset;
};

// The fixture's water_01.txt gives tiles of 32 units, so grid (3, 4) sits at world (96, 128).
TEST_F(EnvironmentTest, WaterDescriptionAndTiles) {
    cTavik_WATER* water = engine->CreateWater("water_01.txt");
    ASSERT_NE(water, nullptr);
    EXPECT_FLOAT_EQ(water->GetTileSize(), 32.0f);
    EXPECT_FLOAT_EQ(water->GetMaximumTransparency(), 0.8f);
    EXPECT_GE(water->GetBumpTexture(31), 0);
    EXPECT_GE(water->GetEnvironmentTexture(), 0);
    EXPECT_FLOAT_EQ(water->GetSpecular()[3], 1.0f);
    EXPECT_FLOAT_EQ(water->GetSpecular()[0], 128.0f / 255.0f);
    const int a = water->AddTile(3, 4, 50.0f);
    // Adding a tile at coordinates already in use returns the same slot and only updates its
    // level.
    EXPECT_EQ(water->AddTile(3, 4, 60.0f), a);
    EXPECT_FLOAT_EQ(water->GetTile(a).level, 60.0f);
    EXPECT_FLOAT_EQ(water->GetTile(a).x, 96.0f);
    EXPECT_FLOAT_EQ(water->GetTile(a).z, 128.0f);
    const int b = water->AddTile(5, 5, 1.0f);
    EXPECT_EQ(water->GetHighestUsed(), b);
    // Removing the highest tile lowers the highest used slot back to the next one in use.
    water->RemoveTile(5, 5);
    EXPECT_EQ(water->GetHighestUsed(), a);
    // Deleting the water must clear its slot in the engine's table.
    delete water;
    for (cTavik_WATER* slot : engine->waters) EXPECT_EQ(slot, nullptr);
}

TEST_F(EnvironmentTest, WaterDescriptionValuesAreBounded) {
    // Every value in this file is out of range. The bump name carries format specifiers other than
    // a frame name. Each value must be clamped, or refused with a message box.
    WriteText("water_01.txt",
              "Water_Bump \"bump%s%n\"\nWater_AnimationRate 1e9\nWater_Transparency -3 7\nWater_Specular 999 -5 0 0\n"
              "Water_Bordersize -2\n");
    cTavik_WATER* water = engine->CreateWater("water_01.txt");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->GetBumpTexture(0), -1);  // not a frame-name format: refused
    EXPECT_LE(water->GetAnimationRate(), 1000.0f);
    EXPECT_EQ(water->GetMinimumTransparency(), 0.0f);
    EXPECT_EQ(water->GetMaximumTransparency(), 1.0f);
    EXPECT_EQ(water->GetSpecular()[3], 1.0f);
    EXPECT_EQ(water->GetSpecular()[0], 0.0f);
    // The test expects a tile size of 10 after the negative Water_Bordersize.
    EXPECT_FLOAT_EQ(water->GetTileSize(), 10.0f);
    bool refused = false;
    for (const platform::sMessageBox& box : boxes.GetBoxes())
        refused |= box.text.find("Invalid water bump name") != std::string::npos;
    EXPECT_TRUE(refused);
}

TEST_F(EnvironmentTest, ShoreMapsFollowTheDepth) {
    cTavik_WATER* water = engine->CreateWater("water_01.txt");
    const int deep = water->AddTile(0, 0, 0.0f);
    cPLANE below(0.0f, -150.0f);
    water->ComputeShoreMap(deep, &below);
    // Slot 0 means no shore map, so any computed map must get a slot above 0.
    EXPECT_EQ(water->GetTile(deep).shoreMap, 0);  // deeper than 100 everywhere: no map
    const int shore = water->AddTile(1, 0, 0.0f);
    // The plane h(x) = 1.25x - 60 crosses the water level 0 at x = 48, the middle of tile 1.
    cPLANE rising(40.0f / 32.0f, -20.0f - 40.0f);  // -20 at x = 32, +20 at x = 64
    water->ComputeShoreMap(shore, &rising);
    const int slot = water->GetTile(shore).shoreMap;
    ASSERT_GT(slot, 0);
    const uint8_t* map = water->GetShoreMap(slot);
    // 0.2 + 0.6 × 0.2 = 0.32, and 0.32 × 255 = 81.6, which truncates to 81.
    EXPECT_EQ(map[0], uint8_t((0.2f + 0.6f * 0.2f) * 255.0f));  // depth 20 of 100
    EXPECT_EQ(map[4], 0);                                       // terrain above the water
}

TEST_F(EnvironmentTest, WaterAnimationFrame) {
    cTavik_WATER* water = engine->CreateWater("water_01.txt");
    water->AddTile(0, 0, 0.0f);
    // With an animation step of 2.5, a single Render must advance the bump animation to frame 8.
    engine->animationStep = 2.5f;
    water->Render();
    EXPECT_EQ(water->GetBumpFrame(), 8);
}

TEST_F(EnvironmentTest, VegetationFileAndPalette) {
    // The file has a duplicate plant name that differs only in case, a child name that does not
    // exist, a PLANT_GROUP section that is ignored, and one OBJECT.
    WriteText("vegetation.txt",
              "[PLANT]\n{\nName \"Grass\"\nPixel 0 0 128 256\nScale 1.0 0.8\nChild \"Flower\"\nChild \"Nobody\"\n}\n"
              "[PLANT]\n{\nName \"Flower\"\nPixel 128 0 128 128\n}\n"
              "[PLANT]\n{\nName \"grass\"\n}\n"
              "[PLANT_GROUP]\n{\nName \"ignored\"\n}\n"
              "[OBJECT]\n{\nName \"Stone\"\nScale 2.0\nShape 1 2 3 4 5\n}\n");
    sTavik_TERRAIN_PARAMS params{1.0f, 0, 256, 256};
    cTavik_TERRAIN* terrain = engine->CreateTerrain(&params);
    ASSERT_NE(terrain, nullptr);
    cTavik_VEGETATION* vegetation = terrain->GetVegetation();
    const sTavik_PLANT_TYPE& grass = vegetation->GetPlant(0);
    EXPECT_STREQ(grass.name, "Grass");
    // Pixel 0 0 128 256 becomes texture coordinates 128 / 1024 = 0.125 and 256 / 1024 = 0.25.
    EXPECT_FLOAT_EQ(grass.right, 0.125f);
    EXPECT_FLOAT_EQ(grass.bottom, 0.25f);
    EXPECT_EQ(grass.children[0], 1);
    EXPECT_EQ(grass.children[1], 0);  // no such plant: itself
    // Child slots left unset also point to the plant itself, index 0.
    EXPECT_EQ(grass.children[2], 0);
    // The duplicate name "grass" is refused, so slot 2 stays unused.
    EXPECT_FALSE(vegetation->GetPlant(2).used);
    bool taken = false;
    for (const platform::sMessageBox& box : boxes.GetBoxes())
        taken |= box.text.find("Name of plant prototype already taken: 'grass'") != std::string::npos;
    EXPECT_TRUE(taken);
    char name[16];
    EXPECT_TRUE(vegetation->GetObjectName(0, name, sizeof(name)));
    EXPECT_STREQ(name, "Stone");
    EXPECT_FLOAT_EQ(vegetation->GetObjectPrototype(0).shape[2], 3.0f);
    EXPECT_FALSE(vegetation->GetObjectName(1, name, sizeof(name)));
    // The colour of palette entry 5 must map back to entry 5.
    EXPECT_EQ(vegetation->NearestPaletteColor(PaletteColor(5)), 5);
    // Fade values at distances 1, 40 and 80 fall from 255 through 225 to 9.
    EXPECT_EQ(vegetation->GetFade(1), 255);
    EXPECT_EQ(vegetation->GetFade(80), 9);
    EXPECT_EQ(vegetation->GetFade(40), 225);
}

TEST_F(EnvironmentTest, MissingVegetationFilesLeaveItEmpty) {
    std::remove("vegetation.txt");
    std::remove("vegetation_palette.tga");
    sTavik_TERRAIN_PARAMS params{1.0f, 0, 256, 256};
    cTavik_TERRAIN* terrain = engine->CreateTerrain(&params);
    ASSERT_NE(terrain, nullptr);
    EXPECT_FALSE(terrain->GetVegetation()->GetPlant(0).used);
    EXPECT_EQ(terrain->GetVegetation()->GetReferenceColor(3), 0u);
    // There is one message box for each of the two missing files.
    EXPECT_EQ(boxes.GetBoxes().size(), 2u);
}

TEST_F(EnvironmentTest, ObjectsReplaceAtTheirCellAndSaveAsBlockLists) {
    sTavik_TERRAIN_PARAMS params{1.0f, 0, 256, 256};
    cTavik_TERRAIN* terrain = engine->CreateTerrain(&params);
    cTavik_VEGETATION* vegetation = terrain->GetVegetation();
    // Cell (40, 70) falls in block column 40 / 32 = 1 and row 70 / 32 = 2. The handle is (row ×
    // 4096 + column) × 256 plus the index in the block, here 0.
    EXPECT_EQ(vegetation->AddObject(1, 40, 70), (0 | ((2 * 4096 + 1) * 256)));
    // A second object at the same cell replaces the first: the handle is the same, the count stays
    // 1, and the prototype becomes 2.
    EXPECT_EQ(vegetation->AddObject(2, 40, 70), (0 | ((2 * 4096 + 1) * 256)));
    EXPECT_EQ(vegetation->GetBlock(1, 2).GetCount(), 1);
    EXPECT_EQ(vegetation->GetBlock(1, 2).Get(0).prototype, 2);
    // x = 256 lies past the 256-cell grid and gives -1.
    EXPECT_EQ(vegetation->AddObject(0, 256, 0), -1);
    vegetation->RemoveObject(40, 70);
    EXPECT_EQ(vegetation->GetBlock(1, 2).GetCount(), 0);
    {
        cLomar_FILE file("vege.bin", FILE_WRITE);
        ASSERT_TRUE(vegetation->WriteChunk(file));
    }
    const std::vector<uint8_t> bytes = ReadFile("vege.bin");
    // There are 8 × 8 blocks of 32 cells. Each empty list is written as 2 zero bytes, 64 × 2 =
    // 128.
    EXPECT_EQ(bytes, std::vector<uint8_t>(128, 0));  // 8 x 8 empty lists
}

TEST_F(EnvironmentTest, ChunkReadersDropWhatDoesNotFit) {
    {
        cLomar_FILE file("lists.bin", FILE_WRITE);
        // The list has three records. The reader keeps only the first, because the other two have
        // an out-of-range x or prototype.
        const uint8_t list[] = {3, 0, /*ok*/ 1, 0, 0, 5, 6, 0, /*x 40*/ 1, 0, 0, 40, 6, 0, /*prototype 77*/ 77,
                                0, 0, 1,        1, 0};
        file.WriteData(list, sizeof(list));
        // The water chunk claims 2000 tiles, more than the table holds. The reader fills every
        // slot up to capacity, and tile 999 keeps tileX 999.
        file.WriteInt32(2000);  // a water count above the table
        for (int i = 0; i < 2000; ++i) {
            const uint8_t tile[21] = {0, 0, 0x20, 0x41, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(i), uint8_t(i >> 8),
                                      0, 0, 1,    0,    0, 0, 0};
            file.WriteData(tile, sizeof(tile));
        }
        // A marker after the chunk checks that ReadChunk consumed all 2000 records and not just
        // those that fit.
        file.WriteInt32(0x12345678);
    }
    cTavik_OBJECT_LIST list;
    cTavik_WATER* water = engine->CreateWater("water_01.txt");
    cLomar_FILE file("lists.bin", FILE_READ);
    ASSERT_TRUE(list.Read(file, VEGETATION_PROTOTYPES));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Get(0).x, 5);
    water->ReadChunk(file);
    EXPECT_EQ(water->GetHighestUsed(), WATER_TILE_CAPACITY - 1);
    EXPECT_EQ(water->GetTile(999).tileX, 999);
    int32_t after = 0;
    ASSERT_TRUE(file.ReadInt32(after));
    EXPECT_EQ(after, 0x12345678);  // the records past the table were consumed
}

}  // namespace
