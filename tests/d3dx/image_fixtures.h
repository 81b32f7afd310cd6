/*
 * Builds image files in memory for the decoder tests. DDS, TGA and BMP headers are assembled field
 * by field as little-endian integers through Put16 and Put32, and the caller appends the pixel
 * bytes. PNG and JPEG files come whole from libpng's simplified write API and from libjpeg's
 * memory destination. The headers never check their arguments against the appended data, so they
 * can describe short or inconsistent files.
 */
#pragma once
// Image files made by the tests: DDS, TGA and BMP written byte by byte, PNG and JPEG through
// their libraries.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace d3dx_test {

// Writes the low 16 bits of v, low byte first. Put32 is two Put16 calls, so 0x12345678 goes out as
// 78 56 34 12.
inline void Put16(std::string* s, uint32_t v) {
    s->push_back(char(v));
    s->push_back(char(v >> 8));
}
inline void Put32(std::string* s, uint32_t v) {
    Put16(s, v);
    Put16(s, v >> 16);
}

// The seven dwords of the DDS pixel format in file order; DdsHeader writes them after the format's
// size.
struct DdsPixelFormat {
    uint32_t flags, fourCc, bits, r, g, b, a;
};
inline constexpr DdsPixelFormat kDdsArgb = {0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
inline constexpr DdsPixelFormat kDdsDxt1 = {0x4, 0x31545844, 0, 0, 0, 0, 0};

// A DDS header of 128 bytes; data follows.
inline std::string DdsHeader(uint32_t width, uint32_t height, uint32_t mips, const DdsPixelFormat& pf,
                             uint32_t caps2 = 0) {
    // 4-byte magic, then a 124-byte header: 7 dwords here, 11 reserved, 8 for the pixel format and
    // 5 for caps, 128 bytes in all. Height is written before width.
    std::string s = "DDS ";
    Put32(&s, 124);
    // The flag word gains one more bit only when more than one mip level is declared.
    Put32(&s, 0x1007 | (mips > 1 ? 0x20000 : 0));
    Put32(&s, height);
    Put32(&s, width);
    Put32(&s, 0);
    Put32(&s, 0);
    Put32(&s, mips);
    for (int i = 0; i < 11; ++i) Put32(&s, 0);
    for (uint32_t v : {32u, pf.flags, pf.fourCc, pf.bits, pf.r, pf.g, pf.b, pf.a}) Put32(&s, v);
    Put32(&s, 0x1000);
    Put32(&s, caps2);
    for (int i = 0; i < 3; ++i) Put32(&s, 0);
    return s;
}

// 18-byte header. The map-type byte is 1 exactly when mapLength is nonzero, the map starts at
// entry 0, and the origin dword is zero.
inline std::string TgaHeader(uint8_t type, uint16_t width, uint16_t height, uint8_t depth, uint8_t descriptor,
                             uint16_t mapLength = 0, uint8_t mapBits = 0) {
    std::string s;
    s.push_back(0);
    s.push_back(mapLength ? 1 : 0);
    s.push_back(char(type));
    Put16(&s, 0);
    Put16(&s, mapLength);
    s.push_back(char(mapBits));
    Put32(&s, 0);
    Put16(&s, width);
    Put16(&s, height);
    s.push_back(char(depth));
    s.push_back(char(descriptor));
    return s;
}

inline std::string BmpHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                             uint32_t paletteEntries, uint32_t imageBytes) {
    std::string s = "BM";
    // A 14-byte file header plus a 40-byte info header, then four bytes per palette entry. For
    // example, 2 entries put the pixels at 62.
    uint32_t offset = 54 + paletteEntries * 4;
    Put32(&s, offset + imageBytes);
    Put32(&s, 0);
    Put32(&s, offset);
    Put32(&s, 40);
    // A negative height survives the cast, so a test can ask for top-down rows.
    Put32(&s, uint32_t(width));
    Put32(&s, uint32_t(height));
    Put16(&s, 1);
    Put16(&s, bits);
    Put32(&s, compression);
    Put32(&s, imageBytes);
    Put32(&s, 0);
    Put32(&s, 0);
    Put32(&s, paletteEntries);
    Put32(&s, 0);
    return s;
}

// PNG of width x height pixels given as R, G, B, A bytes (or one grey byte per pixel).
inline std::string MakePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels, bool grey = false) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call, with no buffer, only reports the needed size. The second writes into a
    // buffer of that size, and resize trims to what was written. A row stride of 0 lets libpng
    // derive it from width and format.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// JPEG of width x height pixels of one RGB colour.
inline std::string MakeJpeg(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // in_color_space must be set before jpeg_set_defaults, which picks its defaults from it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row of the colour is built once and written height times.
    std::vector<uint8_t> row(width * 3);
    for (uint32_t x = 0; x < width; ++x) {
        row[3 * x] = r;
        row[3 * x + 1] = g;
        row[3 * x + 2] = b;
    }
    while (info.next_scanline < height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // jpeg_mem_dest allocated the buffer, so it is copied out and freed after the compressor is
    // destroyed.
    std::string out(reinterpret_cast<char*>(buffer), size);
    free(buffer);
    return out;
}

}  // namespace d3dx_test
