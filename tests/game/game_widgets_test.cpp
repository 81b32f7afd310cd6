// The game's widgets without a device: the slider's segments and values, the label's defaults.
#include <gtest/gtest.h>

#include "game/app/game_widgets.h"

namespace {

// With a 300-wide track starting at x 275 and 20 segments, each segment spans 15 px: 275 to just
// under 290 gives 1 and 290 gives 2. A point past the right end gives 20, and a point left of the
// track gives 0.
TEST(GameSlider, ReleasePositionsAndClamping) {
    cGAME_SLIDER slider({275, 80, 300, 40}, 100034, 20);
    const struct {
        float x;
        int value;
    } cases[] = {{275.0f, 1}, {289.9f, 1}, {290.0f, 2}, {574.0f, 20}, {900.0f, 20}, {100.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(slider.ValueAt(c.x), c.value) << c.x;
    slider.SetValue(25);
    EXPECT_EQ(slider.GetValue(), 20);
    slider.SetValue(-3);
    EXPECT_EQ(slider.GetValue(), 0);
    // Asking for zero segments still reports one.
    EXPECT_EQ(cGAME_SLIDER({0, 0, 10, 10}, 1, 0).GetSegments(), 1) << "at least one segment";
}

TEST(GameLabel, LightBlueVerticallyCentred) {
    cGAME_LABEL label({0, 0, 100, 20}, u"text", 27, 1);
    EXPECT_EQ(label.GetColor(), 0xDF50AFFFu);
    EXPECT_TRUE(label.HasFlags(CTRL_PASSIVE));
    cGAME_BUTTON button({0, 0, 100, 20}, u"go", 100001, 2);
    EXPECT_FALSE(button.HasFlags(CTRL_PASSIVE)) << "buttons take input";
    EXPECT_EQ(button.GetId(), 100001);
}

}  // namespace
