// What the fixed-function pipeline and shader input compute, against the device it replaces:
// stages without a texture, specular of power 0, the sources of table and vertex fog, normals
// under a non-affine world matrix, and the shader code and declarations the runtime accepts.
#include <cmath>
#include <string>

#include "platform/render/vs_assembler.h"
#include "platform/render/vs_code.h"
#include "tests/render/gl_test_fixture.h"

namespace render::test {
namespace {

class GlPipelineTest : public GlDeviceFixture {
protected:
    void UseDiffuse() {
        device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
        device_->SetTextureStageState(0, StageState::ColorArg1, ta::Diffuse);
    }
};

// An orthographic projection: x and y unchanged, eye z 0..20 to depth 0..1 (moved by zShift).
Matrix Orthographic(float zShift = 0.0f) {
    Matrix p = Matrix::Identity();
    p.m[2][2] = 0.05f;
    p.m[3][2] = zShift;
    return p;
}

struct SpecularVertex {
    float x, y, z;
    uint32_t diffuse, specular;
};

// A white square facing the camera, wide enough to cover the centre pixel under both projections.
void DrawSquare(Device* device, float z, uint32_t specular = 0xFF000000u) {
    const float h = z * 0.5f + 0.5f;
    const SpecularVertex v[4] = {{-h, h, z, 0xFFFFFFFFu, specular},
                                 {h, h, z, 0xFFFFFFFFu, specular},
                                 {-h, -h, z, 0xFFFFFFFFu, specular},
                                 {h, -h, z, 0xFFFFFFFFu, specular}};
    device->SetVertexShader(fvf::Xyz | fvf::Diffuse | fvf::Specular);
    device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(SpecularVertex));
}

TEST_F(GlPipelineTest, UntexturedStagesPassTheCurrentColourOn) {
    struct Case {
        const char* name;
        uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1;
        bool stage1;        // the stage under test is stage 1, after stage 0 selected the texture factor
        uint32_t expected;  // the stage's colour blended by its alpha over green
    };
    const Case cases[] = {
        {"default states", top::Modulate, ta::Texture, ta::Current, top::SelectArg1, ta::Texture, false, 0x7F8000u},
        {"select texture", top::SelectArg1, ta::Texture, ta::Diffuse, top::SelectArg1, ta::Diffuse, false, 0x7F8000u},
        {"blend texture alpha", top::BlendTextureAlpha, ta::TFactor, ta::Diffuse, top::SelectArg1, ta::Texture, false,
         0x7F8000u},
        {"colour reads no texture", top::SelectArg1, ta::TFactor, ta::Diffuse, top::SelectArg1, ta::Texture, false,
         0x80FF80u},
        {"stage 1 after the factor", top::Modulate, ta::Texture, ta::Current, top::SelectArg1, ta::Texture, true,
         0x40FF40u},
    };
    device_->SetRenderState(RenderState::TextureFactor, 0x40FFFFFFu);
    device_->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device_->SetRenderState(RenderState::SrcBlend, blend::SrcAlpha);
    device_->SetRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
    for (const Case& c : cases) {
        const int stage = c.stage1 ? 1 : 0;
        device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
        device_->SetTextureStageState(0, StageState::ColorArg1, ta::TFactor);
        device_->SetTextureStageState(0, StageState::AlphaOp, top::SelectArg1);
        device_->SetTextureStageState(0, StageState::AlphaArg1, ta::TFactor);
        device_->SetTextureStageState(stage, StageState::ColorOp, c.colorOp);
        device_->SetTextureStageState(stage, StageState::ColorArg1, c.colorArg1);
        device_->SetTextureStageState(stage, StageState::ColorArg2, c.colorArg2);
        device_->SetTextureStageState(stage, StageState::AlphaOp, c.alphaOp);
        device_->SetTextureStageState(stage, StageState::AlphaArg1, c.alphaArg1);
        device_->SetTextureStageState(1, StageState::ColorOp, c.stage1 ? c.colorOp : top::Disable);
        ClearTo(0xFF00FF00u);
        ASSERT_EQ(FullQuad(0x80FF0000u), kOk);
        EXPECT_TRUE(ColorNear(Pixel(32, 32), c.expected, 2)) << c.name;
    }
    // With a texture set the same states read it.
    Texture* blue = SolidTexture(0xFF0000FFu);
    device_->SetTexture(0, blue);
    device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    device_->SetTextureStageState(0, StageState::ColorArg1, ta::Texture);
    device_->SetTextureStageState(0, StageState::AlphaArg1, ta::Texture);
    device_->SetTextureStageState(1, StageState::ColorOp, top::Disable);
    ClearTo(0xFF00FF00u);
    FullQuad(0x80FF0000u);
    EXPECT_TRUE(ColorNear(Pixel(32, 32), 0x0000FFu, 2));
    device_->SetTexture(0, nullptr);
    blue->Release();
}

TEST_F(GlPipelineTest, SpecularOfPowerZeroIsFullOnTheLitSide) {
    struct NormalVertex {
        float x, y, z, nx, ny, nz;
    };
    const Matrix projection = Perspective();
    device_->SetTransform(TransformType::Projection, &projection);
    device_->SetRenderState(RenderState::Lighting, 1);
    device_->SetRenderState(RenderState::SpecularEnable, 1);
    device_->SetRenderState(RenderState::LocalViewer, 0);  // the view direction is (0, 0, 1) everywhere
    device_->SetRenderState(RenderState::Ambient, 0);
    UseDiffuse();
    const float s60 = std::sqrt(3.0f) / 2;
    struct Case {
        float power;
        Vector3 direction;
        int expected;  // each channel
    };
    // At 60 degrees the halfway vector is 30 degrees off the normal: cos 30 = 0.866.
    const Case cases[] = {{0, {0, 0, 1}, 255},
                          {0, {s60, 0, 0.5f}, 255},
                          {0, {0, 0, -1}, 0},
                          {10, {s60, 0, 0.5f}, int(std::lround(255 * std::pow(s60, 10.0f)))},
                          {10, {0, 0, 1}, 255}};
    for (const Case& c : cases) {
        Material m{};
        m.specular = {1, 1, 1, 1};
        m.power = c.power;
        device_->SetMaterial(&m);
        Light l{};
        l.type = LightType::Directional;
        l.specular = {1, 1, 1, 1};
        l.direction = c.direction;
        device_->SetLight(0, &l);
        device_->LightEnable(0, true);
        const NormalVertex v[3] = {{-5, 5, 10, 0, 0, -1}, {5, 5, 10, 0, 0, -1}, {0, -5, 10, 0, 0, -1}};
        ClearTo(0xFF000000u);
        device_->SetVertexShader(fvf::Xyz | fvf::Normal);
        ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof(NormalVertex)), kOk);
        EXPECT_TRUE(ColorNear(Pixel(32, 30), Argb(255, c.expected, c.expected, c.expected), 2))
            << "power " << c.power << " direction " << c.direction.x;
    }
}

