/*
 * Loads a texture from an encoded image in memory. The image is decoded, then Prepare colour-keys,
 * resizes, converts and trims or generates mip levels. A device texture is then created, retrying
 * once as 32-bit ARGB, and Upload copies each level into it. CreateTexture only creates an empty
 * texture with default substitutions.
 */
#include "platform/d3dx/texture_load.h"

#include <algorithm>
#include <cstring>

#include "platform/render/device.h"

namespace d3dx {

namespace {

constexpr uint32_t kMaxTextureEdge = 8192;  // largest size a caller may ask to resample to

// DXT1 counts as having alpha, like the other DXT formats.
bool HasAlpha(Format format) {
    switch (format) {
    case Format::A8R8G8B8:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::A8:
    case Format::A8L8:
    case Format::Dxt1:
    case Format::Dxt2:
    case Format::Dxt3:
    case Format::Dxt4:
    case Format::Dxt5:
        return true;
    default:
        return false;
    }
}

Format ArgbFormatFor(Format format) { return HasAlpha(format) ? Format::A8R8G8B8 : Format::X8R8G8B8; }

Result ToFormat(Image* image, Format target) {
    // ConvertImage writes its result back into the same image.
    if (image->format == target) return Result::kOk;
    return ConvertImage(*image, target, image);
}

// Texels of exactly the key colour become transparent black.
void ApplyColorKey(Image* image, uint32_t key) {
    for (ImageLevel& level : image->levels)
        for (size_t i = 0; i + 4 <= level.bits.size(); i += 4) {
            uint32_t texel;
            std::memcpy(&texel, level.bits.data() + i, 4);
            if (texel == key) std::memset(level.bits.data() + i, 0, 4);
        }
}

// Level 0 (8 bits per channel) resampled to width x height: the centre texel of each target
// texel's footprint (point), or the average of the footprint (box). Other levels are dropped.
void Resample(Image* image, uint32_t width, uint32_t height, bool point) {
    const ImageLevel& source = image->levels[0];
    uint32_t bpp = render::BytesPerPixel(image->format);
    ImageLevel target;
    target.width = width;
    target.height = height;
    target.pitch = width * bpp;
    target.bits.assign(size_t(target.pitch) * height, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // The footprint is [x*sw/w, (x+1)*sw/w) with 64-bit products and at least one texel: 4
            // to 2 gives [0,2) and [2,4).
            uint32_t x0 = uint32_t(uint64_t(x) * source.width / width),
                     y0 = uint32_t(uint64_t(y) * source.height / height);
            uint32_t x1 = std::max(x0 + 1, uint32_t(uint64_t(x + 1) * source.width / width));
            uint32_t y1 = std::max(y0 + 1, uint32_t(uint64_t(y + 1) * source.height / height));
            if (point) {
                // Point takes the middle texel: [0,2) picks 0, [0,3) picks 1.
                x0 = (x0 + x1 - 1) / 2;
                y0 = (y0 + y1 - 1) / 2;
                x1 = x0 + 1;
                y1 = y0 + 1;
            }
            for (uint32_t byte = 0; byte < bpp; ++byte) {
                uint32_t sum = 0;
                for (uint32_t sy = y0; sy < y1; ++sy)
                    for (uint32_t sx = x0; sx < x1; ++sx)
                        sum += source.bits[size_t(sy) * source.pitch + size_t(sx) * bpp + byte];
                uint32_t count = (x1 - x0) * (y1 - y0);
                // Rounded average per byte, which assumes 8-bit channels.
                target.bits[size_t(y) * target.pitch + size_t(x) * bpp + byte] = uint8_t((sum + count / 2) / count);
            }
        }
    image->levels.assign(1, std::move(target));
}

Result Upload(const Image& image, render::Texture* texture) {
    for (uint32_t i = 0; i < image.levels.size(); ++i) {
        const ImageLevel& level = image.levels[i];
        render::LockedRect locked{};
        if (!render::Succeeded(texture->LockRect(i, &locked, nullptr, 0))) return Result::kDeviceFailed;
        // Rows are storage rows, so block rows for compressed formats; each copy moves level.pitch
        // bytes into a possibly wider locked pitch.
        uint32_t rows = render::StorageRows(image.format, level.height);
        for (uint32_t row = 0; row < rows; ++row)
            std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(row) * locked.pitch,
                        level.bits.data() + size_t(row) * level.pitch, level.pitch);
        texture->UnlockRect(i);
    }
    return Result::kOk;
}

// The image brought to the requested size, format and level count.
Result Prepare(Image* image, uint32_t width, uint32_t height, uint32_t mipLevels, Format format, uint32_t filter,
               uint32_t colorKey) {
    Result result = Result::kOk;
    // kDefault or 0 keeps the decoded size.
    uint32_t w = (width == kDefault || width == 0) ? image->levels[0].width : width;
    uint32_t h = (height == kDefault || height == 0) ? image->levels[0].height : height;
    if (w > kMaxTextureEdge || h > kMaxTextureEdge) return Result::kInvalidCall;
    bool resize = w != image->levels[0].width || h != image->levels[0].height;
    uint32_t full = FullMipCount(w, h);
    // A requested level count is capped at the full chain for w x h.
    uint32_t levels = (mipLevels == kDefault || mipLevels == 0) ? full : std::min(mipLevels, full);
    // Resample keeps only level 0, so resizing always calls for regenerating levels.
    bool generate = resize || image->levels.size() < levels;
    // Colour keys, resizing and building levels work on ARGB texels.
    if (colorKey != 0 || resize || (generate && render::IsCompressedFormat(image->format)))
        result = ToFormat(image, ArgbFormatFor(image->format));
    // Keying needs A8R8G8B8 even for an opaque image, so keyed texels can get alpha 0.
    if (Succeeded(result) && colorKey != 0) {
        result = ToFormat(image, Format::A8R8G8B8);
        if (Succeeded(result)) ApplyColorKey(image, colorKey);
    }
    // No filter or point filtering samples points; every other filter averages boxes.
    if (Succeeded(result) && resize) Resample(image, w, h, filter == kFilterNone || filter == kFilterPoint);
    if (Succeeded(result) && format != Format::Unknown && format != image->format)
        result = render::IsCompressedFormat(format) ? Result::kOk : ToFormat(image, format);
    if (!Succeeded(result)) return result;
    // Extra decoded levels are trimmed; missing ones are generated.
    if (image->levels.size() > levels) image->levels.resize(levels);
    if (image->levels.size() < levels) result = GenerateMipChain(image, levels);
    return result;
}

}  // namespace

