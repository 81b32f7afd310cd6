#pragma once
#include <atomic>
#include <cstdint>

namespace audio {

class StaticBuffer;

// One voice: a static buffer played on its own mixer channel, with its own volume, pan and
// looping, the stand-in for a duplicated sound buffer. A new voice buffer is stopped, at full
// volume (0) and centred (pan 0). Destroying it stops the channel.
class VoiceBuffer {
public:
    static constexpr int32_t kUnityGain = 1 << 15;

    // `channel` is the voice index (0 .. AllocateVoices - 1); `source` must outlive this buffer.
    VoiceBuffer(const StaticBuffer& source, int channel);
    ~VoiceBuffer();
    VoiceBuffer(const VoiceBuffer&) = delete;
    VoiceBuffer& operator=(const VoiceBuffer&) = delete;

    // Level in hundredths of a decibel, -10000..0; false (unchanged) outside that range.
    bool SetVolume(int level);
    int GetVolume() const { return volume; }
    // Hundredths of a decibel, -10000..10000; false (unchanged) outside that range. A positive
    // pan attenuates the left channel by that much, a negative pan the right by its magnitude.
    bool SetPan(int pan);
    int GetPan() const { return pan; }

    // Plays from the start; `loop` repeats until stopped. False when the mixer refused.
    bool Play(bool loop);
    void Stop();
    bool IsPlaying() const;

private:
    void UpdateGains();
    static void ApplyGains(int channel, void* stream, int length, void* self);

    const StaticBuffer& source;
    int channel;
    int volume = 0;
    int pan = 0;
    // Channel gains in 1/32768 units (32768 = unchanged), read by the mixing thread.
    std::atomic<int32_t> gainLeft{kUnityGain};
    std::atomic<int32_t> gainRight{kUnityGain};
};

}  // namespace audio
