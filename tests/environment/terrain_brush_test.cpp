// Editing brushes, the module texture assignment, objects and water tiles, and the map images.
#include <cmath>
#include <cstring>

#include "environment/water.h"
#include "environment_fixture.h"
#include "graphics/engine/texture.h"

namespace {

using environment_test::EnvironmentTest;
using environment_test::ReadFile;
using environment_test::WriteFile;
using environment_test::WriteTga;

// A flat 256 by 256 terrain of 2-unit cells: 257 by 257 vertices, 8 by 8 modules of 32 cells, and
// one tile whose 512 by 512 colour texture has two texels per cell.
class TerrainBrushTest : public EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        terrain = MakeTerrain(256, 256, 2.0f, [](int, int) { return 0.0f; });
        ASSERT_NE(terrain, nullptr);
    }
    // Texel (u, v) of the only tile's colour texture.
    uint32_t Texel(int u, int v) {
        sTavik_TEXTURE_LOCK lock{};
        EXPECT_TRUE(engine->LockTexture(terrain->GetTileTexture(0), &lock));
        uint32_t texel;
        std::memcpy(&texel, static_cast<uint8_t*>(lock.bits) + v * lock.pitch + u * 4, 4);
        engine->UnlockTexture();
        return texel;
    }
    cLomar_VECTOR3 AtCell(float x, float z) const { return {x * 2.0f, 0.0f, z * 2.0f}; }

    cTavik_TERRAIN* terrain = nullptr;
};

TEST_F(TerrainBrushTest, RaiseWeightsByDistanceAndUpdatesTheBounds) {
    const cLomar_VECTOR3 centre = AtCell(40.0f, 40.0f);
    // Radius 6 units is 3 cells, and the weight falls linearly from 1 at the centre to 0 at the
    // radius: cell 40 gets the full 10, cells 3 away get nothing.
    terrain->BrushRaise(&centre, 10.0f, 6.0f);  // radius 3 cells
    EXPECT_FLOAT_EQ(terrain->GetCellHeight(40, 40), 10.0f);
    EXPECT_FLOAT_EQ(terrain->GetCellHeight(43, 40), 0.0f);
    EXPECT_FLOAT_EQ(terrain->GetCellHeight(40, 37), 0.0f);
    const cLomar_VECTOR3 between = AtCell(40.5f, 40.0f);  // cells 39 and 42 lie 1.5 away
    terrain->BrushRaise(&between, 10.0f, 6.0f);
    // Cell 42 got 10 x (1 - 2/3), about 3.33, from the first raise at distance 2 and 10 x (1 -
    // 1.5/3) = 5 from the second, about 8.33 in all.
    EXPECT_FLOAT_EQ(terrain->GetCellHeight(42, 40), 0.0f + 10.0f * (1.0f - 2.0f / 3.0f) + 5.0f);
    // Module (1, 1) covers cells 32 to 64, so its maximum follows the peak at (40, 40); module (0,
    // 0) was out of reach.
    EXPECT_FLOAT_EQ(terrain->GetModule(1, 1)->maxHeight, terrain->GetCellHeight(40, 40));
    EXPECT_EQ(terrain->GetModule(0, 0)->maxHeight, 0.0f);
    // Column 32 is the last of module 0 and the first of module 1, so one raise there must update
    // both bounds.
    const cLomar_VECTOR3 edge = AtCell(32.0f, 10.0f);  // on the edge the first two modules share
    terrain->BrushRaise(&edge, 4.0f, 2.0f);
    EXPECT_FLOAT_EQ(terrain->GetModule(0, 0)->maxHeight, 4.0f);
    EXPECT_FLOAT_EQ(terrain->GetModule(1, 0)->maxHeight, 4.0f);
}

