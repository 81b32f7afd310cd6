// The terrain file: save and load round trip, truncation at every chunk, bad chunks.
#include <cmath>
#include <cstring>
#include <iterator>
#include <numeric>

#include "environment/vegetation.h"
#include "environment/water.h"
#include "environment_fixture.h"
#include "foundation/base/keyword.h"

namespace {

using environment_test::EnvironmentTest;
using environment_test::ReadFile;
using environment_test::WriteFile;

class TerrainFileTest : public EnvironmentTest {
protected:
    // A 256 x 256 terrain with relief, plants, a module overlay, a water tile and an object, saved.
    cTavik_TERRAIN* SaveSample(const char* path) {
        // Heights are (7 x + 3 z) mod 50, from 0 to 49, so each cell is compared against a varied
        // value.
        cTavik_TERRAIN* terrain = MakeTerrain(256, 256, 2.0f, [](int x, int z) { return float((x * 7 + z * 3) % 50); });
        terrain->GetCell(10, 12)->plant = 4;
        terrain->GetCell(100, 3)->plant = 0;
        terrain->GetCell(5, 5)->baseBlend = 77;
        terrain->GetModule(2, 3)->type[1] = 0;
        // Tile (2, 3) at level 12.5 and one type-0 object at cell (40, 70) give the wate and vege
        // chunks one entry each.
        EXPECT_GE(terrain->GetWater()->AddTile(2, 3, 12.5f), 0);
        EXPECT_GE(terrain->GetVegetation()->AddObject(0, 40, 70), 0);
        EXPECT_TRUE(terrain->SaveFile(path));
        return terrain;
    }
};

TEST_F(TerrainFileTest, RoundTripRestoresCellsModulesWaterAndObjects) {
    cTavik_TERRAIN* saved = SaveSample("sample.ter");  // replaced by the load below
    // The 257 x 257 cells lie contiguous from cell (0, 0); they are copied now because the load
    // replaces the saved terrain as engine->terrain.
    std::vector<sTavik_TERRAIN_CELL> cells(saved->GetCell(0, 0), saved->GetCell(0, 0) + 257 * 257);
    cTavik_TERRAIN* loaded = engine->LoadTerrain("sample.ter");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(engine->terrain, loaded);
    for (int i = 0; i < 257 * 257; ++i) {
        const sTavik_TERRAIN_CELL& a = cells[size_t(i)];
        const sTavik_TERRAIN_CELL& b = loaded->GetCell(0, 0)[i];
        ASSERT_EQ(a.height, b.height) << i;
        ASSERT_EQ(a.baseBlend, b.baseBlend) << i;
        ASSERT_EQ(a.shade, b.shade) << i;
        ASSERT_EQ(a.plant == 255, b.plant == 255) << i;  // plant types are drawn anew
        if (b.plant != 255) {
            EXPECT_LT(b.plant, 21);
        }
    }
    EXPECT_EQ(loaded->GetModule(2, 3)->type[1], 0);
    EXPECT_FLOAT_EQ(loaded->GetWater()->GetTile(0).level, 12.5f);
    EXPECT_EQ(loaded->GetWater()->GetTile(0).tileX, 2);
    // The object at cell (40, 70) falls in vegetation block (1, 2).
    EXPECT_EQ(loaded->GetVegetation()->GetBlock(1, 2).GetCount(), 1);
    EXPECT_TRUE(boxes.GetBoxes().empty());
}

// Plants brushed over a painted colour map come back in the same palette colours: they take them
// from the colour map the file restores, not from the black one a new terrain starts with.
TEST_F(TerrainFileTest, PlantsComeBackInTheColoursOfTheSavedColourMap) {
    cTavik_TERRAIN* terrain = MakeTerrain(256, 256, 2.0f, [](int, int) { return 0.0f; });
    sTavik_TEXTURE_LOCK lock{};
    ASSERT_TRUE(engine->LockTexture(terrain->GetTileTexture(0), &lock));
    for (int y = 0; y < 512; ++y) {  // two texels a cell: cells 0..127 across get colour 9, the rest 20
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lock.bits) + y * lock.pitch);
        for (int x = 0; x < 512; ++x) row[x] = environment_test::PaletteColor(x < 256 ? 9 : 20);
    }
    engine->UnlockTexture();
    // World (256, 256) is cell (128, 128); a radius of 40 units is 20 cells, so the plants span
    // cells 108 to 148 across and meet both colours.
    const cLomar_VECTOR3 centre(256.0f, 0.0f, 256.0f);  // cell (128, 128)
    terrain->BrushVegetation(&centre, 0.0f, 0.0f, 40.0f, false);
    terrain->GetCell(120, 128)->palette |= 0xE0;  // the upper bits are not the plant's colour
    ASSERT_TRUE(terrain->SaveFile("plants.ter"));
    std::vector<sTavik_TERRAIN_CELL> saved(terrain->GetCell(0, 0), terrain->GetCell(0, 0) + 257 * 257);

    cTavik_TERRAIN* loaded = engine->LoadTerrain("plants.ter");
    ASSERT_NE(loaded, nullptr);
    int plants[32] = {};
    for (int i = 0; i < 257 * 257; ++i) {
        const sTavik_TERRAIN_CELL& cell = loaded->GetCell(0, 0)[i];
        ASSERT_EQ(cell.plant == 255, saved[size_t(i)].plant == 255) << i;
        if (cell.plant == 255) continue;
        ASSERT_EQ(cell.palette, saved[size_t(i)].palette) << i;
        // The low five bits index the palette; each plant must keep its whole palette byte, and
        // only indices 9 and 20 may appear.
        ++plants[cell.palette & 31];
    }
    EXPECT_GT(plants[9], 0);
    EXPECT_GT(plants[20], 0);
    EXPECT_EQ(plants[9] + plants[20], std::accumulate(std::begin(plants), std::end(plants), 0));
}

