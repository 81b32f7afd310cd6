/*
 * Converts images between pixel formats and builds mip chains, always going through 32-bit ARGB
 * texels. Each level is first unpacked with the device layer's decoder, then every texel is
 * repacked into the target layout. ConvertImage does this level by level into a fresh image and
 * moves it into *out only after every level succeeded. GenerateMipChain unpacks just the last
 * level it keeps, then repeatedly box-filters that ARGB buffer and packs each new level, swapping
 * buffers so each step reads the level it just made. MakeLevel is shared with the decoders and
 * supplies zeroed, tightly pitched levels.
 */
#include <vector>

#include "platform/d3dx/image_internal.h"

namespace d3dx {

namespace {

// Scales an 8-bit channel to a `bits`-wide range, rounding to nearest. For 5 bits, 255 gives 31, 0
// gives 0, and 200 gives (6200 + 127) / 255 = 24 (exact value 24.3).
uint32_t Reduce(uint32_t value, uint32_t bits) { return (value * ((1u << bits) - 1) + 127) / 255; }
uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

// Writes one ARGB texel at p in the target layout and returns false for any format not listed,
// which makes PackLevel stop. Luminance uses weights 0.2125/0.7154/0.0721 with rounding, so white
// (255, 255, 255) stays 255.
bool Pack(Format format, uint32_t argb, uint8_t* p) {
    uint32_t a = Channel(argb, 24), r = Channel(argb, 16), g = Channel(argb, 8), b = Channel(argb, 0);
    uint32_t luminance = (r * 2125 + g * 7154 + b * 721 + 5000) / 10000;
    uint32_t w = 0;
    switch (format) {
    case Format::A8R8G8B8:
        // memcpy stores argb in host byte order; on a little-endian host that is B, G, R, A, the
        // layout the header describes.
        std::memcpy(p, &argb, 4);
        return true;
    case Format::X8R8G8B8:
        // Formats with an X channel force the unused bits to ones, here and in the 0x8000 and
        // 0xF000 terms below.
        argb |= 0xFF000000u;
        std::memcpy(p, &argb, 4);
        return true;
    case Format::R8G8B8:
        p[0] = uint8_t(b);
        p[1] = uint8_t(g);
        p[2] = uint8_t(r);
        return true;
    case Format::R5G6B5:
        w = Reduce(r, 5) << 11 | Reduce(g, 6) << 5 | Reduce(b, 5);
        break;
    case Format::X1R5G5B5:
        w = 0x8000 | Reduce(r, 5) << 10 | Reduce(g, 5) << 5 | Reduce(b, 5);
        break;
    case Format::A1R5G5B5:
        // One-bit alpha is a threshold: alpha 128 and above sets the bit, 127 and below clears it.
        w = (a >= 128 ? 0x8000 : 0) | Reduce(r, 5) << 10 | Reduce(g, 5) << 5 | Reduce(b, 5);
        break;
    case Format::A4R4G4B4:
        w = Reduce(a, 4) << 12 | Reduce(r, 4) << 8 | Reduce(g, 4) << 4 | Reduce(b, 4);
        break;
    case Format::X4R4G4B4:
        w = 0xF000 | Reduce(r, 4) << 8 | Reduce(g, 4) << 4 | Reduce(b, 4);
        break;
    case Format::A8:
        p[0] = uint8_t(a);
        return true;
    case Format::L8:
        p[0] = uint8_t(luminance);
        return true;
    case Format::A8L8:
        p[0] = uint8_t(luminance);
        p[1] = uint8_t(a);
        return true;
    default:
        return false;
    }
    // The 16-bit formats end here and are written low byte first, whatever the host byte order.
    p[0] = uint8_t(w);
    p[1] = uint8_t(w >> 8);
    return true;
}

// The level as ARGB texels, row-major.
bool UnpackLevel(Format format, const ImageLevel& level, std::vector<uint32_t>* texels) {
    // Signed formats, the palette format, and formats with no per-pixel size that are not
    // block-compressed are reported as unreadable.
    if (render::IsSignedFormat(format) || format == Format::P8 ||
        (render::BytesPerPixel(format) == 0 && !render::IsCompressedFormat(format)))
        return false;
    // One zeroed texel per pixel, row-major. The size_t product keeps width x height from wrapping
    // in 32 bits.
    texels->assign(size_t(level.width) * level.height, 0);
    render::DecodeToArgb(format, level.bits.data(), level.pitch, level.width, level.height, texels->data(), nullptr);
    return true;
}

// The level must already be sized for format (MakeLevel). The loop stops at the first texel Pack
// refuses.
bool PackLevel(Format format, const std::vector<uint32_t>& texels, ImageLevel* level) {
    uint32_t bpp = render::BytesPerPixel(format);
    for (uint32_t y = 0; y < level->height; ++y)
        for (uint32_t x = 0; x < level->width; ++x)
            if (!Pack(format, texels[size_t(y) * level->width + x],
                      level->bits.data() + size_t(y) * level->pitch + size_t(x) * bpp))
                return false;
    return true;
}

}  // namespace

// Pitch and byte count come from the device layer, so compressed formats get block-row sizes.
ImageLevel MakeLevel(Format format, uint32_t width, uint32_t height) {
    ImageLevel level;
    level.width = width;
    level.height = height;
    level.pitch = render::RowPitch(format, width);
    level.bits.assign(render::LevelBytes(format, width, height), 0);
    return level;
}

Result ConvertImage(const Image& source, Format target, Image* out) {
    // The target is checked before any work, so a target with no per-pixel byte size (compressed)
    // fails at once.
    if (render::BytesPerPixel(target) == 0 || target == Format::P8 || render::IsSignedFormat(target))
        return Result::kUnsupported;
    Image result;
    result.format = target;
    std::vector<uint32_t> texels;
    for (const ImageLevel& level : source.levels) {
        if (!UnpackLevel(source.format, level, &texels)) return Result::kUnsupported;
        ImageLevel converted = MakeLevel(target, level.width, level.height);
        if (!PackLevel(target, texels, &converted)) return Result::kUnsupported;
        result.levels.push_back(std::move(converted));
    }
    *out = std::move(result);
    return Result::kOk;
}

Result GenerateMipChain(Image* image, uint32_t levels) {
    if (image->levels.empty() || render::BytesPerPixel(image->format) == 0 || render::IsSignedFormat(image->format) ||
        image->format == Format::P8)
        return Result::kUnsupported;
    // The requested count is clamped to a full chain. For 256 x 64 the full chain is 9 levels:
    // levels 0 or 20 give 9, and levels 3 on an image that already has 5 cuts it to 3.
    uint32_t full = FullMipCount(image->levels[0].width, image->levels[0].height);
    uint32_t wanted = levels == 0 || levels > full ? full : levels;
    if (image->levels.size() > wanted) image->levels.resize(wanted);
    std::vector<uint32_t> source, target;
    // Only the last kept level is unpacked; earlier levels stay as they are and are never
    // re-filtered.
    if (!UnpackLevel(image->format, image->levels.back(), &source)) return Result::kUnsupported;
    while (image->levels.size() < wanted) {
        const ImageLevel& upper = image->levels.back();
        uint32_t w = upper.width, h = upper.height;
        // Each edge halves with floor and stops at 1, e.g. 5 x 1 becomes 2 x 1, then 1 x 1.
        ImageLevel level = MakeLevel(image->format, w > 1 ? w / 2 : 1, h > 1 ? h / 2 : 1);
        target.assign(size_t(level.width) * level.height, 0);
        for (uint32_t y = 0; y < level.height; ++y)
            for (uint32_t x = 0; x < level.width; ++x) {
                // Indices past the upper edge clamp to its last texel. With a 1-wide edge, both
                // samples read column 0, so 4 x 1 to 2 x 1 reads row 0 twice.
                uint32_t x0 = 2 * x < w ? 2 * x : w - 1, x1 = 2 * x + 1 < w ? 2 * x + 1 : w - 1;
                uint32_t y0 = 2 * y < h ? 2 * y : h - 1, y1 = 2 * y + 1 < h ? 2 * y + 1 : h - 1;
                const uint32_t corners[4] = {source[size_t(y0) * w + x0], source[size_t(y0) * w + x1],
                                             source[size_t(y1) * w + x0], source[size_t(y1) * w + x1]};
                uint32_t texel = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    // The starting 2 makes the division by 4 round to nearest: channels 10, 11,
                    // 11, 11 sum to 43 + 2 = 45, giving 11.
                    uint32_t sum = 2;
                    for (uint32_t c : corners) sum += Channel(c, shift);
                    texel |= (sum / 4) << shift;
                }
                target[size_t(y) * level.width + x] = texel;
            }
        PackLevel(image->format, target, &level);
        image->levels.push_back(std::move(level));
        // After the swap, the level just packed becomes the source for the next halving.
        source.swap(target);
    }
    return Result::kOk;
}

}  // namespace d3dx
