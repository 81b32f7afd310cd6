/*
 * Describes how texture formats are stored: bytes per pixel, row pitch, and rows of 4x4 blocks for
 * compressed formats. It also decodes level contents. DecodeToArgb turns a colour format into
 * packed 32-bit ARGB words, pixel by pixel through DecodePixel or block by block through DecodeDxt
 * and DecodeDxtBlock. The block path decodes the colour half first and then overwrites alpha.
 * DecodeSigned turns the bump formats into four signed bytes per pixel. Multi-byte values are read
 * little-endian whatever the host.
 */
#include "platform/render/texture_format.h"

#include <algorithm>
#include <cstring>

namespace render {

namespace {

// Little-endian regardless of host byte order.
uint32_t Read16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Read32(const uint8_t* p) { return Read16(p) | Read16(p + 2) << 16; }

// Widens to 8 bits by repeating the top bits in the low ones, so the ends map exactly: 31 gives
// 255, 0 gives 0, 16 gives 128 | 4 = 132.
uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
// 63 gives 252 | 3 = 255.
uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }

uint32_t Rgb565ToArgb(uint32_t c) {
    return 0xFF000000u | Expand5(c >> 11) << 16 | Expand6((c >> 5) & 63) << 8 | Expand5(c & 31);
}

uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 255; }

// Weighted mix of two opaque colours channel by channel: (wa * a + wb * b) / (wa + wb).
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb) {
    uint32_t out = 0xFF000000u;
    // Truncating division, and alpha stays opaque. E.g. channel 255 against 0 with weights 2 and 1
    // gives 510 / 3 = 170.
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((wa * Channel(a, shift) + wb * Channel(b, shift)) / (wa + wb)) << shift;
    return out;
}

// The colour half of a DXT block; `fourColours` forces the four-colour mode (DXT2..5).
void DecodeColorBlock(const uint8_t* block, bool fourColours, uint32_t out[16]) {
    const uint32_t c0 = Read16(block), c1 = Read16(block + 2);
    uint32_t palette[4] = {Rgb565ToArgb(c0), Rgb565ToArgb(c1), 0, 0};
    // Endpoints are compared as raw 16-bit numbers: c0 > c1 selects four colours, otherwise three
    // plus transparent black. The formats with a separate alpha block always use four.
    if (fourColours || c0 > c1) {
        palette[2] = Mix(palette[0], palette[1], 2, 1);
        palette[3] = Mix(palette[0], palette[1], 1, 2);
    } else {
        palette[2] = Mix(palette[0], palette[1], 1, 1);
        palette[3] = 0;  // transparent black
    }
    const uint32_t bits = Read32(block + 4);
    // Two bits per pixel, pixel 0 in the lowest bits, pixels in row order within the block.
    for (int i = 0; i < 16; ++i) out[i] = palette[(bits >> (2 * i)) & 3];
}

void DecodeExplicitAlpha(const uint8_t* block, uint32_t out[16]) {
    for (int i = 0; i < 16; ++i) {
        // Four bits per pixel, low nibble first; multiplying by 17 spreads 0..15 over 0..255.
        const uint32_t a = (block[i / 2] >> (4 * (i & 1))) & 15;
        out[i] = (out[i] & 0x00FFFFFFu) | (a * 17) << 24;
    }
}

