/*
 * Draws part of a source Canvas onto a target the way a textured quad is drawn. Each pixel centre
 * inside the area is mapped to a uv position and then scaled to texel coordinates. Sample returns
 * a premultiplied bilinear mix of the four nearest texels, which is tinted and blended in.
 */
#include "tools/art2d/textured_quad.h"

#include <algorithm>
#include <cmath>

namespace art2d {

namespace {

// Bilinear sample at texel coordinates (x, y), texel centres at +0.5.
Rgba Sample(const Canvas& source, float x, float y) {
    // The half-texel shift makes a coordinate on a texel centre take that texel with full weight;
    // x 2.5 gives x0 2 and tx 0.
    const float fx = x - 0.5f;
    const float fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    const auto texel = [&](int px, int py) {
        return source.At(std::clamp(px, 0, source.Width() - 1), std::clamp(py, 0, source.Height() - 1));
    };
    // Premultiplied mixing, so transparent texels do not darken the edges.
    float r = 0, g = 0, b = 0, a = 0;
    const auto add = [&](const Rgba& c, float w) {
        r += c.r * c.a * w;
        g += c.g * c.a * w;
        b += c.b * c.a * w;
        a += c.a * w;
    };
    add(texel(x0, y0), (1 - tx) * (1 - ty));
    add(texel(x0 + 1, y0), tx * (1 - ty));
    add(texel(x0, y0 + 1), (1 - tx) * ty);
    add(texel(x0 + 1, y0 + 1), tx * ty);
    // The summed colour is divided back by the summed alpha. If all four texels are fully
    // transparent, Rgba{} is returned.
    return a > 0.0f ? Rgba{r / a, g / a, b / a, a} : Rgba{};
}

}  // namespace

void DrawTexturedQuad(Canvas& canvas, const Box& area, const Canvas& source, const UvRect& uv, const Rgba& tint) {
    if (area.w <= 0 || area.h <= 0 || source.Width() == 0 || source.Height() == 0) {
        return;
    }
    const int x0 = static_cast<int>(std::floor(area.x));
    const int y0 = static_cast<int>(std::floor(area.y));
    const int x1 = static_cast<int>(std::ceil(area.x + area.w));
    const int y1 = static_cast<int>(std::ceil(area.y + area.h));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Only pixels whose centre lies in the half-open area are painted, so two quads
            // sharing an edge never both paint the same pixel.
            if (px < area.x || py < area.y || px >= area.x + area.w || py >= area.y + area.h) {
                continue;
            }
            // The area's edges map to u0/u1 and v0/v1, so swapping a pair mirrors the picture.
            const float u = uv.u0 + (uv.u1 - uv.u0) * (px - area.x) / area.w;
            const float v = uv.v0 + (uv.v1 - uv.v0) * (py - area.y) / area.h;
            const Rgba texel =
                Sample(source, u * static_cast<float>(source.Width()), v * static_cast<float>(source.Height()));
            canvas.Blend(x, y, {texel.r * tint.r, texel.g * tint.g, texel.b * tint.b, texel.a * tint.a}, 1.0f);
        }
    }
}

}  // namespace art2d
