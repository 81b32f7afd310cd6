/*
 * Tests the image decoders and helpers on files built by image_fixtures.h. Files are decoded
 * either through DecodeImage, which picks a decoder from the data, or through one format's own
 * decoder in the refusal tables. Texels are read back with Texel32 and compared with values traced
 * from the input bytes. Refusals must give a non-OK result and a non-empty reason, and the DDS
 * table also requires the image to stay empty. The last tests build mips and convert formats on an
 * image filled in by hand.
 */
#include "platform/d3dx/image.h"

#include <gtest/gtest.h>

#include "tests/d3dx/image_fixtures.h"

namespace {

using namespace d3dx;
using namespace d3dx_test;

// Reads four bytes at row y, column x of a 32-bit level as one host-order word. It steps rows by
// pitch, so padded rows work, and memcpy avoids unaligned loads.
uint32_t Texel32(const ImageLevel& level, uint32_t x, uint32_t y) {
    uint32_t v;
    std::memcpy(&v, level.bits.data() + size_t(y) * level.pitch + 4 * x, 4);
    return v;
}

// Goes through DecodeImage, which chooses the decoder from the data itself.
Result Decode(const std::string& bytes, Image* image, std::string* why = nullptr) {
    return DecodeImage(bytes.data(), bytes.size(), image, why);
}

TEST(D3dxImage, DdsWithMipChain) {
    // A 4 x 2 image with three levels needs 8 + 2 + 1 texels. Texel i holds i in its low byte, so
    // a texel's position within each level can be checked.
    std::string dds = DdsHeader(4, 2, 3, kDdsArgb);
    for (uint32_t i = 0; i < 8 + 2 + 1; ++i) Put32(&dds, 0xFF000000u | i);
    Image image;
    ASSERT_EQ(Decode(dds, &image), Result::kOk);
    EXPECT_EQ(image.format, Format::A8R8G8B8);
    ASSERT_EQ(image.levels.size(), 3u);
    EXPECT_EQ(image.levels[1].width, 2u);
    EXPECT_EQ(image.levels[1].height, 1u);
    // Level 0 texel (3, 1) is index 1 x 4 + 3 = 7. Level 1 starts at 8, so its texel (1, 0) is 9,
    // and the 1 x 1 level is 10.
    EXPECT_EQ(Texel32(image.levels[0], 3, 1), 0xFF000007u);
    EXPECT_EQ(Texel32(image.levels[1], 1, 0), 0xFF000009u);
    EXPECT_EQ(Texel32(image.levels[2], 0, 0), 0xFF00000Au);
}

TEST(D3dxImage, DdsDxt1Block) {
    std::string dds = DdsHeader(4, 4, 1, kDdsDxt1);
    Put16(&dds, 0xF800);      // red
    Put16(&dds, 0x001F);      // blue
    Put32(&dds, 0x55555500);  // first row colour 0, the others colour 1
    Image image, argb;
    ASSERT_EQ(Decode(dds, &image), Result::kOk);
    EXPECT_EQ(image.format, Format::Dxt1);
    // The block stays compressed: one 4 x 4 DXT1 block is 8 bytes.
    EXPECT_EQ(image.levels[0].bits.size(), 8u);
    ASSERT_EQ(ConvertImage(image, Format::A8R8G8B8, &argb), Result::kOk);
    EXPECT_EQ(Texel32(argb.levels[0], 2, 0), 0xFFFF0000u);
    // Two bits per texel and one byte per row: row 0 is 0x00, so index 0, and rows 1 to 3 are
    // 0x55, so index 1.
    EXPECT_EQ(Texel32(argb.levels[0], 2, 3), 0xFF0000FFu);
}

TEST(D3dxImage, DdsRefusals) {
    // 64 bytes is exactly one 4 x 4 level of 32-bit texels. Two mips need 64 + 16 bytes, and a 4 x
    // 4 image allows only the 3 levels 4, 2 and 1. The other cases are refused on the header
    // alone.
    std::string body(64, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        Result expected;
    } cases[] = {
        {"data shorter than the level", DdsHeader(4, 4, 1, kDdsArgb) + std::string(63, '\0'), Result::kInvalidData},
        {"missing mip level", DdsHeader(4, 4, 2, kDdsArgb) + body, Result::kInvalidData},
        {"more mips than the size allows", DdsHeader(4, 4, 4, kDdsArgb) + body + body, Result::kInvalidData},
        {"zero width", DdsHeader(0, 4, 1, kDdsArgb) + body, Result::kInvalidData},
        {"huge size", DdsHeader(1u << 30, 1u << 30, 1, kDdsArgb) + body, Result::kInvalidData},
        {"cube map", DdsHeader(4, 4, 1, kDdsArgb, 0x200) + body, Result::kUnsupported},
        {"unknown four-character code", DdsHeader(4, 4, 1, {0x4, 0x30315844, 0, 0, 0, 0, 0}) + body,
         Result::kUnsupported},
        {"odd masks", DdsHeader(4, 4, 1, {0x40, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0}) + body, Result::kUnsupported},
        {"header only", "DDS ", Result::kInvalidData},
    };
    // Besides the expected code, each refusal must give a reason and leave the image with no
    // levels.
    for (const Case& c : cases) {
        Image image;
        std::string why;
        EXPECT_EQ(DecodeDds(c.bytes.data(), c.bytes.size(), &image, &why), c.expected) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_TRUE(image.levels.empty()) << c.what;
    }
}

TEST(D3dxImage, TgaTrueColourGreyMappedAndRle) {
    // 24-bit, bottom-up: the first stored row is the bottom one.
    std::string tga = TgaHeader(2, 2, 2, 24, 0) + std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c", 12);
    Image image;
    ASSERT_EQ(Decode(tga, &image), Result::kOk);
    EXPECT_EQ(image.format, Format::R8G8B8);
    EXPECT_EQ(image.levels[0].bits[0], 7);  // top-left comes from the second stored row
    // Output row 1 is the bottom row, the first one stored, so its second pixel starts with byte
    // 4. Output rows are 6 bytes with no padding.
    EXPECT_EQ(image.levels[0].bits[6 + 3], 4);

    // RLE 32-bit top-down 3 x 2: a run of 4 crossing the row end, then 2 raw pixels.
    std::string rle = TgaHeader(10, 3, 2, 32, 0x28);
    // 0x83 has its top bit set: a run of 3 + 1 = 4 copies of one B, G, R, A pixel. It fills row 0
    // and the first texel of row 1.
    rle += std::string("\x83\x10\x20\x30\xff", 5);
    // 0x01 is a raw packet of 1 + 1 = 2 pixels, which completes row 1. 0x80 and 0x7f are their
    // alpha bytes.
    rle += std::string("\x01\x01\x02\x03\x80\x04\x05\x06\x7f", 9);
    ASSERT_EQ(Decode(rle, &image), Result::kOk);
    EXPECT_EQ(image.format, Format::A8R8G8B8);
    EXPECT_EQ(Texel32(image.levels[0], 0, 1), 0xFF302010u);
    // The last raw pixel, bytes 04 05 06 7F in B, G, R, A order, reads back as 0x7F060504.
    EXPECT_EQ(Texel32(image.levels[0], 2, 1), 0x7F060504u);

    // Colour-mapped: 8-bit indices into a 24-bit map of two entries.
    std::string mapped = TgaHeader(1, 2, 1, 8, 0x20, 2, 24) + std::string("\x00\x00\xff\xff\x00\x00\x01\x00", 8);
    // The map holds entry 0 as 00 00 FF and entry 1 as FF 00 00, followed by the indices 1 and 0.
    // The output keeps the map's byte order.
    ASSERT_EQ(Decode(mapped, &image), Result::kOk);
    EXPECT_EQ(image.levels[0].bits[0], 0xff);  // entry 1: blue
    EXPECT_EQ(image.levels[0].bits[5], 0xff);  // entry 0: red

    // A one-byte-per-pixel image of type 3 decodes to L8.
    std::string grey = TgaHeader(3, 1, 1, 8, 0) + "\x80";
    ASSERT_EQ(Decode(grey, &image), Result::kOk);
    EXPECT_EQ(image.format, Format::L8);
}

TEST(D3dxImage, TgaRefusals) {
    // Each case breaks the file in one spot. 11 bytes are given where 2 x 2 x 3 = 12 are needed, a
    // run of 3 is written into a 2-pixel image, and a raw packet has only 2 of its 4 bytes. Index
    // 5 points into a one-entry map, type 1 has no map, a 200-entry map needs 600 bytes, and the
    // width is zero.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"pixels cut short", TgaHeader(2, 2, 2, 24, 0) + std::string(11, 'x')},
        {"RLE packet past the image", TgaHeader(10, 2, 1, 32, 0) + std::string("\x82\x01\x02\x03\x04", 5)},
        {"RLE data cut short", TgaHeader(10, 2, 1, 32, 0) + std::string("\x00\x01\x02", 3)},
        {"index outside the map", TgaHeader(1, 1, 1, 8, 0, 1, 24) + std::string("\x00\x00\x00\x05", 4)},
        {"mapped without a map", TgaHeader(1, 1, 1, 8, 0) + "\x00"},
        {"map beyond the file", TgaHeader(1, 1, 1, 8, 0, 200, 24) + "\x00"},
        {"zero size", TgaHeader(2, 0, 1, 24, 0)},
    };
    // Only a non-OK result and a reason are required here; the code may differ from case to case.
    for (const Case& c : cases) {
        Image image;
        std::string why;
        EXPECT_NE(DecodeTga(c.bytes.data(), c.bytes.size(), &image, &why), Result::kOk) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(D3dxImage, BmpPaddedRowsPaletteAndTopDown) {
    // 24-bit 3 x 2 bottom-up: rows of 9 bytes padded to 12.
    std::string bmp = BmpHeader(3, 2, 24, 0, 0, 24);
    // The first stored row is the bottom one; three zero bytes pad its 9 bytes to 12.
    bmp += std::string("\x01\x01\x01\x02\x02\x02\x03\x03\x03\0\0\0", 12);
    bmp += std::string("\x04\x04\x04\x05\x05\x05\x06\x06\x06\0\0\0", 12);
    Image image;
    ASSERT_EQ(Decode(bmp, &image), Result::kOk);
    EXPECT_EQ(image.format, Format::R8G8B8);
    // Top-left comes from the second stored row. Output rows are 9 bytes, with the padding
    // dropped, so bits[17] is the last byte of the bottom-right pixel, 3.
    EXPECT_EQ(image.levels[0].bits[0], 4);
    EXPECT_EQ(image.levels[0].bits[9 + 8], 3);

    // 8-bit top-down with a two-entry palette.
    std::string paletted = BmpHeader(2, -1, 8, 0, 2, 4);
    // Palette entries are stored as B, G, R, reserved, so entry 0 is 0x302010 and entry 1 is
    // 0x605040.
    paletted += std::string("\x10\x20\x30\x00\x40\x50\x60\x00", 8);
    paletted += std::string("\x01\x00\x00\x00", 4);
    ASSERT_EQ(Decode(paletted, &image), Result::kOk);
    EXPECT_EQ(image.format, Format::X8R8G8B8);
    // Index 1 comes first. Alpha is masked off, since only the colour is checked.
    EXPECT_EQ(Texel32(image.levels[0], 0, 0) & 0xFFFFFF, 0x605040u);
    EXPECT_EQ(Texel32(image.levels[0], 1, 0) & 0xFFFFFF, 0x302010u);

    // The refused cases are 20 bytes of 24, compression 1, index 2 in a two-entry palette, 16
    // bits, zero height, and INT32_MIN, whose negation does not fit in int32_t.
    struct Case {
        const char* what;
        std::string bytes;
    } bad[] = {
        {"pixels cut short", BmpHeader(3, 2, 24, 0, 0, 24) + std::string(20, 'x')},
        {"RLE compressed", BmpHeader(2, 1, 8, 1, 2, 4) + std::string(12, '\0')},
        {"index past the palette",
         BmpHeader(2, 1, 8, 0, 2, 4) + std::string(8, '\0') + std::string("\x02\x00\x00\x00", 4)},
        {"16-bit", BmpHeader(2, 1, 16, 0, 0, 4) + std::string(4, '\0')},
        {"zero height", BmpHeader(2, 0, 24, 0, 0, 0)},
        {"most negative height", BmpHeader(2, INT32_MIN, 24, 0, 0, 0)},
    };
    // The same image is reused across cases; only the result and the reason are checked.
    for (const Case& c : bad) {
        std::string why;
        EXPECT_NE(DecodeBmp(c.bytes.data(), c.bytes.size(), &image, &why), Result::kOk) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(D3dxImage, PngThroughLibpng) {
    // A 3 x 2 RGBA image. The third pixel of row 0 has alpha 0, and the last pixel is the bytes 9,
    // 10, 11, 12.
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::string png = MakePng(3, 2, rgba);
    Image image;
    ASSERT_EQ(Decode(png, &image), Result::kOk);
    EXPECT_EQ(image.format, Format::A8R8G8B8);
    EXPECT_EQ(Texel32(image.levels[0], 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Texel32(image.levels[0], 1, 0), 0x8000FF00u);
    // Pixel 5, with R 9, G 10, B 11 and A 12, packs as 0x0C090A0B, with alpha in the top byte.
    EXPECT_EQ(Texel32(image.levels[0], 2, 1), 0x0C090A0Bu);

    // A one-channel PNG stays at one byte per pixel.
    ASSERT_EQ(Decode(MakePng(2, 1, {7, 200}, true), &image), Result::kOk);
    EXPECT_EQ(image.format, Format::L8);
    EXPECT_EQ(image.levels[0].bits[1], 200);

    std::string corrupt = png;
    // One byte in the middle is flipped; for this case only the result is checked.
    corrupt[corrupt.size() / 2] ^= 0x5A;
    std::string why;
    EXPECT_NE(Decode(corrupt, &image, &why), Result::kOk);
    // Dropping the last 20 bytes cuts off the 12-byte IEND chunk and the end of the chunk before
    // it.
    EXPECT_NE(Decode(png.substr(0, png.size() - 20), &image, &why), Result::kOk);
    EXPECT_FALSE(why.empty());

    // An ancillary chunk after IHDR claiming about 2 GB is refused before libpng allocates it.
    std::string huge = png.substr(0, 33) + std::string("\x77\xA8\x4E\x47zTXt", 8) + png.substr(33);
    // 33 bytes is the 8-byte signature plus the 25-byte IHDR chunk, so the inserted length and
    // type form the next chunk header.
    why.clear();
    EXPECT_NE(Decode(huge, &image, &why), Result::kOk);
    // The reason must mention the chunk, which tells this refusal apart from other decode
    // failures.
    EXPECT_NE(why.find("chunk"), std::string::npos) << why;
}

TEST(D3dxImage, JpegThroughLibjpeg) {
    Image image;
    // A solid 16 x 8 image at quality 95. Lossy coding shifts each channel, so the checks allow a
    // difference of 4.
    ASSERT_EQ(Decode(MakeJpeg(16, 8, 200, 100, 50), &image), Result::kOk);
    EXPECT_EQ(image.format, Format::X8R8G8B8);
    EXPECT_EQ(image.levels[0].width, 16u);
    uint32_t texel = Texel32(image.levels[0], 5, 5);
    EXPECT_NEAR(double((texel >> 16) & 255), 200, 4);
    EXPECT_NEAR(double((texel >> 8) & 255), 100, 4);
    EXPECT_NEAR(double(texel & 255), 50, 4);
    // Only the opening bytes look like JPEG; decoding must fail with a reason rather than give an
    // image.
    std::string garbage = "\xFF\xD8\xFF\xE0 not really a jpeg";
    std::string why;
    EXPECT_NE(Decode(garbage, &image, &why), Result::kOk);
    EXPECT_FALSE(why.empty());
}

TEST(D3dxImage, BoxFilteredMipChainAndConversion) {
    Image image;
    image.format = Format::A8R8G8B8;
    image.levels.push_back({3, 2, 12, std::vector<uint8_t>(24)});
    // Each texel repeats one byte value in all four channels, so a single comparison covers every
    // channel.
    const uint32_t texels[6] = {0x00000000, 0x04040404, 0x08080808, 0x0C0C0C0C, 0x10101010, 0x10101010};
    std::memcpy(image.levels[0].bits.data(), texels, 24);
    ASSERT_EQ(GenerateMipChain(&image, 0), Result::kOk);
    ASSERT_EQ(image.levels.size(), 2u);
    // (0 + 4 + 12 + 16 + 2) / 4 = 8 for the left texel of level 1.
    EXPECT_EQ(image.levels[1].width, 1u);
    EXPECT_EQ(Texel32(image.levels[1], 0, 0), 0x08080808u);
    // 256 x 16 halves down to 1 x 1 as 256, 128, ..., 1, nine levels, with the height held at 1
    // once it gets there.
    EXPECT_EQ(FullMipCount(256, 16), 9u);

    Image grey;
    ASSERT_EQ(ConvertImage(image, Format::L8, &grey), Result::kOk);
    EXPECT_EQ(grey.levels.size(), 2u);
    // Every channel of texel 1 is 4, so its grey value is 4; the conversion keeps both levels.
    EXPECT_EQ(grey.levels[0].bits[1], 4);
    Image packed, back;
    ASSERT_EQ(ConvertImage(image, Format::R5G6B5, &packed), Result::kOk);
    ASSERT_EQ(ConvertImage(packed, Format::X8R8G8B8, &back), Result::kOk);
    // 0x08 survives R5G6B5: 8 >> 3 = 1 in five bits and 8 >> 2 = 2 in six bits both expand back to
    // 8. The unused top byte comes back as 0xFF.
    EXPECT_EQ(Texel32(back.levels[0], 2, 0), 0xFF080808u);
    // Compressing to DXT1 is not offered, and the call must report that.
    EXPECT_EQ(ConvertImage(image, Format::Dxt1, &back), Result::kUnsupported);
}

TEST(D3dxImage, UnknownDataIsRefused) {
    Image image;
    std::string why;
    // Unrecognised data, even a null pointer with size 0, gives kUnsupported rather than
    // kInvalidData.
    EXPECT_EQ(Decode("plain text, no image", &image, &why), Result::kUnsupported);
    EXPECT_EQ(DecodeImage(nullptr, 0, &image, &why), Result::kUnsupported);
}

}  // namespace
