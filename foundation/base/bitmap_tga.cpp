// TGA reading and writing of cLomar_BITMAP: uncompressed true-colour (image type 2) only.
#include "foundation/base/bitmap.h"

#include "foundation/base/errors.h"
#include "foundation/base/file.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Header bytes: 0 ID length, 1 colour-map type, 2 image type, 5-7 colour-map length and entry
// bits, 12-15 width and height, 16 depth, 17 descriptor.
constexpr int TGA_HEADER_SIZE = 18;
constexpr uint8_t TGA_TRUE_COLOR = 2;          // image type: uncompressed true-colour
constexpr uint8_t TGA_TOP_LEFT_ORIGIN = 0x20;  // descriptor bit: first stored row is the top row

struct TgaLayout {
    int width;
    int height;
    int depth;  // bits per pixel
    uint8_t descriptor;
    size_t skipBytes;  // image ID and colour-map data between the header and the pixels
};

// Low byte first: {0x00, 0x01} gives 256.
int ReadLittleEndian16(const uint8_t* bytes) { return bytes[0] | bytes[1] << 8; }

void WriteLittleEndian16(uint8_t* bytes, int value) {
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
}

int FormatOfDepth(int depth) {
    switch (depth) {
    case 16:
        return BITMAP_FORMAT_TGA16;
    case 24:
        return BITMAP_FORMAT_RGB;
    case 32:
        return BITMAP_FORMAT_ARGB;
    default:
        return -1;
    }
}

// The header after its first three bytes (ID length, colour-map type, image type).
TgaLayout ParseLayout(const uint8_t start[3], const uint8_t rest[TGA_HEADER_SIZE - 3]) {
    // rest begins at header byte 3, so rest + 2 is the map length and rest[4] the entry size in
    // bits, rounded up to bytes: 15 bits gives 2.
    const size_t mapLength = size_t(ReadLittleEndian16(rest + 2));
    const size_t mapEntryBytes = (size_t(rest[4]) + 7) / 8;
    // Map bytes are skipped only when the colour-map type is 1; for example 256 entries of 24 bits
    // add 768.
    const size_t mapBytes = start[1] == 1 ? mapLength * mapEntryBytes : 0;
    // Width and height come from header bytes 12 and 14, depth from 16 and the descriptor from 17.
    // The skip is the ID length plus the map bytes: an ID of 4 plus the 768 above gives 772.
    return {ReadLittleEndian16(rest + 9), ReadLittleEndian16(rest + 11), rest[13], rest[14],
            size_t(start[0]) + mapBytes};
}

// Reads and discards in pieces of at most 4096 bytes; a failed read gives false.
bool SkipBytes(cLomar_FILE& file, size_t count) {
    uint8_t scratch[4096];
    while (count > 0) {
        const size_t chunk = std::min(count, sizeof scratch);
        if (!file.ReadData(scratch, int(chunk))) return false;
        count -= chunk;
    }
    return true;
}

// Converts between the file's blue, green, red and the bitmap's red, green, blue in place.
void SwapRedBlue(uint8_t* row, int pixelCount) {
    // Called only for 3-byte pixels: a 32-bit file's blue, green, red, alpha order already matches
    // ARGB in memory.
    for (int x = 0; x < pixelCount; ++x) std::swap(row[3 * x], row[3 * x + 2]);
}

}  // namespace

bool cLomar_BITMAP::ReadTGA(cLomar_FILE& file) {
    uint8_t start[3];
    // A short read gives false without a box.
    if (!file.ReadData(start, sizeof start)) return false;
    // Only type 2 passes; every other type, colour-mapped included, gets this message.
    if (start[2] != TGA_TRUE_COLOR) {
        ErrorBox("", 0, "TGA: compressed data not supported (Imagecode:%d)", start[2]);
        return false;
    }
    uint8_t rest[TGA_HEADER_SIZE - 3];
    if (!file.ReadData(rest, sizeof rest)) return false;
    const TgaLayout layout = ParseLayout(start, rest);
    const int newFormat = FormatOfDepth(layout.depth);
    if (newFormat < 0) {
        ErrorBox("", 0, "TGA: Unsupport bitdepth: %d", layout.depth);
        return false;
    }
    // Assumes the header begins the file. For example, a 100x50 24-bit image with no skip needs
    // 15000 bytes after the 18.
    const size_t bytesLeft = size_t(std::max(file.GetLength() - TGA_HEADER_SIZE, 0));
    const size_t pixelBytes = size_t(layout.width) * size_t(layout.height) * size_t(layout.depth / 8);
    // Checked before Create, so a header claiming more pixels than the file holds allocates
    // nothing.
    if (bytesLeft < layout.skipBytes + pixelBytes) {
        ErrorBox("", 0, "TGA: file too short for its %dx%d pixels", layout.width, layout.height);
        return false;
    }
    // Create comes first so that its size checks apply; the skip then consumes the ID and
    // colour-map bytes so the next read starts at the pixels.
    if (!Create(layout.width, layout.height, newFormat) || !SkipBytes(file, layout.skipBytes)) return false;
    return ReadRows(file, (layout.descriptor & TGA_TOP_LEFT_ORIGIN) != 0);
}

// Rows are stored bottom row first unless the descriptor marks a top-left origin.
bool cLomar_BITMAP::ReadRows(cLomar_FILE& file, bool topRowFirst) {
    // With zero width, GetPixel(0, …) would be null, so nothing is read.
    if (rowBytes == 0) return true;
    for (int i = 0; i < height; ++i) {
        // Bottom-up files fill row height - 1 first: i = 0 goes to the last row.
        uint8_t* row = GetPixel(0, topRowFirst ? i : height - 1 - i);
        if (!file.ReadData(row, rowBytes)) return false;
        if (format == BITMAP_FORMAT_RGB) SwapRedBlue(row, width);
    }
    return true;
}

bool cLomar_BITMAP::SaveTGA(const char* path) const {
    // Both 16-bit formats are written with depth 16.
    if (bytesPerPixel < 2) {
        ErrorBox("", 0, "Bitdepth isnt't supported by TGA");
        return false;
    }
    cLomar_FILE file(path, FILE_WRITE);
    // A file that did not open gives false here without a box.
    if (!file.IsOpen()) return false;
    uint8_t header[TGA_HEADER_SIZE] = {};
    // Every other header byte stays 0: no ID, no colour map, and descriptor 0, which means the
    // bottom-left origin that the loop's bottom-first order matches.
    header[2] = TGA_TRUE_COLOR;
    WriteLittleEndian16(header + 12, width);
    WriteLittleEndian16(header + 14, height);
    header[16] = uint8_t(bytesPerPixel * 8);
    bool written = file.WriteData(header, sizeof header);
    // Each row is copied into this buffer so that the red/blue swap leaves the const bitmap
    // untouched.
    std::vector<uint8_t> fileRow(static_cast<size_t>(rowBytes));
    // Stops at the first failed write; a zero-width image writes only the header.
    for (int y = height - 1; y >= 0 && written && rowBytes > 0; --y) {
        const uint8_t* row = GetPixel(0, y);
        std::copy(row, row + rowBytes, fileRow.begin());
        if (format == BITMAP_FORMAT_RGB) SwapRedBlue(fileRow.data(), width);
        written = file.WriteData(fileRow.data(), rowBytes);
    }
    // The result reflects only the header and row writes.
    file.Close();
    return written;
}
