#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace art2d {

// A colour with straight (not premultiplied) alpha, every channel 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;

    static Rgba Bytes(int r, int g, int b, int a = 255);
    Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// Linear mix of two colours, t = 0 gives a, t = 1 gives b.
Rgba Mix(const Rgba& a, const Rgba& b, float t);

// An RGBA picture of floats. Pixel (x, y) covers [x, x + 1) x [y, y + 1); row 0 is the top.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    const Rgba& At(int x, int y) const { return pixels[Index(x, y)]; }
    void Set(int x, int y, const Rgba& colour);
    // Paints colour over the pixel with its alpha scaled by coverage (0..1); outside: nothing.
    void Blend(int x, int y, const Rgba& colour, float coverage);
    // Copies other over this picture at (x, y), blending with other's alpha.
    void Draw(const Canvas& other, int x, int y);
    // The area (x, y, w, h) as a new canvas; pixels outside this canvas are transparent.
    Canvas Crop(int x, int y, int w, int h) const;

    // 8-bit RGBA, rows top to bottom, channels rounded.
    std::vector<uint8_t> ToBytes() const;

private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    }

    int width;
    int height;
    std::vector<Rgba> pixels;
};

}  // namespace art2d
