/*
 * Tests the sound manager singleton through its numbered slots of loaded samples and its shared
 * pool of voices. Play2D and Play3D return a voice index or -1. The tests read the level and pan
 * of that voice's buffer to check how master volume, per-play volume, pan, distance and listener
 * heading combine. Update frees finished voices and recomputes positional voices after the
 * listener moves. SoundListTest drives LoadSoundList from text files and treats a caught
 * sProgramExit as a fatal error.
 */
#include "foundation/app/sound_manager.h"

#include "foundation/app/sound_voice.h"
#include "platform/system/clock.h"
#include "platform/system/message_capture.h"
#include "tests/app/wave_fixture.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace {

using namespace wave_fixture;

// Valid slots run from 0 to kSlots - 1. LoadSample and both Play calls refuse -1 and kSlots.
constexpr int kSlots = 1000;
constexpr int kVoices = 64;
constexpr int kLongFrames = 22050 * 2;  // two seconds: still playing at the end of a test
constexpr int kShortFrames = 441;       // 20 milliseconds

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile("long.wav", ToneWave(kLongFrames));
        WriteFile("short.wav", ToneWave(kShortFrames));
        CreateSoundManager(nullptr, kSlots, kVoices);
        sound = cOrlen_SOUND_MANAGER::GetInstance();
        ASSERT_NE(sound, nullptr);
    }
    void TearDown() override { DestroySoundManager(); }

    int VolumeOf(int voice) const { return sound->GetVoice(voice)->buffer->GetVolume(); }
    int PanOf(int voice) const { return sound->GetVoice(voice)->buffer->GetPan(); }

    platform::cMessageCapture capture;
    cOrlen_SOUND_MANAGER* sound = nullptr;
};

// With master 100 and volume 127 the voice plays at 0. Volume 0, or a master of 10 or less,
// silences it at -10000; in between, volume 64 gives -4960.
TEST_F(SoundManagerTest, Play2DVolumeFollowsMasterAndVolume) {
    const struct {
        int master, volume, level;
    } cases[] = {
        {100, 127, 0},     {100, 0, -10000}, {100, 64, -4960}, {50, 100, -4566},
        {10, 127, -10000}, {5, 127, -10000}, {0, 127, -10000}, {0, 0, -10000},
    };
    ASSERT_TRUE(sound->LoadSample(1, "long.wav", kVoices, 0.0f, false));
    for (const auto& c : cases) {
        sound->SetVolume(c.master);
        const int voice = sound->Play2D(1, c.volume, 0);
        ASSERT_GE(voice, 0);
        EXPECT_EQ(VolumeOf(voice), c.level) << "master " << c.master << " volume " << c.volume;
    }
}

TEST_F(SoundManagerTest, Play2DPanTable) {
    // Pan scales from ±127 to ±10000 and drops the fraction. For example, 64 gives 10000 * 64 /
    // 127 = 5039.4, so 5039, and -1 gives -78.7, so -78.
    const struct { int pan, level; } cases[] = {{0, 0}, {127, 10000}, {-127, -10000}, {64, 5039}, {-1, -78}};
    ASSERT_TRUE(sound->LoadSample(1, "long.wav", kVoices, 0.0f, false));
    for (const auto& c : cases) {
        const int voice = sound->Play2D(1, 127, c.pan);
        ASSERT_GE(voice, 0);
        EXPECT_EQ(PanOf(voice), c.level) << "pan " << c.pan;
    }
}

TEST_F(SoundManagerTest, MasterVolumeIsClamped) {
    sound->SetVolume(150);
    EXPECT_EQ(sound->GetVolume(), 100);
    sound->SetVolume(-3);
    EXPECT_EQ(sound->GetVolume(), 0);
}

// Slot 0 is in range but has nothing loaded into it, so it refuses plays just as -1 and kSlots do.
TEST_F(SoundManagerTest, EmptyAndOutOfRangeSlotsDoNotPlay) {
    const cLomar_VECTOR3 here(0, 0, 0);
    for (int slot : {-1, 0, kSlots, kSlots + 5}) {
        EXPECT_EQ(sound->Play2D(slot, 127, 0), -1) << slot;
        EXPECT_EQ(sound->Play3D(slot, here, false), -1) << slot;
    }
    EXPECT_FALSE(sound->LoadSample(-1, "long.wav", 1, 0.0f, false));
    EXPECT_FALSE(sound->LoadSample(kSlots, "long.wav", 1, 0.0f, false));
}

TEST_F(SoundManagerTest, SampleVoiceLimitHoldsUntilUpdateFreesAFinishedVoice) {
    // The limit of 2 is per sample: a third Play2D returns -1 while both 20-millisecond voices
    // still play.
    ASSERT_TRUE(sound->LoadSample(2, "short.wav", 2, 0.0f, false));
    ASSERT_GE(sound->Play2D(2, 127, 0), 0);
    ASSERT_GE(sound->Play2D(2, 127, 0), 0);
    EXPECT_EQ(sound->Play2D(2, 127, 0), -1);
    const double deadline = platform::MonotonicSeconds() + 5.0;
    int third = -1;
    // Polls every 10 ms for up to five seconds, because only Update gives back a voice whose short
    // tone has ended.
    while (third < 0 && platform::MonotonicSeconds() < deadline) {
        platform::SleepMs(10);
        sound->Update();
        third = sound->Play2D(2, 127, 0);
    }
    EXPECT_GE(third, 0);
}

