// The recording null device: validation, state tracking, recording, buffer and texture locking,
// device loss, and the adapter's mode lists and format checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/render/null_device.h"
#include "platform/render/texture_format.h"
#include "platform/render/vs_assembler.h"
#include "platform/render/vs_code.h"

namespace render {
namespace {

struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

// Each test gets a new device from the NullAdapter member, with a 320x240 back buffer, an
// automatic D16 depth buffer and no window. gtest runs TearDown before the fixture's destructor,
// so the device is released before its adapter is destroyed.
class NullDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        PresentParameters p{};
        p.backBufferWidth = 320, p.backBufferHeight = 240, p.backBufferFormat = Format::X8R8G8B8;
        p.windowed = true, p.enableAutoDepthStencil = true, p.autoDepthStencilFormat = Format::D16;
        Device* created = nullptr;
        ASSERT_EQ(adapter_.CreateDevice(0, DeviceType::Hal, nullptr, create::MixedVertexProcessing, &p, &created), kOk);
        device_ = static_cast<NullDevice*>(created);
    }
    void TearDown() override { device_->Release(); }

    NullAdapter adapter_;
    NullDevice* device_ = nullptr;
};

// Each record holds a snapshot of the state at the time of the draw. The first draw still reports
// AlphaBlendEnable 1 after the state was set back to 0, and user-pointer vertex and index data are
// kept as copied bytes.
TEST_F(NullDeviceTest, RecordsEachDrawWithTheStateItUsed) {
    const ScreenVertex quad[4] = {{0, 0, 0.1f, 0.1f, 0xFFFF0000u, 0, 0},
                                  {10, 0, 0.1f, 0.1f, 0xFF00FF00u, 1, 0},
                                  {10, 10, 0.1f, 0.1f, 0xFF0000FFu, 1, 1},
                                  {0, 10, 0.1f, 0.1f, 0xFFFFFFFFu, 0, 1}};
    // Two triangles, 0-1-2 and 0-2-3, cover the quad, so the indexed draw reaches all four
    // vertices: minimum index 0, 4 vertices, 2 primitives.
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(device_->BeginScene(), kOk);
    ASSERT_EQ(device_->SetVertexShader(fvf::kScreenVertex), kOk);
    ASSERT_EQ(device_->SetRenderState(RenderState::AlphaBlendEnable, 1), kOk);
    ASSERT_EQ(device_->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, 2, indices, Format::Index16, quad,
                                              sizeof(ScreenVertex)),
              kOk);
    ASSERT_EQ(device_->SetRenderState(RenderState::AlphaBlendEnable, 0), kOk);
    // A fan of 2 triangles uses primitives + 2 = 4 vertices, and the quad's vertices are listed
    // around its edge, so the same array serves.
    ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, quad, sizeof(ScreenVertex)), kOk);
    ASSERT_EQ(device_->EndScene(), kOk);

    ASSERT_EQ(device_->draws().size(), 2u);
    const auto& first = device_->draws()[0];
    EXPECT_EQ(first.state.Get(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(first.state.vertexShader, fvf::kScreenVertex);
    EXPECT_EQ(first.call.primitiveCount, 2u);
    // 4 vertices of 28 bytes: all 112 bytes are recorded and compared byte for byte. The index
    // copy is 6 x 2 = 12 bytes.
    ASSERT_EQ(first.userVertices.size(), sizeof quad);
    EXPECT_EQ(std::memcmp(first.userVertices.data(), quad, sizeof quad), 0);
    ASSERT_EQ(first.userIndices.size(), sizeof indices);
    EXPECT_EQ(device_->draws()[1].state.Get(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(device_->draws()[1].call.type, PrimitiveType::TriangleFan);

    // A user-pointer draw leaves stream 0 unbound.
    VertexBuffer* stream = nullptr;
    // 99 is only a starting value; the test checks just the buffer.
    uint32_t stride = 99;
    ASSERT_EQ(device_->GetStreamSource(0, &stream, &stride), kOk);
    EXPECT_EQ(stream, nullptr);
}

// Present does not drop the frame's records. The Clear after it starts a new frame, so the old
// draw is gone and the one clear left is the new one. The clear at 214 is outside any BeginScene.
TEST_F(NullDeviceTest, AFrameKeepsItsRecordsUntilTheNextFrameDraws) {
    device_->BeginScene();
    device_->Clear(0, nullptr, clear::Target | clear::ZBuffer, 0xFF000000u, 1.0f, 0);
    device_->SetVertexShader(fvf::kScreenVertex);
    const ScreenVertex tri[3] = {};
    device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, tri, sizeof(ScreenVertex));
    device_->EndScene();
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), kOk);
    EXPECT_EQ(device_->draws().size(), 1u);
    EXPECT_EQ(device_->clears().size(), 1u);
    device_->Clear(0, nullptr, clear::ZBuffer, 0, 1.0f, 0);
    EXPECT_EQ(device_->draws().size(), 0u);
    EXPECT_EQ(device_->clears().size(), 1u);
    EXPECT_EQ(device_->presentCount(), 1u);
}