TEST_F(TerrainBrushTest, BrushesIgnoreBadCentresAndRadii) {
    // The calls below have a NaN centre, a zero or negative radius, a NaN amount, a centre far off
    // the grid or an infinite radius; none may change a height.
    const cLomar_VECTOR3 nan(NAN, 0.0f, 10.0f), good = AtCell(10.0f, 10.0f), far = AtCell(5000.0f, 5000.0f);
    terrain->BrushRaise(&nan, 10.0f, 6.0f);
    terrain->BrushRaise(&good, 10.0f, 0.0f);
    terrain->BrushRaise(&good, 10.0f, -4.0f);
    terrain->BrushRaise(&good, NAN, 4.0f);
    terrain->BrushRaise(&far, 10.0f, 6.0f);
    terrain->BrushColor(&nan, 0xFFFF0000u, 1.0f, 6.0f);
    terrain->BrushSmooth(&good, 1.0f, INFINITY);
    for (int z = 0; z <= 256; ++z)
        for (int x = 0; x <= 256; ++x) ASSERT_EQ(terrain->GetCellHeight(x, z), 0.0f) << x << "," << z;
    // Texels beyond the last tile (the grid's last vertex column) are skipped.
    const cLomar_VECTOR3 corner = AtCell(256.0f, 256.0f);
    terrain->BrushColor(&corner, 0xFF00FF00u, 1.0f, 8.0f);
    EXPECT_GT(Texel(511, 511) >> 8 & 255, 0xC0u);
}

TEST_F(TerrainBrushTest, SmoothBlendAndSlopeApproachTheirTargets) {
    // Row 20 becomes a ridge of height 8 on flat ground, so smoothing must lower the ridge and
    // lift the neighbouring row 21.
    for (int x = 0; x <= 256; ++x) terrain->GetCell(x, 20)->height = 8.0f;
    const cLomar_VECTOR3 centre = AtCell(20.0f, 20.0f);
    terrain->BrushSmooth(&centre, 1.0f, 8.0f);
    EXPECT_LT(terrain->GetCellHeight(20, 20), 8.0f);
    EXPECT_GT(terrain->GetCellHeight(20, 21), 0.0f);
    // At full strength the blend goes to 255, with the erase flag back to 0; the slope brush on
    // flat ground also drives it to 255.
    terrain->BrushBaseBlend(&centre, 1.0f, 8.0f, false);
    EXPECT_EQ(terrain->GetCell(20, 20)->baseBlend, 255);
    terrain->BrushBaseBlend(&centre, 1.0f, 8.0f, true);
    EXPECT_EQ(terrain->GetCell(20, 20)->baseBlend, 0);
    const cLomar_VECTOR3 flat = AtCell(100.0f, 100.0f);
    terrain->BrushSlope(&flat, 1.0f, 8.0f);  // flat ground moves toward the second base
    EXPECT_EQ(terrain->GetCell(100, 100)->baseBlend, 255);
}

TEST_F(TerrainBrushTest, TextureAssignsSharingModulesAndRefusesAnOccupiedLevel) {
    // Overlay type 2 is put on level 1, so assigning it writes type[1] of the affected modules and
    // returns 1.
    terrain->GetOverlayType(2)->level = 1;
    struct {
        int x, z;
        std::vector<std::pair<int, int>> modules;
    } cases[] = {{64, 40, {{2, 1}, {1, 1}}}, {64, 64, {{2, 2}, {1, 2}, {2, 1}, {1, 1}}}, {70, 70, {{2, 2}}}};
    for (const auto& c : cases) {
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) terrain->GetModule(column, row)->type[1] = -1;
        EXPECT_EQ(terrain->AssignModuleTexture(c.x, c.z, 2), 1);
        int assigned = 0;
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) assigned += terrain->GetModule(column, row)->type[1] == 2;
        EXPECT_EQ(assigned, int(c.modules.size())) << c.x << "," << c.z;
        for (auto [column, row] : c.modules) EXPECT_EQ(terrain->GetModule(column, row)->type[1], 2);
    }
    // Column 257 is past the last vertex, 256, so the assignment is refused with -1.
    EXPECT_EQ(terrain->AssignModuleTexture(257, 0, 2), -1);
    // Module (5, 5), which holds cell 170, now has another type on level 1, so brushing type 2
    // there is refused and the weight stays 0; cell 10 in a free module takes 255, and the erase
    // flag clears it.
    terrain->GetModule(5, 5)->type[1] = 5;
    const cLomar_VECTOR3 occupied = AtCell(170.0f, 170.0f), open = AtCell(10.0f, 10.0f);
    EXPECT_FALSE(terrain->BrushTexture(&occupied, 1.0f, 4.0f, 2, false));
    EXPECT_EQ(terrain->GetCell(170, 170)->weight1, 0);
    EXPECT_TRUE(terrain->BrushTexture(&open, 1.0f, 4.0f, 2, false));
    EXPECT_EQ(terrain->GetCell(10, 10)->weight1, 255);
    EXPECT_TRUE(terrain->BrushTexture(&open, 1.0f, 4.0f, 2, true));
    EXPECT_EQ(terrain->GetCell(10, 10)->weight1, 0);
}

