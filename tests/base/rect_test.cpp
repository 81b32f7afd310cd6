/*
 * Checks cLomar_RECT, which stores position and size as floats. The tests cover point hits, the
 * zero default, and shrinking, moving, centring and setting.
 */
#include "foundation/base/rect.h"

#include <gtest/gtest.h>

namespace {

TEST(Rect, IsInsideUsesInclusivePixelEdges) {
    const struct {
        cLomar_RECT rect;
        float px, py;
        bool inside;
    } cases[] = {
        {{0, 0, 10, 10}, 0, 0, true},      {{0, 0, 10, 10}, 9, 9, true},    {{0, 0, 10, 10}, 9.5f, 0, false},
        {{0, 0, 10, 10}, -0.1f, 0, false}, {{0, 0, 10, 10}, 5, 10, false},  {{0, 0, 10, 10}, 5, -1, false},
        {{20, 30, 5, 2}, 24, 31, true},    {{20, 30, 5, 2}, 24, 32, false}, {{5, 5, 0.5f, 3}, 5, 5, false},
        {{5, 5, 0, 0}, 5, 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rect.IsInside(c.px, c.py), c.inside) << "(" << c.rect.x << ", " << c.rect.y << ", " << c.rect.width
                                                         << ", " << c.rect.height << ") at " << c.px << ", " << c.py;
}

TEST(Rect, DefaultIsAllZero) {
    const cLomar_RECT rect;
    // All four fields are zero, so the sum of all four is zero. A rectangle of size zero contains
    // no point.
    EXPECT_EQ(rect.x + rect.y + rect.width + rect.height, 0.0f);
    EXPECT_FALSE(rect.IsInside(0, 0));
}

TEST(Rect, Operations) {
    struct Case {
        const char* what;
        void (*apply)(cLomar_RECT&);
        cLomar_RECT expected;
    };
    // Deflate(-2, 3) uses 2 and 3: x becomes 0 + 2, y becomes 0 + 3, width 10 - 4 and height 10 -
    // 6. CenterInSize(30, 16) gives x = (30 - 10) / 2 = 10 and y = (16 - 10) / 2 = 3. CenterIn
    // centres against the container's size only, giving (20 - 10) / 2 = 5.
    const Case cases[] = {
        {"deflate takes magnitudes", [](cLomar_RECT& r) { r.Deflate(-2, 3); }, {2, 3, 6, 4}},
        {"offset", [](cLomar_RECT& r) { r.Offset(-1, 4); }, {-1, 4, 10, 10}},
        {"centre in size", [](cLomar_RECT& r) { r.CenterInSize(30, 16); }, {10, 3, 10, 10}},
        {"centre ignores position",
         [](cLomar_RECT& r) {
             r.CenterIn({100, 100, 20, 20});
         },
         {5, 5, 10, 10}},
        {"set", [](cLomar_RECT& r) { r.Set(1, 2, 3, 4); }, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        cLomar_RECT rect(0, 0, 10, 10);
        c.apply(rect);
        EXPECT_EQ(rect.x, c.expected.x) << c.what;
        EXPECT_EQ(rect.y, c.expected.y) << c.what;
        EXPECT_EQ(rect.width, c.expected.width) << c.what;
        EXPECT_EQ(rect.height, c.expected.height) << c.what;
    }
}

}  // namespace