TEST_F(NullDeviceTest, BufferLockingAndDrawsFromBuffers) {
    VertexBuffer* vb = nullptr;
    IndexBuffer* ib = nullptr;
    // 4 * 28 = 112 bytes hold four ScreenVertex, and the index buffer holds six 16-bit indices.
    ASSERT_EQ(device_->CreateVertexBuffer(4 * 28, usage::WriteOnly, fvf::kScreenVertex, Pool::SystemMem, &vb), kOk);
    ASSERT_EQ(device_->CreateIndexBuffer(6 * 2, 0, Format::Index16, Pool::Managed, &ib), kOk);
    uint8_t* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &data, 0), kOk);
    uint8_t* again = nullptr;
    EXPECT_EQ(vb->Lock(0, 0, &again, 0), kErrInvalidCall);  // one lock at a time
    std::memset(data, 0, 4 * 28);

    device_->BeginScene();
    device_->SetVertexShader(fvf::kScreenVertex);
    device_->SetStreamSource(0, vb, 28);
    device_->SetIndices(ib, 0);
    EXPECT_EQ(device_->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 2), kErrInvalidCall);  // locked
    ASSERT_EQ(vb->Unlock(), kOk);
    EXPECT_EQ(vb->Unlock(), kErrInvalidCall);
    uint8_t* indexData = nullptr;
    ASSERT_EQ(ib->Lock(0, 0, &indexData, 0), kOk);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(indexData, indices, sizeof indices);
    ASSERT_EQ(ib->Unlock(), kOk);
    EXPECT_EQ(device_->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 2), kOk);
    // Start index 2 plus 2 triangles of 3 indices reads indices 2..7, but the buffer holds only 6.
    EXPECT_EQ(device_->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 2, 2), kErrInvalidCall);  // past the end
    // 5 vertices of 28 bytes need 140 bytes; the buffer has 112.
    EXPECT_EQ(device_->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 5, 0, 2), kErrInvalidCall);  // 5 vertices
    // A 2-triangle strip needs 4 vertices, so starting at vertex 1 needs vertex 4, past the last,
    // vertex 3.
    EXPECT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, 1, 2), kErrInvalidCall);  // vertex 4 missing
    EXPECT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2), kOk);
    // Counts whose vertex or byte totals wrap around 32 or 64 bits are refused, not cut short.
    EXPECT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleList, 0, 0x55555556u), kErrInvalidCall);
    // Above, 0x55555556 triangles times 3 is 0x100000002, which would wrap to 2 in 32 bits. Here a
    // stride of 2^31 times just 2 vertices reaches 2^32, and a minimum index of 0xFFFFFFFF plus 3
    // vertices wraps as well.
    device_->SetStreamSource(0, vb, 0x80000000u);
    device_->SetIndices(ib, 0xFFFFFFFFu);
    EXPECT_EQ(device_->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0xFFFFFFFFu, 3, 0, 1), kErrInvalidCall);
    // Valid bindings are put back before the checks on the records.
    device_->SetStreamSource(0, vb, 28);
    device_->SetIndices(ib, 0);
    device_->EndScene();
    // Only the two draws that returned kOk were recorded; refused calls leave no record.
    ASSERT_EQ(device_->draws().size(), 2u);
    EXPECT_EQ(device_->draws()[0].state.streams[0].buffer, vb);
    EXPECT_EQ(device_->draws()[0].state.indices, ib);

    // Ranges outside the buffer are refused.
    EXPECT_EQ(vb->Lock(100, 20, &data, 0), kErrInvalidCall);
    // Offset 112 is exactly the buffer's size, and with size 0 this lock is accepted. 100 + 20 =
    // 120 runs past 112, so the lock above is refused.
    EXPECT_EQ(vb->Lock(112, 0, &data, 0), kOk);
    vb->Unlock();
    // The device holds its own references while they are bound.
    EXPECT_EQ(vb->Release(), 1u);
    EXPECT_EQ(ib->Release(), 1u);
    // Unbinding here gives up the device's references, the last ones left after the two Release
    // calls.
    device_->SetStreamSource(0, nullptr, 0);
    device_->SetIndices(nullptr, 0);
}

