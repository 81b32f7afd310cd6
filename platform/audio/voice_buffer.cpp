#include "platform/audio/voice_buffer.h"

#include "platform/audio/mixer.h"
#include "platform/audio/static_buffer.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace audio {

VoiceBuffer::VoiceBuffer(const StaticBuffer& source, int channel) : source(source), channel(channel) {}

VoiceBuffer::~VoiceBuffer() { Stop(); }

bool VoiceBuffer::SetVolume(int level) {
    if (level < kSilence || level > 0) return false;
    volume = level;
    UpdateGains();
    return true;
}

bool VoiceBuffer::SetPan(int newPan) {
    if (newPan < kPanLeft || newPan > kPanRight) return false;
    pan = newPan;
    UpdateGains();
    return true;
}

namespace {

int32_t FixedGain(int level) {
    return static_cast<int32_t>(std::lround(GainFromLevel(level) * VoiceBuffer::kUnityGain));
}

}  // namespace

void VoiceBuffer::UpdateGains() {
    gainLeft.store(FixedGain(volume - std::max(pan, 0)), std::memory_order_relaxed);
    gainRight.store(FixedGain(volume + std::min(pan, 0)), std::memory_order_relaxed);
}

bool VoiceBuffer::Play(bool loop) {
    // The channel is idle between the halt and the play, so the gain effect is in place before
    // the first frame is mixed; the mixer removes it when the channel finishes.
    Mix_HaltChannel(channel);
    if (Mix_RegisterEffect(channel, &VoiceBuffer::ApplyGains, nullptr, this) == 0) return false;
    if (Mix_PlayChannel(channel, source.GetChunk(), loop ? -1 : 0) == channel) return true;
    Mix_UnregisterAllEffects(channel);
    return false;
}

void VoiceBuffer::Stop() { Mix_HaltChannel(channel); }

bool VoiceBuffer::IsPlaying() const { return Mix_Playing(channel) != 0; }

namespace {

constexpr int kBlockFrames = 8;  // frames scaled per block: a fixed count the compiler vectorises

// Scales 16-bit stereo frames by two gains in 1/32768 units. Gains are at most kUnityGain, so
// each product fits in 32 bits and each result in 16.
void ScaleFrames(int16_t* samples, int frames, int32_t left, int32_t right) {
    int frame = 0;
    for (; frame + kBlockFrames <= frames; frame += kBlockFrames) {
        int16_t* block = samples + 2 * frame;
        for (int i = 0; i < 2 * kBlockFrames; i += 2) {
            block[i] = static_cast<int16_t>((block[i] * left) >> 15);
            block[i + 1] = static_cast<int16_t>((block[i + 1] * right) >> 15);
        }
    }
    for (; frame < frames; ++frame) {
        samples[2 * frame] = static_cast<int16_t>((samples[2 * frame] * left) >> 15);
        samples[2 * frame + 1] = static_cast<int16_t>((samples[2 * frame + 1] * right) >> 15);
    }
}

}  // namespace

// Mixing thread: applies the voice's gains to the channel's frames before they are mixed.
void VoiceBuffer::ApplyGains(int, void* stream, int length, void* self) {
    const VoiceBuffer* voice = static_cast<const VoiceBuffer*>(self);
    ScaleFrames(static_cast<int16_t*>(stream), length / 4, voice->gainLeft.load(std::memory_order_relaxed),
                voice->gainRight.load(std::memory_order_relaxed));
}

}  // namespace audio
