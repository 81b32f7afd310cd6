#include "foundation/base/clip.h"

#include <gtest/gtest.h>

namespace {

// The rectangle of every case: x and y from 0 to 10.
constexpr float MIN = 0, MAX = 10;

TEST(Clip, OutCodeCountsEdgesAsInside) {
    const struct {
        float x, y;
        uint8_t code;
    } cases[] = {
        {5, 5, 0}, {0, 10, 0}, {-1, 5, 1}, {11, 5, 2}, {5, -1, 4}, {5, 11, 8}, {-1, -1, 5}, {11, 11, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(ClipOutCode(c.x, c.y, MIN, MAX, MIN, MAX), c.code) << c.x << ", " << c.y;
}

TEST(Clip, LineIsCutToRectangle) {
    const struct {
        float in[4];
        bool visible;
        float out[4];  // the end points afterwards
    } cases[] = {
        {{-5, 2, -1, 8}, false, {-5, 2, -1, 8}},  // wholly left: untouched
        {{1, 1, 9, 9}, true, {1, 1, 9, 9}},       // wholly inside: untouched
        {{-5, 5, 15, 5}, true, {0, 5, 10, 5}},
        {{-5, -5, 15, 15}, true, {0, 0, 10, 10}},
        {{-5, 12, 12, -5}, true, {0, 7, 7, 0}},                   // both ends outside two edges
        {{-5, 8, 8, 25}, false, {0, 8 + 17.0f * 5 / 13, 8, 25}},  // passes above the corner
    };
    for (const auto& c : cases) {
        float p[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        EXPECT_EQ(ClipLine(p[0], p[1], p[2], p[3], MIN, MAX, MIN, MAX), c.visible) << c.in[0];
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(p[i], c.out[i], 1e-4f) << "case from " << c.in[0] << ", coordinate " << i;
    }
}

}  // namespace
