// The terrain's render modes on the recording null device: which textures each pass binds.
#include "environment_fixture.h"
#include "graphics/engine/camera.h"
#include "platform/render/null_device.h"

namespace {

using environment_test::EnvironmentTest;

struct sMODE_CASE {
    int mode;
    bool greyBases, greyColor, greyShadow, overlays;
};

class TerrainRenderModeTest : public EnvironmentTest {
protected:
    // 8 x 8 modules of 512 units, every one with overlay 0 on level 0. The camera stands low at the
    // near edge looking across: the nearest modules are drawn with overlays, the farthest by the
    // far pass.
    cTavik_TERRAIN* BuildTerrain() {
        cTavik_TERRAIN* terrain = MakeTerrain(256, 256, 16.0f, [](int, int) { return 0.0f; });
        if (!terrain) return nullptr;
        for (int row = 0; row < terrain->GetModulesDeep(); ++row)
            for (int column = 0; column < terrain->GetModulesAcross(); ++column)
                terrain->GetModule(column, row)->type[0] = 0;
        cTavik_CAMERA* camera = engine->GetCamera();
        camera->SetPositionXYZ(2048.0f, 100.0f, 20.0f);
        camera->LookAtXYZ(2048.0f, 0.0f, 4000.0f);
        return terrain;
    }
    const std::vector<render::NullDevice::DrawRecord>& DrawFrame() {
        engine->BeginFrame();
        engine->RenderScene();
        engine->EndFrame();
        return static_cast<render::NullDevice*>(engine->GetDevice())->draws();
    }
    render::Texture* Texture(int index) const { return engine->textures[index].texture; }
};

TEST_F(TerrainRenderModeTest, ModesPutGreyDebugInPlaceOfTheirTextures) {
    cTavik_TERRAIN* terrain = BuildTerrain();
    ASSERT_NE(terrain, nullptr);
    render::Texture* grey = Texture(terrain->GetType(0).texture);
    render::Texture* generic = Texture(terrain->GetType(5).texture);
    render::Texture* overlay = Texture(terrain->GetOverlayType(0)->texture);
    const sMODE_CASE cases[] = {
        {0, false, false, false, true}, {1, true, true, false, false}, {2, true, false, true, false},
        {3, false, true, true, true},   {4, true, true, true, false},  {-1, true, true, true, false},
    };
    for (const sMODE_CASE& c : cases) {
        SCOPED_TRACE(c.mode);
        terrain->SetRenderMode(c.mode);
        int nearDraws = 0, farDraws = 0, overlayDraws = 0, wrong = 0;
        for (const render::NullDevice::DrawRecord& draw : DrawFrame()) {
            const auto& stages = draw.state.textures;
            // Far and overlay draws carry the shadow in stage 1 and the colour in stage 2; near
            // draws their two base textures in stages 0 and 1, the shadow in 2, the colour in 3.
            const bool farOrOverlay = stages[0] == generic || stages[0] == overlay;
            if (stages[0] == overlay) {
                ++overlayDraws;
            } else if (stages[0] == generic) {
                ++farDraws;
            } else {
                ++nearDraws;
                wrong += (stages[0] == grey) != c.greyBases || (stages[1] == grey) != c.greyBases;
            }
            render::Texture* shadow = stages[farOrOverlay ? 1 : 2];
            render::Texture* color = stages[farOrOverlay ? 2 : 3];
            wrong += shadow == nullptr || color == nullptr;
            wrong += (shadow == grey) != c.greyShadow || (color == grey) != c.greyColor;
        }
        EXPECT_GT(nearDraws, 0);
        EXPECT_GT(farDraws, 0);
        EXPECT_EQ(overlayDraws > 0, c.overlays);
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_TRUE(boxes.GetBoxes().empty());
}

}  // namespace
