#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/static_buffer.h"

class cOrlen_SOUND_VOICE;

// The format a sample is played with, laid out like the 18-byte PCM wave format header.
#pragma pack(push, 1)
struct sOrlen_WAVE_FORMAT {
    uint16_t formatTag;  // 1: PCM
    uint16_t channels;
    uint32_t samplesPerSecond;
    uint32_t averageBytesPerSecond;  // bits * rate * channels / 8
    uint16_t blockAlign;             // bits * channels / 8
    uint16_t bitsPerSample;
    uint16_t extraSize;  // 0
};
#pragma pack(pop)

// One loaded sound: the whole data chunk of a WAV file in one static buffer, and how many
// voices may play it at once.
class cOrlen_SOUND_SAMPLE {
public:
    // Loads the WAV file; a buffer that cannot be made is fatal:
    // "Failed to create soundbuffer for wav: '%s'".
    cOrlen_SOUND_SAMPLE(const char* fileName, int maximumVoices);
    ~cOrlen_SOUND_SAMPLE();
    cOrlen_SOUND_SAMPLE(const cOrlen_SOUND_SAMPLE&) = delete;
    cOrlen_SOUND_SAMPLE& operator=(const cOrlen_SOUND_SAMPLE&) = delete;

    // Starts the sample on the voice (mixer channel `voiceIndex`) with volume 0..127 and pan
    // -127..127, looping when the loop flag is set. False at the voice limit.
    bool Play(cOrlen_SOUND_VOICE& voice, int voiceIndex, int volume, int pan);
    // Gives the voice a buffer of this sample without starting it. False at the voice limit.
    bool Attach3D(cOrlen_SOUND_VOICE& voice, int voiceIndex);
    // Releases the voice's buffer and frees the voice.
    void StopVoice(cOrlen_SOUND_VOICE& voice);

    // Hundredths of a decibel for a volume 0..127: 127 gives 0, 64 gives -4960, 0 gives -10000.
    static int VolumeToLevel(int volume);
    // Hundredths of a decibel for a pan -127..127.
    static int PanToLevel(int pan);

    void SetLoop(bool value) { loop = value; }
    bool GetLoop() const { return loop; }
    void SetRange(float value) { range = value; }
    float GetRange() const { return range; }
    int GetVoicesInUse() const { return voicesInUse; }
    const sOrlen_WAVE_FORMAT& GetFormat() const { return format; }

private:
    bool AttachBuffer(cOrlen_SOUND_VOICE& voice, int voiceIndex);

    int maximumVoices;
    int voicesInUse = 0;
    std::unique_ptr<audio::StaticBuffer> buffer;
    int32_t dataSize = 0;  // bytes of the data chunk
    sOrlen_WAVE_FORMAT format{};
    bool loop = false;
    float range = 0.0f;  // audible distance of positional plays, world units
};