// Each refused call must leave the state and the records unchanged; the draws() check at the end
// covers the draw calls.
TEST_F(NullDeviceTest, BadEnumsFormatsAndHandlesAreRefused) {
    EXPECT_EQ(device_->SetRenderState(RenderState::CullMode, 4), kErrInvalidCall);
    EXPECT_EQ(device_->SetRenderState(RenderState::ZFunc, 0), kErrInvalidCall);
    EXPECT_EQ(device_->SetRenderState(RenderState(5), 1), kErrInvalidCall);
    EXPECT_EQ(device_->SetRenderState(RenderState(9999), 1), kErrInvalidCall);
    EXPECT_EQ(device_->SetTextureStageState(8, StageState::ColorOp, top::Modulate), kErrInvalidCall);
    EXPECT_EQ(device_->SetTextureStageState(0, StageState::ColorOp, 27), kErrInvalidCall);
    EXPECT_EQ(device_->SetTextureStageState(0, StageState::ColorArg1, 6), kErrInvalidCall);
    // Argument value 6 alone is refused, but a valid argument combined with the complement flag is
    // accepted.
    EXPECT_EQ(device_->SetTextureStageState(0, StageState::ColorArg1, ta::Texture | ta::Complement), kOk);
    EXPECT_EQ(device_->SetVertexShader(0x001), kErrInvalidCall);  // odd: no such shader
    EXPECT_EQ(device_->SetVertexShader(0x000), kErrInvalidCall);  // no position
    const Matrix identity = Matrix::Identity();
    EXPECT_EQ(device_->SetTransform(TransformType(7), &identity), kErrInvalidCall);
    Texture* texture = nullptr;
    EXPECT_EQ(device_->CreateTexture(8, 8, 1, 0, Format(12345), Pool::Managed, &texture), kErrInvalidCall);
    EXPECT_EQ(device_->CreateTexture(0, 8, 1, 0, Format::L8, Pool::Managed, &texture), kErrInvalidCall);
    // An L8 render target is refused here, as the adapter's CheckDeviceFormat refuses it in the
    // adapter test.
    EXPECT_EQ(device_->CreateTexture(8, 8, 1, usage::RenderTarget, Format::L8, Pool::Default, &texture),
              kErrInvalidCall);
    // kMaxLights is one past the last light index.
    EXPECT_EQ(device_->LightEnable(kMaxLights, true), kErrInvalidCall);
    // Viewports: an offset that wraps around 32 bits, and NaN depths, lie outside the target.
    const Viewport wrapped{0xFFFFFFF0u, 0, 0x20, 8, 0.0f, 1.0f};
    const Viewport nanDepth{0, 0, 8, 8, std::nanf(""), 1.0f};
    EXPECT_EQ(device_->SetViewport(&wrapped), kErrInvalidCall);
    EXPECT_EQ(device_->SetViewport(&nanDepth), kErrInvalidCall);
    for (uint32_t i = 0; i < kMaxActiveLights; ++i) EXPECT_EQ(device_->LightEnable(i, true), kOk);
    EXPECT_EQ(device_->LightEnable(kMaxActiveLights, true), kErrInvalidCall);  // nine at once
    const ScreenVertex tri[3] = {};
    device_->SetVertexShader(fvf::kScreenVertex);
    EXPECT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, tri, 28), kErrInvalidCall);  // no scene
    device_->BeginScene();
    // Scenes do not nest.
    EXPECT_EQ(device_->BeginScene(), kErrInvalidCall);
    EXPECT_EQ(device_->DrawPrimitiveUP(PrimitiveType(9), 1, tri, 28), kErrInvalidCall);
    // A 20-byte stride is shorter than the 28-byte vertex of fvf::kScreenVertex.
    EXPECT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, tri, 20), kErrInvalidCall);  // stride short
    // A stream draw needs a bound stream source, and none is bound.
    EXPECT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), kErrInvalidCall);          // no stream
    device_->EndScene();
    // None of the refused draws, including the one outside a scene, left a record.
    EXPECT_TRUE(device_->draws().empty());
}

