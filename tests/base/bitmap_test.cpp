/*
 * Tests how cLomar_BITMAP reads, saves and creates uncompressed TGA images. MakeTga builds a TGA
 * byte stream from a TgaSpec and pixel bytes. The fixture's Read writes that stream to disk and
 * loads it through cLomar_FILE and ReadTGA. Each test then checks the format, the pixel bytes, the
 * saved file bytes, or the error boxes collected by platform::cMessageCapture. Refused input is
 * expected to produce exactly one box, a false result and no pixel buffer. Fatal cases are
 * expected to throw platform::sProgramExit with code -1.
 */
#include "foundation/base/bitmap.h"

#include "foundation/base/file.h"
#include "platform/system/message_capture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The defaults describe a 2x2, 24-bit image of TGA type 2 (uncompressed true-colour) with
// descriptor 0, which means the bottom row is stored first.
struct TgaSpec {
    int width = 2;
    int height = 2;
    int depth = 24;
    uint8_t imageType = 2;
    uint8_t descriptor = 0;
    Bytes id;                 // image ID field
    int colorMapEntries = 0;  // 24-bit colour-map entries, skipped by the reader
};

// The 18-byte header is little-endian: ID length, colour-map type, image type, first map index,
// map entry count, map entry bits, x and y origin, width, height, depth and descriptor. For
// example, width 40000 (0x9C40) is stored as the bytes 0x40, 0x9C.
Bytes MakeTga(const TgaSpec& spec, const Bytes& pixels) {
    Bytes file = {uint8_t(spec.id.size()),
                  uint8_t(spec.colorMapEntries > 0 ? 1 : 0),
                  spec.imageType,
                  0,
                  0,
                  uint8_t(spec.colorMapEntries),
                  uint8_t(spec.colorMapEntries >> 8),
                  uint8_t(spec.colorMapEntries > 0 ? 24 : 0),
                  0,
                  0,
                  0,
                  0,
                  uint8_t(spec.width),
                  uint8_t(spec.width >> 8),
                  uint8_t(spec.height),
                  uint8_t(spec.height >> 8),
                  uint8_t(spec.depth),
                  spec.descriptor};
    file.insert(file.end(), spec.id.begin(), spec.id.end());
    // Each map entry is 24 bits, so it takes 3 bytes. Two entries add 6 filler bytes of 0xEE
    // between the ID and the pixels.
    file.insert(file.end(), size_t(spec.colorMapEntries) * 3, 0xEE);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// Distinct bytes for count pixels of bytesPerPixel.
Bytes Pattern(int count, int bytesPerPixel) {
    // Byte i is (i * 7 + 3) mod 256, so the bytes start 3, 10, 17. Because 7 is odd, the sequence
    // only repeats after 256 bytes.
    Bytes bytes(size_t(count * bytesPerPixel));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + 3);
    return bytes;
}