TEST_F(TerrainFileTest, ChunkOrderAndSizes) {
    SaveSample("sample.ter");
    const std::vector<uint8_t> bytes = ReadFile("sample.ter");
    auto tagAt = [&](size_t offset) {
        int32_t tag;
        std::memcpy(&tag, bytes.data() + offset, 4);
        return tag;
    };
    // Each chunk is a four-byte tag and its payload: 16 bytes of parameters, 16 bytes per cell, 4
    // per texel of the 512 x 512 colour map, 2 per vegetation list plus 6 for the one object, and
    // 48 per module.
    size_t offset = 0;
    EXPECT_EQ(tagAt(offset), KeywordCode("par1"));
    offset += 4 + 16;
    EXPECT_EQ(tagAt(offset), KeywordCode("dat1"));
    offset += 4 + 257 * 257 * 16;
    EXPECT_EQ(tagAt(offset), KeywordCode("dat2"));
    offset += 4 + 512 * 512 * 4;
    EXPECT_EQ(tagAt(offset), KeywordCode("vege"));
    offset += 4 + 64 * 2 + 6;  // 64 empty lists but one
    EXPECT_EQ(tagAt(offset), KeywordCode("modl"));
    offset += 4 + 64 * 48;
    EXPECT_EQ(tagAt(offset), KeywordCode("wate"));
    // The water chunk holds four bytes and then 21 for its single tile; eof1 must be the file's
    // last four bytes.
    offset += 4 + 4 + 21;
    EXPECT_EQ(tagAt(offset), KeywordCode("eof1"));
    EXPECT_EQ(offset + 4, bytes.size());
}

// Every cut of the file at or inside a chunk boundary loads or is refused, never crashes.
TEST_F(TerrainFileTest, EveryTruncationLoadsWhatItHas) {
    SaveSample("sample.ter");
    const std::vector<uint8_t> bytes = ReadFile("sample.ter");
    // 20 ends par1; the other cuts fall inside its tag and data, inside and at the end of dat1,
    // and near the file's end.
    const size_t cuts[] = {
        0, 3, 4, 19, 20, 24, 24 + 1000, 20 + 4 + 257 * 257 * 16, bytes.size() - 40, bytes.size() - 4};
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        WriteFile("cut.ter", bytes.data(), cut);
        boxes.Clear();
        cTavik_TERRAIN* terrain = engine->LoadTerrain("cut.ter");
        // Without a whole par1 nothing is built; from 20 bytes on a terrain exists and must answer
        // a height query at cell (128, 128).
        if (cut < 20) {
            EXPECT_EQ(terrain, nullptr);
            continue;
        }
        ASSERT_NE(terrain, nullptr);
        float height = 0.0f;
        const cLomar_VECTOR3 centre(256.0f, 0.0f, 256.0f);
        EXPECT_TRUE(terrain->GetHeight(&centre, &height));
    }
}

