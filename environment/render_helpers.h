#pragma once
#include <cstdint>

#include "platform/render/constants.h"

class cLomar_BITMAP;
class cTavik_CAMERA;
namespace render {
class Device;
}

// Small drawing helpers shared by the terrain, the water and the sky.
namespace environment {

// The active camera's view x projection, transposed, as four shader constant registers.
void TransposedViewProjection(const cTavik_CAMERA* camera, float out[16]);

// One texture stage's colour and alpha operations with their arguments.
void SetStage(render::Device* device, uint32_t stage, uint32_t colorOp, uint32_t colorArg1, uint32_t colorArg2,
              uint32_t alphaOp, uint32_t alphaArg1 = render::ta::Texture, uint32_t alphaArg2 = render::ta::Current);

// Linear minification, magnification and mip filters and the given addressing on a stage.
void SetStageSampling(render::Device* device, uint32_t stage, uint32_t address);

// True when the device's alpha test offers greater-or-equal.
bool HasAlphaGreaterEqual(render::Device* device);

// ARGB of a pixel of a 24- or 32-bit bitmap (alpha 255 for 24 bits); 0 outside the image or
// for other formats.
uint32_t PixelColor(const cLomar_BITMAP& bitmap, int x, int y);

}  // namespace environment
