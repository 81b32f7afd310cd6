/*
 * Loads a WAV file through cLomar_WAVE, derives a PCM format from it, and puts the whole data
 * chunk into one static buffer. Each play gets its own voice buffer made from that static buffer
 * and attached to one of the manager's voices. voicesInUse counts attached voices against
 * maximumVoices: AttachBuffer raises it and StopVoice lowers it, so each successful Play or
 * Attach3D needs exactly one StopVoice. The static level functions turn the manager's 0..127
 * volume and -127..127 pan into hundredths of a decibel.
 */
#include "foundation/app/sound_sample.h"

#include "foundation/app/sound_voice.h"
#include "foundation/app/wave.h"
#include "foundation/base/errors.h"

#include <algorithm>

namespace {

sOrlen_WAVE_FORMAT FormatOf(const cLomar_WAVE& wave) {
    sOrlen_WAVE_FORMAT format{};
    // The tag is always PCM; extraSize stays 0 from the value initialisation.
    format.formatTag = 1;
    format.channels = static_cast<uint16_t>(wave.GetChannels());
    format.samplesPerSecond = static_cast<uint32_t>(wave.GetSampleRate());
    format.bitsPerSample = static_cast<uint16_t>(wave.GetBitsPerSample());
    // In 64 bits: a file may name any 16-bit sample size and channel count.
    const uint64_t bitsPerFrame = uint64_t(format.bitsPerSample) * format.channels;
    // For 16-bit stereo at 44100, 32 bits per frame give blockAlign 4 and 176400 bytes per second.
    format.blockAlign = static_cast<uint16_t>(bitsPerFrame / 8);
    format.averageBytesPerSecond = static_cast<uint32_t>(bitsPerFrame * format.samplesPerSecond / 8);
    return format;
}

}  // namespace

cOrlen_SOUND_SAMPLE::cOrlen_SOUND_SAMPLE(const char* fileName, int maximumVoices) : maximumVoices(maximumVoices) {
    const cLomar_WAVE wave(fileName);
    format = FormatOf(wave);
    dataSize = static_cast<int32_t>(wave.GetDataSize());
    const audio::PcmFormat pcm{format.channels, static_cast<int>(format.samplesPerSecond), format.bitsPerSample};
    buffer = audio::StaticBuffer::Create(pcm, wave.GetData(), wave.GetDataSize());
    if (!buffer) FatalError("", 0, "Failed to create soundbuffer for wav: '%s'", fileName);
}

cOrlen_SOUND_SAMPLE::~cOrlen_SOUND_SAMPLE() = default;

bool cOrlen_SOUND_SAMPLE::AttachBuffer(cOrlen_SOUND_VOICE& voice, int voiceIndex) {
    // A maximumVoices of 0 or less refuses every play.
    if (voicesInUse >= maximumVoices) return false;
    voice.buffer = std::make_unique<audio::VoiceBuffer>(*buffer, voiceIndex);
    voice.positional = false;
    // The range is copied when the voice is attached, so a later SetRange leaves voices already
    // playing unchanged.
    voice.range = range;
    ++voicesInUse;
    return true;
}

bool cOrlen_SOUND_SAMPLE::Play(cOrlen_SOUND_VOICE& voice, int voiceIndex, int volume, int pan) {
    if (!AttachBuffer(voice, voiceIndex)) return false;
    // Volume 127 and pan 0 skip their calls, leaving the new buffer at its starting level.
    if (volume != 127) voice.buffer->SetVolume(VolumeToLevel(volume));
    if (pan != 0) voice.buffer->SetPan(PanToLevel(pan));
    voice.buffer->Play(loop);
    return true;
}

bool cOrlen_SOUND_SAMPLE::Attach3D(cOrlen_SOUND_VOICE& voice, int voiceIndex) {
    return AttachBuffer(voice, voiceIndex);
}

void cOrlen_SOUND_SAMPLE::StopVoice(cOrlen_SOUND_VOICE& voice) {
    voice.Clear();
    // This pairs with the increment in AttachBuffer.
    --voicesInUse;
}

// In 64 bits so that no argument overflows; a result out of the buffer's range is refused there.
int cOrlen_SOUND_SAMPLE::VolumeToLevel(int volume) {
    // 127 gives 0; 64 gives -630000 / 127 = -4960.6, which truncates to -4960; 0 gives -10000;
    // volumes above 127 give positive levels.
    return static_cast<int>(std::clamp<int64_t>((int64_t{volume} * 10000 - 1270000) / 127, INT32_MIN, INT32_MAX));
}

int cOrlen_SOUND_SAMPLE::PanToLevel(int pan) {
    // 127 gives 10000, -127 gives -10000, and 64 gives 640000 / 127, which truncates to 5039.
    return static_cast<int>(std::clamp<int64_t>(int64_t{pan} * 10000 / 127, INT32_MIN, INT32_MAX));
}
