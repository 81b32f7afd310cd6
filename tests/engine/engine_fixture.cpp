/*
 * Helpers shared by the engine tests: they reset a texture directory, write solid-colour TGA and
 * DDS files and per-pixel PNG files for texture loading, read one texel back from a loaded engine
 * texture, and fill a two-name fixture struct. The writers report failure through gtest
 * assertions, and each assertion returns from the helper early when it fails.
 */
#include "tests/engine/engine_fixture.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "foundation/base/bitmap.h"
#include "platform/render/resources.h"

namespace engine_test {

// Deletes any maps directory left by an earlier test, relative to the working directory, so the
// engine looks up textures in an empty one.
void UseEmptyTextureDirectory(cTavik_ENGINE* engine) {
    std::filesystem::remove_all("maps");
    std::filesystem::create_directory("maps");
    engine->SetTextureDirectory("maps");
}

void WriteTga(const std::string& path, int width, int height, uint32_t argb) {
    cLomar_BITMAP bitmap(width, height, BITMAP_FORMAT_ARGB);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) std::memcpy(bitmap.GetPixel(x, y), &argb, 4);
    ASSERT_TRUE(bitmap.SaveTGA(path.c_str()));
}

void WriteDds(const std::string& path, int width, int height, uint32_t argb) {
    uint32_t header[32] = {};
    header[0] = 0x20534444;                      // "DDS "
    header[1] = 124;                             // header size
    header[2] = 0x1 | 0x2 | 0x4 | 0x1000 | 0x8;  // caps, height, width, pixel format, pitch
    header[3] = uint32_t(height);
    header[4] = uint32_t(width);
    // The pitch is width * 4 since every pixel takes 32 bits.
    header[5] = uint32_t(width * 4);
    header[19] = 32;          // pixel format size
    header[20] = 0x40 | 0x1;  // RGB with alpha
    header[22] = 32;          // bits per pixel
    header[23] = 0x00FF0000;
    header[24] = 0x0000FF00;
    header[25] = 0x000000FF;
    header[26] = 0xFF000000;
    header[27] = 0x1000;  // texture
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The 32 header DWORDs, magic included, make 128 bytes; the pixels follow with no padding.
    std::fwrite(header, 4, 32, file);
    for (int i = 0; i < width * height; ++i) std::fwrite(&argb, 4, 1, file);
    std::fclose(file);
}

void WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& argb) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, uint32_t(width), uint32_t(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels are read row by row from argb, which must hold width * height values.
            uint32_t c = argb[size_t(y) * size_t(width) + size_t(x)];
            row[size_t(x) * 4 + 0] = uint8_t(c >> 16);
            row[size_t(x) * 4 + 1] = uint8_t(c >> 8);
            row[size_t(x) * 4 + 2] = uint8_t(c);
            // ARGB is split into RGBA bytes: 0x80FF0000 gives FF, 00, 00, 80.
            row[size_t(x) * 4 + 3] = uint8_t(c >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

uint32_t TexelOf(cTavik_ENGINE* engine, int texture, int x, int y) {
    render::Texture* t = engine->textures[texture].texture;
    const render::Texture::Level& level = t->level(0);
    uint32_t value = 0;
    // Assumes 4 bytes per texel in level 0; the row offset uses the level's pitch, not width * 4.
    std::memcpy(&value, level.bytes.data() + size_t(y) * level.pitch + size_t(x) * 4, 4);
    return value;
}

sNAMES::sNAMES(const char* first, const char* second) {
    // snprintf truncates each name to its field and always terminates it.
    std::snprintf(names[0], sizeof(names[0]), "%s", first);
    std::snprintf(names[1], sizeof(names[1]), "%s", second);
}

}  // namespace engine_test