void DecodeInterpolatedAlpha(const uint8_t* block, uint32_t out[16]) {
    const uint32_t a0 = block[0], a1 = block[1];
    uint32_t alpha[8] = {a0, a1};
    if (a0 > a1) {
        // Six interpolated steps: with a0 255 and a1 0, alpha[2] is 6 * 255 / 7 = 218.
        for (uint32_t i = 1; i < 7; ++i) alpha[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (uint32_t i = 1; i < 5; ++i) alpha[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        // The five-step mode keeps explicit 0 and 255 for indices 6 and 7.
        alpha[6] = 0;
        alpha[7] = 255;
    }
    uint64_t bits = 0;
    // Sixteen 3-bit indices packed in 48 bits, first index lowest.
    for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) out[i] = (out[i] & 0x00FFFFFFu) | alpha[(bits >> (3 * i)) & 7] << 24;
}

uint32_t DecodePixel(Format format, const uint8_t* p, const PaletteEntry* palette) {
    switch (format) {
    case Format::R8G8B8:
        // Stored as blue, green, red in memory order.
        return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    case Format::A8R8G8B8:
        return Read32(p);
    case Format::X8R8G8B8:
        return Read32(p) | 0xFF000000u;
    case Format::R5G6B5:
        return Rgb565ToArgb(Read16(p));
    case Format::X1R5G5B5:
    case Format::A1R5G5B5: {
        const uint32_t c = Read16(p);
        // The X variant ignores bit 15 and is always opaque; A1 takes alpha from bit 15, all or
        // nothing.
        const uint32_t a = (format == Format::X1R5G5B5 || (c & 0x8000)) ? 0xFF000000u : 0;
        return a | Expand5((c >> 10) & 31) << 16 | Expand5((c >> 5) & 31) << 8 | Expand5(c & 31);
    }
    case Format::X4R4G4B4:
    case Format::A4R4G4B4: {
        const uint32_t c = Read16(p);
        const uint32_t a = format == Format::X4R4G4B4 ? 15 : c >> 12;
        return (a * 17) << 24 | ((c >> 8) & 15) * 17 << 16 | ((c >> 4) & 15) * 17 << 8 | (c & 15) * 17;
    }
    case Format::A8:
        return uint32_t(p[0]) << 24;
    case Format::L8:
        return 0xFF000000u | uint32_t(p[0]) * 0x010101u;
    case Format::A8L8:
        return uint32_t(p[1]) << 24 | uint32_t(p[0]) * 0x010101u;
    case Format::P8: {
        // Without a palette, the index is shown as a grey level.
        if (palette == nullptr) return 0xFF000000u | uint32_t(p[0]) * 0x010101u;
        const PaletteEntry& e = palette[p[0]];
        // The entry's flags byte supplies alpha.
        return uint32_t(e.flags) << 24 | uint32_t(e.red) << 16 | uint32_t(e.green) << 8 | e.blue;
    }
    default:
        // Signed, depth and unlisted formats decode to 0.
        return 0;
    }
}

void DecodeDxt(Format format, const uint8_t* source, uint32_t pitch, uint32_t width, uint32_t height, uint32_t* out) {
    const uint32_t blockBytes = format == Format::Dxt1 ? 8 : 16;
    // Rounds up to whole blocks; pixels of edge blocks beyond width or height are dropped, so out
    // is exactly width * height words.
    for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
        for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
            uint32_t block[16];
            DecodeDxtBlock(format, source + by * pitch + bx * blockBytes, block);
            for (uint32_t i = 0; i < 16; ++i) {
                const uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x < width && y < height) out[y * width + x] = block[i];
            }
        }
    }
}

int8_t Snorm5(uint32_t v) {  // 5-bit two's complement to -127..127
    // Bit 4 is the sign, so 16..31 map to -16..-1. Scaling by 127/15 then clamping: 15 gives 127,
    // -16 gives -135, clamped to -127.
    const int s = (v & 16) ? int(v) - 32 : int(v);
    return int8_t(std::clamp(s * 127 / 15, -127, 127));
}

}  // namespace

bool IsTextureFormat(Format format) {
    switch (format) {
    case Format::R8G8B8:
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::X4R4G4B4:
    case Format::A8:
    case Format::P8:
    case Format::L8:
    case Format::A8L8:
    case Format::V8U8:
    case Format::L6V5U5:
    case Format::X8L8V8U8:
    case Format::Dxt1:
    case Format::Dxt2:
    case Format::Dxt3:
    case Format::Dxt4:
    case Format::Dxt5:
        return true;
    default:
        return false;
    }
}

bool IsRenderTargetFormat(Format format) {
    return format == Format::R5G6B5 || format == Format::X8R8G8B8 || format == Format::A8R8G8B8;
}

bool IsDepthFormat(Format format) {
    return format == Format::D16 || format == Format::D16Lockable || format == Format::D24S8 ||
           format == Format::D24X8 || format == Format::D32;
}

