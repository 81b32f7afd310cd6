/*
 * Per-channel arithmetic on packed colours. ForEachChannel rebuilds a colour by calling a lambda
 * for each of the four channel shifts and keeping only the low 8 bits of each result. Every
 * operation therefore treats alpha like red, green and blue.
 */
#include "foundation/base/color.h"

namespace {

constexpr int CHANNEL_SHIFTS[4] = {24, 16, 8, 0};  // alpha, red, green, blue

int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFFu); }

// Builds a colour whose channel at each shift is make(shift); make keeps results in 0..255 or
// relies on the low eight bits being taken.
template <typename MakeChannel>
uint32_t ForEachChannel(MakeChannel make) {
    uint32_t result = 0;
    for (int shift : CHANNEL_SHIFTS) result |= (uint32_t(make(shift)) & 0xFFu) << shift;
    return result;
}

}  // namespace

void cLomar_COLOR::Blend(cLomar_COLOR a, cLomar_COLOR b, float t) {
    // For t = 0.5, f = 128. From 100 to 200: (25600 + 100 * 128) >> 8 = 150.
    const int f = int(t * 256.0f);
    argb = ForEachChannel([&](int shift) {
        const int from = Channel(a.argb, shift);
        const int to = Channel(b.argb, shift);
        // A negative difference also works: from 200 to 100 at f = 128 gives 38400 >> 8 = 150.
        return (from * 256 + (to - from) * f) >> 8;  // arithmetic shift: rounds toward -infinity
    });
}

void cLomar_COLOR::Lerp(cLomar_COLOR target, float t) {
    const uint32_t own = argb;
    argb = ForEachChannel([&](int shift) {
        return int((1.0f - t) * float(Channel(own, shift)) + t * float(Channel(target.argb, shift)));
    });
}

void cLomar_COLOR::Modulate(cLomar_COLOR other) {
    const uint32_t own = argb;
    // For example 128 * 128 / 255 = 64, while 255 leaves the other channel unchanged.
    argb = ForEachChannel([&](int shift) { return Channel(own, shift) * Channel(other.argb, shift) / 255; });
}

void cLomar_COLOR::AddSaturated(int delta) {
    const uint32_t own = argb;
    argb = ForEachChannel([&](int shift) {
        // The long long sum avoids int overflow when delta is near INT_MAX; 250 + 10 clamps to
        // 255.
        const long long sum = (long long)Channel(own, shift) + delta;
        return sum < 0 ? 0 : sum > 255 ? 255 : int(sum);
    });
}

void cLomar_COLOR::ToYCbCr(float& y, float& cb, float& cr) const {
    const float r = float(Channel(argb, 16));
    const float g = float(Channel(argb, 8));
    const float b = float(Channel(argb, 0));
    // White gives 0.859 * 255 + 16 = 235 and black gives 16, the studio luma range.
    y = 0.257f * r + 0.504f * g + 0.098f * b + 16.0f;
    cb = -0.148f * r - 0.291f * g + 0.439f * b + 128.0f;
    cr = 0.439f * r - 0.368f * g - 0.071f * b + 128.0f;
}
