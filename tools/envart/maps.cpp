// The maps a demo world imports (height, colour, layer; 257 x 257 vertices, 512 x 512 texels)
// and the stamp atlas of the stamp brush.
#include <algorithm>
#include <cmath>

#include "tools/envart/envart.h"
#include "tools/envart/tga.h"

namespace envart {

using worldart::Color;
using worldart::FromHex;
using worldart::Image;
using worldart::Mix;
using worldart::Noise;
using worldart::Shade;

namespace {

constexpr int VERTICES = 257;

// Height in world units over u, v in 0..1: rolling hills, a lake basin west of the centre and
// a ridge with a peak to the north-east.
float Height(float u, float v) {
    const Noise n(2024);
    float h = 60.0f + 110.0f * n.Fbm(u, v, 4, 5);
    const float lake = std::exp(-((u - 0.38f) * (u - 0.38f) + (v - 0.55f) * (v - 0.55f)) / 0.02f);
    const float ridge = std::exp(-((u - 0.78f) * (u - 0.78f) + (v - 0.22f) * (v - 0.22f)) / 0.02f);
    return h - 230.0f * lake + 330.0f * ridge * (0.7f + 0.6f * n.Fbm(u, v, 8, 3));
}

float Slope(float u, float v) {
    const float e = 1.0f / 256.0f;
    return std::hypot(Height(u + e, v) - Height(u - e, v), Height(u, v + e) - Height(u, v - e)) / (2.0f * 8.0f);
}

bool WriteHeightMap(const std::string& out) {
    Image image(VERTICES, VERTICES);
    for (int z = 0; z < VERTICES; ++z) {
        for (int x = 0; x < VERTICES; ++x) {
            const float red = std::clamp((Height(float(x) / 256.0f, float(z) / 256.0f) + 500.0f) / 4.0f, 0.0f, 255.0f);
            image.At(x, z) = Color{red / 255.0f, red / 255.0f, red / 255.0f, 1.0f};
        }
    }
    return WriteTga(out + "/demo_height.tga", image, 24);
}

// Bytes 4..7 of the cells in blue, green, red, alpha: sand by the water, dirt on the slopes,
// snow high up, rock (base blend) where it is steep.
bool WriteLayerMap(const std::string& out) {
    Image image(VERTICES, VERTICES);
    for (int z = 0; z < VERTICES; ++z) {
        for (int x = 0; x < VERTICES; ++x) {
            const float u = float(x) / 256.0f, v = float(z) / 256.0f, h = Height(u, v), s = Slope(u, v);
            const float sand = std::clamp((20.0f - h) / 20.0f, 0.0f, 1.0f);
            const float dirt = std::clamp((s - 0.2f) * 2.5f, 0.0f, 0.8f);
            const float snow = std::clamp((h - 210.0f) / 40.0f, 0.0f, 1.0f);
            const float rock = std::clamp((s - 0.3f) * 2.0f, 0.0f, 1.0f);
            image.At(x, z) = Color{snow, dirt, sand, rock};
        }
    }
    return WriteTga(out + "/demo_layers.tga", image, 32);
}

bool WriteColorMap(const std::string& out) {
    const Noise n(77);
    Image image(512, 512);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            const float u = float(x) / 512.0f, v = float(y) / 512.0f;
            const Color lush = FromHex("a0b480"), dry = FromHex("b8ac88");
            image.At(x, y) = Shade(Mix(lush, dry, n.Fbm(u, v, 4, 4)), 0.9f + 0.2f * n.Value(u, v, 64));
        }
    }
    return WriteTga(out + "/demo_colors.tga", image, 24);
}

// Eight 128 x 128 stamps: flower meadow, pebbles, moss, leaf litter, cracks, ash, clay, lichen.
bool WriteStamps(const std::string& out) {
    const char* base[8] = {"8ab060", "9a9488", "5a7a40", "8a6a40", "8a8070", "505050", "a8704a", "a0a878"};
    const char* spot[8] = {"e8d040", "d0ccc0", "3a5a2a", "b07a30", "4a4438", "808080", "8a5030", "d8d0a0"};
    Image image(512, 256);
    for (int s = 0; s < 8; ++s) {
        const Noise n(uint32_t(300 + s));
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                const float u = float(x) / 128.0f, v = float(y) / 128.0f;
                const float spots = n.Cells(u, v, 8) < 0.3f ? 1.0f : n.Fbm(u, v, 4, 3) * 0.5f;
                image.At(s % 4 * 128 + x, s / 4 * 128 + y) = Mix(FromHex(base[s]), FromHex(spot[s]), spots);
            }
        }
    }
    return WriteTga(out + "/stamps.tga", image, 24);
}

}  // namespace

bool WriteMaps(const std::string& out) {
    return WriteHeightMap(out) && WriteLayerMap(out) && WriteColorMap(out) && WriteStamps(out);
}

}  // namespace envart
