/*
 * Wraps a few device and bitmap calls that the environment renderers repeat. They copy the
 * camera's view-projection into shader constants, set one texture stage's blend operations and
 * sampling, query an alpha-test capability, and read one bitmap pixel as an ARGB word. None of
 * them keeps state; each works only on the device or bitmap passed in.
 */
#include "environment/render_helpers.h"

#include "foundation/base/bitmap.h"
#include "graphics/engine/camera.h"
#include "platform/render/device.h"

namespace environment {

void TransposedViewProjection(const cTavik_CAMERA* camera, float out[16]) {
    const render::Matrix& m = camera->GetViewProjection();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) out[row * 4 + column] = m.m[column][row];
}

void SetStage(render::Device* device, uint32_t stage, uint32_t colorOp, uint32_t colorArg1, uint32_t colorArg2,
              uint32_t alphaOp, uint32_t alphaArg1, uint32_t alphaArg2) {
    device->SetTextureStageState(stage, render::StageState::ColorOp, colorOp);
    device->SetTextureStageState(stage, render::StageState::ColorArg1, colorArg1);
    device->SetTextureStageState(stage, render::StageState::ColorArg2, colorArg2);
    device->SetTextureStageState(stage, render::StageState::AlphaOp, alphaOp);
    device->SetTextureStageState(stage, render::StageState::AlphaArg1, alphaArg1);
    device->SetTextureStageState(stage, render::StageState::AlphaArg2, alphaArg2);
}

void SetStageSampling(render::Device* device, uint32_t stage, uint32_t address) {
    device->SetTextureStageState(stage, render::StageState::MinFilter, render::texf::Linear);
    device->SetTextureStageState(stage, render::StageState::MagFilter, render::texf::Linear);
    device->SetTextureStageState(stage, render::StageState::MipFilter, render::texf::Linear);
    device->SetTextureStageState(stage, render::StageState::AddressU, address);
    device->SetTextureStageState(stage, render::StageState::AddressV, address);
}

bool HasAlphaGreaterEqual(render::Device* device) {
    render::Caps caps{};
    device->GetDeviceCaps(&caps);
    return (caps.alphaCmpCaps & render::cmpcaps::GreaterEqual) != 0;
}

uint32_t PixelColor(const cLomar_BITMAP& bitmap, int x, int y) {
    const uint8_t* p = bitmap.GetPixel(x, y);
    if (!p) return 0;
    // p[0] becomes the red byte (bits 16..23) and alpha is forced to 0xFF.
    if (bitmap.GetFormat() == BITMAP_FORMAT_RGB) return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    if (bitmap.GetFormat() == BITMAP_FORMAT_ARGB)
        return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    return 0;
}

}  // namespace environment