// The share of white left after fog at the centre pixel; fog colour black.
float FogLeft(uint32_t pixel) { return float(Channel(pixel, 16)) / 255.0f; }

TEST_F(GlPipelineTest, FogSources) {
    UseDiffuse();
    device_->SetRenderState(RenderState::FogEnable, 1);
    device_->SetRenderState(RenderState::FogColor, 0xFF000000u);
    struct Case {
        const char* name;
        bool perspective;
        float zShift;  // orthographic projections only
        uint32_t vertexMode, tableMode;
        float start, end, z;
        uint32_t specular;
        float expected;
    };
    const Case cases[] = {
        // Table fog: depth z 0.25 under an orthographic projection, eye depth 10 of 20 under a perspective one.
        {"table, orthographic", false, 0, fog::None, fog::Linear, 0, 1, 5, 0xFF000000u, 0.75f},
        {"table, perspective", true, 0, fog::None, fog::Linear, 0, 20, 10, 0xFF000000u, 0.5f},
        // Vertex fog: the absolute eye z (-5 here, seen through a shifted depth range).
        {"vertex, negative eye z", false, 0.5f, fog::Linear, fog::None, 0, 10, -5, 0xFF000000u, 0.5f},
        {"vertex, start equals end, before", true, 0, fog::Linear, fog::None, 12, 12, 10, 0xFF000000u, 0.0f},
        {"vertex, start equals end, past", true, 0, fog::Linear, fog::None, 8, 8, 10, 0xFF000000u, 0.0f},
        {"table, start equals end, past", true, 0, fog::None, fog::Linear, 8, 8, 10, 0xFF000000u, 0.0f},
        {"table, start equals end, before", true, 0, fog::None, fog::Linear, 12, 12, 10, 0xFF000000u, 1.0f},
        // Neither mode: the factor is the specular colour's alpha.
        {"no mode: specular alpha", true, 0, fog::None, fog::None, 0, 1, 10, 0x40000000u, 0.25f},
    };
    for (const Case& c : cases) {
        const Matrix projection = c.perspective ? Perspective() : Orthographic(c.zShift);
        device_->SetTransform(TransformType::Projection, &projection);
        device_->SetRenderState(RenderState::FogVertexMode, c.vertexMode);
        device_->SetRenderState(RenderState::FogTableMode, c.tableMode);
        device_->SetRenderState(RenderState::FogStart, FloatBits(c.start));
        device_->SetRenderState(RenderState::FogEnd, FloatBits(c.end));
        ClearTo(0xFF000000u);
        DrawSquare(device_, c.z, c.specular);
        EXPECT_NEAR(FogLeft(Pixel(32, 32)), c.expected, 0.02f) << c.name;
    }
}

