// Any bytes through the DDS reader, then conversion and mip building of what it accepts.
#include <cstddef>
#include <cstdint>

#include "platform/d3dx/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    d3dx::Image image;
    if (d3dx::DecodeDds(data, size, &image, nullptr) != d3dx::Result::kOk) return 0;
    if (image.levels[0].width * image.levels[0].height > 256 * 256) return 0;  // keep runs fast
    d3dx::Image argb;
    if (d3dx::ConvertImage(image, d3dx::Format::A8R8G8B8, &argb) == d3dx::Result::kOk)
        d3dx::GenerateMipChain(&argb, 0);
    return 0;
}
