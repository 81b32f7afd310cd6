// The reference scene: lit textured spheres fading into fog, an alpha-blended quad and a screen
// text quad, written to "reference_scene.png" in the test's folder under the build tree.
#include <SDL_image.h>

#include "tests/render/gl_test_fixture.h"
#include "tests/render/scene_geometry.h"

namespace render::test {
namespace {

class ReferenceSceneTest : public GlDeviceFixture {
protected:
    // gtest builds the fixture before calling SetUp, so setting size_ here gives a 256x256 window
    // and back buffer.
    ReferenceSceneTest() { size_ = 256; }

    // "TEXT" in a 5x7 pixel font: white texels with alpha 255 on transparent ones.
    Texture* MakeTextTexture() {
        // Each glyph is 7 rows, with one byte per row. Bit (4 - column) of a row gives columns
        // 0..4 from left to right, as the loop below reads them.
        static const uint8_t kT[7] = {31, 4, 4, 4, 4, 4, 4}, kE[7] = {31, 16, 16, 30, 16, 16, 31},
                             kX[7] = {17, 17, 10, 4, 10, 17, 17};
        const uint8_t* glyphs[4] = {kT, kE, kX, kT};
        Texture* t = nullptr;
        device_->CreateTexture(32, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, &t);
        LockedRect r{};
        t->LockRect(0, &r, nullptr, 0);
        auto* texels = static_cast<uint32_t*>(r.bits);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 32; ++x) {
                // Each glyph cell is 6 texels wide, 5 columns and a blank one. 4 glyphs fill 24 of
                // the 32 columns, and columns 24..31 and row 7 stay transparent.
                const int g = x / 6, column = x % 6;
                const bool on = g < 4 && y < 7 && column < 5 && (glyphs[g][y] >> (4 - column) & 1);
                texels[y * 32 + x] = on ? 0xFFFFFFFFu : 0x00000000u;
            }
        t->UnlockRect(0);
        return t;
    }

    void DrawSpheres(Texture* checker) {
        const MeshData sphere = MakeSphere(10, 25);
        VertexBuffer* vb = nullptr;
        IndexBuffer* ib = nullptr;
        const auto vbBytes = uint32_t(sphere.vertices.size() * sizeof(MeshVertex));
        // Each index is a 2-byte Index16 value.
        const auto ibBytes = uint32_t(sphere.indices.size() * 2);
        ASSERT_EQ(device_->CreateVertexBuffer(vbBytes, usage::WriteOnly, fvf::kMeshVertex, Pool::Managed, &vb), kOk);
        ASSERT_EQ(device_->CreateIndexBuffer(ibBytes, usage::WriteOnly, Format::Index16, Pool::Managed, &ib), kOk);
        uint8_t* data = nullptr;
        vb->Lock(0, 0, &data, 0);
        std::memcpy(data, sphere.vertices.data(), vbBytes);
        vb->Unlock();
        ib->Lock(0, 0, &data, 0);
        std::memcpy(data, sphere.indices.data(), ibBytes);
        ib->Unlock();

        const Matrix projection = PerspectiveFov(1.0f, 1.0f, 0.5f, 100.0f);
        device_->SetTransform(TransformType::Projection, &projection);
        device_->SetRenderState(RenderState::Lighting, 1);
        device_->SetRenderState(RenderState::CullMode, cull::CCW);
        device_->SetRenderState(RenderState::Ambient, 0xFF303030u);
        device_->SetRenderState(RenderState::FogEnable, 1);
        device_->SetRenderState(RenderState::FogColor, 0xFF8090A0u);
        device_->SetRenderState(RenderState::FogVertexMode, fog::Linear);
        // Range fog uses each vertex's distance from the eye, not its depth. The linear factor is
        // (14 - d) / (14 - 4). At the sphere centres, 4.19 gives about 0.98, almost no fog, and
        // 9.06 gives about 0.49, half fog colour.
        device_->SetRenderState(RenderState::RangeFogEnable, 1);
        // FloatBits passes the float's bit pattern as the state value.
        device_->SetRenderState(RenderState::FogStart, FloatBits(4.0f));
        device_->SetRenderState(RenderState::FogEnd, FloatBits(14.0f));
        Material m{};
        m.diffuse = m.ambient = {1, 1, 1, 1};
        device_->SetMaterial(&m);
        Light sun{};
        sun.type = LightType::Directional;
        sun.diffuse = {1.0f, 0.95f, 0.8f, 1};
        sun.direction = {0.5f, -0.7f, 0.6f};
        device_->SetLight(0, &sun);
        device_->LightEnable(0, true);
        device_->SetTexture(0, checker);
        device_->SetTextureStageState(0, StageState::ColorOp, top::Modulate);
        device_->SetTextureStageState(0, StageState::MinFilter, texf::Linear);
        device_->SetTextureStageState(0, StageState::MagFilter, texf::Linear);
        device_->SetTextureStageState(0, StageState::MipFilter, texf::Linear);
        device_->SetVertexShader(fvf::kMeshVertex);
        device_->SetStreamSource(0, vb, sizeof(MeshVertex));
        device_->SetIndices(ib, 0);
        const float places[3][3] = {{-1.2f, 0.3f, 4.0f}, {1.3f, -0.2f, 6.5f}, {-0.6f, -0.8f, 9.0f}};
        for (const auto& p : places) {
            const Matrix world = Translation(p[0], p[1], p[2]);
            device_->SetTransform(TransformType::World, &world);
            ASSERT_EQ(device_->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, uint32_t(sphere.vertices.size()), 0,
                                                    uint32_t(sphere.indices.size() / 3)),
                      kOk);
        }
        // Unbinding first means the Release calls below drop the last references.
        device_->SetStreamSource(0, nullptr, 0);
        device_->SetIndices(nullptr, 0);
        vb->Release();
        ib->Release();
        // Fog and lighting are turned off so the screen-space quads that follow are drawn with
        // their own colours.
        device_->SetRenderState(RenderState::FogEnable, 0);
        device_->SetRenderState(RenderState::Lighting, 0);
    }

