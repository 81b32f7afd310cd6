#pragma once
#include "tools/art2d/canvas.h"
#include "tools/art2d/shapes.h"

namespace art2d {

// A texture rectangle in fractions of the source picture (0..1).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Paints the source area `uv` stretched over `area` with bilinear sampling (clamped at the
// source's edges), each texel multiplied by `tint`: how the GUI draws a textured quad.
void DrawTexturedQuad(Canvas& canvas, const Box& area, const Canvas& source, const UvRect& uv, const Rgba& tint);

}  // namespace art2d