// A quad leaning away from the camera, its left edge at eye depth 5 and its right edge at 15, with
// FogStart and FogEnd both 10: vertex fog fogs all of it, table fog only the pixels past 10.
TEST_F(GlPipelineTest, LinearFogWithStartEqualToEndAcrossTheStart) {
    UseDiffuse();
    const Matrix projection = Perspective();
    device_->SetTransform(TransformType::Projection, &projection);
    device_->SetRenderState(RenderState::FogEnable, 1);
    device_->SetRenderState(RenderState::FogColor, 0xFF000000u);
    device_->SetRenderState(RenderState::FogStart, FloatBits(10.0f));
    device_->SetRenderState(RenderState::FogEnd, FloatBits(10.0f));
    const SpecularVertex quad[4] = {{-4, 4, 5, 0xFFFFFFFFu, 0xFF000000u},
                                    {14, 14, 15, 0xFFFFFFFFu, 0xFF000000u},
                                    {-4, -4, 5, 0xFFFFFFFFu, 0xFF000000u},
                                    {14, -14, 15, 0xFFFFFFFFu, 0xFF000000u}};
    struct Case {
        const char* name;
        uint32_t vertexMode, tableMode;
        float nearLeft, farRight;  // share of white left at x 8 (eye depth about 5.1) and x 56 (about 12.6)
    };
    const Case cases[] = {{"vertex fog", fog::Linear, fog::None, 0.0f, 0.0f},
                          {"table fog", fog::None, fog::Linear, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        device_->SetRenderState(RenderState::FogVertexMode, c.vertexMode);
        device_->SetRenderState(RenderState::FogTableMode, c.tableMode);
        ClearTo(0xFF0000FFu);
        device_->SetVertexShader(fvf::Xyz | fvf::Diffuse | fvf::Specular);
        ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(SpecularVertex)), kOk);
        for (int x : {8, 24, 40, 56}) {  // grey, not the blue cleared: the quad covers it
            const uint32_t pixel = Pixel(x, 32);
            EXPECT_EQ(Channel(pixel, 16), Channel(pixel, 0)) << c.name << " x " << x;
        }
        EXPECT_NEAR(FogLeft(Pixel(8, 32)), c.nearLeft, 0.02f) << c.name;
        EXPECT_NEAR(FogLeft(Pixel(56, 32)), c.farRight, 0.02f) << c.name;
    }
}

