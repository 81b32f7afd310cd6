// The end screen on the recording null device with a scripted frame clock and scripted keys.
#include <gtest/gtest.h>

#include <map>

#include "foundation/app/input_codes.h"
#include "game/app/end_screen.h"
#include "graphics/engine/engine.h"
#include "platform/render/adapter.h"
#include "platform/system/message_capture.h"

namespace {

// The end screen's only time source. SetUp resets it to 100 and Frame adds each step before the
// frame runs, so the screen sees exactly the dt the test chose.
double g_now = 100.0;
double ScriptedClock() { return g_now; }
// Key states by input code. A code that is not in the map reads as 0, so clearing the map releases
// every key.
std::map<int, int32_t> g_keys;
int32_t ScriptedKeys(int code) {
    auto it = g_keys.find(code);
    return it == g_keys.end() ? 0 : it->second;
}

class EndScreen : public ::testing::Test {
protected:
    void SetUp() override {
        render::SetNullRendering(true);
        g_now = 100.0;
        g_keys.clear();
        // Null rendering is switched on before the engine is made, so the engine gets the
        // recording null device. The scripted clock is set only after creation.
        engine = cTavik_ENGINE::Create(nullptr, nullptr, true, 800, 600, 32, false);
        ASSERT_NE(engine, nullptr);
        engine->clock = &ScriptedClock;
        // One frame with no time passing, so a test's first Frame already runs on a started engine
        // at time 100.
        Frame(0.0);
    }
    void TearDown() override { delete engine; }
    void Frame(double seconds) {
        g_now += seconds;
        engine->BeginFrame();
        engine->RenderScene();
        engine->EndFrame();
    }
    // Frames of dt until Update returns false (or the limit); the seconds taken.
    double RunToEnd(cEND_SCREEN& screen, double dt, double limit = 400.0) {
        double seconds = 0.0;
        for (;;) {
            Frame(dt);
            seconds += dt;
            if (!screen.Update() || seconds > limit) return seconds;
        }
    }
    platform::cMessageCapture boxes;
    cTavik_ENGINE* engine = nullptr;
};

TEST_F(EndScreen, WithoutInputBothPicturesRunTheirTime) {
    cEND_SCREEN screen(&ScriptedKeys);
    const double seconds = RunToEnd(screen, 0.1);
    // A 1 s lead-in plus two pictures of 160.8 s each makes 322.6 s, and steps of 0.1 s land
    // within 0.5 of that.
    EXPECT_NEAR(seconds, 1.0 + 2 * 160.8, 0.5);
    screen.Release();
}

TEST_F(EndScreen, HalfWayInAtTimeOfComingIn) {
    cEND_SCREEN screen(&ScriptedKeys);
    while (screen.UpdateFade()) Frame(0.05);  // the lead-in
    Frame(0.05);
    screen.Update();  // time 0 queued, then moves to 0.15 with three more frames of 0.05
    for (int i = 0; i < 2; ++i) {
        Frame(0.05);
        screen.Update();
    }
    Frame(0.05);
    // At 0.15 s into the picture the text is expected half way in: y 300 is half of the 600-pixel
    // height, and each channel of the colour is 0x7F, about half of 0xFF.
    ASSERT_NEAR(screen.GetTime(), 0.15f, 1e-5f);
    screen.Update();
    EXPECT_NEAR(screen.GetLastY(), 300.0f, 0.01f);
    EXPECT_EQ(screen.GetLastColor(), 0x7F7F7F7Fu);
}

TEST_F(EndScreen, HeldKeySkipsEachPictureOnceIn) {
    cEND_SCREEN screen(&ScriptedKeys);
    // A value of 5 stays in the map and so reads as held in every poll. The expected total is the
    // 1 s lead-in plus 0.3 + 0.5 s for each of the two pictures, 2.6 s.
    g_keys[KEY_SPACE] = 5;
    const double seconds = RunToEnd(screen, 0.05);
    EXPECT_NEAR(seconds, 1.0 + 2 * (0.3 + 0.5), 0.2);
}

TEST_F(EndScreen, EscapeEndsAfterTheCurrentPicture) {
    cEND_SCREEN screen(&ScriptedKeys);
    // Ten seconds into the first picture, in steps of 0.1 s.
    while (screen.GetTime() < 10.0f) {
        Frame(0.1);
        screen.Update();
    }
    g_keys[KEY_ESCAPE] = -1;  // released in this poll
    const double seconds = RunToEnd(screen, 0.05);
    // After the Escape release the run ends in about half a second, with the picture index at 1.
    EXPECT_NEAR(seconds, 0.5, 0.1);
    EXPECT_EQ(screen.GetPicture(), 1);
    EXPECT_FALSE(screen.Update()) << "stays over";
}

}  // namespace
