// Tileable ground textures (grass, rock, sand, dirt, snow, far), the debug textures, the water's
// bump height maps and its reflection.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/envart/envart.h"
#include "tools/envart/paint.h"
#include "tools/envart/tga.h"

namespace envart {

using worldart::Color;
using worldart::FromHex;
using worldart::Image;
using worldart::Mix;
using worldart::Noise;
using worldart::Shade;

namespace {

Image Grass() {
    const Noise n(11);
    return Paint(256, [&](float u, float v) {
        const float patches = n.Fbm(u, v, 4, 4), blades = n.Value(u, v * 0.25f, 128);
        Color c = Mix(FromHex("4a6a30"), FromHex("7a8a48"), patches);
        return Shade(c, 0.8f + 0.35f * blades);
    });
}

Image Rock() {
    const Noise n(23);
    return Paint(256, [&](float u, float v) {
        const float crack = n.Cells(u, v, 8), body = n.Fbm(u, v, 4, 5);
        Color c = Mix(FromHex("6e6a64"), FromHex("a09a90"), body);
        return Shade(c, 0.6f + 0.5f * std::min(crack * 2.0f, 1.0f));
    });
}

Image Sand() {
    const Noise n(37);
    return Paint(256, [&](float u, float v) {
        const float ripple = 0.5f + 0.5f * std::sin((v + 0.05f * n.Fbm(u, v, 4, 3)) * 2.0f * PI * 12.0f);
        return Shade(Mix(FromHex("c8b080"), FromHex("e0cca0"), n.Fbm(u, v, 8, 3)), 0.85f + 0.15f * ripple);
    });
}

Image Dirt() {
    const Noise n(41);
    return Paint(256, [&](float u, float v) {
        const float pebble = n.Cells(u, v, 32) < 0.2f ? 1.08f : 1.0f;
        return Shade(Mix(FromHex("5e4630"), FromHex("8a6a48"), n.Fbm(u, v, 4, 5)), pebble);
    });
}

Image Snow() {
    const Noise n(53);
    return Paint(256, [&](float u, float v) {
        return Mix(FromHex("c8d4e8"), FromHex("f8faff"), 0.4f + 0.6f * n.Fbm(u, v, 4, 4));
    });
}

// Seen from afar: grass and rock mixed in broad patches.
Image Far() {
    const Noise n(61);
    return Paint(256, [&](float u, float v) {
        const float mix = n.Fbm(u, v, 2, 4);
        return Mix(FromHex("5a7a38"), FromHex("8a8670"), std::clamp((mix - 0.4f) * 3.0f, 0.0f, 1.0f));
    });
}

Image Flat(Color c) {
    return Paint(8, [&](float, float) { return c; });
}

// Frame f of 32: overlapping travelling waves, tileable in space and in time.
Image WaterBump(int frame) {
    const float t = float(frame) / 32.0f * 2.0f * PI;
    return Paint(64, [&](float u, float v) {
        // Gentle slopes: the bump offsets stay a few hundredths of the reflection's size.
        const float h = 0.5f + 0.06f * std::sin(2 * PI * (2 * u + v) + t) +
                        0.05f * std::sin(2 * PI * (3 * v - u) - 2 * t) +
                        0.035f * std::sin(2 * PI * (5 * u + 4 * v) + 3 * t);
        return Color{h, h, h, 1.0f};
    });
}

// The sky mirrored in the water: a bright horizon over a deep blue zenith, a few soft clouds.
Image WaterReflection() {
    const Noise n(71);
    return Paint(128, [&](float u, float v) {
        const float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
        const Color sky = Mix(FromHex("3a5a88"), FromHex("8aa0c0"), std::min(d, 1.0f));
        return Mix(sky, FromHex("a8b4c8"), std::clamp(n.Fbm(u, v, 4, 4) * 1.6f - 0.8f, 0.0f, 0.6f));
    });
}

}  // namespace

bool WriteGroundTextures(const std::string& out) {
    bool ok = WriteTga(out + "/grass.tga", Grass()) && WriteTga(out + "/rock.tga", Rock()) &&
              WriteTga(out + "/sand.tga", Sand()) && WriteTga(out + "/dirt.tga", Dirt()) &&
              WriteTga(out + "/snow.tga", Snow()) && WriteTga(out + "/far.tga", Far());
    ok = ok && WriteTga(out + "/grey_debug.tga", Flat(FromHex("808080"))) &&
         WriteTga(out + "/terrain_depth.tga", Flat(FromHex("ffffff"))) &&
         WriteTga(out + "/overlay_depth.tga", Flat(FromHex("ffffff")));
    for (int frame = 0; frame < 32 && ok; ++frame) {
        char name[64];
        std::snprintf(name, sizeof(name), "/water_bump%02d.tga", frame);
        ok = WriteTga(out + name, WaterBump(frame));
    }
    return ok && WriteTga(out + "/water_env.tga", WaterReflection());
}

}  // namespace envart
