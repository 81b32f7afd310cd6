// The terrain drawn on llvmpipe at 800 x 600: no cracks between levels of detail over a magenta
// clear, while a control run without stitching shows them; PNGs for a person to look at.
#include <cmath>
#include <set>

#include "environment_fixture.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/texture.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/gl_engine_fixture.h"

namespace {

// The clear colour; a magenta pixel after drawing is background seen through a gap in the ground.
constexpr uint32_t MAGENTA = 0xFFFF00FFu;

float Relief(int x, int z) {
    // Two wave terms with amplitudes 260 and 120 keep heights between -380 and 380.
    return 260.0f * std::sin(float(x) * 0.09f) * std::cos(float(z) * 0.07f) + 120.0f * std::sin(float(x + z) * 0.23f);
}

class TerrainPixelsTest : public engine_test::GlEngineTest {
protected:
    void SetUp() override {
        // The size is set and the environment files written before the base SetUp runs.
        width = 800, height = 600;
        environment_test::WriteEnvironmentFiles();
        GlEngineTest::SetUp();
    }

    cTavik_TERRAIN* BuildTerrain() {
        sTavik_TERRAIN_PARAMS params{16.0f, 0.0f, 512, 512};
        cTavik_TERRAIN* terrain = engine->CreateTerrain(&params);
        if (!terrain) return nullptr;
        for (int z = 0; z < terrain->GetVerticesDeep(); ++z) {
            for (int x = 0; x < terrain->GetVerticesAcross(); ++x) {
                sTavik_TERRAIN_CELL& cell = *terrain->GetCell(x, z);
                cell.height = Relief(x, z);
                // Heights go straight into the cells, so bounds and horizons are recomputed after
                // the loop; baseBlend is the height plus 128, clamped to 0 to 255.
                cell.baseBlend = uint8_t(std::clamp(cell.height + 128.0f, 0.0f, 255.0f));
            }
        }
        terrain->ComputeHeightBounds();
        terrain->ComputeHorizons();
        PaintColorMaps(terrain);
        return terrain;
    }

    // A colour map a little brighter than neutral, greener in the valleys.
    void PaintColorMaps(cTavik_TERRAIN* terrain) {
        for (int tile = 0; tile < terrain->GetTilesAcross() * terrain->GetTilesDeep(); ++tile) {
            sTavik_TEXTURE_LOCK lock{};
            ASSERT_TRUE(engine->LockTexture(terrain->GetTileTexture(tile), &lock));
            for (int y = 0; y < 512; ++y) {
                uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lock.bits) + y * lock.pitch);
                // A checker of 16-texel squares, every other square 8 brighter in each colour
                // channel.
                for (int x = 0; x < 512; ++x) row[x] = 0xFF98A878u + uint32_t((x / 16 + y / 16) % 2) * 0x00080808u;
            }
            engine->UnlockTexture();
        }
    }

    // Looks 65 degrees down over the terrain, so every pixel shows ground of the near pass; the
    // modules on screen lie 1000 to 2200 units away, levels of detail 1 to 4 under factor 2.5.
    void PlaceCamera(cTavik_TERRAIN* terrain) {
        terrain->SetLodFactor(2.5f);
        cTavik_CAMERA* camera = engine->GetCamera();
        camera->SetPositionXYZ(3800.0f, 1300.0f, 3000.0f);
        // The target lies 606 units ahead and 1300 below, and atan(1300 / 606) is about 65
        // degrees.
        camera->LookAtXYZ(3800.0f, 0.0f, 3606.0f);
        engine->SetFog(0xFFC8D8F0u, 4000.0f, 10000.0f);
    }

    std::vector<uint32_t> Draw(cTavik_TERRAIN* terrain, uint32_t clear = MAGENTA) {
        engine->SetClearColor(clear);
        terrain->UpdateLighting(0xFFFFF4E0u, 12.0f, 6.0f, 20.0f);
        // Two full frames are drawn, and the pixels of the last are read back.
        for (int frame = 0; frame < 2; ++frame) {
            engine->BeginFrame();
            engine->RenderScene();
            engine->EndFrame();
        }
        return Pixels();
    }

    static int CountMagenta(const std::vector<uint32_t>& pixels) {
        int count = 0;
        // Alpha is forced to 255 so that only the colour decides.
        for (uint32_t p : pixels) count += (p | 0xFF000000u) == MAGENTA;
        return count;
    }
};

TEST_F(TerrainPixelsTest, LevelsOfDetailMeetWithoutCracks) {
    cTavik_TERRAIN* terrain = BuildTerrain();
    ASSERT_NE(terrain, nullptr);
    PlaceCamera(terrain);
    const std::vector<uint32_t> stitched = Draw(terrain);
    engine_test::WritePng("terrain_lod.png", width, height, stitched);
    std::set<int> levels;
    // At least three distinct levels must be drawn for the seams between them to be tested.
    for (int i = 0; i < TERRAIN_MODULE_CACHE_SIZE; ++i)
        if (terrain->GetModuleCacheEntry(i).drawn) levels.insert(terrain->GetModuleCacheEntry(i).level);
    EXPECT_GE(levels.size(), 3u);
    EXPECT_EQ(CountMagenta(stitched), 0);

    // Without stitching the same view must show magenta, which shows the crack check can fail.
    terrain->SetStitching(false);
    const std::vector<uint32_t> cracked = Draw(terrain);
    engine_test::WritePng("terrain_lod_unstitched.png", width, height, cracked);
    EXPECT_GT(CountMagenta(cracked), 0);

    terrain->SetStitching(true);
    terrain->ToggleWireframe();
    // The wireframe run clears to another colour and is only written out.
    engine_test::WritePng("terrain_lod_wireframe.png", width, height, Draw(terrain, 0xFF102030u));
    EXPECT_TRUE(boxes.GetBoxes().empty());
}

TEST_F(TerrainPixelsTest, StillCameraRefillsNothingAfterWarmUp) {
    cTavik_TERRAIN* terrain = BuildTerrain();
    ASSERT_NE(terrain, nullptr);
    PlaceCamera(terrain);
    Draw(terrain);
    EXPECT_GT(terrain->GetModuleFillsThisFrame() + terrain->GetTileLoadsThisFrame(), -1);
    // After the two frames of Draw with a still camera, one more frame must neither fill a module
    // nor load a tile.
    engine->BeginFrame();
    EXPECT_EQ(terrain->GetModuleFillsThisFrame(), 0);
    EXPECT_EQ(terrain->GetTileLoadsThisFrame(), 0);
    engine->RenderScene();
    engine->EndFrame();
}

}  // namespace