bool IsCompressedFormat(Format format) {
    return format == Format::Dxt1 || format == Format::Dxt2 || format == Format::Dxt3 || format == Format::Dxt4 ||
           format == Format::Dxt5;
}

bool IsSignedFormat(Format format) {
    return format == Format::V8U8 || format == Format::L6V5U5 || format == Format::X8L8V8U8;
}

// 0 for compressed, depth and unlisted formats; RowPitch handles compressed sizes separately.
uint32_t BytesPerPixel(Format format) {
    switch (format) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::X8L8V8U8:
        return 4;
    case Format::R8G8B8:
        return 3;
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::X4R4G4B4:
    case Format::A8L8:
    case Format::V8U8:
    case Format::L6V5U5:
        return 2;
    case Format::A8:
    case Format::P8:
    case Format::L8:
        return 1;
    default:
        return 0;
    }
}

uint32_t RowPitch(Format format, uint32_t width) {
    // Compressed rows are rows of blocks: width 10 on Dxt1 gives 3 blocks of 8 bytes, pitch 24.
    if (IsCompressedFormat(format)) return (width + 3) / 4 * (format == Format::Dxt1 ? 8 : 16);
    return width * BytesPerPixel(format);
}

uint32_t StorageRows(Format format, uint32_t height) { return IsCompressedFormat(format) ? (height + 3) / 4 : height; }

// E.g. 10x6 Dxt5: pitch 3 * 16 = 48, two block rows, 96 bytes.
uint32_t LevelBytes(Format format, uint32_t width, uint32_t height) {
    return RowPitch(format, width) * StorageRows(format, height);
}

void DecodeDxtBlock(Format format, const uint8_t* block, uint32_t out[16]) {
    if (format == Format::Dxt1) return DecodeColorBlock(block, false, out);
    // DXT2..5 keep alpha in the first 8 bytes and colour in the second. Colour is decoded first
    // because the alpha pass rewrites only the top byte of each word.
    DecodeColorBlock(block + 8, true, out);
    if (format == Format::Dxt2 || format == Format::Dxt3)
        DecodeExplicitAlpha(block, out);
    else
        DecodeInterpolatedAlpha(block, out);
}

void DecodeToArgb(Format format, const uint8_t* source, uint32_t pitch, uint32_t width, uint32_t height, uint32_t* out,
                  const PaletteEntry* palette) {
    // pitch is the source row stride, and out is packed with stride width; palette is read only
    // for P8.
    if (IsCompressedFormat(format)) return DecodeDxt(format, source, pitch, width, height, out);
    const uint32_t bpp = BytesPerPixel(format);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            out[y * width + x] = DecodePixel(format, source + y * pitch + x * bpp, palette);
}

void DecodeSigned(Format format, const uint8_t* source, uint32_t pitch, uint32_t width, uint32_t height, int8_t* out) {
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Output is four signed bytes per pixel, and the fourth is always 127.
            const uint8_t* p = source + y * pitch + x * BytesPerPixel(format);
            int8_t* o = out + 4 * (y * width + x);
            o[3] = 127;
            if (format == Format::V8U8) {
                // The first two bytes are reinterpreted as signed, and the third output is 127.
                o[0] = int8_t(p[0]), o[1] = int8_t(p[1]), o[2] = 127;
            } else if (format == Format::L6V5U5) {
                const uint32_t c = Read16(p);
                // The 6-bit value in the top bits scales to 0..127: 63 gives 127.
                o[0] = Snorm5(c & 31), o[1] = Snorm5((c >> 5) & 31), o[2] = int8_t((c >> 10) * 127 / 63);
            } else if (format == Format::X8L8V8U8) {
                // The third byte is unsigned and halved to fit 0..127.
                o[0] = int8_t(p[0]), o[1] = int8_t(p[1]), o[2] = int8_t(p[2] >> 1);
            } else {
                // Non-signed formats give zeros, with the fourth byte still 127.
                o[0] = o[1] = o[2] = 0;
            }
        }
    }
}

}  // namespace render