TEST_F(NullDeviceTest, DefaultStatesAndTransforms) {
    uint32_t value = 0;
    device_->GetRenderState(RenderState::CullMode, &value);
    EXPECT_EQ(value, cull::CCW);
    device_->GetRenderState(RenderState::ZEnable, &value);
    EXPECT_EQ(value, zbuffer::True);  // with an automatic depth buffer
    device_->GetTextureStageState(0, StageState::ColorOp, &value);
    EXPECT_EQ(value, top::Modulate);
    device_->GetTextureStageState(1, StageState::ColorOp, &value);
    EXPECT_EQ(value, top::Disable);
    // Stage 3's texture-coordinate index defaults to 3, its own stage number.
    device_->GetTextureStageState(3, StageState::TexCoordIndex, &value);
    EXPECT_EQ(value, 3u);

    Matrix scale = Matrix::Identity();
    scale.m[0][0] = 2.0f;
    Matrix move = Matrix::Identity();
    move.m[3][0] = 5.0f;
    device_->SetTransform(TransformType::World, &move);
    // The result has m[3][0] = 5, not 10. So the new matrix is multiplied on the left (world =
    // scale * move): with row vectors, scaling first leaves the translation unscaled.
    device_->MultiplyTransform(TransformType::World, &scale);  // scale first, then the move
    Matrix world;
    device_->GetTransform(TransformType::World, &world);
    EXPECT_FLOAT_EQ(world.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(world.m[3][0], 5.0f);
}

TEST_F(NullDeviceTest, MinimisedWindowLosesTheDeviceUntilReset) {
    device_->SetRenderState(RenderState::Lighting, 0);
    // While minimised, Present, TestCooperativeLevel and even Reset report the device lost.
    device_->SetMinimized(true);
    EXPECT_EQ(device_->TestCooperativeLevel(), kErrDeviceLost);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), kErrDeviceLost);
    PresentParameters p = device_->presentParameters();
    EXPECT_EQ(device_->Reset(&p), kErrDeviceLost);
    device_->SetMinimized(false);
    // After the restore the device stays in the not-reset state until Reset succeeds.
    EXPECT_EQ(device_->TestCooperativeLevel(), kErrDeviceNotReset);
    // Lost: draws succeed and draw nothing.
    device_->BeginScene();
    device_->SetVertexShader(fvf::kScreenVertex);
    const ScreenVertex tri[3] = {};
    EXPECT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, tri, 28), kOk);
    EXPECT_TRUE(device_->draws().empty());
    device_->EndScene();
    // Reset puts states back to their defaults, so Lighting, set to 0 at the start, reads 1 again.
    ASSERT_EQ(device_->Reset(&p), kOk);
    EXPECT_EQ(device_->TestCooperativeLevel(), kOk);
    uint32_t lighting = 0;
    device_->GetRenderState(RenderState::Lighting, &lighting);
    EXPECT_EQ(lighting, 1u);  // back to the default
}

