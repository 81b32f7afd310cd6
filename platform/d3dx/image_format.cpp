/*
 * Identifies an image file from its leading bytes, dispatches to the matching decoder, and counts
 * the levels of a full mip chain. Signatures are tried in a fixed order (DDS, PNG, JPEG, BMP)
 * before the TGA header check, so data that matches an earlier signature is never tried as TGA.
 */
#include "platform/d3dx/image.h"

namespace d3dx {

// Counts halvings of the longer edge down to 1. For 256 x 64 that is 256, 128, ..., 1, giving 9
// levels; a 0 x 0 or 1 x 1 size gives 1.
uint32_t FullMipCount(uint32_t width, uint32_t height) {
    uint32_t size = width > height ? width : height;
    uint32_t levels = 1;
    while (size > 1) {
        size /= 2;
        ++levels;
    }
    return levels;
}

ImageFileType DetectImageFileType(const void* data, size_t size) {
    const uint8_t* b = static_cast<const uint8_t*>(data);
    if (!data) return ImageFileType::kUnknown;
    if (size >= 4 && b[0] == 'D' && b[1] == 'D' && b[2] == 'S' && b[3] == ' ') return ImageFileType::kDds;
    // Eight bytes are required, but only the first four signature bytes are compared.
    if (size >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return ImageFileType::kPng;
    if (size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageFileType::kJpeg;
    if (size >= 2 && b[0] == 'B' && b[1] == 'M') return ImageFileType::kBmp;
    // TGA has no magic number, so fields of its 18-byte header are checked instead: colour map
    // type 0 or 1, image type uncompressed (1–3) or run-length (9–11), and a common bit depth.
    if (size >= 18) {
        uint8_t colorMapType = b[1], type = b[2], depth = b[16];
        bool knownType = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
        bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
        if (colorMapType <= 1 && knownType && knownDepth) return ImageFileType::kTga;
    }
    return ImageFileType::kUnknown;
}

Result DecodeImage(const void* data, size_t size, Image* image, std::string* why) {
    switch (DetectImageFileType(data, size)) {
    case ImageFileType::kDds:
        return DecodeDds(data, size, image, why);
    case ImageFileType::kPng:
        return DecodePng(data, size, image, why);
    case ImageFileType::kJpeg:
        return DecodeJpeg(data, size, image, why);
    case ImageFileType::kBmp:
        return DecodeBmp(data, size, image, why);
    case ImageFileType::kTga:
        return DecodeTga(data, size, image, why);
    case ImageFileType::kUnknown:
        break;
    }
    *image = Image{};
    if (why) *why = "unknown image file type";
    return Result::kUnsupported;
}

}  // namespace d3dx