TEST_F(TerrainFileTest, RefusedFiles) {
    SaveSample("sample.ter");
    const std::vector<uint8_t> bytes = ReadFile("sample.ter");
    auto withBytes = [&](std::vector<uint8_t> b) {
        WriteFile("bad.ter", b.data(), b.size());
        boxes.Clear();
        return engine->LoadTerrain("bad.ter");
    };
    // Data before the parameters.
    std::vector<uint8_t> noParams(bytes.begin() + 20, bytes.end());
    EXPECT_EQ(withBytes(noParams), nullptr);
    // Parameters that build nothing.
    std::vector<uint8_t> badSize = bytes;
    const float nan = NAN;
    // Offset 4 is the first parameter value after the par1 tag; a NaN there makes LoadTerrain
    // return null.
    std::memcpy(badSize.data() + 4, &nan, 4);
    EXPECT_EQ(withBytes(badSize), nullptr);
    // A second par1 ends the load and keeps what was built.
    std::vector<uint8_t> twice(bytes.begin(), bytes.begin() + 20);
    twice.insert(twice.end(), bytes.begin(), bytes.end());
    EXPECT_NE(withBytes(twice), nullptr);
    EXPECT_FALSE(boxes.GetBoxes().empty());
    // A missing file.
    boxes.Clear();
    EXPECT_EQ(engine->LoadTerrain("nothing.ter"), nullptr);
    EXPECT_FALSE(boxes.GetBoxes().empty());
}

TEST_F(TerrainFileTest, UnknownTagsSkipOnlyTheirFourBytesAndBadRecordsAreMended) {
    SaveSample("sample.ter");
    std::vector<uint8_t> bytes = ReadFile("sample.ter");
    // dat1's tag starts at 20, after par1, so cell (0, 0)'s height is its first four payload
    // bytes, at 24.
    const size_t dat1 = 20;
    const size_t height0 = dat1 + 4;
    const float inf = INFINITY;
    std::memcpy(bytes.data() + height0, &inf, 4);  // cell (0, 0) height
    // The modl tag offset: par1 20, dat1 4 + 257 x 257 x 16, dat2 4 + 512 x 512 x 4 and vege 4 +
    // 128 + 6; module 0's record follows the tag, with its index 8 bytes in and its level-0 type
    // 36 bytes in.
    const size_t modl = 20 + 4 + 257 * 257 * 16 + 4 + 512 * 512 * 4 + 4 + 128 + 6;
    const int32_t badType = 99, badIndex = 12345;
    std::memcpy(bytes.data() + modl + 4 + 8, &badIndex, 4);  // module 0's index
    std::memcpy(bytes.data() + modl + 4 + 36, &badType, 4);  // module 0's level-0 type
    const int32_t junk = KeywordCode("junk");
    // The junk tag goes just before modl, so the loader must skip only its four bytes and still
    // read modl, as module (2, 3) and the water tile show.
    bytes.insert(bytes.begin() + long(modl), reinterpret_cast<const uint8_t*>(&junk),
                 reinterpret_cast<const uint8_t*>(&junk) + 4);
    WriteFile("mended.ter", bytes.data(), bytes.size());
    cTavik_TERRAIN* terrain = engine->LoadTerrain("mended.ter");
    ASSERT_NE(terrain, nullptr);
    // The infinite height comes back as -300, the index 12345 as 0 and the type 99 as -1.
    EXPECT_EQ(terrain->GetCell(0, 0)->height, -300.0f);
    EXPECT_EQ(terrain->GetModule(0, 0)->index, 0);
    EXPECT_EQ(terrain->GetModule(0, 0)->type[0], -1);
    EXPECT_EQ(terrain->GetModule(2, 3)->type[1], 0);
    EXPECT_EQ(terrain->GetWater()->GetTile(0).tileZ, 3);
}

TEST_F(TerrainFileTest, SaveToAnUnopenablePathFails) {
    cTavik_TERRAIN* terrain = MakeTerrain(256, 256, 1.0f, [](int, int) { return 0.0f; });
    EXPECT_FALSE(terrain->SaveFile("no_such_folder/x.ter"));
}

}  // namespace
