// What the mixer actually produces, recorded by SDL's disk audio driver.
#include "foundation/app/sound_manager.h"

#include "platform/system/clock.h"
#include "tests/app/wave_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace wave_fixture;

struct sChannelEnergy {
    double left = 0.0;
    double right = 0.0;
};

// Sum of squares of each channel of a 16-bit stereo recording.
sChannelEnergy MeasureRecording(const char* path) {
    std::ifstream file(path, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    sChannelEnergy energy;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        const double left = static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8);
        const double right = static_cast<int16_t>(bytes[i + 2] | bytes[i + 3] << 8);
        energy.left += left * left;
        energy.right += right * right;
    }
    return energy;
}

// Plays the tone with the pan for a moment and returns what reached each channel.
sChannelEnergy RecordPlay(int pan) {
    const std::string recording = "mix" + std::to_string(pan) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    WriteFile("tone.wav", ToneWave(22050));
    CreateSoundManager(nullptr, 10, 4);
    cOrlen_SOUND_MANAGER* sound = cOrlen_SOUND_MANAGER::GetInstance();
    sound->LoadSample(0, "tone.wav", 1, 0.0f, false);
    EXPECT_GE(sound->Play2D(0, 127, pan), 0);
    platform::SleepMs(300);
    DestroySoundManager();  // closes the device and its file
    return MeasureRecording(recording.c_str());
}

TEST(SoundMix, PanPutsTheEnergyInOneChannel) {
    const sChannelEnergy right = RecordPlay(127);
    EXPECT_GT(right.right, 1e9);
    EXPECT_LT(right.left, right.right * 1e-6);
    const sChannelEnergy left = RecordPlay(-127);
    EXPECT_GT(left.left, 1e9);
    EXPECT_LT(left.right, left.left * 1e-6);
}

TEST(SoundMix, PanAttenuatesTheOppositeChannelByItsLevel) {
    // Pan 64 is 5039 hundredths of a decibel on the left: an amplitude of 10^(-5039/2000).
    const sChannelEnergy energy = RecordPlay(64);
    ASSERT_GT(energy.right, 1e9);
    const double amplitudeRatio = std::sqrt(energy.left / energy.right);
    EXPECT_NEAR(amplitudeRatio, std::pow(10.0, -5039 / 2000.0), 0.0005);
}

}  // namespace