TEST_F(NullDeviceTest, TextureLevelsLockingAndCopyRects) {
    Texture* source = nullptr;
    Texture* dest = nullptr;
    // A level count of 0 asks for the full chain.
    ASSERT_EQ(device_->CreateTexture(16, 8, 0, 0, Format::A8R8G8B8, Pool::SystemMem, &source), kOk);
    ASSERT_EQ(device_->CreateTexture(16, 8, 1, usage::RenderTarget, Format::A8R8G8B8, Pool::Default, &dest), kOk);
    EXPECT_EQ(source->GetLevelCount(), 5u);  // 16x8, 8x4, 4x2, 2x1, 1x1
    SurfaceDesc desc{};
    // Level 3 is the fourth halving of 16x8, which is 2x1.
    ASSERT_EQ(source->GetLevelDesc(3, &desc), kOk);
    EXPECT_EQ(desc.width, 2u);
    EXPECT_EQ(desc.height, 1u);
    EXPECT_EQ(source->GetLevelDesc(5, &desc), kErrInvalidCall);

    LockedRect locked{};
    const Rect inner{4, 2, 8, 4};
    ASSERT_EQ(source->LockRect(0, &locked, &inner, 0), kOk);
    // The pitch is the whole row of level 0, 16 texels x 4 bytes, even though only a sub-rectangle
    // is locked.
    EXPECT_EQ(locked.pitch, 64);
    EXPECT_EQ(source->LockRect(0, &locked, nullptr, 0), kErrInvalidCall);  // already locked
    static_cast<uint32_t*>(locked.bits)[0] = 0x11223344u;                  // texel (4, 2)
    ASSERT_EQ(source->UnlockRect(0), kOk);
    // right = 17 passes the width of 16.
    const Rect outside{12, 0, 17, 4};
    EXPECT_EQ(source->LockRect(0, &locked, &outside, 0), kErrInvalidCall);

    Surface* from = nullptr;
    Surface* to = nullptr;
    source->GetSurfaceLevel(0, &from);
    dest->GetSurfaceLevel(0, &to);
    // Null rectangles and a null point copy the whole surface to the same place, so texel (4, 2)
    // lands at index 2 * 16 + 4.
    ASSERT_EQ(device_->CopyRects(from, nullptr, 0, to, nullptr), kOk);
    ASSERT_EQ(dest->LockRect(0, &locked, nullptr, 0), kOk);
    EXPECT_EQ(static_cast<uint32_t*>(locked.bits)[2 * 16 + 4], 0x11223344u);
    dest->UnlockRect(0);
    const Rect tooWide{0, 0, 16, 8};
    const Point shifted{1, 0};
    // 16 texels shifted right by 1 end at 17, past the destination's width.
    EXPECT_EQ(device_->CopyRects(from, &tooWide, 1, to, &shifted), kErrInvalidCall);
    // Extreme coordinates are refused without overflowing the size arithmetic.
    const Rect small{0, 0, 4, 4}, farLeft{INT32_MIN, 0, 4, 4};
    const Point farRight{INT32_MAX, 0};
    // A destination x of INT32_MAX plus a width of 4 does not fit in int32.
    EXPECT_EQ(device_->CopyRects(from, &small, 1, to, &farRight), kErrInvalidCall);
    // A left edge of INT32_MIN makes the width 4 - INT32_MIN, which does not fit in int32 either.
    EXPECT_EQ(device_->CopyRects(from, &farLeft, 1, to, nullptr), kErrInvalidCall);
    const uint32_t before = device_->GetAvailableTextureMem();
    // The surfaces from GetSurfaceLevel are released along with the textures before the
    // free-memory check.
    from->Release();
    to->Release();
    source->Release();
    dest->Release();
    EXPECT_GT(device_->GetAvailableTextureMem(), before);
}