TEST_F(TerrainBrushTest, ColorAndStampPaintTexels) {
    const cLomar_VECTOR3 centre = AtCell(10.0f, 10.0f);  // texel (20, 20)
    terrain->BrushColor(&centre, 0xFF102030u, 1.0f, 4.0f);
    EXPECT_EQ(Texel(20, 20), 0xFF102030u);
    // Stamp 5 of a 512 x 256 atlas (four to a row) lies at (128, 128).
    WriteTga("stamps.tga", 512, 256,
             [](int x, int y) { return 0xFF000000u | uint32_t(x / 128) << 16 | uint32_t(y / 128) << 8; });
    // The atlas holds 128-pixel stamps, four across and two down, eight in all; stamp 5 is column
    // 1 of row 1, whose pixels have red 1 and green 1, hence 0xFF010100.
    EXPECT_TRUE(terrain->LoadStampImage("stamps.tga"));
    terrain->BrushStamp(&centre, 5, 1.0f, 4.0f);
    EXPECT_EQ(Texel(20, 20), 0xFF010100u);
    const uint32_t before = Texel(20, 20);
    terrain->BrushStamp(&centre, 9, 1.0f, 4.0f);  // beyond the atlas: nothing
    EXPECT_EQ(Texel(20, 20), before);
    WriteTga("small.tga", 64, 64, [](int, int) { return 0xFFFFFFFFu; });
    EXPECT_FALSE(terrain->LoadStampImage("small.tga"));
    terrain->BrushStamp(&centre, 0, 1.0f, 4.0f);  // no atlas: nothing
    EXPECT_EQ(Texel(20, 20), before);
}

TEST_F(TerrainBrushTest, ObjectsAndWaterTiles) {
    // Cell (40, 70) lies inside; off has x = -50, left of the grid, so an object or water tile
    // there is refused.
    const cLomar_VECTOR3 inside = AtCell(40.0f, 70.0f), off(-50.0f, 0.0f, 10.0f);
    EXPECT_GE(terrain->AddObject(&inside, 0), 0);
    EXPECT_EQ(terrain->AddObject(&off, 0), -1);
    terrain->EditWaterTile(&off, 5.0f, false);
    EXPECT_EQ(terrain->GetWater()->GetTile(0).shoreMap, -1);
    terrain->EditWaterTile(&inside, 5.0f, false);
    ASSERT_NE(terrain->GetWater()->GetTile(0).shoreMap, -1);
    // Tile (1, 2) is 40 / 32 and 70 / 32 rounded down.
    EXPECT_EQ(terrain->GetWater()->GetTile(0).tileX, 1);
    EXPECT_EQ(terrain->GetWater()->GetTile(0).tileZ, 2);
    terrain->EditWaterTile(&inside, 5.0f, true);
    EXPECT_EQ(terrain->GetWater()->GetTile(0).shoreMap, -1);
    // Radius 6 units is 3 cells, so cell (40, 70) gets a plant below type 19 and cell (44, 70), 4
    // cells away, keeps 255, no plant; the erase flag puts 255 back.
    terrain->BrushVegetation(&inside, 0.0f, 0.0f, 6.0f, false);
    EXPECT_LT(terrain->GetCell(40, 70)->plant, 19);
    EXPECT_EQ(terrain->GetCell(44, 70)->plant, 255);
    terrain->BrushVegetation(&inside, 0.0f, 0.0f, 6.0f, true);
    EXPECT_EQ(terrain->GetCell(40, 70)->plant, 255);
}

