/*
 * Float RGBA picture with straight alpha. Pixels are painted directly with Set or composited with
 * Blend, and Draw uses Blend to lay one canvas over another. ToBytes turns the floats into 8-bit
 * RGBA. Set, Blend and Crop skip coordinates outside the canvas rather than wrapping them.
 */
#include "tools/art2d/canvas.h"

#include <algorithm>
#include <cmath>

namespace art2d {

// Values are not clamped: 128 gives about 0.502, and bytes outside 0..255 give channels outside
// 0..1.
Rgba Rgba::Bytes(int r, int g, int b, int a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

// t is not clamped, so a t outside 0..1 extrapolates past a or b.
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Negative sizes become 0. pixels is sized from the clamped members through this->, which works
// because width and height are declared before pixels. New pixels are all zero, which is
// transparent black.
Canvas::Canvas(int width, int height)
    : width(std::max(width, 0)),
      height(std::max(height, 0)),
      pixels(static_cast<size_t>(this->width) * static_cast<size_t>(this->height)) {}

void Canvas::Set(int x, int y, const Rgba& colour) {
    if (Contains(x, y)) {
        pixels[Index(x, y)] = colour;
    }
}

void Canvas::Blend(int x, int y, const Rgba& colour, float coverage) {
    if (!Contains(x, y)) {
        return;
    }
    // Returning when alpha <= 0 keeps outAlpha, which is at least alpha, above zero for the
    // division below.
    const float alpha = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    if (alpha <= 0.0f) {
        return;
    }
    Rgba& under = pixels[Index(x, y)];
    // Straight-alpha over. For example, alpha 0.5 over an opaque pixel gives outAlpha 1 and each
    // channel 0.5 * top + 0.5 * bottom. Over a transparent pixel the result is the colour itself
    // with alpha 0.5.
    const float outAlpha = alpha + under.a * (1.0f - alpha);
    const auto channel = [&](float top, float bottom) {
        return (top * alpha + bottom * under.a * (1.0f - alpha)) / outAlpha;
    };
    under = {channel(colour.r, under.r), channel(colour.g, under.g), channel(colour.b, under.b), outAlpha};
}

void Canvas::Draw(const Canvas& other, int x, int y) {
    for (int row = 0; row < other.height; ++row) {
        for (int column = 0; column < other.width; ++column) {
            Blend(x + column, y + row, other.At(column, row), 1.0f);
        }
    }
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas result(w, h);
    for (int row = 0; row < result.height; ++row) {
        for (int column = 0; column < result.width; ++column) {
            // Cells that fall outside this canvas keep the new canvas's transparent zero.
            if (Contains(x + column, y + row)) {
                result.Set(column, row, At(x + column, y + row));
            }
        }
    }
    return result;
}

std::vector<uint8_t> Canvas::ToBytes() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels.size() * 4);
    const auto toByte = [](float value) {
        // Clamps, then rounds to nearest: 0.5 becomes 127.5, which rounds to 128.
        return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    for (const Rgba& p : pixels) {
        bytes.push_back(toByte(p.r));
        bytes.push_back(toByte(p.g));
        bytes.push_back(toByte(p.b));
        bytes.push_back(toByte(p.a));
    }
    return bytes;
}

}  // namespace art2d