// Swaps the first and second halves of rows of rowBytes: a 2-row image turned upside down.
Bytes SwapTwoRows(const Bytes& pixels, size_t rowBytes) {
    // For a 2x2 32-bit image, rowBytes is 8: bytes 8..15 come first and bytes 0..7 follow.
    Bytes swapped(pixels.begin() + long(rowBytes), pixels.end());
    swapped.insert(swapped.end(), pixels.begin(), pixels.begin() + long(rowBytes));
    return swapped;
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before anything reads it.
void WriteFile(const char* name, const Bytes& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes ReadFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    // If the file cannot be opened, the iterator is at its end straight away and the result is
    // empty; the Save test relies on this.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Copies the whole pixel buffer, GetSizeInBytes bytes from GetPixels, so two bitmaps can be
// compared byte for byte.
Bytes BitmapBytes(const cLomar_BITMAP& bitmap) {
    return Bytes(bitmap.GetPixels(), bitmap.GetPixels() + bitmap.GetSizeInBytes());
}

class BitmapTest : public testing::Test {
protected:
    // Reads bytes as a TGA file through cLomar_FILE.
    bool Read(const Bytes& bytes, cLomar_BITMAP& bitmap) {
        // Every call overwrites the same image.tga, so each case reads only its own bytes.
        WriteFile("image.tga", bytes);
        cLomar_FILE file("image.tga", FILE_READ);
        return bitmap.ReadTGA(file);
    }

    // The ASSERT here only returns from this helper. Clearing the capture afterwards lets the next
    // case in a loop start with no boxes.
    void ExpectOneBox(const std::string& message) {
        ASSERT_EQ(capture.GetBoxes().size(), 1u);
        EXPECT_EQ(capture.GetBoxes()[0].caption, "ERROR");
        EXPECT_NE(capture.GetBoxes()[0].text.find(message), std::string::npos) << capture.GetBoxes()[0].text;
        capture.Clear();
    }

    // Collects the message boxes raised during a test; tests inspect them with GetBoxes and reset
    // them with Clear.
    platform::cMessageCapture capture;
};

// The file stores its bottom row first, and its bytes 10, 20, 30 come back as 30, 20, 10 at the
// bitmap's last row (y = height - 1).
TEST_F(BitmapTest, FilePixelsStandBottomRowFirstInBlueGreenRed) {
    Bytes pixels = Pattern(4, 3);
    pixels[0] = 10, pixels[1] = 20, pixels[2] = 30;
    cLomar_BITMAP bitmap;
    ASSERT_TRUE(Read(MakeTga({}, pixels), bitmap));
    ASSERT_EQ(bitmap.GetFormat(), BITMAP_FORMAT_RGB);
    const uint8_t* first = bitmap.GetPixel(0, bitmap.GetHeight() - 1);
    EXPECT_EQ(Bytes(first, first + 3), (Bytes{30, 20, 10}));
    EXPECT_TRUE(capture.GetBoxes().empty());
}

// Each depth maps to its own format, and Save must reproduce the exact file bytes, header
// included. The mixed-case ".TGA" extension is accepted.
TEST_F(BitmapTest, RoundTripKeepsFileBytesForEachDepth) {
    const struct {
        int depth;
        int format;
    } cases[] = {{16, BITMAP_FORMAT_TGA16}, {24, BITMAP_FORMAT_RGB}, {32, BITMAP_FORMAT_ARGB}};
    for (const auto& c : cases) {
        TgaSpec spec;
        spec.width = 3;
        spec.depth = c.depth;
        const Bytes original = MakeTga(spec, Pattern(6, c.depth / 8));
        cLomar_BITMAP bitmap;
        ASSERT_TRUE(Read(original, bitmap)) << c.depth;
        EXPECT_EQ(bitmap.GetFormat(), c.format);
        // Row bytes are width times bytes per pixel, so 3 pixels at 32 bits give 12 and at 16 bits
        // give 6.
        EXPECT_EQ(bitmap.GetRowBytes(), 3 * c.depth / 8);
        ASSERT_TRUE(bitmap.Save("copy.TGA")) << c.depth;
        EXPECT_EQ(ReadFile("copy.TGA"), original) << c.depth;
    }
    EXPECT_TRUE(capture.GetBoxes().empty());
}

// Both variants must give the same bitmap bytes as the plain bottom-first 32-bit file, so the
// reader must honour the origin bit and skip the extra fields.
TEST_F(BitmapTest, TopLeftOriginIdAndColourMapReadTheSamePixels) {
    const Bytes pixels = Pattern(4, 4);
    TgaSpec plain;
    plain.depth = 32;
    cLomar_BITMAP expected;
    ASSERT_TRUE(Read(MakeTga(plain, pixels), expected));

    TgaSpec topFirst = plain;
    // With a top-left origin the file lists the top row first. SwapTwoRows reorders the 8-byte
    // rows so that the file still describes the same image.
    topFirst.descriptor = 0x28;  // top-left origin, 8 alpha bits
    TgaSpec withExtras = plain;
    withExtras.id = {1, 2, 3, 4, 5};
    // Five ID bytes and six colour-map bytes sit between the header and the pixels.
    withExtras.colorMapEntries = 2;
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"top-left origin", MakeTga(topFirst, SwapTwoRows(pixels, 8))},
        {"image ID and colour map", MakeTga(withExtras, pixels)},
    };
    for (const auto& c : cases) {
        cLomar_BITMAP bitmap;
        ASSERT_TRUE(Read(c.file, bitmap)) << c.name;
        EXPECT_EQ(BitmapBytes(bitmap), BitmapBytes(expected)) << c.name;
    }
}

// For every refused file, ReadTGA must return false, raise one ERROR box carrying the case's
// message, and leave no pixel buffer.
TEST_F(BitmapTest, RefusedFilesShowTheirBoxAndGiveFalse) {
    TgaSpec compressed, eightBit, tooShort, tooWide;
    compressed.imageType = 10;
    eightBit.depth = 8;
    // 40000 fits into the two width bytes of the header but exceeds the 32767 limit named in the
    // case.
    tooWide.width = 40000;
    tooWide.height = 1;
    tooWide.depth = 16;
    const struct {
        const char* name;
        Bytes file;
        const char* message;
    } cases[] = {
        {"run-length", MakeTga(compressed, Pattern(4, 3)), "TGA: compressed data not supported (Imagecode:10)"},
        {"8 bits", MakeTga(eightBit, Pattern(4, 1)), "TGA: Unsupport bitdepth: 8"},
        {"truncated", MakeTga(tooShort, Pattern(3, 3)), "TGA: file too short for its 2x2 pixels"},
        {"wider than 32767", MakeTga(tooWide, Pattern(40000, 2)), "Bitmap size not supported: 40000x1"},
        {"header cut", Bytes{0, 0, 2, 0, 0}, "ReadData: failed to read data (size:15)"},
    };
    // The truncated case supplies 9 pixel bytes, while a 2x2 image at 3 bytes per pixel needs 12.
    for (const auto& c : cases) {
        cLomar_BITMAP bitmap;
        EXPECT_FALSE(Read(c.file, bitmap)) << c.name;
        ExpectOneBox(c.message);
        EXPECT_EQ(bitmap.GetPixels(), nullptr) << c.name;
    }
}

