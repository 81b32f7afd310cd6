// The particle atlas "effects": 8 x 8 cells of white shapes whose alpha carries the shape, so
// that each particle's colour tints them.
#include <algorithm>
#include <cmath>

#include "tools/worldart/image.h"

namespace worldart {

namespace {

using Shape = float (*)(float x, float y, const Noise& noise, int variant);  // x, y in -1..1 -> alpha

// Smoothstep of 1 - distance: 1 at the centre, 0.5 at radius 0.5, 0 from radius 1 outward.
float SoftDot(float x, float y, const Noise&, int) {
    float d = std::hypot(x, y);
    float a = std::clamp(1 - d, 0.0f, 1.0f);
    return a * a * (3 - 2 * a);
}

float StarShape(float x, float y, const Noise&, int variant) {
    // The cells use variants 0, 1, 2 and 4, giving stars of 4, 5, 6 and 8 points.
    int points = 4 + variant;
    float angle = std::atan2(y, x), d = std::hypot(x, y);
    // |cos(angle × points / 2)| peaks once per point, and the power 6 sharpens the peaks, so the
    // outline swings between radius 0.45 and 0.9.
    float edge = 0.45f + 0.45f * std::pow(std::fabs(std::cos(angle * float(points) * 0.5f)), 6.0f);
    // The factor 8 softens the edge over 1/8 unit; a soft dot of radius 0.625 fills the centre.
    float a = std::clamp((edge - d) * 8, 0.0f, 1.0f);
    return std::max(a, SoftDot(x * 1.6f, y * 1.6f, Noise(0), 0));
}

float Glint(float x, float y, const Noise&, int variant) {
    // Streaks widen with the variant, from 0.05 to 0.14.
    float thin = 0.05f + 0.03f * float(variant);
    // Two exponential streaks lie along the axes, each fading linearly to zero at the cell's edge.
    float cross = std::max(std::exp(-std::fabs(x) / thin) * std::max(0.0f, 1 - std::fabs(y)),
                           std::exp(-std::fabs(y) / thin) * std::max(0.0f, 1 - std::fabs(x)));
    return std::clamp(cross + 0.6f * SoftDot(x * 2.5f, y * 2.5f, Noise(0), 0), 0.0f, 1.0f);
}

float Smoke(float x, float y, const Noise& noise, int variant) {
    // Each variant samples the noise 0.31 further along x, giving each cell a different puff.
    float n = noise.Fbm((x + 1) * 0.5f + float(variant) * 0.31f, (y + 1) * 0.5f, 4, 4);
    float d = std::hypot(x, y) + (n - 0.5f) * 0.7f;
    float a = std::clamp(1 - d, 0.0f, 1.0f);
    return a * (0.6f + 0.4f * n);
}

float Heart(float x, float y, const Noise&, int) {
    float X = x * 1.25f, Y = -y * 1.25f + 0.25f;  // y up in the formula
    // The heart curve (X² + Y² - 1)³ - X²Y³ is negative inside, and scaling -f by 6 gives a soft
    // edge.
    float f = std::pow(X * X + Y * Y - 1, 3.0f) - X * X * Y * Y * Y;
    return std::clamp(-f * 6, 0.0f, 1.0f);
}

float Leaf(float x, float y, const Noise&, int) {
    // u and v are the axes turned 45 degrees, so the leaf lies diagonally. Its half-width 0.45 (1
    // - u²) tapers to zero at both tips, and the strip |v| < 0.03 is dimmed to 60 % as a vein.
    float u = (x + y) * 0.7071f, v = (y - x) * 0.7071f;
    float w = 0.45f * (1 - u * u);
    float a = std::clamp((w - std::fabs(v)) * 12, 0.0f, 1.0f) * (std::fabs(u) < 0.95f ? 1.0f : 0.0f);
    return std::fabs(v) < 0.03f ? a * 0.6f : a;
}

float Flake(float x, float y, const Noise&, int) {
    float angle = std::atan2(y, x), d = std::hypot(x, y);
    // |sin 3θ| is zero at six angles, giving six arms that widen toward the centre.
    float arm = std::fabs(std::sin(angle * 3));
    float a = (arm < 0.12f + 0.1f * (1 - d)) && d < 0.9f ? 1.0f : 0.0f;
    return std::max(a, SoftDot(x * 3, y * 3, Noise(0), 0));
}

float Ring(float x, float y, const Noise&, int) {
    float d = std::hypot(x, y);
    // Brightest at radius 0.75, fading to zero 0.125 to either side.
    return std::clamp(1 - std::fabs(d - 0.75f) * 8, 0.0f, 1.0f);
}

struct Cell {
    int index;
    Shape shape;
    int variant;
};

// index is row × 8 + column: 0..3 stars, 8..11 glints, 16..18 smoke, 19 dot, 24..27 hearts, leaf
// and flake, 32 ring. Every other cell stays clear.
constexpr Cell kCells[] = {
    {0, StarShape, 0}, {1, StarShape, 1}, {2, StarShape, 2}, {3, StarShape, 4}, {8, Glint, 0},  {9, Glint, 1},
    {10, Glint, 2},    {11, Glint, 3},    {16, Smoke, 0},    {17, Smoke, 1},    {18, Smoke, 2}, {19, SoftDot, 0},
    {24, Heart, 0},    {25, Heart, 0},    {26, Leaf, 0},     {27, Flake, 0},    {32, Ring, 0},
};

}  // namespace

Image PaintEffectsAtlas(int size, uint32_t seed) {
    Image image(size, size);
    Noise noise(seed);
    // Integer division: when size is not a multiple of 8, the leftover right and bottom pixels
    // stay clear.
    const int cell = size / 8;
    // Every pixel stays white and only alpha varies, so a particle's colour tints the shape
    // directly.
    for (Color& c : image.pixels) c = {1, 1, 1, 0};
    for (const Cell& entry : kCells) {
        int cx = entry.index % 8 * cell, cy = entry.index / 8 * cell;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                // A one-pixel clear border keeps neighbouring cells from bleeding into each other.
                float fx = (float(x) + 0.5f) / float(cell) * 2 - 1, fy = (float(y) + 0.5f) / float(cell) * 2 - 1;
                // Scaling the coordinates by 1.05 shrinks each shape about 5 %, so shapes that
                // reach radius 1 end inside the border.
                float a = x == 0 || y == 0 || x == cell - 1 || y == cell - 1
                              ? 0.0f
                              : entry.shape(fx * 1.05f, fy * 1.05f, noise, entry.variant);
                image.At(cx + x, cy + y) = {1, 1, 1, std::clamp(a, 0.0f, 1.0f)};
            }
    }
    return image;
}

}  // namespace worldart
