// Rules without a device: text formatting, level tables, controls, the fixed-step schedule and
// the game's configuration keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "foundation/app/input_codes.h"
#include "foundation/base/file.h"
#include "foundation/base/parser.h"
#include "game/app/controls.h"
#include "game/app/fixed_step_clock.h"
#include "game/app/game_ids.h"
#include "game/app/game_settings.h"
#include "game/app/level_rules.h"
#include "game/app/utf16_text.h"

namespace {

// Formats into a 64-unit buffer and returns the result as a u16string.
std::u16string Format(const char* format, int a, int b) {
    char16_t out[64];
    FormatText(out, 64, format, a, b);
    return out;
}

TEST(TextFormat, DirectivesAndBounds) {
    EXPECT_EQ(Format("%d:%02d", 3, 5), u"3:05");
    EXPECT_EQ(Format("%d/%d", 7, 20), u"7/20");
    EXPECT_EQ(Format("100%% %i", -4, 0), u"100% -4");
    char16_t out[64];
    // A null %s argument produces nothing, so only the space and the number remain.
    FormatText(out, 64, "%s %d", static_cast<const char16_t*>(nullptr), 12);
    EXPECT_EQ(std::u16string(out), u" 12") << "a missing library text formats as empty";
    FormatText(out, 64, "%s %d", u"Score", 150);
    EXPECT_EQ(std::u16string(out), u"Score 150");
    char16_t small[5];
    // A capacity of 5 keeps 4 digits plus the terminator. The return value is the 4 units written,
    // not the length the full number would need.
    EXPECT_EQ(FormatText(small, 5, "%d", 123456), 4);
    EXPECT_EQ(std::u16string(small), u"1234");
    char narrow[4];
    // NarrowText cuts the same way: 4 bytes hold "abc" and the terminator.
    NarrowText(narrow, 4, u"abcdef");
    EXPECT_STREQ(narrow, "abc");
}

TEST(LevelRules, WorldsLimitsAndPoints) {
    // Time limits grow with the level and drop to 0 outside the table; both 24 and -1 give 0.
    EXPECT_EQ(TimeLimitSeconds(0), 240);
    EXPECT_EQ(TimeLimitSeconds(2), 330);
    EXPECT_EQ(TimeLimitSeconds(20), 1500);
    EXPECT_EQ(TimeLimitSeconds(24), 0);
    EXPECT_EQ(TimeLimitSeconds(-1), 0);
    EXPECT_EQ(StatRecordOfLevel(12), 3);
    EXPECT_EQ(StatRecordOfLevel(21), 6);
    EXPECT_EQ(StatRecordOfLevel(19), 5);
    // Level 7 starts world 2, while level 8 starts none. Asking for the first level of world 7
    // gives -1.
    EXPECT_EQ(WorldStartingAt(7), 2);
    EXPECT_EQ(WorldStartingAt(8), -1);
    EXPECT_EQ(WorldStartLevel(7), -1);
    // On level 0 the points per bonus fit 10 × (kind + 1)²: 10, 40 and 90.
    EXPECT_EQ(PointsPerBonus(0, 0), 10);
    EXPECT_EQ(PointsPerBonus(0, 1), 40);
    EXPECT_EQ(PointsPerBonus(0, 2), 90);
    EXPECT_EQ(PointsPerBonus(20, 2), 30);
    EXPECT_EQ(PointsPerSecond(0), 2);
    EXPECT_EQ(PointsPerSecond(20), 1);
    EXPECT_TRUE(IsGameEndLevel(18));
    EXPECT_TRUE(IsGameEndLevel(23));
    EXPECT_FALSE(IsGameEndLevel(17));
}

// A scripted input table for the control mappings.
std::map<int, int32_t> g_state;
// Codes not listed read as 0, the state of a key that is up.
int32_t ScriptedState(int code) {
    auto it = g_state.find(code);
    return it == g_state.end() ? 0 : it->second;
}

TEST(Controls, ThreeMappings) {
    struct sCASE {
        int controller;
        std::map<int, int32_t> state;
        float frameTime;
        int flags;
        float turn;
    };
    // In the keyboard cases, jump needs a fresh press (1) of Space or E, held keys (above 1)
    // steer, and a release (-1) counts for nothing. With the joystick, Y 20000 and -10001 steer
    // while 10000 does not, pressed button 1 jumps, held button 0 does not, and keys are ignored.
    // With the mouse, MOUSE_DX of -10 and 5 turn -1.8 and 0.9, 0.18 per count at either frame
    // time. Controller 7 yields nothing.
    const sCASE cases[] = {
        {CONTROLLER_KEYBOARD,
         {{KEY_SPACE, 1}, {KEY_W, 3}, {KEY_A, 1}},
         0.02f,
         INPUT_JUMP | INPUT_FORWARD | INPUT_LEFT,
         0},
        {CONTROLLER_KEYBOARD, {{KEY_SPACE, 2}, {KEY_S, 1}, {KEY_RIGHT, 5}}, 0.02f, INPUT_BACK | INPUT_RIGHT, 0},
        {CONTROLLER_KEYBOARD, {{KEY_E, 1}, {KEY_UP, -1}}, 0.02f, INPUT_JUMP, 0},
        {CONTROLLER_JOYSTICK,
         {{PAD0_X, -3500}, {PAD0_Y, 20000}, {PAD0_BUTTON1, 1}},
         0.02f,
         INPUT_JUMP | INPUT_FORWARD,
         0.2f},
        {CONTROLLER_JOYSTICK, {{PAD0_Y, -10001}, {PAD0_BUTTON0, 2}}, 0.02f, INPUT_BACK, 0},
        {CONTROLLER_JOYSTICK, {{PAD0_Y, 10000}, {KEY_UP, 1}}, 0.02f, 0, 0},
        {CONTROLLER_MOUSE,
         {{MOUSE_BUTTON0, 1}, {MOUSE_BUTTON1, 4}, {MOUSE_DX, -10}},
         0.02f,
         INPUT_JUMP | INPUT_FORWARD | INPUT_LEFT,
         -1.8f},
        {CONTROLLER_MOUSE, {{KEY_DOWN, 1}, {MOUSE_DX, 5}}, 0.5f, INPUT_BACK | INPUT_RIGHT, 0.9f},
        {7, {{KEY_SPACE, 1}}, 0.02f, 0, 0},
    };
    for (const sCASE& c : cases) {
        g_state = c.state;
        // ReadControls reads each code through ScriptedState, so only the codes of the case are
        // non-zero.
        const sCONTROLS controls = ReadControls(c.controller, c.frameTime, &ScriptedState);
        EXPECT_EQ(controls.flags, c.flags) << "controller " << c.controller;
        EXPECT_NEAR(controls.turn, c.turn, 1e-5f) << "controller " << c.controller;
    }
}

TEST(FixedStepClock, TicksAndInterpolation) {
    // The results imply a 0.05 s step: 0.016 / 0.05 = 0.32. Four calls total 0.064, which is one
    // tick with 0.014 left, giving 0.28.
    cFIXED_STEP_CLOCK clock;
    clock.Reset();
    int ticks = 0;
    auto tick = [&] { ++ticks; };
    EXPECT_EQ(clock.Advance(0.016, tick), 0);
    EXPECT_NEAR(clock.GetInterpolation(), 0.32, 1e-9);
    clock.Advance(0.016, tick);
    clock.Advance(0.016, tick);
    EXPECT_EQ(clock.Advance(0.016, tick), 1);
    EXPECT_NEAR(clock.GetInterpolation(), 0.28, 1e-9);
    const double held = clock.GetInterpolation();
    EXPECT_EQ(clock.Advance(0.0, tick), 0) << "a paused engine runs no tick";
    EXPECT_EQ(clock.GetInterpolation(), held);

    clock.Reset();
    // With a 0.05 s step, 20 ticks would fit exactly into 1.0. Only 19 run, and the remainder sits
    // just under a whole step.
    EXPECT_EQ(clock.Advance(1.0, tick), 19) << "the twentieth tick falls due just above 1.0";
    EXPECT_GT(clock.GetInterpolation(), 0.99);
    EXPECT_LT(clock.GetInterpolation(), 1.0);

    // A fresh ring reports 1.0 for both ends. One recorded 0.25 becomes the low end.
    cFRAME_TIME_RING ring;
    float low = 0, high = 0;
    ring.GetRange(&low, &high);
    EXPECT_EQ(low, 1.0f);
    EXPECT_EQ(high, 1.0f);
    ring.Record(0.25f);
    ring.GetRange(&low, &high);
    EXPECT_EQ(low, 0.25f);
}

sGAME_SETTINGS ParseSettings(const char* text) {
    {
        // The writer lives in its own block, so it is gone before the parser opens the same file.
        cLomar_FILE file("settings.txt", FILE_WRITE);
        file.WriteData(text, static_cast<int>(std::strlen(text)));
    }
    cLomar_PARSER parser("settings.txt");
    sGAME_SETTINGS settings;
    char word[200];
    // Each word is peeked, stepped back over and read again in full. ParseGameSetting is then
    // handed the parser for the rest of that setting.
    while (parser.NextWord()) {
        parser.StepBack();
        if (parser.ReadWord(word, sizeof word)) {
            ParseGameSetting(word, parser, settings);
        }
    }
    return settings;
}

TEST(GameSettings, ReadClampedAndWritten) {
    sGAME_SETTINGS s = ParseSettings("Music 30\r\nSFX 90\r\nController 2\r\nMouseSpeed 1.5\r\n");
    EXPECT_EQ(s.musicVolume, 30);
    EXPECT_EQ(s.soundVolume, 90);
    EXPECT_EQ(s.controller, 2);
    EXPECT_FLOAT_EQ(s.mouseSpeed, 1.5f);

    // SFX, controller and mouse speed fall to 75, 0 and 1.0, the same values written as defaults
    // below.
    s = ParseSettings("Music 130\r\nSFX -1\r\nController 3\r\nMouseSpeed -2\r\n");
    EXPECT_EQ(s.musicVolume, 60);
    EXPECT_EQ(s.soundVolume, 75);
    EXPECT_EQ(s.controller, 0);
    EXPECT_FLOAT_EQ(s.mouseSpeed, 1.0f);

    s = ParseSettings("Gamma Music 10\r\nMusic 45\r\nMouseSpeed nan\r\n");
    EXPECT_EQ(s.musicVolume, 45) << "an unknown word skips the rest of its line";
    // nan is refused just as a negative speed is, leaving 1.0.
    EXPECT_FLOAT_EQ(s.mouseSpeed, 1.0f);

    {
        cLomar_FILE file("written.txt", FILE_WRITE);
        sGAME_SETTINGS written;
        written.musicVolume = 45;
        // Only music is changed. The rest are written at their defaults, in the order Controller,
        // Music, SFX, MouseSpeed, with three decimals for the speed.
        ASSERT_TRUE(WriteGameSettings(file, written));
    }
    cLomar_FILE file("written.txt", FILE_READ);
    // ReadData gets just the file's length, so the zero-filled buffer supplies the terminator.
    char text[200] = {};
    file.ReadData(text, file.GetLength());
    EXPECT_STREQ(text, "Controller 0\r\nMusic 45\r\nSFX 75\r\nMouseSpeed 1.000\r\n");
}

}  // namespace
