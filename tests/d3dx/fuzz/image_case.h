#pragma once
// One fuzz case of an image decoder: any bytes through it, then conversion and mip building of
// what it accepts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/d3dx/image.h"

namespace d3dx_fuzz {

using Decoder = d3dx::Result (*)(const void*, size_t, d3dx::Image*, std::string*);

inline void RunImageCase(Decoder decode, const uint8_t* data, size_t size) {
    d3dx::Image image;
    std::string why;
    if (decode(data, size, &image, &why) != d3dx::Result::kOk) {
        if (!image.levels.empty()) __builtin_trap();  // a refused file leaves the image empty
        return;
    }
    if (image.levels[0].width * image.levels[0].height > 256 * 256) return;  // keep runs fast
    d3dx::Image argb;
    if (d3dx::ConvertImage(image, d3dx::Format::A8R8G8B8, &argb) == d3dx::Result::kOk) d3dx::GenerateMipChain(&argb, 0);
}

}  // namespace d3dx_fuzz
