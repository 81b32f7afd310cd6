#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx/result.h"
#include "platform/render/constants.h"
#include "platform/render/texture_format.h"

// Plain memory images decoded from DDS, PNG, JPEG, TGA and BMP file images. Pixels are stored
// as the device formats lay them out in memory (A8R8G8B8 is the bytes B, G, R, A); rows run top
// to bottom.
namespace d3dx {

using Format = render::Format;  // numeric values of the device layer

// Sizes and texel decoding of each format come from the device layer
// (platform/render/texture_format.h).

struct ImageLevel {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pitch = 0;  // bytes per row (per block row when compressed)
    std::vector<uint8_t> bits;
};

struct Image {
    Format format = Format::Unknown;
    std::vector<ImageLevel> levels;  // level 0 first, each half the size of the one before
};

enum class ImageFileType { kUnknown, kDds, kPng, kJpeg, kTga, kBmp };

// The file type from the first bytes (TGA, which has no signature, is the fallback when the
// header is plausible).
ImageFileType DetectImageFileType(const void* data, size_t size);

// Decoders. Each checks every size against the bytes given; on failure *image is left empty and
// *why (optional) says what was wrong.
Result DecodeImage(const void* data, size_t size, Image* image, std::string* why);
Result DecodeDds(const void* data, size_t size, Image* image, std::string* why);
Result DecodeTga(const void* data, size_t size, Image* image, std::string* why);
Result DecodeBmp(const void* data, size_t size, Image* image, std::string* why);
Result DecodePng(const void* data, size_t size, Image* image, std::string* why);
Result DecodeJpeg(const void* data, size_t size, Image* image, std::string* why);

// Every level of source converted to target. Readable sources: every format above; writable
// targets: the uncompressed ones. Channels the target lacks are dropped, channels the source
// lacks become 1 (alpha) or 0.
Result ConvertImage(const Image& source, Format target, Image* out);
// Keeps the levels the image has (up to `levels`) and appends levels down to 1 x 1 (levels = 0)
// or until `levels` levels exist, each the 2 x 2 box average of the one before (an odd edge
// repeats its last texel). Uncompressed formats only.
Result GenerateMipChain(Image* image, uint32_t levels);
// Number of levels of a full chain for the size (1 + floor(log2(max(width, height)))).
uint32_t FullMipCount(uint32_t width, uint32_t height);

}  // namespace d3dx
