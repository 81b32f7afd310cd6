#pragma once
// Builds small WAV images and files for the sound tests.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace wave_fixture {

using Bytes = std::vector<uint8_t>;

inline void Put32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void Put16(Bytes& out, uint32_t value) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void PutId(Bytes& out, const char* id) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}

inline void Append(Bytes& out, const Bytes& more) {
    for (uint8_t byte : more) out.push_back(byte);
}

// A chunk with its id, body size and body, padded to an even length.
inline Bytes Chunk(const char* id, const Bytes& body) {
    Bytes out;
    PutId(out, id);
    Put32(out, static_cast<uint32_t>(body.size()));
    Append(out, body);
    if (body.size() % 2 != 0) out.push_back(0);
    return out;
}

inline Bytes FormatBody(int tag, int channels, int rate, int bits) {
    Bytes body;
    Put16(body, static_cast<uint32_t>(tag));
    Put16(body, static_cast<uint32_t>(channels));
    Put32(body, static_cast<uint32_t>(rate));
    Put32(body, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(body, static_cast<uint32_t>(channels * bits / 8));
    Put16(body, static_cast<uint32_t>(bits));
    return body;
}

// The extensible form of a format: tag 0xFFFE, then the valid bits, a channel mask and the
// sub-format GUID whose first two bytes are `subFormat` (1 PCM, 3 float).
inline Bytes ExtensibleFormatBody(int subFormat, int channels, int rate, int bits) {
    Bytes body = FormatBody(0xFFFE, channels, rate, bits);
    Put16(body, 22);  // bytes after this field
    Put16(body, static_cast<uint32_t>(bits));
    Put32(body, channels == 2 ? 3u : 4u);
    const uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    Put16(body, static_cast<uint32_t>(subFormat));
    for (uint8_t byte : guidTail) body.push_back(byte);
    return body;
}

// 16-bit mono sine of `frames` frames at `rate`.
inline Bytes ToneBody(int frames, int rate = 22050, double frequency = 440.0) {
    Bytes body;
    for (int i = 0; i < frames; ++i) {
        const double value = 16000.0 * std::sin(2.0 * 3.141592653589793 * frequency * i / rate);
        Put16(body, static_cast<uint32_t>(static_cast<int16_t>(value)));
    }
    return body;
}

// "RIFF", the size of what follows, "WAVE", then the chunks.
inline Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes inner;
    PutId(inner, "WAVE");
    for (const Bytes& chunk : chunks) Append(inner, chunk);
    Bytes out;
    PutId(out, "RIFF");
    Put32(out, static_cast<uint32_t>(inner.size()));
    Append(out, inner);
    return out;
}

// A 16-bit mono PCM tone of `frames` frames at 22050 Hz.
inline Bytes ToneWave(int frames) {
    return Riff({Chunk("fmt ", FormatBody(1, 1, 22050, 16)), Chunk("data", ToneBody(frames))});
}

// Writes through a temporary file and a rename: the tests of one program share a working
// directory and may run at the same time, so a reader sees a whole file or none.
inline void WriteFile(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    std::ofstream(temporary, std::ios::binary) << bytes;
    std::rename(temporary.c_str(), path.c_str());
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

inline void WriteText(const std::string& path, const std::string& text) { WriteFile(path, text); }

}  // namespace wave_fixture