// Created shaders get odd handles, and SetVertexShader refuses an odd value that no shader has;
// even values are taken as FVF codes.
TEST_F(NullDeviceTest, VertexShadersGetOddHandles) {
    VsProgram program;
    std::string errors;
    ASSERT_TRUE(AssembleVsProgram("vs.1.1\nm4x4 oPos, v0, c0\nmov oD0, v1\n", &program, &errors)) << errors;
    const std::vector<uint32_t> code = EncodeVsProgram(program);
    // Four tokens: the stream, two register bindings and the end token.
    const uint32_t declaration[] = {VsdStream(0), VsdRegister(0, kVsdFloat3), VsdRegister(1, kVsdColor), kVsdEnd};
    uint32_t handle = 0;
    ASSERT_EQ(device_->CreateVertexShader(declaration, 4, code.data(), uint32_t(code.size()), &handle, 0), kOk);
    EXPECT_EQ(handle & 1u, 1u);
    EXPECT_EQ(device_->SetVertexShader(handle), kOk);
    EXPECT_EQ(device_->CreateVertexShader(declaration, 3, code.data(), uint32_t(code.size()), &handle, 0),
              kErrInvalidCall);  // the end token lies beyond the given size
    uint32_t current = 0;
    device_->GetVertexShader(&current);
    ASSERT_EQ(device_->DeleteVertexShader(current), kOk);
    // Once deleted, the handle is refused like any unknown odd value.
    EXPECT_EQ(device_->SetVertexShader(current), kErrInvalidCall);
}

TEST(AdapterTest, ListsEveryModeInBothFormatsAndChecksFormats) {
    // A single X8R8G8B8 mode doubles to two entries, R5G6B5 first and then the original.
    const auto modes = DoubleModes({{800, 600, 60, Format::X8R8G8B8}});
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].format, Format::R5G6B5);
    EXPECT_EQ(modes[1].format, Format::X8R8G8B8);
    NullAdapter adapter;
    EXPECT_EQ(adapter.GetAdapterModeCount(0), 6u);
    const auto check = [&](uint32_t use, Format f) {
        return adapter.CheckDeviceFormat(0, DeviceType::Hal, Format::X8R8G8B8, use, ResourceType::Texture, f);
    };
    EXPECT_EQ(check(0, Format::V8U8), kOk);
    EXPECT_EQ(check(0, Format::Dxt5), kOk);
    EXPECT_EQ(check(0, Format::P8), kOk);
    EXPECT_EQ(check(usage::RenderTarget, Format::L8), kErrNotAvailable);
    EXPECT_EQ(check(0, Format::Index16), kErrNotAvailable);
    // The same texture format is refused when the adapter format is R8G8B8 instead of X8R8G8B8.
    EXPECT_EQ(adapter.CheckDeviceFormat(0, DeviceType::Hal, Format::R8G8B8, 0, ResourceType::Texture, Format::L8),
              kErrNotAvailable);
    Caps caps{};
    ASSERT_EQ(adapter.GetDeviceCaps(0, DeviceType::Hal, &caps), kOk);
    EXPECT_NE(caps.alphaCmpCaps & cmpcaps::GreaterEqual, 0u);
    EXPECT_NE(caps.textureOpCaps & texopcaps::BumpEnvMap, 0u);
    EXPECT_EQ(caps.vertexShaderVersion, 0xFFFE0101u);
    EXPECT_EQ(CreateAdapter(219), nullptr);
}

}  // namespace
}  // namespace render