    void WritePng(const char* name) {
        std::vector<uint32_t> pixels = device_->ReadBackBuffer();
        // The surface wraps pixels without copying, so the vector must outlive it. The pitch is 4
        // bytes x 256.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size_, size_, 32, size_ * 4, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(IMG_SavePNG(surface, name), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }
};

TEST_F(ReferenceSceneTest, RendersAndWritesThePng) {
    Texture* checker = MakeChecker(device_, 64, 0xFFE0E0E0u, 0xFF406080u);
    Texture* text = MakeTextTexture();
    ASSERT_NE(checker, nullptr);
    ClearTo(0xFF8090A0u);
    DrawSpheres(checker);

    // An alpha-blended quad over the middle.
    device_->SetTexture(0, nullptr);
    device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    device_->SetTextureStageState(0, StageState::ColorArg1, ta::Diffuse);
    device_->SetTextureStageState(0, StageState::AlphaArg1, ta::Diffuse);
    device_->SetRenderState(RenderState::ZEnable, zbuffer::False);
    device_->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device_->SetRenderState(RenderState::SrcBlend, blend::SrcAlpha);
    device_->SetRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
    // The -0.5 offsets put the quad edges on pixel centres, so it covers pixels 90..199 by
    // 60..149. Alpha 0x80 blends it about halfway.
    Quad(90 - 0.5f, 60 - 0.5f, 200 - 0.5f, 150 - 0.5f, 0x80FF4020u);

    // The text, four screen pixels per texel, cut out by the alpha test.
    device_->SetTexture(0, text);
    device_->SetTextureStageState(0, StageState::ColorOp, top::Modulate);
    device_->SetTextureStageState(0, StageState::ColorArg1, ta::Texture);
    device_->SetTextureStageState(0, StageState::AlphaOp, top::SelectArg1);
    device_->SetTextureStageState(0, StageState::AlphaArg1, ta::Texture);
    device_->SetTextureStageState(0, StageState::MinFilter, texf::Point);
    device_->SetTextureStageState(0, StageState::MagFilter, texf::Point);
    device_->SetTextureStageState(0, StageState::MipFilter, texf::None);
    device_->SetRenderState(RenderState::AlphaBlendEnable, 0);
    device_->SetRenderState(RenderState::AlphaTestEnable, 1);
    device_->SetRenderState(RenderState::AlphaRef, 128);
    device_->SetRenderState(RenderState::AlphaFunc, cmp::GreaterEqual);
    // 128x32 screen pixels over the 32x8 texture gives 4 pixels per texel. Modulating the white
    // texels with the yellow vertex colour gives yellow.
    Quad(8 - 0.5f, 212 - 0.5f, 8 + 128 - 0.5f, 212 + 32 - 0.5f, 0xFFFFFF00u);
    device_->EndScene();

    // The relative name resolves against the test's working directory.
    WritePng("reference_scene.png");
    SDL_Surface* written = IMG_Load("reference_scene.png");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->w, 256);
    SDL_FreeSurface(written);

    // The far sphere, half in the fog, lies nearer the fog colour than the near one.
    const uint32_t fogColor = 0x8090A0u;
    auto fogDistance = [&](uint32_t c) {
        return std::abs(Channel(c, 16) - 0x80) + std::abs(Channel(c, 8) - 0x90) + std::abs(Channel(c, 0) - 0xA0);
    };
    EXPECT_GT(fogDistance(Pixel(40, 117)), 60);
    // With integer maths, a near-sphere distance of 100 requires the far pixel to be under 60.
    EXPECT_LT(fogDistance(Pixel(113, 152)), fogDistance(Pixel(40, 117)) * 3 / 5);
    // (9 - 8) / 4 = 0 and (213 - 212) / 4 = 0 give texel (0, 0), the T's top row, which is on.
    EXPECT_EQ(Pixel(9, 213) & 0xFFFFFFu, 0xFFFF00u);  // top-left texel of the T
    // (30 - 8) / 4 = 5 is the blank column of the first glyph cell. Alpha 0 fails the alpha test,
    // leaving the clear colour.
    EXPECT_EQ(Pixel(30, 218) & 0xFFFFFFu, fogColor);  // beside the T's stem

    // The texture is unbound so that releasing it below leaves the device no reference.
    device_->SetTexture(0, nullptr);
    checker->Release();
    text->Release();
}

}  // namespace
}  // namespace render::test
