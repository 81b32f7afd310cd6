#pragma once
// A GL device on a hidden 64x64 window (SDL's offscreen driver, Mesa's llvmpipe), with helpers to
// draw screen-space quads and read pixels back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/gl_adapter.h"
#include "platform/render/gl_device.h"
#include "platform/render/vs_assembler.h"
#include "platform/render/vs_code.h"

namespace render::test {

struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

// A clip-space position and a diffuse colour, the input of PassThroughShader.
struct ClipVertex {
    float x, y, z, w;
    uint32_t color;
};

// A left-handed perspective projection with a 90 degree field of view, near 1 and far 100.
inline Matrix Perspective() {
    Matrix p{};
    p.m[0][0] = p.m[1][1] = 1.0f;
    p.m[2][2] = 100.0f / 99.0f;
    p.m[2][3] = 1.0f;
    p.m[3][2] = -100.0f / 99.0f;
    return p;
}

class GlDeviceFixture : public testing::Test {
protected:
    int size_ = 64;                       // width and height of the window and back buffer, pixels; set before SetUp
    int backWidth_ = 0, backHeight_ = 0;  // a back buffer of another size than the window; 0: none

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("render test", 0, 0, size_, size_, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        adapter_ = CreateGlAdapter();
        ASSERT_NE(adapter_, nullptr);
        PresentParameters p{};
        p.backBufferWidth = uint32_t(backWidth_ > 0 ? backWidth_ : size_);
        p.backBufferHeight = uint32_t(backHeight_ > 0 ? backHeight_ : size_);
        p.backBufferFormat = Format::X8R8G8B8;
        p.windowed = true, p.swapEffect = SwapEffect::Discard;
        p.enableAutoDepthStencil = true, p.autoDepthStencilFormat = Format::D16;
        p.presentationInterval = present::IntervalImmediate;
        Device* created = nullptr;
        ASSERT_EQ(adapter_->CreateDevice(0, DeviceType::Hal, window_, create::MixedVertexProcessing, &p, &created),
                  kOk);
        device_ = static_cast<GlDevice*>(created);
        device_->SetRenderState(RenderState::Lighting, 0);
        device_->SetRenderState(RenderState::CullMode, cull::None);
        device_->BeginScene();
    }

    void TearDown() override {
        if (device_ != nullptr) device_->Release();
        if (adapter_ != nullptr) adapter_->Release();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    void ClearTo(uint32_t color) { device_->Clear(0, nullptr, clear::Target | clear::ZBuffer, color, 1.0f, 0); }

    // A screen quad from (x0, y0) to (x1, y1) in device pixels with texture coordinates 0..1.
    Result Quad(float x0, float y0, float x1, float y1, uint32_t color, float z = 0.5f) {
        const ScreenVertex v[4] = {{x0, y0, z, 1, color, 0, 0},
                                   {x1, y0, z, 1, color, 1, 0},
                                   {x0, y1, z, 1, color, 0, 1},
                                   {x1, y1, z, 1, color, 1, 1}};
        device_->SetVertexShader(fvf::kScreenVertex);
        return device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(ScreenVertex));
    }
    Result FullQuad(uint32_t color) { return Quad(-0.5f, -0.5f, size_ - 0.5f, size_ - 0.5f, color); }

    // A vertex shader that writes each ClipVertex's position and colour unchanged; 0 (and a test
    // failure) if the device refuses it.
    uint32_t PassThroughShader() {
        VsProgram program;
        std::string errors;
        EXPECT_TRUE(AssembleVsProgram("vs.1.1\nmov oPos, v0\nmov oD0, v1\n", &program, &errors)) << errors;
        const std::vector<uint32_t> code = EncodeVsProgram(program);
        const uint32_t declaration[] = {VsdStream(0), VsdRegister(0, kVsdFloat4), VsdRegister(1, kVsdColor), kVsdEnd};
        uint32_t handle = 0;
        EXPECT_EQ(device_->CreateVertexShader(declaration, 4, code.data(), uint32_t(code.size()), &handle, 0), kOk);
        return handle;
    }

    uint32_t Pixel(int x, int y) { return device_->ReadBackBuffer()[size_t(y) * size_ + x]; }

    // A texture filled with one 32-bit texel value.
    Texture* SolidTexture(uint32_t argb, int size = 1) {
        Texture* t = nullptr;
        EXPECT_EQ(device_->CreateTexture(size, size, 1, 0, Format::A8R8G8B8, Pool::Managed, &t), kOk);
        LockedRect r{};
        t->LockRect(0, &r, nullptr, 0);
        for (int i = 0; i < size * size; ++i) static_cast<uint32_t*>(r.bits)[i] = argb;
        t->UnlockRect(0);
        return t;
    }

    SDL_Window* window_ = nullptr;
    Adapter* adapter_ = nullptr;
    GlDevice* device_ = nullptr;
};

inline int Channel(uint32_t c, int shift) { return int((c >> shift) & 255); }

// Colours equal within `tolerance` per channel (red, green, blue; alpha too when `alpha`).
inline testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance, bool alpha = false) {
    for (int shift = alpha ? 24 : 16; shift >= 0; shift -= 8)
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance)
            return testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    return testing::AssertionSuccess();
}

}  // namespace render::test