TEST_F(SoundManagerTest, AllVoicesInUseRefusePlays) {
    // The sample allows 1000 voices, so the pool of 64 is the limit that binds. Voices are handed
    // out in order from 0 to 63.
    ASSERT_TRUE(sound->LoadSample(3, "long.wav", 1000, 100.0f, true));
    for (int i = 0; i < kVoices; ++i) ASSERT_EQ(sound->Play2D(3, 127, 0), i);
    EXPECT_EQ(sound->Play2D(3, 127, 0), -1);
    EXPECT_EQ(sound->Play3D(3, cLomar_VECTOR3(0, 0, 0), false), -1);
}

TEST_F(SoundManagerTest, Play3DStartsOnlyInsideTheRange) {
    ASSERT_TRUE(sound->LoadSample(4, "long.wav", 10, 10.0f, false));
    sound->SetListener(cLomar_VECTOR3(0, 0, 0), 0.0f);
    // The range is exclusive and measured in three dimensions: a distance of exactly 10 on either
    // axis is refused, while 9.99 starts.
    EXPECT_EQ(sound->Play3D(4, cLomar_VECTOR3(10, 0, 0), false), -1);
    EXPECT_EQ(sound->Play3D(4, cLomar_VECTOR3(0, 10, 0), false), -1);
    EXPECT_GE(sound->Play3D(4, cLomar_VECTOR3(9.99f, 0, 0), false), 0);
}

// At half the range (5 of 10) the volume is -2218 on either side. A voice on the right pans to
// 4996, one on the left to -5000, and one straight ahead to 0.
TEST_F(SoundManagerTest, PositionalVolumeAndPanFollowTheListener) {
    // Listener at the origin facing +z: its right is +x.
    const struct {
        const char* name;
        cLomar_VECTOR3 position;
        int volume, pan;
    } cases[] = {
        {"at the listener", {0, 0, 0}, 0, 0},
        {"right, half range", {5, 0, 0}, -2218, 4996},
        {"left, half range", {-5, 0, 0}, -2218, -5000},
        {"in front", {0, 0, 5}, -2218, 0},
    };
    ASSERT_TRUE(sound->LoadSample(4, "long.wav", 10, 10.0f, true));
    sound->SetListener(cLomar_VECTOR3(0, 0, 0), 0.0f);
    for (const auto& c : cases) {
        const int voice = sound->Play3D(4, c.position, true);
        ASSERT_GE(voice, 0) << c.name;
        EXPECT_EQ(VolumeOf(voice), c.volume) << c.name;
        EXPECT_EQ(PanOf(voice), c.pan) << c.name;
    }
}

TEST_F(SoundManagerTest, PanTurnsWithTheListenerHeading) {
    ASSERT_TRUE(sound->LoadSample(4, "long.wav", 10, 10.0f, true));
    // Facing +x, a voice at +z lies on the listener's left.
    sound->SetListener(cLomar_VECTOR3(0, 0, 0), std::numbers::pi_v<float> / 2);
    const int voice = sound->Play3D(4, cLomar_VECTOR3(0, 0, 5), true);
    ASSERT_GE(voice, 0);
    EXPECT_EQ(PanOf(voice), -5000);
}

TEST_F(SoundManagerTest, UpdateSilencesAVoiceLeftOutOfRangeAndKeepsItsPan) {
    ASSERT_TRUE(sound->LoadSample(4, "long.wav", 10, 10.0f, true));
    sound->SetListener(cLomar_VECTOR3(0, 0, 0), 0.0f);
    const int voice = sound->Play3D(4, cLomar_VECTOR3(5, 0, 0), true);
    ASSERT_GE(voice, 0);
    // With the listener at -20 the voice is 25 away, beyond its range of 10. Update silences it
    // but keeps the pan from its last in-range position.
    sound->SetListener(cLomar_VECTOR3(-20, 0, 0), 0.0f);
    sound->Update();
    EXPECT_EQ(VolumeOf(voice), -10000);
    EXPECT_EQ(PanOf(voice), 4996);
    // Back in range, a master volume of 0 must still make Update set -10000.
    sound->SetVolume(0);
    sound->SetListener(cLomar_VECTOR3(0, 0, 0), 0.0f);
    sound->Update();
    EXPECT_EQ(VolumeOf(voice), -10000);  // master 0: silent, not a stray level
}

TEST_F(SoundManagerTest, ReplacingASampleStopsItsVoices) {
    ASSERT_TRUE(sound->LoadSample(5, "long.wav", 1, 0.0f, false));
    const int voice = sound->Play2D(5, 127, 0);
    ASSERT_GE(voice, 0);
    // Loading into a slot that is playing frees that slot's voice, and the new sample starts with
    // its voice count unused.
    ASSERT_TRUE(sound->LoadSample(5, "long.wav", 1, 0.0f, false));
    EXPECT_TRUE(sound->GetVoice(voice)->IsFree());
    EXPECT_GE(sound->Play2D(5, 127, 0), 0);  // the new sample has its voice free
}

