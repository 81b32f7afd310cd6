#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

class cLomar_FILE;

// Pixel formats of cLomar_BITMAP (the format index).
constexpr int BITMAP_FORMAT_BYTE = 0;   // 1 byte per pixel; cannot be saved as TGA
constexpr int BITMAP_FORMAT_TGA16 = 1;  // 2 bytes: a 16-bit TGA pixel as stored in the file
constexpr int BITMAP_FORMAT_WORD = 2;   // 2 bytes
constexpr int BITMAP_FORMAT_RGB = 3;    // 3 bytes: red, green, blue
constexpr int BITMAP_FORMAT_ARGB = 4;   // 4 bytes: blue, green, red, alpha (little-endian ARGB)

// In-memory image of 1 to 4 bytes per pixel, read from and written to uncompressed true-colour
// TGA files. Row 0 is the top row; rows follow each other without padding, so pixel (x, y) lies at
// pixels + y * row bytes + x * bytes per pixel.
class cLomar_BITMAP {
public:
    static constexpr int MAX_SIDE = 32767;  // largest width or height, in pixels

    cLomar_BITMAP() = default;
    cLomar_BITMAP(int width, int height, int format);
    // Loads a ".TGA" file (package first, then disk). A missing file or another extension is
    // fatal; a refused TGA leaves the bitmap empty after its error box.
    explicit cLomar_BITMAP(const char* path);
    ~cLomar_BITMAP() = default;
    cLomar_BITMAP(const cLomar_BITMAP&) = delete;
    cLomar_BITMAP& operator=(const cLomar_BITMAP&) = delete;

    // Replaces the image with a zeroed one. Sides outside 0..MAX_SIDE, an unknown format or no
    // memory show an error box and leave the bitmap empty (false).
    bool Create(int width, int height, int format);
    // Frees the pixels; the bitmap is empty (all sizes 0).
    void Clear();

    // First byte of pixel (x, y), or null outside the image.
    uint8_t* GetPixel(int x, int y);
    const uint8_t* GetPixel(int x, int y) const;

    // Reads an uncompressed TGA of 16, 24 or 32 bits from the file's current position (its start).
    // A compressed or unsupported file, or one too short for its pixels, shows an error box and
    // gives false.
    bool ReadTGA(cLomar_FILE& file);
    // SaveTGA when the extension is ".TGA" (any case); false without a message otherwise.
    bool Save(const char* path) const;
    // Writes an uncompressed TGA, bottom row first. False after an error box for a 1-byte format
    // or a file that cannot be created, or when a write failed.
    bool SaveTGA(const char* path) const;

    uint8_t* GetPixels() { return pixels.get(); }
    const uint8_t* GetPixels() const { return pixels.get(); }
    int GetRowBytes() const { return rowBytes; }  // width * bytes per pixel
    int GetWidth() const { return width; }        // pixels
    int GetHeight() const { return height; }      // pixels
    int GetBytesPerPixel() const { return bytesPerPixel; }
    int GetFormat() const { return format; }  // BITMAP_FORMAT_*
    size_t GetSizeInBytes() const { return size_t(rowBytes) * size_t(height); }

private:
    bool ReadRows(cLomar_FILE& file, bool topRowFirst);

    std::unique_ptr<uint8_t[]> pixels;  // rowBytes * height bytes, owned
    int rowBytes = 0;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    int format = 0;
};
