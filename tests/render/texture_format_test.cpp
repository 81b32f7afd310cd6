// CPU side of textures and vertices: format sizes, pixel decoding, DXT blocks, vertex layouts.
#include <gtest/gtest.h>

#include "platform/render/texture_format.h"
#include "platform/render/vertex_format.h"

namespace render {
namespace {

TEST(TextureFormatTest, DecodesOnePixelOfEachUncompressedFormat) {
    struct Case {
        Format format;
        std::vector<uint8_t> bytes;
        uint32_t argb;
    };
    const Case cases[] = {
        {Format::A8R8G8B8, {0x44, 0x33, 0x22, 0x11}, 0x11223344u},
        {Format::X8R8G8B8, {0x44, 0x33, 0x22, 0x11}, 0xFF223344u},
        {Format::R8G8B8, {0x30, 0x20, 0x10}, 0xFF102030u},
        {Format::R5G6B5, {0x1F, 0xF8}, 0xFFFF00FFu},    // red 31, green 0, blue 31
        {Format::R5G6B5, {0xE0, 0x07}, 0xFF00FF00u},    // green 63
        {Format::A1R5G5B5, {0x00, 0x80}, 0xFF000000u},  // alpha bit only
        {Format::A1R5G5B5, {0x1F, 0x7C}, 0x00FF00FFu},  // red and blue, no alpha
        {Format::X1R5G5B5, {0x00, 0x00}, 0xFF000000u},
        {Format::A4R4G4B4, {0x21, 0x43}, 0x44332211u},
        {Format::L8, {0x80}, 0xFF808080u},
        {Format::A8, {0x7F}, 0x7F000000u},
        {Format::A8L8, {0x10, 0x20}, 0x20101010u},
        {Format::P8, {0x05}, 0xFF050505u},  // no palette: grey ramp
    };
    for (const Case& c : cases) {
        uint32_t out = 0;
        DecodeToArgb(c.format, c.bytes.data(), uint32_t(c.bytes.size()), 1, 1, &out, nullptr);
        EXPECT_EQ(out, c.argb) << "format " << uint32_t(c.format);
        EXPECT_EQ(BytesPerPixel(c.format), c.bytes.size());
    }
}

TEST(TextureFormatTest, PaletteEntryAlphaComesFromItsFlags) {
    PaletteEntry palette[256] = {};
    palette[7] = {0x10, 0x20, 0x30, 0x80};
    const uint8_t index = 7;
    uint32_t out = 0;
    DecodeToArgb(Format::P8, &index, 1, 1, 1, &out, palette);
    EXPECT_EQ(out, 0x80102030u);
}

TEST(TextureFormatTest, DecodesKnownDxtBlocks) {
    // DXT1: colour 0 pure red, colour 1 pure blue (c0 > c1: four colours); indices per row
    // 0, 1, 2, 3 from left to right.
    const uint8_t dxt1[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
    uint32_t out[16];
    DecodeDxtBlock(Format::Dxt1, dxt1, out);
    EXPECT_EQ(out[0], 0xFFFF0000u);
    EXPECT_EQ(out[1], 0xFF0000FFu);
    EXPECT_EQ(out[2], 0xFFAA0055u);  // 2/3 red + 1/3 blue
    EXPECT_EQ(out[3], 0xFF5500AAu);
    EXPECT_EQ(out[15], 0xFF5500AAu);
    // c0 <= c1: three colours and transparent black.
    const uint8_t dxt1Alpha[8] = {0x1F, 0x00, 0x00, 0xF8, 0xFF, 0x00, 0x00, 0x00};
    DecodeDxtBlock(Format::Dxt1, dxt1Alpha, out);
    EXPECT_EQ(out[0], 0x00000000u);
    EXPECT_EQ(out[4], 0xFF0000FFu);

    // DXT3: explicit 4-bit alpha, 0xF for the first texel and 0x0 for the second.
    uint8_t dxt3[16] = {0x0F, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    DecodeDxtBlock(Format::Dxt3, dxt3, out);
    EXPECT_EQ(out[0], 0xFFFF0000u);
    EXPECT_EQ(out[1], 0x00FF0000u);

    // DXT5: alpha 0 = 255, alpha 1 = 0 (eight steps); texel 0 index 0, texel 1 index 1,
    // texel 2 index 2 (6/7 * 255).
    uint8_t dxt5[16] = {255, 0, 0x08 | (2 << 6), 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    DecodeDxtBlock(Format::Dxt5, dxt5, out);
    EXPECT_EQ(out[0] >> 24, 255u);
    EXPECT_EQ(out[1] >> 24, 0u);
    EXPECT_EQ(out[2] >> 24, 218u);
}

TEST(TextureFormatTest, CompressedSizesCountWholeBlocks) {
    EXPECT_EQ(RowPitch(Format::Dxt1, 8), 16u);
    EXPECT_EQ(RowPitch(Format::Dxt5, 2), 16u);
    EXPECT_EQ(LevelBytes(Format::Dxt3, 8, 8), 64u);
    EXPECT_EQ(LevelBytes(Format::R5G6B5, 3, 2), 12u);
}

TEST(TextureFormatTest, SignedBumpFormatsKeepTheirSign) {
    const uint8_t v8u8[2] = {0x81, 0x7F};  // du -127, dv 127
    int8_t out[4];
    DecodeSigned(Format::V8U8, v8u8, 2, 1, 1, out);
    EXPECT_EQ(out[0], -127);
    EXPECT_EQ(out[1], 127);
    const uint8_t l6v5u5[2] = {0xF0, 0xFD};  // 0xFDF0: du -16, dv 15, L 63
    DecodeSigned(Format::L6V5U5, l6v5u5, 2, 1, 1, out);
    EXPECT_EQ(out[0], -127);
    EXPECT_EQ(out[1], 127);
    EXPECT_EQ(out[2], 127);
}

TEST(VertexFormatTest, LayoutsOfTheMainFormats) {
    VertexLayout screen;
    ASSERT_TRUE(DescribeVertexFormat(0x144, &screen));
    EXPECT_EQ(screen.size, 28u);
    EXPECT_TRUE(screen.pretransformed);
    EXPECT_EQ(screen.diffuse, 16);
    EXPECT_EQ(screen.texOffset[0], 20);
    VertexLayout mesh;
    ASSERT_TRUE(DescribeVertexFormat(0x152, &mesh));
    EXPECT_EQ(mesh.size, 36u);
    EXPECT_EQ(mesh.normal, 12);
    EXPECT_EQ(mesh.diffuse, 24);
    EXPECT_EQ(VertexFormatSize(0x002 | 0x040), 16u);  // terrain: position and colour
    EXPECT_EQ(VertexFormatSize(0x002 | 0x200 | fvf::TexCoordSize3(1)), 12u + 8u + 12u);
    EXPECT_EQ(VertexFormatSize(0x006), 0u);  // blend weights are not drawn
    EXPECT_EQ(VertexFormatSize(0x040), 0u);  // no position
}

}  // namespace
}  // namespace render
