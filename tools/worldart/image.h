#pragma once
// RGBA images, tileable value noise and the PNG writer of the art generator.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/worldart/model.h"

namespace worldart {

struct Image {
    int width = 0, height = 0;
    std::vector<Color> pixels;  // top row first
    Image(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h)) {}
    Color& At(int x, int y) {
        return pixels[size_t(((y % height) + height) % height) * size_t(width) + size_t(((x % width) + width) % width)];
    }
};

// Writes 8-bit RGBA PNG; false when the file cannot be written.
bool WritePng(const std::string& path, const Image& image);

// Tileable value noise in 0..1 on a lattice of `period` cells across the unit square; u, v in 0..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : seed(seed) {}
    float Value(float u, float v, int period) const;
    // Sum of octaves from `period` upward, each twice as fine and `gain` as strong; 0..1.
    float Fbm(float u, float v, int period, int octaves, float gain = 0.5f) const;
    // Cellular: distance to the nearest of one jittered point per cell, 0..~1.
    float Cells(float u, float v, int period) const;
    float Hash(int x, int y, int salt = 0) const;

private:
    uint32_t seed;
};

Color Mix(Color a, Color b, float t);
Color Shade(Color c, float f);             // channels times f (alpha kept)
Color FromHex(const std::string& rrggbb);  // "RRGGBB" or "AARRGGBB"

}  // namespace worldart
