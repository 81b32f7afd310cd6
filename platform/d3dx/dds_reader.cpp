/*
 * Decodes a DDS file into an Image holding one ImageLevel per mip level. The file is a 128-byte
 * header, made of the magic and a 124-byte block whose 32-byte pixel format starts at offset 76.
 * PixelFormat turns that block into a Format, either by FourCC or by exact channel masks. The
 * levels follow one after another, and each one halves both dimensions.
 */
#include "platform/d3dx/image_internal.h"

namespace d3dx {

namespace {

// Pixel format flags of the DDS header.
constexpr uint32_t kAlphaPixels = 0x1;
// The flag bits below are tested in PixelFormat against the pixel format's flags.
constexpr uint32_t kAlphaOnly = 0x2;
constexpr uint32_t kFourCc = 0x4;
constexpr uint32_t kRgb = 0x40;
constexpr uint32_t kLuminance = 0x20000;
// This value lives in the header's own flags and not in the pixel format's flags, so its sharing
// the luminance value does not clash.
constexpr uint32_t kMipMapCountFlag = 0x20000;        // header flags
constexpr uint32_t kCubeOrVolume = 0x200 | 0x200000;  // caps2

struct MaskFormat {
    uint32_t bits, r, g, b, a;
    Format format;
};

// Entries match only on an exact bit count and all four masks; each A and X pair differs only in
// its alpha mask.
constexpr MaskFormat kMaskFormats[] = {
    {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, Format::A8R8G8B8},
    {32, 0xFF0000, 0xFF00, 0xFF, 0, Format::X8R8G8B8},
    {24, 0xFF0000, 0xFF00, 0xFF, 0, Format::R8G8B8},
    {16, 0xF800, 0x7E0, 0x1F, 0, Format::R5G6B5},
    {16, 0x7C00, 0x3E0, 0x1F, 0x8000, Format::A1R5G5B5},
    {16, 0x7C00, 0x3E0, 0x1F, 0, Format::X1R5G5B5},
    {16, 0xF00, 0xF0, 0xF, 0xF000, Format::A4R4G4B4},
    {16, 0xF00, 0xF0, 0xF, 0, Format::X4R4G4B4},
};

Format PixelFormat(const uint8_t* pf) {
    uint32_t flags = LoadLe32(pf + 4), fourCc = LoadLe32(pf + 8), bits = LoadLe32(pf + 12);
    uint32_t r = LoadLe32(pf + 16), g = LoadLe32(pf + 20), b = LoadLe32(pf + 24), a = LoadLe32(pf + 28);
    if (flags & kFourCc) {
        for (Format f : {Format::Dxt1, Format::Dxt2, Format::Dxt3, Format::Dxt4, Format::Dxt5})
            if (fourCc == uint32_t(f)) return f;
        return Format::Unknown;
    }
    // The alpha mask is ignored without the alpha flag, so a file with a stray alpha mask matches
    // the X variant.
    if (!(flags & kAlphaPixels)) a = 0;
    if (flags & kRgb) {
        for (const MaskFormat& m : kMaskFormats)
            if (bits == m.bits && r == m.r && g == m.g && b == m.b && a == m.a) return m.format;
    } else if (flags & kLuminance) {
        // Luminance keeps its channel in the red mask, and A8L8 puts its alpha in the high byte.
        if (bits == 8 && r == 0xFF && a == 0) return Format::L8;
        if (bits == 16 && r == 0xFF && a == 0xFF00) return Format::A8L8;
    } else if ((flags & kAlphaOnly) && bits == 8 && a == 0xFF) {
        return Format::A8;
    }
    return Format::Unknown;
}

}  // namespace

Result DecodeDds(const void* data, size_t size, Image* image, std::string* why) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (!data || size < 128 || std::memcmp(bytes, "DDS ", 4) != 0 || LoadLe32(bytes + 4) != 124)
        return Refuse(image, why, Result::kInvalidData, "DDS header missing or short");
    uint32_t flags = LoadLe32(bytes + 8), height = LoadLe32(bytes + 12), width = LoadLe32(bytes + 16);
    // The stored mip count is read only when the header flag says it is valid.
    uint32_t mipCount = (flags & kMipMapCountFlag) ? LoadLe32(bytes + 28) : 1;
    if (LoadLe32(bytes + 76) != 32) return Refuse(image, why, Result::kInvalidData, "DDS pixel format size is not 32");
    if (LoadLe32(bytes + 112) & kCubeOrVolume)
        return Refuse(image, why, Result::kUnsupported, "DDS cube and volume textures are not supported");
    if (width == 0 || height == 0 || width > kMaxImageEdge || height > kMaxImageEdge)
        return Refuse(image, why, Result::kInvalidData, "DDS size out of range");
    // A stored count of zero is treated as a single level.
    if (mipCount == 0) mipCount = 1;
    // A count beyond the full chain for this size is refused rather than read past the smallest
    // level.
    if (mipCount > FullMipCount(width, height))
        return Refuse(image, why, Result::kInvalidData, "DDS holds more mip levels than its size allows");
    Format format = PixelFormat(bytes + 76);
    if (format == Format::Unknown) return Refuse(image, why, Result::kUnsupported, "DDS pixel format not supported");

    Image result;
    result.format = format;
    size_t offset = 128;
    for (uint32_t i = 0; i < mipCount; ++i) {
        size_t levelSize = render::LevelBytes(format, width, height);
        // Each level is checked before offset advances, so offset never exceeds size and the
        // subtraction cannot wrap.
        if (levelSize > size - offset)
            return Refuse(image, why, Result::kInvalidData, "DDS data shorter than its levels");
        ImageLevel level = MakeLevel(format, width, height);
        std::memcpy(level.bits.data(), bytes + offset, levelSize);
        offset += levelSize;
        result.levels.push_back(std::move(level));
        // Dimensions halve but never drop below 1. Example: 8x2 becomes 4x1, then 2x1, then 1x1.
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
    *image = std::move(result);
    return Result::kOk;
}

}  // namespace d3dx
