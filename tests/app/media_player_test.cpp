/*
 * Tests the media player singleton: a table check of how volume maps to attenuation, then fixture
 * tests that play a one-second tone from disk, report a missing file in an error box, and stop and
 * restart playback.
 */
#include "foundation/app/media_player.h"

#include "platform/system/message_capture.h"
#include "tests/app/wave_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace wave_fixture;

// Volumes of 90 and above give 0 and volumes of 0 and below give -10000. Values in between follow
// a curve, so 50 gives -2218 and 10 gives -6989.
TEST(MediaPlayer, VolumeToAttenuationTable) {
    const struct {
        int volume, attenuation;
    } cases[] = {
        {100, 0},    {95, 0},      {90, 0},       {150, 0},      {50, -2218},       {10, -6989},
        {0, -10000}, {-5, -10000}, {-10, -10000}, {-11, -10000}, {-100000, -10000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cOrlen_MEDIA_PLAYER::VolumeToAttenuation(c.volume), c.attenuation) << c.volume;
}

class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories("Music");
        WriteFile("Music/M3.wav", ToneWave(22050));
        // Each test gets a fresh instance from CreateMediaPlayer and GetInstance. TearDown
        // destroys it, so no playback or volume carries over from one test to the next.
        CreateMediaPlayer(nullptr);
        player = cOrlen_MEDIA_PLAYER::GetInstance();
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override { DestroyMediaPlayer(); }

    platform::cMessageCapture capture;
    cOrlen_MEDIA_PLAYER* player = nullptr;
};

TEST_F(MediaPlayerTest, PlaysADataNameFromDiskInAnyCase) {
    player->SetVolume(50);  // stored while nothing plays, applied by Play
    // The request is in lowercase with backslashes, yet it must find the Music/M3.wav that SetUp
    // wrote.
    EXPECT_TRUE(player->Play("music\\m3.wav", true));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->GetVolume(), 50);
    player->Update();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(capture.GetBoxes().empty());
}

TEST_F(MediaPlayerTest, MissingFileShowsABoxAndLeavesThePlayerStopped) {
    ASSERT_TRUE(player->Play("music\\m3.wav", true));
    // The failed Play also stops the tone started just before it, which is why IsPlaying then
    // reports false.
    EXPECT_FALSE(player->Play("music\\none.wav", true));
    EXPECT_FALSE(player->IsPlaying());
    player->Update();
    EXPECT_FALSE(player->IsPlaying());
    ASSERT_EQ(capture.GetBoxes().size(), 1u);
    EXPECT_EQ(capture.GetBoxes()[0].caption, "ERROR");
    EXPECT_NE(capture.GetBoxes()[0].text.find("Failed to play media file: 'music\\none.wav'"), std::string::npos);
}

TEST_F(MediaPlayerTest, StopEndsPlaybackAndAnotherPlayStartsAgain) {
    ASSERT_TRUE(player->Play("music\\m3.wav", false));
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->Play("music\\m3.wav", false));
    EXPECT_TRUE(player->IsPlaying());
}

}  // namespace
