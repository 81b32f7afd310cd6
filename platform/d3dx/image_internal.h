#pragma once
// Private helpers of the image decoders.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/d3dx/image.h"

namespace d3dx {

// Largest edge the decoders accept, in pixels (a 32-bit image of that size is 256 MB).
inline constexpr uint32_t kMaxImageEdge = 8192;

inline uint16_t LoadLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t LoadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline Result Refuse(Image* image, std::string* why, Result code, const char* reason) {
    *image = Image{};
    if (why) *why = reason;
    return code;
}

// One level of width x height with a tight pitch, zeroed.
ImageLevel MakeLevel(Format format, uint32_t width, uint32_t height);

}  // namespace d3dx
