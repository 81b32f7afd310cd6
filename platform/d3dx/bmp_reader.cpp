/*
 * Decodes an uncompressed BMP into a one-level Image. Every header field it needs is checked
 * against the file size before the pixel bytes are read. Failures go through Refuse with a result
 * code and a reason, and the caller's image is replaced only on success.
 */
#include "platform/d3dx/image_internal.h"

namespace d3dx {

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

}  // namespace

// Uncompressed 8-bit (palette), 24-bit and 32-bit BMP files with an info header of 40 bytes or
// more; bottom-up or top-down rows.
Result DecodeBmp(const void* data, size_t size, Image* image, std::string* why) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // 54 bytes is the 14-byte file header plus the smallest 40-byte info header.
    if (!data || size < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return Refuse(image, why, Result::kInvalidData, "BMP header missing or short");
    uint32_t pixelOffset = LoadLe32(bytes + 10), infoSize = LoadLe32(bytes + 14);
    int32_t width = int32_t(LoadLe32(bytes + 18)), height = int32_t(LoadLe32(bytes + 22));
    uint32_t bits = LoadLe16(bytes + 28), compression = LoadLe32(bytes + 30), colorsUsed = LoadLe32(bytes + 46);
    // Since size is at least 54, size - 14 cannot wrap.
    if (infoSize < 40 || infoSize > size - 14)
        return Refuse(image, why, Result::kUnsupported, "BMP info header not supported");
    if (bits != 8 && bits != 24 && bits != 32)
        return Refuse(image, why, Result::kUnsupported, "BMP bit depth not supported");
    bool bitfields = compression == kBiBitfields && bits == 32;
    if (compression != kBiRgb && !bitfields)
        return Refuse(image, why, Result::kUnsupported, "compressed BMP not supported");
    // Bit fields (after a 40-byte header, or inside a longer one) must be the plain BGRA layout.
    if (bitfields && (size < 66 || LoadLe32(bytes + 54) != 0xFF0000u || LoadLe32(bytes + 58) != 0xFF00u ||
                      LoadLe32(bytes + 62) != 0xFFu))
        return Refuse(image, why, Result::kUnsupported, "BMP bit fields not supported");
    bool topDown = height < 0;
    uint32_t w = width > 0 ? uint32_t(width) : 0;
    // INT32_MIN cannot be negated, so it becomes 0 and is refused just below.
    uint32_t h = topDown ? (height == INT32_MIN ? 0 : uint32_t(-height)) : uint32_t(height);
    if (w == 0 || h == 0 || w > kMaxImageEdge || h > kMaxImageEdge)
        return Refuse(image, why, Result::kInvalidData, "BMP size out of range");

    // Palette of 8-bit files: BGRX entries after the info header.
    size_t paletteOffset = 14 + size_t(infoSize);
    // A colour count of 0 means a full 256-entry palette.
    uint32_t paletteEntries = colorsUsed ? colorsUsed : 256;
    if (bits == 8 && (paletteEntries > 256 || paletteOffset + size_t(paletteEntries) * 4 > size))
        return Refuse(image, why, Result::kInvalidData, "BMP palette beyond the file");
    // Rows are padded to 4 bytes. Example: 3 pixels of 24 bits is 72 bits, rounded up to 96, which
    // gives 12 bytes: 9 of pixels and 3 of padding.
    size_t rowBytes = ((size_t(w) * bits + 31) / 32) * 4;
    // pixelOffset is checked first so that size - pixelOffset cannot wrap.
    if (pixelOffset > size || rowBytes * h > size - pixelOffset)
        return Refuse(image, why, Result::kInvalidData, "BMP pixel data beyond the file");
    // 32-bit: alpha only when a bit-field header names an alpha mask.
    bool alpha = bitfields && infoSize >= 56 && LoadLe32(bytes + 14 + 52) == 0xFF000000u;
    // 8-bit files also become X8R8G8B8, because each index expands to its 4-byte BGRX palette
    // entry.
    Format format = bits == 24 ? Format::R8G8B8 : (alpha ? Format::A8R8G8B8 : Format::X8R8G8B8);

    Image result;
    result.format = format;
    result.levels.push_back(MakeLevel(format, w, h));
    ImageLevel& level = result.levels[0];
    for (uint32_t y = 0; y < h; ++y) {
        // In a bottom-up file the first stored row is the last image row.
        const uint8_t* src = bytes + pixelOffset + rowBytes * (topDown ? y : h - 1 - y);
        uint8_t* dst = level.bits.data() + size_t(y) * level.pitch;
        if (bits != 8) {
            // Pixels are copied byte for byte with no channel reordering, and the row padding is
            // skipped.
            std::memcpy(dst, src, level.pitch);
            continue;
        }
        for (uint32_t x = 0; x < w; ++x) {
            // One index outside the palette refuses the whole image.
            if (src[x] >= paletteEntries)
                return Refuse(image, why, Result::kInvalidData, "BMP colour index outside the palette");
            std::memcpy(dst + 4 * x, bytes + paletteOffset + 4 * size_t(src[x]), 4);
        }
    }
    *image = std::move(result);
    return Result::kOk;
}

}  // namespace d3dx
