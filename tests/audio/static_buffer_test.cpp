/*
 * Tests the mixer-side audio buffers. StaticBuffer::Create either converts PCM data into mixer
 * frames or refuses it. A VoiceBuffer plays a StaticBuffer with range-checked level and pan.
 * GainFromLevel turns a level in hundredths of a decibel into a linear gain.
 */
#include "platform/audio/static_buffer.h"

#include "platform/audio/mixer.h"
#include "platform/audio/voice_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class StaticBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test acquires the mixer and at least four voices, and releases the mixer
        // afterwards.
        ASSERT_TRUE(audio::AcquireMixer());
        ASSERT_GE(audio::AllocateVoices(4), 4);
    }
    void TearDown() override { audio::ReleaseMixer(); }
};

TEST_F(StaticBufferTest, ConvertsSupportedFormatsToMixerFrames) {
    const struct {
        audio::PcmFormat format;
        uint32_t bytes;
        // Frames after conversion to the mixer rate, which these cases imply is 44100: 22050 Hz
        // doubles and 11025 Hz quadruples. For 2 channels at 11025 Hz, 4410 bytes hold 1102 whole
        // frames, which become 4408 after conversion, within the tolerance of 2.
        uint32_t mixedFrames;
    } cases[] = {
        {{1, 44100, 16}, 882, 441},   // 441 frames, no conversion
        {{2, 44100, 16}, 1765, 441},  // a partial frame at the end is dropped
        {{1, 22050, 8}, 2205, 4410},  // unsigned 8-bit at half the rate
        {{2, 11025, 16}, 4410, 4410},
    };
    for (const auto& c : cases) {
        // 0x80 is silence for unsigned 8-bit samples.
        const std::vector<uint8_t> data(c.bytes, 0x80);
        const auto buffer = audio::StaticBuffer::Create(c.format, data.data(), c.bytes);
        ASSERT_NE(buffer, nullptr) << c.format.channels << "x" << c.format.bitsPerSample << "@"
                                   << c.format.samplesPerSecond;
        EXPECT_NEAR(buffer->GetMixedFrames(), c.mixedFrames, 2u) << c.format.samplesPerSecond;
    }
}

TEST_F(StaticBufferTest, RefusesUnsupportedFormatsAndEmptyData) {
    const std::vector<uint8_t> data(1024, 0);
    // Rates of 50 and 300000 are outside the accepted range, and 3 bytes are less than one 4-byte
    // stereo frame.
    const struct {
        const char* name;
        audio::PcmFormat format;
        uint32_t bytes;
    } cases[] = {
        {"24-bit", {1, 44100, 24}, 1024},     {"no bits", {1, 44100, 0}, 1024},
        {"3 channels", {3, 44100, 16}, 1024}, {"no channels", {0, 44100, 16}, 1024},
        {"rate 50", {1, 50, 16}, 1024},       {"rate 300000", {1, 300000, 16}, 1024},
        {"no data", {1, 44100, 16}, 0},       {"less than a frame", {2, 44100, 16}, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(audio::StaticBuffer::Create(c.format, data.data(), c.bytes), nullptr) << c.name;
}

TEST_F(StaticBufferTest, VoiceRefusesLevelsOutOfRangeAndStopsWhenReleased) {
    const std::vector<uint8_t> data(44100 * 2, 0);
    const auto sample = audio::StaticBuffer::Create({1, 44100, 16}, data.data(), static_cast<uint32_t>(data.size()));
    ASSERT_NE(sample, nullptr);
    auto voice = std::make_unique<audio::VoiceBuffer>(*sample, 0);
    EXPECT_FALSE(voice->IsPlaying());
    // Volume must lie between -10000 and 0, and pan between -10000 and 10000. A refused value
    // leaves the previous one in place.
    EXPECT_TRUE(voice->SetVolume(-2500));
    EXPECT_FALSE(voice->SetVolume(1));
    EXPECT_FALSE(voice->SetVolume(-10001));
    EXPECT_EQ(voice->GetVolume(), -2500);
    EXPECT_TRUE(voice->SetPan(10000));
    EXPECT_FALSE(voice->SetPan(-10001));
    EXPECT_EQ(voice->GetPan(), 10000);
    ASSERT_TRUE(voice->Play(true));
    EXPECT_TRUE(voice->IsPlaying());
    // Destroying the voice stops it, and a new voice on the same sample starts stopped.
    voice.reset();
    EXPECT_FALSE(audio::VoiceBuffer(*sample, 0).IsPlaying());
}

TEST(Mixer, GainFromLevel) {
    EXPECT_FLOAT_EQ(audio::GainFromLevel(0), 1.0f);
    EXPECT_FLOAT_EQ(audio::GainFromLevel(-2000), 0.1f);
    // The gain is 10^(level / 2000): -2000 gives 0.1 and -600 gives 10^-0.3, about 0.501. Levels
    // of -10000 and below give exactly 0.
    EXPECT_NEAR(audio::GainFromLevel(-600), 0.501f, 0.001f);
    EXPECT_EQ(audio::GainFromLevel(-10000), 0.0f);
    EXPECT_EQ(audio::GainFromLevel(-20000), 0.0f);
}

}  // namespace
