/*
 * Creates, empties, indexes and saves cLomar_BITMAP images, all held in one zeroed block of width
 * * height * bytes-per-pixel bytes. The format index picks the pixel size from a table. The path
 * constructor checks that the file exists, opens it, requires a ".tga" extension and then passes
 * the open file to ReadTGA. GetPixel's offset arithmetic is what the TGA reading and writing code
 * uses to reach each row.
 */
#include "foundation/base/bitmap.h"

#include "foundation/base/errors.h"
#include "foundation/base/file.h"

#include <cstring>
#include <new>
#include <strings.h>

namespace {

// Indexed by the BITMAP_FORMAT_* values 0..4; for example format 3 (RGB) gives 3 bytes.
constexpr int BYTES_PER_PIXEL[] = {1, 2, 2, 3, 4};  // by format index
constexpr int FORMAT_COUNT = 5;

// The extension as the run-time path splitter finds it: from the last '.' of the file name part.
bool HasTgaExtension(const char* path) {
    // The name starts after the last separator, so a dot in a directory such as "a.b/img" is not
    // taken as an extension and gives false.
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c)
        if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
    const char* extension = std::strrchr(name, '.');
    return extension != nullptr && strcasecmp(extension, ".tga") == 0;
}

}  // namespace

cLomar_BITMAP::cLomar_BITMAP(int width, int height, int format) { Create(width, height, format); }

cLomar_BITMAP::cLomar_BITMAP(const char* path) {
    if (!FileExists(path)) FatalError("", 0, "Failed to load bitmap file: '%s'", path);
    cLomar_FILE file(path, FILE_READ);
    if (!HasTgaExtension(path)) FatalError("", 0, "Unknown extension in bitmap file: '%s'", path);
    // ReadTGA may already have called Create, so Clear drops any partly read pixels.
    if (!ReadTGA(file)) Clear();
    file.Close();
}

bool cLomar_BITMAP::Create(int newWidth, int newHeight, int newFormat) {
    // Clearing first means a refused request leaves the bitmap empty rather than keeping the old
    // image.
    Clear();
    const bool supported = newWidth >= 0 && newWidth <= MAX_SIDE && newHeight >= 0 && newHeight <= MAX_SIDE &&
                           newFormat >= 0 && newFormat < FORMAT_COUNT;
    if (!supported) {
        ErrorBox("", 0, "Bitmap size not supported: %dx%d (format %d)", newWidth, newHeight, newFormat);
        return false;
    }
    const int newBytesPerPixel = BYTES_PER_PIXEL[newFormat];
    // The product is taken in size_t because 32767 * 32767 * 4 exceeds int; the trailing ()
    // zero-fills the block.
    const size_t size = size_t(newWidth) * size_t(newHeight) * size_t(newBytesPerPixel);
    pixels.reset(new (std::nothrow) uint8_t[size]());
    if (pixels == nullptr) {
        ErrorBox("", 0, "Bitmap: out of memory for %dx%d pixels", newWidth, newHeight);
        return false;
    }
    // The sizes are set only after the allocation succeeded, so a failure leaves every size at 0.
    width = newWidth;
    height = newHeight;
    format = newFormat;
    bytesPerPixel = newBytesPerPixel;
    rowBytes = newWidth * newBytesPerPixel;
    return true;
}

void cLomar_BITMAP::Clear() {
    pixels.reset();
    rowBytes = width = height = bytesPerPixel = format = 0;
}

const uint8_t* cLomar_BITMAP::GetPixel(int x, int y) const {
    // On an empty bitmap the width is 0, so every x fails and the result is null.
    if (x < 0 || x >= width || y < 0 || y >= height) return nullptr;
    // For RGB 10 pixels wide, rowBytes is 30, so pixel (2, 1) lies at 30 + 6 = 36.
    return pixels.get() + size_t(y) * size_t(rowBytes) + size_t(x) * size_t(bytesPerPixel);
}

uint8_t* cLomar_BITMAP::GetPixel(int x, int y) {
    return const_cast<uint8_t*>(static_cast<const cLomar_BITMAP*>(this)->GetPixel(x, y));
}

// Short-circuit: a wrong extension returns false before SaveTGA can show any box.
bool cLomar_BITMAP::Save(const char* path) const { return HasTgaExtension(path) && SaveTGA(path); }
