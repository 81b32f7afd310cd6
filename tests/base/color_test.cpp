/*
 * Tests cLomar_COLOR arithmetic on packed ARGB values: blending, interpolation, per-channel
 * modulation, saturated addition, and conversion to YCbCr. Each case gives the expected bytes,
 * which follow from per-channel integer truncation.
 */
#include "foundation/base/color.h"

#include <gtest/gtest.h>

namespace {

// All four channels move together. Halfway from 0x00 to 0xFF gives 0x7F, and a quarter of the way
// from 0xFF to 0x00 gives 0xBF.
TEST(Color, BlendWeighsInSteps256ths) {
    const struct {
        uint32_t a, b;
        float t;
        uint32_t expected;
    } cases[] = {
        {0x00000000, 0xFFFFFFFF, 0.5f, 0x7F7F7F7F},  {0x00000000, 0xFFFFFFFF, 1.0f, 0xFFFFFFFF},
        {0x12345678, 0x9ABCDEF0, 0.0f, 0x12345678},  {0x12345678, 0x9ABCDEF0, 1.0f, 0x9ABCDEF0},
        {0xFF804020, 0x00000000, 0.25f, 0xBF603018},
    };
    for (const auto& c : cases) {
        cLomar_COLOR color;
        color.Blend(c.a, c.b, c.t);
        EXPECT_EQ(color.argb, c.expected) << std::hex << c.a << " " << c.b << " " << c.t;
    }
}

// Each channel moves 0.25 of the way and the result is truncated. Alpha goes from 0 to 63.75 and
// ends at 0x3F, while red goes from 255 to 191.25 and ends at 0xBF.
TEST(Color, LerpTruncatesEachChannel) {
    cLomar_COLOR color(0x00FF8000);
    color.Lerp(0xFF000080, 0.25f);
    EXPECT_EQ(color.argb, 0x3FBF6020u);
}

// Each channel becomes a * b / 255, truncated. Green is 0x40 * 0x80 / 255 = 32.1, which gives
// 0x20.
TEST(Color, ModulateDividesBy255PerChannel) {
    cLomar_COLOR color(0x80FF4000);
    color.Modulate(0xFF808080);
    EXPECT_EQ(color.argb, 0x80802000u);
}

// The delta is applied to alpha too and each channel is clamped to 0..255. For example, 0xF0 + 20
// = 260 clamps to 0xFF.
TEST(Color, AddSaturatedClampsEachChannel) {
    const struct {
        uint32_t color;
        int delta;
        uint32_t expected;
    } cases[] = {
        {0x12345678, -300, 0x00000000},
        {0x12345678, 300, 0xFFFFFFFF},
        {0x10F00080, 20, 0x24FF1494},
        {0x10F00080, -20, 0x00DC006C},
    };
    for (const auto& c : cases) {
        cLomar_COLOR color(c.color);
        color.AddSaturated(c.delta);
        EXPECT_EQ(color.argb, c.expected) << std::hex << c.color << std::dec << " " << c.delta;
    }
}

// Black maps to Y 16 and white to Y 235.045, each with Cb and Cr at 128. The alpha byte has no
// effect on the result.
TEST(Color, YCbCrIsStudioRangeIgnoringAlpha) {
    const struct {
        uint32_t color;
        float y, cb, cr;
    } cases[] = {
        {0xFF000000, 16, 128, 128},
        {0x00FFFFFF, 235.045f, 128, 128},
        {0xFFFF0000, 81.535f, 90.26f, 239.945f},
        {0x000000FF, 40.99f, 239.945f, 109.895f},
    };
    for (const auto& c : cases) {
        float y = 0, cb = 0, cr = 0;
        cLomar_COLOR(c.color).ToYCbCr(y, cb, cr);
        EXPECT_NEAR(y, c.y, 1e-3f) << std::hex << c.color;
        EXPECT_NEAR(cb, c.cb, 1e-3f) << std::hex << c.color;
        EXPECT_NEAR(cr, c.cr, 1e-3f) << std::hex << c.color;
    }
}

}  // namespace
