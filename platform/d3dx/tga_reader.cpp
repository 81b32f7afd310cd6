/*
 * Decodes a TGA image held in memory into a one-level Image. The header is checked against the
 * supported image types and depths and mapped to an output format whose byte layout matches the
 * stored pixels, so pixels are copied without conversion. Raw or run-length data is first expanded
 * in file order into a linear buffer, with colour indices replaced by their map entries. A second
 * pass then places each pixel by the descriptor's origin bits. Each length and index is checked
 * against the file before it is read.
 */
#include <vector>

#include "platform/d3dx/image_internal.h"

namespace d3dx {

namespace {

struct TgaHeader {
    uint32_t idLength, colorMapType, type, mapFirst, mapLength, mapEntryBits;
    uint32_t width, height, depth, descriptor;
};

// Reads the fixed 18-byte header, with little-endian 16-bit fields; the image origin at bytes 8 to
// 11 is not read, and the caller checks that 18 bytes exist.
TgaHeader ReadHeader(const uint8_t* b) {
    return {b[0], b[1], b[2], LoadLe16(b + 3), LoadLe16(b + 5), b[7], LoadLe16(b + 12), LoadLe16(b + 14), b[16], b[17]};
}

// Bytes of one pixel as stored (true colour / grey) or one map entry.
uint32_t StoredBytes(uint32_t bits) { return (bits + 7) / 8; }

// The image kind is type & 7: 1 colour-mapped, 2 true colour, 3 grey. For mapped images the entry
// size picks the format and depth is the index size, 8 or 16 bits; for example, type 9 with 24-bit
// entries gives R8G8B8.
Format OutputFormat(const TgaHeader& h) {
    uint32_t base = h.type & 7;
    if (base == 3) return h.depth == 8 ? Format::L8 : (h.depth == 16 ? Format::A8L8 : Format::Unknown);
    uint32_t bits = base == 1 ? h.mapEntryBits : h.depth;
    if (base == 1 && h.depth != 8 && h.depth != 16) return Format::Unknown;
    switch (bits) {
    case 15:
        return Format::X1R5G5B5;
    case 16:
        // The low four descriptor bits count alpha bits; when any is set, the top bit of a 16-bit
        // pixel is its alpha.
        return (h.descriptor & 0x0F) ? Format::A1R5G5B5 : Format::X1R5G5B5;  // no alpha bits
    case 24:
        return Format::R8G8B8;
    case 32:
        return Format::A8R8G8B8;
    default:
        return Format::Unknown;
    }
}

// Writes one stored pixel (a grey value, a true-colour value or a map index) into dst.
bool StorePixel(const TgaHeader& h, Format format, const uint8_t* src, const uint8_t* map, uint8_t* dst) {
    uint32_t base = h.type & 7;
    if (base == 3) {
        std::memcpy(dst, src, render::BytesPerPixel(format));  // L8: grey; A8L8: grey, alpha
        return true;
    }
    const uint8_t* entry = src;
    if (base == 1) {
        uint32_t index = h.depth == 8 ? src[0] : LoadLe16(src);
        // The first test also keeps the unsigned subtraction from wrapping; with mapFirst 16 and
        // mapLength 256, indices 16 to 271 pass.
        if (index < h.mapFirst || index - h.mapFirst >= h.mapLength) return false;
        entry = map + size_t(index - h.mapFirst) * StoredBytes(h.mapEntryBits);
    }
    std::memcpy(dst, entry, render::BytesPerPixel(format));
    return true;
}

}  // namespace

Result DecodeTga(const void* data, size_t size, Image* image, std::string* why) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (!data || size < 18) return Refuse(image, why, Result::kInvalidData, "TGA header short");
    TgaHeader h = ReadHeader(bytes);
    uint32_t base = h.type & 7;
    // Only types 1, 2, 3 and their RLE forms 9, 10, 11 pass; the mask refuses any other bit.
    if (h.type == 0 || h.type > 11 || base == 0 || base > 3 || (h.type & ~0xBu) != 0)
        return Refuse(image, why, Result::kUnsupported, "TGA image type not supported");
    Format format = OutputFormat(h);
    if (format == Format::Unknown) return Refuse(image, why, Result::kUnsupported, "TGA pixel depth not supported");
    if (h.width == 0 || h.height == 0 || h.width > kMaxImageEdge || h.height > kMaxImageEdge)
        return Refuse(image, why, Result::kInvalidData, "TGA size out of range");
    // The ID field is skipped, and so is a colour map that a true-colour or grey file carries.
    size_t offset = 18 + size_t(h.idLength);
    size_t mapBytes = h.colorMapType ? size_t(h.mapLength) * StoredBytes(h.mapEntryBits) : 0;
    if (base == 1 && (!h.colorMapType || h.mapLength == 0))
        return Refuse(image, why, Result::kInvalidData, "TGA colour-mapped image without a map");
    // Both terms come from 8- and 16-bit header fields, so the sum cannot overflow.
    if (offset + mapBytes > size) return Refuse(image, why, Result::kInvalidData, "TGA colour map beyond the file");
    const uint8_t* map = bytes + offset;
    offset += mapBytes;