// Opening "SKY.tga" finds "sky.TGA", so the path constructor matches names regardless of case.
TEST_F(BitmapTest, PathConstructorLoadsOrLeavesEmpty) {
    const Bytes pixels = Pattern(4, 3);
    WriteFile("sky.TGA", MakeTga({}, pixels));
    const cLomar_BITMAP loaded("SKY.tga");
    EXPECT_EQ(loaded.GetWidth(), 2);
    // The file's first pixel lands in row 1 with its byte order reversed, so its first file byte
    // is byte 2 of that pixel.
    EXPECT_EQ(loaded.GetPixel(0, 1)[2], pixels[0]);

    TgaSpec compressed;
    compressed.imageType = 10;
    WriteFile("rle.tga", MakeTga(compressed, pixels));
    // A refused image does not throw from the constructor: it raises one box and leaves the width
    // 0 and the pixels null.
    const cLomar_BITMAP refused("rle.tga");
    ExpectOneBox("Imagecode:10");
    EXPECT_EQ(refused.GetPixels(), nullptr);
    EXPECT_EQ(refused.GetWidth(), 0);
}

// The .bmp file holds valid TGA bytes, so only its extension causes the refusal. Both cases throw
// with code -1 after one FATAL ERROR box.
TEST_F(BitmapTest, MissingFileOrOtherExtensionIsFatal) {
    WriteFile("picture.bmp", MakeTga({}, Pattern(4, 3)));
    const struct {
        const char* path;
        const char* message;
    } cases[] = {
        {"missing.tga", "Failed to load bitmap file: 'missing.tga'"},
        {"picture.bmp", "Unknown extension in bitmap file: 'picture.bmp'"},
    };
    for (const auto& c : cases) {
        try {
            cLomar_BITMAP bitmap(c.path);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const platform::sProgramExit& exit) {
            EXPECT_EQ(exit.code, -1);
        }
        ASSERT_EQ(capture.GetBoxes().size(), 1u);
        EXPECT_EQ(capture.GetBoxes()[0].caption, "FATAL ERROR");
        EXPECT_NE(capture.GetBoxes()[0].text.find(c.message), std::string::npos);
        capture.Clear();
    }
}

// A non-TGA extension fails silently and creates no file. A TGA save is 18 header bytes plus 4 * 3
// * 4 = 48 pixel bytes, 66 in all.
TEST_F(BitmapTest, SaveNeedsTgaExtensionAndTwoBytesPerPixel) {
    cLomar_BITMAP bitmap(4, 3, BITMAP_FORMAT_ARGB);
    EXPECT_FALSE(bitmap.Save("map.png"));
    EXPECT_TRUE(capture.GetBoxes().empty());
    EXPECT_TRUE(ReadFile("map.png").empty());
    EXPECT_TRUE(bitmap.Save("map.tga"));
    EXPECT_EQ(ReadFile("map.tga").size(), 18u + 4 * 3 * 4);

    cLomar_BITMAP bytes(4, 3, BITMAP_FORMAT_BYTE);
    // A one-byte-per-pixel format cannot be saved as TGA, and the refusal raises a box.
    EXPECT_FALSE(bytes.Save("bytes.tga"));
    ExpectOneBox("Bitdepth isnt't supported by TGA");
}

// GetPixel(x, y) addresses pixels + y * rowBytes + x * 3. For (4, 3) that is 3 * 15 + 12 = 57. A
// coordinate outside 0..width-1 or 0..height-1 gives nullptr.
TEST_F(BitmapTest, CreateZeroesAndBoundsPixels) {
    cLomar_BITMAP bitmap(5, 4, BITMAP_FORMAT_RGB);
    EXPECT_EQ(bitmap.GetRowBytes(), 15);
    EXPECT_EQ(BitmapBytes(bitmap), Bytes(60, 0));
    EXPECT_EQ(bitmap.GetPixel(4, 3), bitmap.GetPixels() + 3 * 15 + 4 * 3);
    EXPECT_EQ(bitmap.GetPixel(5, 0), nullptr);
    EXPECT_EQ(bitmap.GetPixel(0, -1), nullptr);
    EXPECT_EQ(bitmap.GetPixel(0, 4), nullptr);

    // A negative width or an unknown format makes Create fail with a box. The previous buffer is
    // then gone and GetPixels is null.
    EXPECT_FALSE(bitmap.Create(-1, 4, BITMAP_FORMAT_RGB));
    ExpectOneBox("Bitmap size not supported: -1x4");
    EXPECT_FALSE(bitmap.Create(4, 4, 5));
    ExpectOneBox("(format 5)");
    EXPECT_EQ(bitmap.GetPixels(), nullptr);
}

}  // namespace
