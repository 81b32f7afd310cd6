// A machine whose sound device cannot be opened: the mixer falls back to the dummy driver and
// writes one line of its own, none of the sound library's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/mixer.h"

namespace {

TEST(MissingSoundDevice, OneLineOfOurOwn) {
    // ALSA with a device name that exists nowhere fails the same way a machine without a card does.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "vardle_missing_device", 1);
    testing::internal::CaptureStderr();
    const bool opened = audio::AcquireMixer();
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened);
    audio::ReleaseMixer();
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    EXPECT_TRUE(printed.starts_with("audio: no audio device (")) << printed;
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
}

}  // namespace
