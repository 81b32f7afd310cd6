// A textured quad loaded from .x data and a PNG, drawn with DrawSubset on the GL device
// (llvmpipe, off screen) and read back.
#include <gtest/gtest.h>

#include "platform/d3dx/mesh_load.h"
#include "platform/d3dx/texture_load.h"
#include "tests/d3dx/fixtures.h"
#include "tests/d3dx/image_fixtures.h"
#include "tests/render/gl_test_fixture.h"

namespace {

using namespace d3dx;

class D3dxGlDraw : public render::test::GlDeviceFixture {};

TEST_F(D3dxGlDraw, TexturedQuadFromXAndPng) {
    // Clip-space quad (identity transforms) with texture coordinates 0..1 across it.
    std::string x = d3dx_test::TextX(R"(Mesh Quad {
        4; -1;1;0.5;, 1;1;0.5;, 1;-1;0.5;, -1;-1;0.5;; 1; 4;0,1,2,3;;
        MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; } })");
    std::unique_ptr<Mesh> mesh;
    std::string why;
    ASSERT_EQ(LoadMeshFromXInMemory(x.data(), x.size(), kMeshManaged, device_, &mesh, nullptr, nullptr, &why),
              Result::kOk)
        << why;
    // Two texels: red on the left, green on the right.
    std::string png = d3dx_test::MakePng(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    render::Texture* texture = nullptr;
    ASSERT_EQ(
        CreateTextureFromFileInMemoryEx(device_, png.data(), png.size(), kDefault, kDefault, 1, 0, Format::Unknown,
                                        render::Pool::Managed, kFilterNone, kFilterNone, 0, &texture, &why),
        Result::kOk)
        << why;
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, render::StageState::MinFilter, render::texf::Point);
    device_->SetTextureStageState(0, render::StageState::MagFilter, render::texf::Point);
    ClearTo(0xFF000000u);
    ASSERT_EQ(mesh->DrawSubset(0), Result::kOk);
    device_->EndScene();
    EXPECT_TRUE(render::test::ColorNear(Pixel(16, 32), 0xFFFF0000u, 2));
    EXPECT_TRUE(render::test::ColorNear(Pixel(48, 32), 0xFF00FF00u, 2));
    device_->SetTexture(0, nullptr);
    texture->Release();
}

}  // namespace