struct ScreenSpecularVertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
};

// Pre-transformed vertices and vertex shaders give table fog their depth z, whatever the w.
TEST_F(GlPipelineTest, TableFogOfPretransformedVerticesAndShadersGoesByDepth) {
    UseDiffuse();
    device_->SetRenderState(RenderState::FogEnable, 1);
    device_->SetRenderState(RenderState::FogColor, 0xFF000000u);
    device_->SetRenderState(RenderState::FogTableMode, fog::Linear);
    device_->SetRenderState(RenderState::FogStart, FloatBits(0.0f));
    device_->SetRenderState(RenderState::FogEnd, FloatBits(1.0f));
    ScreenSpecularVertex quad[4] = {{-0.5f, -0.5f, 0.25f, 0.1f, 0xFFFFFFFFu, 0},
                                    {63.5f, -0.5f, 0.25f, 0.1f, 0xFFFFFFFFu, 0},
                                    {-0.5f, 63.5f, 0.25f, 0.1f, 0xFFFFFFFFu, 0},
                                    {63.5f, 63.5f, 0.25f, 0.1f, 0xFFFFFFFFu, 0}};
    ClearTo(0xFF000000u);
    device_->SetVertexShader(fvf::XyzRhw | fvf::Diffuse | fvf::Specular);
    ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(ScreenSpecularVertex)), kOk);
    EXPECT_NEAR(FogLeft(Pixel(32, 32)), 0.75f, 0.02f) << "pre-transformed";

    const uint32_t handle = PassThroughShader();
    ASSERT_NE(handle, 0u);
    const ClipVertex clip[4] = {{-4, 4, 1, 4, 0xFFFFFFFFu},
                                {4, 4, 1, 4, 0xFFFFFFFFu},
                                {-4, -4, 1, 4, 0xFFFFFFFFu},
                                {4, -4, 1, 4, 0xFFFFFFFFu}};  // depth 1 / 4, w 4
    device_->SetVertexShader(handle);
    ClearTo(0xFF000000u);
    ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, clip, sizeof(ClipVertex)), kOk);
    EXPECT_NEAR(FogLeft(Pixel(32, 32)), 0.75f, 0.02f) << "vertex shader, table fog";
    // With vertex fog, a shader that writes no oFog is all fog.
    device_->SetRenderState(RenderState::FogTableMode, fog::None);
    device_->SetRenderState(RenderState::FogVertexMode, fog::Linear);
    ClearTo(0xFF000000u);
    device_->SetRenderState(RenderState::FogColor, 0xFF0000FFu);
    ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, clip, sizeof(ClipVertex)), kOk);
    EXPECT_EQ(Pixel(32, 32) & 0xFFFFFFu, 0x0000FFu) << "vertex shader without oFog";
    device_->DeleteVertexShader(handle);
}