    // For mapped images stored is the index size and out the entry size, so the two can differ.
    uint32_t stored = StoredBytes(h.depth), out = render::BytesPerPixel(format);
    size_t pixels = size_t(h.width) * h.height;
    // Every pixel needs its bytes, or with RLE at least one packet byte per 128 pixels.
    size_t needed = h.type >= 9 ? (pixels + 127) / 128 : pixels * stored;
    // This lower bound is checked before allocating; a 256 x 256 RLE image needs at least 512
    // bytes.
    if (needed > size - offset) return Refuse(image, why, Result::kInvalidData, "TGA pixel data ends early");
    std::vector<uint8_t> linear(pixels * out);  // in file order
    bool rle = h.type >= 9;
    for (size_t done = 0; done < pixels;) {
        size_t count = 1;
        bool repeat = false;
        if (rle) {
            if (offset >= size) return Refuse(image, why, Result::kInvalidData, "TGA RLE data ends early");
            uint8_t packet = bytes[offset++];
            // The low 7 bits hold count - 1 and the top bit marks a repeat: 0x83 is four copies of
            // one value, 0x02 three raw values.
            count = (packet & 0x7F) + 1u;
            repeat = packet & 0x80;
            // A packet may not run past the last pixel, so linear is never overrun.
            if (count > pixels - done)
                return Refuse(image, why, Result::kInvalidData, "TGA RLE packet overruns the image");
        }
        for (size_t i = 0; i < count; ++i, ++done) {
            if (!repeat || i == 0) {
                if (stored > size - offset)
                    return Refuse(image, why, Result::kInvalidData, "TGA pixel data ends early");
                if (!StorePixel(h, format, bytes + offset, map, linear.data() + done * out))
                    return Refuse(image, why, Result::kInvalidData, "TGA colour index outside the map");
                offset += stored;
            } else {
                // The previous output pixel was filled by this packet's first value.
                std::memcpy(linear.data() + done * out, linear.data() + (done - 1) * out, out);
            }
        }
    }
    // Stored values already have the layout of the output format. Rows go top-down.
    Image result;
    result.format = format;
    result.levels.push_back(MakeLevel(format, h.width, h.height));
    ImageLevel& level = result.levels[0];
    // Bit 5 clear means the bottom row comes first; bit 4 set means rows start at the right. With
    // height 4 and bit 5 clear, file row 0 lands in row 3.
    bool bottomUp = !(h.descriptor & 0x20), rightToLeft = h.descriptor & 0x10;
    for (uint32_t y = 0; y < h.height; ++y) {
        uint32_t row = bottomUp ? h.height - 1 - y : y;
        for (uint32_t x = 0; x < h.width; ++x) {
            uint32_t column = rightToLeft ? h.width - 1 - x : x;
            std::memcpy(level.bits.data() + size_t(row) * level.pitch + size_t(column) * out,
                        linear.data() + (size_t(y) * h.width + x) * out, out);
        }
    }
    *image = std::move(result);
    return Result::kOk;
}

}  // namespace d3dx