TEST_F(TerrainBrushTest, HeightAndLayerMapsRoundTrip) {
    // A 24-bit TGA: an 18-byte header, then 3 bytes for each of the 257 x 257 vertices; header
    // byte 16 is the depth and bytes 12 and 13 the width, low byte first.
    ASSERT_TRUE(terrain->ExportHeightMap("flat.tga"));
    const std::vector<uint8_t> flat = ReadFile("flat.tga");
    ASSERT_EQ(flat.size(), 18u + 257u * 257u * 3u);
    EXPECT_EQ(flat[16], 24);
    EXPECT_EQ(flat[12] | flat[13] << 8, 257);
    for (size_t i = 18; i < flat.size(); ++i) ASSERT_EQ(flat[i], 0) << i;
    WriteTga("white.tga", 300, 100, [](int, int) { return 0xFFFFFFFFu; });  // 32-bit: refused
    EXPECT_FALSE(terrain->ImportHeightMap("white.tga"));
    // The valid header is kept and every pixel set to 255 but cell (0, 0)'s; byte 255 must read as
    // 520 and byte 0 as -500, with the module bounds following.
    std::vector<uint8_t> white(flat);
    std::fill(white.begin() + 18, white.end(), uint8_t(255));
    std::fill_n(white.begin() + 18 + 3 * 257 * 256, 3, uint8_t(0));  // first pixel of the top row: cell (0, 0)
    WriteFile("white24.tga", white.data(), white.size());
    EXPECT_TRUE(terrain->ImportHeightMap("white24.tga"));
    EXPECT_FLOAT_EQ(terrain->GetCellHeight(5, 9), 520.0f);
    EXPECT_FLOAT_EQ(terrain->GetCellHeight(0, 0), -500.0f);
    EXPECT_FLOAT_EQ(terrain->GetModule(3, 3)->maxHeight, 520.0f);

    for (int z = 0; z <= 256; ++z)
        for (int x = 0; x <= 256; ++x) std::memset(&terrain->GetCell(x, z)->weight0, (x * 3 + z * 7) & 255, 4);
    terrain->GetCell(3, 250)->baseBlend = 99;
    ASSERT_TRUE(terrain->ExportLayerMap("layers.tga"));
    for (int z = 0; z <= 256; ++z)
        for (int x = 0; x <= 256; ++x) std::memset(&terrain->GetCell(x, z)->weight0, 0, 4);
    ASSERT_TRUE(terrain->ImportLayerMap("layers.tga"));
    EXPECT_EQ(terrain->GetCell(3, 250)->baseBlend, 99);
    EXPECT_EQ(terrain->GetCell(100, 17)->weight2, (100 * 3 + 17 * 7) & 255);
    boxes.Clear();
    // The 24-bit height map is refused as a layer map with one message box.
    EXPECT_FALSE(terrain->ImportLayerMap("white24.tga"));
    EXPECT_EQ(boxes.GetBoxes().size(), 1u);  // "Wrong format"
}

TEST_F(TerrainBrushTest, ColorMapRoundTripAndRefusedImages) {
    const cLomar_VECTOR3 centre = AtCell(100.0f, 30.0f);
    // Cell (100, 30) is texel (200, 60); the export is 24-bit with rows bottom-up and bytes blue,
    // green, red, so blue 0x40 comes first and red 0xC0 third.
    terrain->BrushColor(&centre, 0xFFC08040u, 1.0f, 4.0f);
    ASSERT_TRUE(terrain->ExportColorMap("colors.tga"));
    std::vector<uint8_t> bytes = ReadFile("colors.tga");
    ASSERT_EQ(bytes.size(), 18u + 512u * 512u * 3u);
    const size_t texel = 18 + (size_t(511 - 60) * 512 + 200) * 3;  // texel (200, 60), bottom-up rows
    EXPECT_EQ(bytes[texel], 0x40);
    EXPECT_EQ(bytes[texel + 2], 0xC0);
    // Painting black first shows that the import restores the colour; the 24-bit file carries no
    // alpha, so the texel reads back with alpha 0.
    terrain->BrushColor(&centre, 0xFF000000u, 1.0f, 4.0f);
    ASSERT_TRUE(terrain->ImportColorMap("colors.tga"));
    EXPECT_EQ(Texel(200, 60), 0x00C08040u);
    std::vector<uint8_t> wrong(bytes);
    wrong[16] = 32;  // a depth that does not match the pixels
    WriteFile("wrong.tga", wrong.data(), wrong.size());
    WriteFile("short.tga", bytes.data(), bytes.size() - 1);
    // Black again, so each refused import below must leave the texel black.
    terrain->BrushColor(&centre, 0xFF000000u, 1.0f, 4.0f);
    EXPECT_FALSE(terrain->ImportColorMap("wrong.tga"));
    EXPECT_FALSE(terrain->ImportColorMap("short.tga"));
    EXPECT_FALSE(terrain->ImportColorMap("missing.tga"));
    EXPECT_EQ(Texel(200, 60), 0xFF000000u);
}

}  // namespace
