/*
 * Turns raw PCM into a sound chunk the mixer can play. The data is converted with SDL's audio
 * converter to 16-bit stereo at the mixer's rate, and the result is kept in `mixed`.
 * Mix_QuickLoad_RAW then builds the chunk over those bytes without copying them, so `mixed` must
 * stay unchanged for as long as the chunk lives.
 */
#include "platform/audio/static_buffer.h"

#include "platform/audio/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>

namespace audio {
namespace {

constexpr int kMixFrameBytes = 4;  // 16-bit stereo

bool IsSupported(const PcmFormat& format) {
    return (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) && format.samplesPerSecond >= 100 &&
           format.samplesPerSecond <= 200000;
}

SDL_AudioFormat SourceFormat(const PcmFormat& format) { return format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB; }

// Converts whole frames of `data` to the mixer's format; empty on failure.
std::vector<uint8_t> ConvertToMixFormat(const PcmFormat& format, const uint8_t* data, uint32_t size) {
    // Example: 16-bit stereo gives 4 bytes per frame, so 10 bytes of data leave 8 usable and the
    // trailing 2 are dropped.
    const uint32_t frameBytes = static_cast<uint32_t>(format.channels * format.bitsPerSample / 8);
    const uint32_t usable = size - size % frameBytes;
    SDL_AudioCVT cvt;
    if (usable == 0 || SDL_BuildAudioCVT(&cvt, SourceFormat(format), static_cast<Uint8>(format.channels),
                                         format.samplesPerSecond, AUDIO_S16SYS, kMixChannels, kMixRate) < 0) {
        return {};
    }
    // SDL converts in place and may need len_mult times the input. This check keeps that product
    // within int, which is the type of cvt.len.
    if (usable > static_cast<uint32_t>(INT_MAX / cvt.len_mult)) return {};
    std::vector<uint8_t> converted(static_cast<size_t>(usable) * static_cast<size_t>(cvt.len_mult));
    std::copy(data, data + usable, converted.begin());
    cvt.buf = converted.data();
    cvt.len = static_cast<int>(usable);
    // When the source already matches the mixer's format, needed is zero and the copied bytes are
    // used as they are.
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return {};
    converted.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : usable);
    // Trimmed to whole 4-byte frames, so GetMixedFrames and the voices only ever see complete
    // frames.
    converted.resize(converted.size() - converted.size() % kMixFrameBytes);
    return converted;
}

}  // namespace

std::unique_ptr<StaticBuffer> StaticBuffer::Create(const PcmFormat& format, const uint8_t* data, uint32_t size) {
    if (!IsSupported(format) || data == nullptr) return nullptr;
    std::unique_ptr<StaticBuffer> buffer(new StaticBuffer());
    buffer->mixed = ConvertToMixFormat(format, data, size);
    // A conversion that failed or yielded nothing makes Create return null.
    if (buffer->mixed.empty()) return nullptr;
    buffer->chunk = Mix_QuickLoad_RAW(buffer->mixed.data(), static_cast<Uint32>(buffer->mixed.size()));
    if (buffer->chunk == nullptr) return nullptr;
    return buffer;
}

StaticBuffer::~StaticBuffer() {
    if (chunk != nullptr) Mix_FreeChunk(chunk);  // also halts every voice still playing it
}

uint32_t StaticBuffer::GetMixedFrames() const { return static_cast<uint32_t>(mixed.size() / kMixFrameBytes); }

}  // namespace audio
