#pragma once
#include <cstdint>

// 32-bit colour 0xAARRGGBB (bytes B, G, R, A in memory). Channels are 0..255; every operation
// treats all four channels alike, alpha included.
class cLomar_COLOR {
public:
    uint32_t argb = 0;

    cLomar_COLOR() = default;
    cLomar_COLOR(uint32_t argb) : argb(argb) {}

    // this = a + (b - a) * t per channel in 1/256 steps (t in [0, 1]); t = 0 gives a, 1 gives b.
    void Blend(cLomar_COLOR a, cLomar_COLOR b, float t);
    // Each channel becomes (1 - t) * own + t * target's, truncated.
    void Lerp(cLomar_COLOR target, float t);
    // Each channel becomes own * other's / 255, truncated.
    void Modulate(cLomar_COLOR other);
    // Adds delta to each channel, clamped to 0..255.
    void AddSaturated(int delta);
    // BT.601 studio-range luma and chroma of R, G, B (alpha ignored).
    void ToYCbCr(float& y, float& cb, float& cr) const;
};
