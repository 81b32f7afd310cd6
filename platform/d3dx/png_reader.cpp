#include <png.h>

#include "platform/d3dx/image_internal.h"

namespace d3dx {

namespace {

// True when no chunk claims more bytes than the file has left. libpng allocates a chunk's
// declared length before it reads the chunk, so a few bytes could otherwise ask for gigabytes.
bool ChunksFitTheFile(const uint8_t* bytes, size_t size) {
    constexpr size_t kSignature = 8, kHeader = 8, kCrc = 4;
    for (size_t at = kSignature; at + kHeader <= size;) {
        const uint32_t length = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                                uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
        const size_t left = size - at - kHeader;
        if (left < kCrc || length > left - kCrc) return false;
        at += kHeader + length + kCrc;
    }
    return true;
}

}  // namespace

// Through libpng's simplified reader: colour images become A8R8G8B8 (X8R8G8B8 without alpha),
// grey ones L8 (A8L8 with alpha). libpng checks the file; its errors come back as a failed read.
Result DecodePng(const void* data, size_t size, Image* image, std::string* why) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (data && size > 8 && !ChunksFitTheFile(static_cast<const uint8_t*>(data), size))
        return Refuse(image, why, Result::kInvalidData, "PNG chunk longer than the file");
    if (!data || !png_image_begin_read_from_memory(&png, data, size)) {
        Result r = Refuse(image, why, Result::kInvalidData, "PNG header not readable");
        if (why && png.message[0]) *why = std::string("PNG: ") + png.message;
        png_image_free(&png);
        return r;
    }
    if (png.width == 0 || png.height == 0 || png.width > kMaxImageEdge || png.height > kMaxImageEdge) {
        png_image_free(&png);
        return Refuse(image, why, Result::kInvalidData, "PNG size out of range");
    }
    bool alpha = png.format & PNG_FORMAT_FLAG_ALPHA;
    bool color = png.format & PNG_FORMAT_FLAG_COLOR;
    Format format = color ? (alpha ? Format::A8R8G8B8 : Format::X8R8G8B8) : (alpha ? Format::A8L8 : Format::L8);
    png.format = color ? PNG_FORMAT_BGRA : (alpha ? PNG_FORMAT_GA : PNG_FORMAT_GRAY);
    Image result;
    result.format = format;
    result.levels.push_back(MakeLevel(format, png.width, png.height));
    ImageLevel& level = result.levels[0];
    if (!png_image_finish_read(&png, nullptr, level.bits.data(), int32_t(level.pitch), nullptr)) {
        std::string message = std::string("PNG: ") + png.message;
        png_image_free(&png);
        Result r = Refuse(image, why, Result::kInvalidData, "PNG data not readable");
        if (why) *why = message;
        return r;
    }
    *image = std::move(result);
    return Result::kOk;
}

}  // namespace d3dx
