#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace audio {

// Layout of uncompressed PCM sample data.
struct PcmFormat {
    int channels = 0;          // 1 or 2
    int samplesPerSecond = 0;  // frames per second, 100..200000
    int bitsPerSample = 0;     // 8 (unsigned) or 16 (signed little-endian)
};

// A whole sample held once, converted to the mixer's format: the stand-in for a static sound
// buffer. Voices play it without copying (see VoiceBuffer).
class StaticBuffer {
public:
    // Null when the format is not supported, the data holds no whole frame, or no mixer is open.
    static std::unique_ptr<StaticBuffer> Create(const PcmFormat& format, const uint8_t* data, uint32_t size);
    ~StaticBuffer();
    StaticBuffer(const StaticBuffer&) = delete;
    StaticBuffer& operator=(const StaticBuffer&) = delete;

    Mix_Chunk* GetChunk() const { return chunk; }
    uint32_t GetMixedFrames() const;  // length in frames at the mixer's rate

private:
    StaticBuffer() = default;

    std::vector<uint8_t> mixed;  // 16-bit stereo frames at the mixer's rate
    Mix_Chunk* chunk = nullptr;  // refers to `mixed`
};

}  // namespace audio
