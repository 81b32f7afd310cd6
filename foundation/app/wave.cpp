#include "foundation/app/wave.h"

#include "foundation/base/errors.h"
#include "foundation/base/file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kRiffHeaderSize = 12;     // "RIFF", size, "WAVE"
constexpr uint32_t kChunkHeaderSize = 8;     // id, body size
constexpr uint32_t kMinimumFormatSize = 14;  // up to the block align field
constexpr int kFormatPcm = 1;
constexpr int kFormatExtensible = 0xFFFE;       // the real format is the sub-format GUID
constexpr uint32_t kExtensibleFormatSize = 40;  // up to the end of the sub-format GUID
constexpr uint32_t kSubFormatOffset = 24;
// The sub-format GUID of PCM (its first two bytes are the PCM format tag).
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint32_t ReadLittle32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool HasId(const uint8_t* bytes, const char* id) { return std::memcmp(bytes, id, 4) == 0; }

// Reads the whole file; empty (size 0) when it cannot be read.
std::unique_ptr<uint8_t[]> ReadImage(const char* fileName, uint32_t& size) {
    size = 0;
    cLomar_FILE file(fileName, FILE_READ);
    const int length = file.GetLength();
    if (length <= 0) return nullptr;
    std::unique_ptr<uint8_t[]> image(new uint8_t[static_cast<size_t>(length)]);
    if (!file.ReadData(image.get(), length)) return nullptr;
    size = static_cast<uint32_t>(length);
    return image;
}

}  // namespace

cLomar_WAVE::cLomar_WAVE(const char* fileName) {
    if (!FileExists(fileName)) {
        ErrorBox("", 0, "Soundfile not found: '%s'", fileName);
        return;
    }
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> fileImage = ReadImage(fileName, size);
    if (!Parse(std::move(fileImage), size)) FatalError("", 0, "Unknown sound file format: '%s'", fileName);
}

cLomar_WAVE::~cLomar_WAVE() = default;

bool cLomar_WAVE::Parse(std::unique_ptr<uint8_t[]> fileImage, uint32_t size) {
    image = std::move(fileImage);
    imageSize = image ? size : 0;
    format = data = nullptr;
    formatSize = dataSize = 0;
    if (imageSize < kRiffHeaderSize || !HasId(image.get(), "RIFF") || !HasId(image.get() + 8, "WAVE")) return false;
    // The chunks end where the RIFF size says, but never beyond the image.
    const uint64_t riffEnd = uint64_t{8} + ReadLittle32(image.get() + 4);
    if (!FindChunks(static_cast<uint32_t>(std::min<uint64_t>(riffEnd, imageSize)))) return false;
    return IsPcm();
}

// PCM: format tag 1, or the extensible tag with the PCM sub-format.
bool cLomar_WAVE::IsPcm() const {
    const int tag = FormatField16(0);
    if (tag == kFormatPcm) return true;
    return tag == kFormatExtensible && formatSize >= kExtensibleFormatSize &&
           std::memcmp(format + kSubFormatOffset, kPcmSubFormat, sizeof kPcmSubFormat) == 0;
}

// Walks the chunks from offset 12 to `end`; a chunk whose body would pass `end` ends the walk.
bool cLomar_WAVE::FindChunks(uint32_t end) {
    uint64_t offset = kRiffHeaderSize;
    while (offset + kChunkHeaderSize <= end) {
        const uint8_t* header = image.get() + offset;
        const uint32_t bodySize = ReadLittle32(header + 4);
        const uint64_t bodyOffset = offset + kChunkHeaderSize;
        if (bodyOffset + bodySize > end) return false;
        const uint8_t* body = header + kChunkHeaderSize;
        if (format == nullptr && HasId(header, "fmt ")) {
            if (bodySize < kMinimumFormatSize) return false;
            format = body;
            formatSize = bodySize;
        } else if (dataSize == 0 && HasId(header, "data")) {
            data = body;
            dataSize = bodySize;
        }
        if (format != nullptr && data != nullptr) return true;
        offset = bodyOffset + bodySize + (bodySize & 1u);
    }
    return false;
}

int cLomar_WAVE::GetSampleRate() const {
    if (format == nullptr || formatSize < 8) return 0;
    return static_cast<int>(ReadLittle32(format + 4));
}

int cLomar_WAVE::FormatField16(uint32_t offset) const {
    if (format == nullptr || offset + 2 > formatSize) return 0;
    return format[offset] | format[offset + 1] << 8;
}
