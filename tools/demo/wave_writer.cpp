/*
 * Builds a WAVE file with a 44-byte header in memory, field by field in little-endian order, then
 * writes it with a single fwrite.
 */
#include "tools/demo/wave_writer.h"

#include <cstdio>

namespace {

// Appends the low `size` bytes of value, least significant byte first.
void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int size) {
    for (int index = 0; index < size; ++index) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * index)));
    }
}

void PutText(std::vector<uint8_t>& bytes, const char* text) { bytes.insert(bytes.end(), text, text + 4); }

}  // namespace

bool WriteWaveFile(const char* path, int channels, int sampleRate, const std::vector<int16_t>& samples) {
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
    std::vector<uint8_t> bytes;
    PutText(bytes, "RIFF");
    // The RIFF size counts everything after this field: 4 for "WAVE", 24 for the fmt chunk and 8
    // for the data header, so 36 plus the sample bytes.
    PutLittleEndian(bytes, 36 + dataSize, 4);
    PutText(bytes, "WAVE");
    PutText(bytes, "fmt ");
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 1, 2);  // PCM
    PutLittleEndian(bytes, static_cast<uint32_t>(channels), 2);
    PutLittleEndian(bytes, static_cast<uint32_t>(sampleRate), 4);
    PutLittleEndian(bytes, static_cast<uint32_t>(sampleRate) * blockAlign, 4);
    PutLittleEndian(bytes, blockAlign, 2);
    PutLittleEndian(bytes, 16, 2);
    PutText(bytes, "data");
    PutLittleEndian(bytes, dataSize, 4);
    for (int16_t sample : samples) {
        // The cast keeps a negative sample's two's-complement bits; -2 is written as FE FF.
        PutLittleEndian(bytes, static_cast<uint16_t>(sample), 2);
    }
    FILE* file = fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and a close failure also returns false.
    return fclose(file) == 0 && written;
}
