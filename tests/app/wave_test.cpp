/*
 * Tests WAVE parsing on byte images built with the fixture. Parse must refuse anything that is not
 * a PCM RIFF WAVE whose chunks fit inside both the image and the RIFF size, and must accept chunks
 * in any order. Construction from a file name is checked separately: an unsupported format ends
 * the program through sProgramExit, while a missing file only shows an error box.
 */
#include "foundation/app/wave.h"

#include "platform/system/message_capture.h"
#include "tests/app/wave_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace wave_fixture;

// Parse takes ownership of the copied image together with its length. The copy is one byte longer
// than the image, and the memcpy is skipped for an empty image.
bool ParseBytes(cLomar_WAVE& wave, const Bytes& bytes) {
    std::unique_ptr<uint8_t[]> image(new uint8_t[bytes.size() + 1]);
    if (!bytes.empty()) std::memcpy(image.get(), bytes.data(), bytes.size());
    return wave.Parse(std::move(image), static_cast<uint32_t>(bytes.size()));
}

// Overwrites the little-endian RIFF size at bytes 4 to 7 without changing the image length.
Bytes WithRiffSize(Bytes bytes, uint32_t size) {
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    return bytes;
}

Bytes Truncated(Bytes bytes, size_t count) {
    bytes.resize(bytes.size() - count);
    return bytes;
}

// A 24-byte format chunk and a 16-byte data chunk. After the 12-byte RIFF header they make a
// 52-byte image, with the data chunk at offset 36.
const Bytes kFormat = Chunk("fmt ", FormatBody(1, 2, 44100, 16));
const Bytes kData = Chunk("data", Bytes(8, 0x11));

TEST(Wave, RefusesImagesThatAreNotPcmRiffWave) {
    Bytes notRiff = Riff({kFormat, kData});
    std::memcpy(notRiff.data(), "RIFX", 4);
    Bytes notWave = Riff({kFormat, kData});
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    Bytes chunkPastEnd = Riff({kFormat, kData});
    // Offset 52 - 12 = 40 is the low byte of the data chunk's size field.
    chunkPastEnd[chunkPastEnd.size() - 12] = 0xFF;  // the data chunk claims 255 bytes
    // Cutting 14 bytes leaves 38, which is only 2 bytes of the data chunk header at offset 36. A
    // RIFF size of 4 + 24 = 28, counted from offset 8, ends at 36, just before that header.
    const struct {
        const char* name;
        Bytes image;
    } cases[] = {
        {"empty", {}},
        {"header only", Truncated(Riff({}), 0)},
        {"not RIFF", notRiff},
        {"not WAVE", notWave},
        {"format of 13 bytes", Riff({Chunk("fmt ", Bytes(13, 1)), kData})},
        {"no data chunk", Riff({kFormat, Chunk("LIST", Bytes(4, 0))})},
        {"no format chunk", Riff({kData})},
        {"IEEE float format", Riff({Chunk("fmt ", FormatBody(3, 1, 44100, 32)), kData})},
        {"ADPCM format", Riff({Chunk("fmt ", FormatBody(2, 1, 22050, 4)), kData})},
        {"extensible float", Riff({Chunk("fmt ", ExtensibleFormatBody(3, 2, 44100, 32)), kData})},
        {"extensible without its sub-format", Riff({Chunk("fmt ", FormatBody(0xFFFE, 2, 44100, 16)), kData})},
        {"data chunk past the end of the file", chunkPastEnd},
        {"chunk header cut off", Truncated(Riff({kFormat, kData}), 14)},
        {"RIFF size ends before the data",
         WithRiffSize(Riff({kFormat, kData}), 4 + static_cast<uint32_t>(kFormat.size()))},
    };
    for (const auto& c : cases) {
        cLomar_WAVE wave;
        EXPECT_FALSE(ParseBytes(wave, c.image)) << c.name;
    }
}

TEST(Wave, AcceptsChunksInAnyOrderAndOddPadding) {
    // A RIFF size larger than the image is accepted, and the chunks are still read from the bytes
    // actually present.
    const struct {
        const char* name;
        Bytes image;
    } cases[] = {
        {"format then data", Riff({kFormat, kData})},
        {"data before format", Riff({kData, kFormat})},
        {"odd-sized chunk before them", Riff({Chunk("junk", Bytes(3, 7)), kFormat, kData})},
        {"RIFF size beyond the file", WithRiffSize(Riff({kFormat, kData}), 0xFFFFFFF0u)},
        {"extensible PCM", Riff({Chunk("fmt ", ExtensibleFormatBody(1, 2, 44100, 16)), kData})},
    };
    for (const auto& c : cases) {
        cLomar_WAVE wave;
        ASSERT_TRUE(ParseBytes(wave, c.image)) << c.name;
        EXPECT_EQ(wave.GetChannels(), 2) << c.name;
        EXPECT_EQ(wave.GetSampleRate(), 44100) << c.name;
        EXPECT_EQ(wave.GetBitsPerSample(), 16) << c.name;
        ASSERT_EQ(wave.GetDataSize(), 8u) << c.name;
        EXPECT_EQ(wave.GetData()[0], 0x11) << c.name;
    }
}

TEST(Wave, EmptyDataChunkIsReplacedByALaterOne) {
    cLomar_WAVE wave;
    // The empty data chunk is not kept; the later 6-byte one is, even though the format chunk
    // comes last.
    ASSERT_TRUE(ParseBytes(wave, Riff({Chunk("data", {}), Chunk("data", Bytes(6, 2)), kFormat})));
    EXPECT_EQ(wave.GetDataSize(), 6u);
}

TEST(Wave, FieldsBeyondAShortFormatChunkReadAsZero) {
    Bytes format = FormatBody(1, 1, 8000, 8);
    // Cutting the 16-byte body to 14 bytes drops only the bits-per-sample field, which then reads
    // as 0.
    format.resize(14);
    cLomar_WAVE wave;
    ASSERT_TRUE(ParseBytes(wave, Riff({Chunk("fmt ", format), kData})));
    EXPECT_EQ(wave.GetChannels(), 1);
    EXPECT_EQ(wave.GetBitsPerSample(), 0);
}

TEST(Wave, FileThatIsNotPcmIsFatal) {
    platform::cMessageCapture capture;
    WriteFile("float.wav", Riff({Chunk("fmt ", FormatBody(3, 1, 44100, 32)), kData}));
    try {
        cLomar_WAVE wave("float.wav");
        FAIL() << "no fatal error";
    } catch (const platform::sProgramExit& exit) {
        // A fatal error exits with code -1, and its box is captioned "FATAL ERROR", unlike the
        // "ERROR" box for a missing file.
        EXPECT_EQ(exit.code, -1);
    }
    ASSERT_EQ(capture.GetBoxes().size(), 1u);
    EXPECT_EQ(capture.GetBoxes()[0].caption, "FATAL ERROR");
    EXPECT_NE(capture.GetBoxes()[0].text.find("Unknown sound file format: 'float.wav'"), std::string::npos);
}

TEST(Wave, MissingFileShowsABoxAndStaysEmpty) {
    platform::cMessageCapture capture;
    cLomar_WAVE wave("missing.wav");
    EXPECT_EQ(wave.GetData(), nullptr);
    EXPECT_EQ(wave.GetChannels(), 0);
    ASSERT_EQ(capture.GetBoxes().size(), 1u);
    EXPECT_EQ(capture.GetBoxes()[0].caption, "ERROR");
    EXPECT_NE(capture.GetBoxes()[0].text.find("Soundfile not found: 'missing.wav'"), std::string::npos);
}

}  // namespace