class SoundListTest : public SoundManagerTest {
protected:
    // Returns the text of the last box when LoadSoundList ends the program, or "?" if it ended
    // without a box. Returns an empty string if the list loaded without a fatal error.
    std::string FatalText(const std::string& list) {
        WriteText("sfx.txt", list);
        try {
            sound->LoadSoundList("sfx.txt");
        } catch (const platform::sProgramExit&) {
            return capture.GetBoxes().empty() ? "?" : capture.GetBoxes().back().text;
        }
        return "";
    }
};

TEST_F(SoundListTest, LoadsBothKindsAndSkipsSlotsOutOfRange) {
    // Command names ignore case and lines may end in CRLF. Slots 1000 and -1 are skipped without a
    // box, and the last entry for slot 0 replaces the first.
    EXPECT_EQ(FatalText("Add2DSFX 0 \"long.wav\" 2\r\n"
                        "add3dsfx 7 \"long.wav\" 3 25.5 1\r\n"
                        "Add2DSFX 1000 \"long.wav\" 1\r\n"
                        "Add2DSFX -1 \"long.wav\" 1\r\n"
                        "Add2DSFX 0 \"short.wav\" 1\r\n"),
              "");
    EXPECT_GE(sound->Play2D(0, 127, 0), 0);
    EXPECT_EQ(sound->Play2D(0, 127, 0), -1);  // the later entry for slot 0 allows one voice
    // A range of 25.5 covers a distance of 25. The voice is 1 because slot 0's play holds voice 0.
    EXPECT_EQ(sound->Play3D(7, cLomar_VECTOR3(25, 0, 0), false), 1);
    EXPECT_TRUE(capture.GetBoxes().empty());
}

TEST_F(SoundListTest, PunctuationEndsTheListQuietly) {
    // The line starting with ';' ends parsing, so missing.wav is never opened and slot 1 stays
    // empty.
    EXPECT_EQ(FatalText("Add2DSFX 0 \"long.wav\" 1\n;Add2DSFX 1 \"missing.wav\" 1\n"), "");
    EXPECT_GE(sound->Play2D(0, 127, 0), 0);
    EXPECT_EQ(sound->Play2D(1, 127, 0), -1);
}

TEST_F(SoundListTest, ExtensiblePcmPlays) {
    WriteFile("wide.wav", Riff({Chunk("fmt ", ExtensibleFormatBody(1, 1, 22050, 16)), Chunk("data", ToneBody(441))}));
    EXPECT_EQ(FatalText("Add2DSFX 0 \"wide.wav\" 1\n"), "");
    EXPECT_GE(sound->Play2D(0, 127, 0), 0);
}

TEST_F(SoundListTest, SyntaxErrorsAndUnplayableSoundsAreFatal) {
    // Both files parse as WAVE. Tag 7 is refused as an unknown format, while 24-bit PCM fails only
    // when its buffer is created.
    WriteFile("deep.wav", Riff({Chunk("fmt ", FormatBody(1, 1, 44100, 24)), Chunk("data", Bytes(6, 0))}));
    WriteFile("ulaw.wav", Riff({Chunk("fmt ", FormatBody(7, 1, 8000, 8)), Chunk("data", Bytes(6, 0))}));
    const struct {
        const char* list;
        const char* message;
    } cases[] = {
        {"Add2DSFX 0 long.wav 1\n", "Parsing sound data description failed"},
        {"Add2DSFX 0 \"long.wav\"\n", "Parsing sound data description failed"},
        {"Add3DSFX 0 \"long.wav\" 1 5.0\n", "Parsing sound data description failed"},
        {"PlaySFX 0 \"long.wav\" 1\n", "Parsing sound data description failed"},
        {"Add2DSFX 0 \"missing.wav\" 1\n", "Soundfile not found: 'missing.wav'"},
        {"Add2DSFX 0 \"ulaw.wav\" 1\n", "Unknown sound file format: 'ulaw.wav'"},
        {"Add2DSFX 0 \"deep.wav\" 1\n", "Failed to create soundbuffer for wav: 'deep.wav'"},
    };
    for (const auto& c : cases) {
        // Clearing before each case means "?" can only mean that this case exited without a box.
        capture.Clear();
        EXPECT_NE(FatalText(c.list).find(c.message), std::string::npos) << c.list;
    }
}

TEST_F(SoundListTest, MissingListIsAnErrorBox) {
    // A missing list is reported in an ERROR box, and the call returns normally instead of through
    // sProgramExit.
    sound->LoadSoundList("nothing.txt");
    ASSERT_EQ(capture.GetBoxes().size(), 1u);
    EXPECT_EQ(capture.GetBoxes()[0].caption, "ERROR");
    EXPECT_NE(capture.GetBoxes()[0].text.find("Sound ascii file not found: 'nothing.txt'"), std::string::npos);
}

}  // namespace
