#include "platform/audio/voice_buffer.h"

#include "platform/audio/mixer.h"
#include "platform/audio/static_buffer.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>

namespace audio {

VoiceBuffer::VoiceBuffer(const StaticBuffer& source, int channel) : source(source), channel(channel) {}

VoiceBuffer::~VoiceBuffer() {
    Stop();
}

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

void VoiceBuffer::UpdateGains() {
    gainLeft.store(GainFromLevel(volume - std::max(pan, 0)), std::memory_order_relaxed);
    gainRight.store(GainFromLevel(volume + std::min(pan, 0)), std::memory_order_relaxed);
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

void VoiceBuffer::Stop() {
    Mix_HaltChannel(channel);
}

bool VoiceBuffer::IsPlaying() const {
    return Mix_Playing(channel) != 0;
}

// Mixing thread: scales one channel's 16-bit stereo frames by the voice's two gains.
void VoiceBuffer::ApplyGains(int, void* stream, int length, void* self) {
    const VoiceBuffer* voice = static_cast<const VoiceBuffer*>(self);
    const float left = voice->gainLeft.load(std::memory_order_relaxed);
    const float right = voice->gainRight.load(std::memory_order_relaxed);
    int16_t* samples = static_cast<int16_t*>(stream);
    const int count = length / static_cast<int>(sizeof(int16_t));
    for (int i = 0; i + 1 < count; i += 2) {
        samples[i] = static_cast<int16_t>(static_cast<float>(samples[i]) * left);
        samples[i + 1] = static_cast<int16_t>(static_cast<float>(samples[i + 1]) * right);
    }
}

}  // namespace audio
