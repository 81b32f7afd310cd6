/*
 * Rasterises a 32x32 icon by testing each pixel's centre against a few ellipses and hands the
 * resulting colour buffer to the platform under the caller's id.
 */
#include "game/app/game_icon.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/system/window.h"

namespace {

constexpr int SIZE = 32;

bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

uint32_t IconPixel(float x, float y) {
    const bool head = InEllipse(x, y, 16, 20, 8, 7);
    const bool ears = InEllipse(x, y, 12, 9, 2.5f, 7) || InEllipse(x, y, 20, 9, 2.5f, 7);
    const bool eye = InEllipse(x, y, 13, 19, 1.2f, 1.2f) || InEllipse(x, y, 19, 19, 1.2f, 1.2f);
    // Eyes are tested first so they stay dark on top of the head, and the outer disc only fills
    // what head and ears leave; everything outside the disc stays 0.
    if (eye) return 0xFF202020u;
    if (head || ears) return 0xFFE8DCC8u;
    if (InEllipse(x, y, 16, 16, 15.5f, 15.5f)) return 0xFF3C8C3Cu;
    return 0u;
}

}  // namespace

void RegisterGameIcon(int iconId) {
    std::vector<uint32_t> pixels(SIZE * SIZE);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Row-major: pixel (x, y) is stored at y*32+x and sampled at its centre, so x=0 is
            // tested at 0.5.
            pixels[static_cast<size_t>(y * SIZE + x)] =
                IconPixel(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        }
    }
    platform::RegisterIconImage(iconId, SIZE, SIZE, pixels.data());
}
