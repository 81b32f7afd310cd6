/*
 * Generates a 32 by 32 icon of a filled disc, transparent outside the disc, and registers its
 * pixels under the given id.
 */
#include "tools/demo/demo_icon.h"

#include <cstdint>
#include <vector>

#include "platform/system/window.h"

void RegisterDemoIcon(int iconId) {
    constexpr int SIZE = 32;
    constexpr int CENTRE = SIZE / 2;
    std::vector<uint32_t> pixels(SIZE * SIZE);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const int dx = x - CENTRE, dy = y - CENTRE;
            // The radius is 15, one less than the centre offset, so the disc stays clear of the
            // edges.
            const bool inside = dx * dx + dy * dy < (CENTRE - 1) * (CENTRE - 1);
            pixels[y * SIZE + x] = inside ? 0xFF3080C0u + static_cast<uint32_t>((x * 4) << 16) : 0u;
        }
    }
    platform::RegisterIconImage(iconId, SIZE, SIZE, pixels.data());
}
