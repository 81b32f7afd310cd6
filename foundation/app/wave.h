#pragma once
#include <cstdint>
#include <memory>

// A WAV file held in memory while a sample is built: the first "fmt " chunk and the first
// non-empty "data" chunk of a RIFF/WAVE image. Only PCM is accepted: format tag 1, or the
// extensible tag (0xFFFE) whose sub-format is PCM.
class cLomar_WAVE {
public:
    // A missing file shows the box "Soundfile not found: '%s'" and leaves the record empty;
    // a file that is not a PCM RIFF/WAVE image is fatal: "Unknown sound file format: '%s'".
    explicit cLomar_WAVE(const char* fileName);
    // An empty record (no format, no data).
    cLomar_WAVE() = default;
    ~cLomar_WAVE();
    cLomar_WAVE(const cLomar_WAVE&) = delete;
    cLomar_WAVE& operator=(const cLomar_WAVE&) = delete;

    // Takes ownership of a file image and finds its chunks; false when it is not a PCM
    // RIFF/WAVE image with both chunks inside the image.
    bool Parse(std::unique_ptr<uint8_t[]> fileImage, uint32_t size);

    const uint8_t* GetData() const { return data; }
    uint32_t GetDataSize() const { return dataSize; }
    // Fields of the format chunk; 0 when there is none or the field lies beyond the chunk.
    int GetChannels() const { return FormatField16(2); }
    int GetSampleRate() const;
    int GetBitsPerSample() const { return FormatField16(14); }

private:
    int FormatField16(uint32_t offset) const;
    bool IsPcm() const;
    bool FindChunks(uint32_t end);

    const uint8_t* format = nullptr;  // body of the format chunk, inside the image
    uint32_t formatSize = 0;          // bytes
    const uint8_t* data = nullptr;    // body of the data chunk, inside the image
    uint32_t dataSize = 0;            // bytes
    std::unique_ptr<uint8_t[]> image;
    uint32_t imageSize = 0;
};