Result CreateTextureFromFileInMemoryEx(render::Device* device, const void* data, size_t size, uint32_t width,
                                       uint32_t height, uint32_t mipLevels, uint32_t usage, Format format,
                                       render::Pool pool, uint32_t filter, uint32_t /*mipFilter*/, uint32_t colorKey,
                                       render::Texture** texture, std::string* why) {
    if (!device || !texture) return Result::kInvalidCall;
    *texture = nullptr;
    Image image;
    Result result = DecodeImage(data, size, &image, why);
    if (Succeeded(result)) result = Prepare(&image, width, height, mipLevels, format, filter, colorKey);
    if (!Succeeded(result)) {
        // A generic reason is written only when the decoder left none.
        if (why && why->empty()) *why = "image cannot be brought to the requested format";
        return result;
    }
    uint32_t w = image.levels[0].width, h = image.levels[0].height, levels = uint32_t(image.levels.size());
    render::Texture* created = nullptr;
    // First attempt uses the prepared image's own format.
    if (!render::Succeeded(device->CreateTexture(w, h, levels, usage, image.format, pool, &created))) {
        // A format the device does not offer: fall back to 32-bit ARGB.
        result = ToFormat(&image, ArgbFormatFor(image.format));
        if (!Succeeded(result) ||
            !render::Succeeded(device->CreateTexture(w, h, levels, usage, image.format, pool, &created))) {
            if (why) *why = "the device cannot create the texture";
            return Result::kDeviceFailed;
        }
    }
    result = Upload(image, created);
    if (!Succeeded(result)) {
        // On a failed lock the texture is released and *texture stays null.
        created->Release();
        if (why) *why = "texture lock failed";
        return result;
    }
    *texture = created;
    return Result::kOk;
}

Result CreateTexture(render::Device* device, uint32_t width, uint32_t height, uint32_t mipLevels, uint32_t usage,
                     Format format, render::Pool pool, render::Texture** texture) {
    if (!device || !texture) return Result::kInvalidCall;
    // kDefault becomes 0 for the device; any other value passes through.
    uint32_t levels = mipLevels == kDefault ? 0 : mipLevels;
    // Unknown becomes A8R8G8B8.
    if (format == Format::Unknown) format = Format::A8R8G8B8;
    if (!render::Succeeded(device->CreateTexture(width, height, levels, usage, format, pool, texture)))
        return Result::kDeviceFailed;
    return Result::kOk;
}

}  // namespace d3dx
