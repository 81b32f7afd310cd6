/*
 * Builds the whole TGA in memory: an 18-byte header (type 2, little-endian width and height, bit
 * depth, and 8 alpha bits for 32-bit), then rows from the bottom up as blue, green, red and
 * optional alpha bytes. One fwrite sends it out; a short write or a failed close gives false.
 */
#include "tools/envart/tga.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace envart {

namespace {

// Clamps to 0..1 and rounds: 0.5 gives 127.5 + 0.5, stored as 128.
uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

bool WriteTga(const std::string& path, const worldart::Image& image, int bits) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = uint8_t(image.width), bytes[13] = uint8_t(image.width >> 8);
    bytes[14] = uint8_t(image.height), bytes[15] = uint8_t(image.height >> 8);
    bytes[16] = uint8_t(bits);
    bytes[17] = bits == 32 ? 8 : 0;
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const worldart::Color& c = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
            bytes.insert(bytes.end(), {Byte(c.b), Byte(c.g), Byte(c.r)});
            if (bits == 32) bytes.push_back(Byte(c.a));
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace envart
