// Small images of every layout the readers know: TGA and BMP written byte by byte, PNG and JPEG
// through their libraries.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/d3dx/image_fixtures.h"
#include "tests/fuzz/seeds/seed_folder.h"

namespace {

using d3dx_test::BmpHeader;
using d3dx_test::TgaHeader;

// count pixels of bytesPerPixel bytes, a simple ramp.
std::string Pixels(int count, int bytesPerPixel) {
    // The byte for index i is i*37 cut to eight bits, so the values wrap: index 7 gives 259,
    // stored as 3.
    std::string pixels;
    for (int i = 0; i < count * bytesPerPixel; ++i) pixels.push_back(char(i * 37));
    return pixels;
}

// The type codes follow the TGA standard: 2 is true-colour, 3 is grey, 1 is colour-mapped and 10
// is run-length true-colour. Each pixel block fills the image exactly, so 3 by 2 at 16 bits is
// Pixels(6, 2).
void WriteTgaSeeds(const cSeedFolder& folder) {
    folder.Write("rgb16.tga", TgaHeader(2, 3, 2, 16, 0x01) + Pixels(6, 2));
    folder.Write("rgb24.tga", TgaHeader(2, 3, 2, 24, 0x00) + Pixels(6, 3));
    folder.Write("argb32_top.tga", TgaHeader(2, 2, 2, 32, 0x28) + Pixels(4, 4));
    folder.Write("grey8.tga", TgaHeader(3, 4, 2, 8, 0x00) + Pixels(8, 1));
    // The four palette entries of 3 bytes come first, then one index byte, 0 to 3, per pixel of
    // the 2 by 2 image.
    std::string palette = TgaHeader(1, 2, 2, 8, 0x00, 4, 24) + Pixels(4, 3) + std::string("\0\1\2\3", 4);
    folder.Write("palette8.tga", palette);
    // Run-length: one run of 3 pixels, one raw packet of 1.
    folder.Write("rle24.tga",
                 TgaHeader(10, 2, 2, 24, 0x00) + "\x82" + Pixels(1, 3) + std::string(1, '\0') + Pixels(1, 3));
}

void WriteBmpSeeds(const cSeedFolder& folder) {
    // The last header argument equals the pixel data size with rows padded to 4 bytes. For
    // example, 3 pixels of 24 bits make 9 bytes, padded to 12, and 2 rows give 24. The negative
    // height in the next file gives a top-down image.
    folder.Write("rgb24.bmp", BmpHeader(3, 2, 24, 0, 0, 24) + Pixels(8, 3));
    folder.Write("argb32_top.bmp", BmpHeader(2, -2, 32, 0, 0, 16) + Pixels(4, 4));
    folder.Write("palette8.bmp", BmpHeader(3, 2, 8, 0, 2, 8) + Pixels(2, 4) + Pixels(8, 1));
    folder.Write("palette4.bmp", BmpHeader(4, 2, 4, 0, 16, 8) + Pixels(16, 4) + Pixels(8, 1));
    folder.Write("rle8.bmp", BmpHeader(4, 1, 8, 1, 2, 6) + Pixels(2, 4) + std::string("\x04\x01\x00\x00\x00\x01", 6));
}

// There are 48 bytes for 4 by 3 pixels of 4 bytes, and i*21 wraps past 255. The grey image takes
// the first 10 bytes, one for each pixel of 5 by 2.
void WritePngSeeds(const cSeedFolder& folder) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 4 * 3 * 4; ++i) rgba.push_back(uint8_t(i * 21));
    folder.Write("rgba.png", d3dx_test::MakePng(4, 3, rgba));
    folder.Write("grey.png", d3dx_test::MakePng(5, 2, std::vector<uint8_t>(rgba.begin(), rgba.begin() + 10), true));
}

// 8 by 8 is one JPEG block, while 17 by 5 fits no whole number of blocks.
void WriteJpegSeeds(const cSeedFolder& folder) {
    folder.Write("red.jpg", d3dx_test::MakeJpeg(8, 8, 200, 30, 10));
    folder.Write("odd.jpg", d3dx_test::MakeJpeg(17, 5, 10, 120, 250));
}

}  // namespace

// Each image format gets its own subfolder under root.
void WriteImageSeeds(const std::filesystem::path& root) {
    WriteTgaSeeds(cSeedFolder(root, "tga"));
    WriteBmpSeeds(cSeedFolder(root, "bmp"));
    WritePngSeeds(cSeedFolder(root, "png"));
    WriteJpegSeeds(cSeedFolder(root, "jpeg"));
}