// Normals go through the inverse transpose of the whole world-view matrix. The non-affine world
// here (z moved by 5, w gaining 0.1 z) leaves a vertex at z = 0 where a translation puts it, but
// doubles the z of every normal: (1, 0, -1) becomes the direction of (1, 0, -2).
TEST_F(GlPipelineTest, NormalsUseTheInverseTransposeOfTheWholeMatrix) {
    struct NormalVertex {
        float x, y, z, nx, ny, nz;
    };
    const Matrix projection = Perspective();
    device_->SetTransform(TransformType::Projection, &projection);
    device_->SetRenderState(RenderState::Lighting, 1);
    device_->SetRenderState(RenderState::NormalizeNormals, 1);
    device_->SetRenderState(RenderState::Ambient, 0);
    UseDiffuse();
    Material m{};
    m.diffuse = {1, 1, 1, 1};
    device_->SetMaterial(&m);
    Light l{};
    l.type = LightType::Directional;
    l.diffuse = {1, 1, 1, 1};
    l.direction = {-std::sqrt(0.5f), 0, std::sqrt(0.5f)};  // lights (1, 0, -1) straight on
    device_->SetLight(0, &l);
    device_->LightEnable(0, true);
    const float r = std::sqrt(0.5f);
    struct Case {
        const char* name;
        float wFromZ;
        float expected;  // N . L
    };
    const Case cases[] = {{"affine", 0.0f, 1.0f}, {"non-affine", 0.1f, (1 + 2) / std::sqrt(5.0f) * r}};
    for (const Case& c : cases) {
        Matrix world = Matrix::Identity();
        world.m[3][2] = 5;
        world.m[2][3] = c.wFromZ;
        device_->SetTransform(TransformType::World, &world);
        const NormalVertex v[3] = {{-5, 5, 0, r, 0, -r}, {5, 5, 0, r, 0, -r}, {0, -5, 0, r, 0, -r}};
        ClearTo(0xFF000000u);
        device_->SetVertexShader(fvf::Xyz | fvf::Normal);
        ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof(NormalVertex)), kOk);
        const int e = int(std::lround(255 * c.expected));
        EXPECT_TRUE(ColorNear(Pixel(32, 30), Argb(255, e, e, e), 2)) << c.name;
    }
}

// Code assembled elsewhere: a vs.1.0 version, comments, and constants loaded by the declaration
// when the shader is set.
TEST_F(GlPipelineTest, ShaderInputTheRuntimeAccepts) {
    VsProgram program;
    std::string errors;
    ASSERT_TRUE(AssembleVsProgram("vs.1.1\nmov oPos, v0\nmov oD0, c5\n", &program, &errors)) << errors;
    std::vector<uint32_t> code = EncodeVsProgram(program);
    code[0] = kVs10VersionToken;
    code.insert(code.begin() + 1, {VsCommentToken(2), 0x12345678u, 0x0000FFFFu});
    const uint32_t half = FloatBits(0.5f), one = FloatBits(1.0f);
    const uint32_t declaration[] = {VsdConstant(5, 1),          0,      half, one, one, VsdStream(0),
                                    VsdRegister(0, kVsdFloat4), kVsdEnd};
    uint32_t handle = 0;
    ASSERT_EQ(device_->CreateVertexShader(declaration, uint32_t(std::size(declaration)), code.data(),
                                          uint32_t(code.size()), &handle, 0),
              kOk);
    const float zeros[4] = {};
    device_->SetVertexShaderConstant(5, zeros, 1);
    ASSERT_EQ(device_->SetVertexShader(handle), kOk);
    float loaded[4] = {};
    device_->GetVertexShaderConstant(5, loaded, 1);
    EXPECT_EQ(loaded[1], 0.5f);
    UseDiffuse();
    const float clip[4][4] = {{-1, 1, 0.5f, 1}, {1, 1, 0.5f, 1}, {-1, -1, 0.5f, 1}, {1, -1, 0.5f, 1}};
    ClearTo(0xFF000000u);
    ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, clip, sizeof clip[0]), kOk);
    EXPECT_TRUE(ColorNear(Pixel(32, 32), 0x0080FFu, 1));
    device_->DeleteVertexShader(handle);
}

TEST_F(GlPipelineTest, ViewportDepthAboveOneAndCapsOfEveryStageOperation) {
    Viewport v{0, 0, 64, 64, 0.0f, 2.0f};
    EXPECT_EQ(device_->SetViewport(&v), kOk);
    v.minZ = 0.5f, v.maxZ = 0.25f;
    EXPECT_EQ(device_->SetViewport(&v), kErrInvalidCall);
    Caps caps{};
    ASSERT_EQ(device_->GetDeviceCaps(&caps), kOk);
    for (uint32_t op = top::Disable; op <= top::Lerp; ++op)
        EXPECT_EQ((caps.textureOpCaps >> (op - 1)) & 1, op == top::PreModulate ? 0u : 1u) << "operation " << op;
}

}  // namespace
}  // namespace render::test
