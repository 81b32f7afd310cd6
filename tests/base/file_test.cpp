/*
 * Tests cLomar_FILE, a binary file handle with read, write, append and create modes, little-endian
 * integer I/O, CR LF lines and an open-error box. It also tests FileExists and the
 * current-directory wrappers. Each test runs in a scratch directory. Names are matched regardless
 * of case and of which separator they use.
 */
#include "foundation/base/file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/system/message_capture.h"
#include "tests/base/scratch_directory.h"

namespace {

std::string DiskBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileTest : public testing::Test {
protected:
    cScratchDirectory scratch;
    platform::cMessageCapture capture;
};

// The narrow writes keep only the low bytes: 0x1AB gives AB, 0x12345 gives 45 23, and -2 gives FE
// FF FF FF. With "abc\r\n" that makes 1 + 2 + 4 + 5 = 12 bytes.
TEST_F(FileTest, WritesLittleEndianAndLines) {
    {
        // The inner block closes the handle before the disk bytes are compared.
        cLomar_FILE file("out.bin", FILE_WRITE);
        EXPECT_TRUE(file.WriteInt8(0x1AB));
        EXPECT_TRUE(file.WriteInt16(0x12345));
        EXPECT_TRUE(file.WriteInt32(-2));
        EXPECT_TRUE(file.WriteLine("abc"));
    }
    EXPECT_EQ(DiskBytes("out.bin"), std::string("\xAB\x45\x23\xFE\xFF\xFF\xFF"
                                                "abc\r\n",
                                                12));

    cLomar_FILE file("OUT.BIN", FILE_READ);
    EXPECT_EQ(file.GetLength(), 12);
    int16_t word = 0;
    int32_t dword = 0;
    EXPECT_EQ(file.GetInt8(), static_cast<int8_t>(0xAB));
    EXPECT_TRUE(file.ReadInt16(word));
    EXPECT_TRUE(file.ReadInt32(dword));
    EXPECT_EQ(word, 0x2345);
    EXPECT_EQ(dword, -2);
    // A zero-length ReadData returns false, yet raises no box.
    EXPECT_FALSE(file.ReadData(&dword, 0));
    EXPECT_TRUE(capture.GetBoxes().empty());
}

// APPEND extends the file or creates it. WRITE and CREATE both leave an existing file with zero
// bytes.
TEST_F(FileTest, ModesTruncateAppendAndCreate) {
    WriteFixtureFile("log.txt", "old");
    {
        cLomar_FILE append("log.txt", FILE_APPEND);
        EXPECT_TRUE(append.WriteData("+new", 4));
    }
    EXPECT_EQ(DiskBytes("log.txt"), "old+new");
    { cLomar_FILE write("log.txt", FILE_WRITE); }
    EXPECT_EQ(DiskBytes("log.txt"), "");
    {
        cLomar_FILE append("fresh.txt", FILE_APPEND);
        EXPECT_TRUE(append.WriteData("x", 1));
    }
    EXPECT_EQ(DiskBytes("fresh.txt"), "x");
    WriteFixtureFile("made.txt", "content");
    cLomar_FILE create("made.txt", FILE_CREATE);
    EXPECT_TRUE(create.IsOpen());
    EXPECT_EQ(create.GetLength(), 0);
}

TEST_F(FileTest, ReopeningReadsFromTheStart) {
    WriteFixtureFile("a.txt", "xyz");
    cLomar_FILE file("a.txt", FILE_READ);
    char c = 0;
    ASSERT_TRUE(file.ReadData(&c, 1));
    // OpenRead on an already open handle starts again at the first byte.
    ASSERT_TRUE(file.OpenRead());
    ASSERT_TRUE(file.ReadData(&c, 1));
    EXPECT_EQ(c, 'x');
}

// FileExists is true only for a regular file with at least one byte.
TEST_F(FileTest, ExistsOnlyWithBytes) {
    WriteFixtureFile("empty.txt", "");
    WriteFixtureFile("Sub/Full.txt", "1");
    EXPECT_FALSE(FileExists("empty.txt"));
    EXPECT_TRUE(FileExists("sub\\full.TXT"));
    EXPECT_FALSE(FileExists("sub"));  // a folder is no file
    EXPECT_FALSE(FileExists("nothing.txt"));
}

// Absolute and parent-relative names are refused exactly like missing ones: the handle stays
// closed, one box is raised, and the length is -1.
TEST_F(FileTest, RefusedAndMissingNamesShowTheOpenBox) {
    for (const char* name : {"missing.txt", "/etc/hostname", "..\\outside.txt", "C:\\x.txt"}) {
        capture.Clear();
        cLomar_FILE file(name, FILE_READ);
        EXPECT_FALSE(file.IsOpen()) << name;
        ASSERT_EQ(capture.GetBoxes().size(), 1u) << name;
        EXPECT_EQ(capture.GetBoxes()[0].caption, "ERROR");
        EXPECT_EQ(capture.GetBoxes()[0].text, std::string("[(0)]: Opening file '") + name + "'\n");
        EXPECT_EQ(file.GetLength(), -1);
    }
    // The parent-relative name cannot be opened for writing, so the write fails.
    cLomar_FILE file("..\\escape.txt", FILE_WRITE);
    EXPECT_FALSE(file.WriteData("x", 1));
}

// The stored path holds at most 511 characters.
TEST_F(FileTest, LongPathIsCut) {
    const std::string name(600, 'p');
    cLomar_FILE file(name.c_str(), FILE_NONE);
    EXPECT_EQ(std::string(file.GetPath()), name.substr(0, 511));
}

// When the buffer is too small, GetCurrentDir returns the size it needs, terminator included.
// SetCurrentDir matches folder names regardless of case.
TEST_F(FileTest, CurrentDirectoryWrappers) {
    WriteFixtureFile("Inner/f.txt", "1");
    char before[512];
    ASSERT_GT(GetCurrentDir(before, sizeof before), 0u);
    char tiny[2];
    EXPECT_EQ(GetCurrentDir(tiny, sizeof tiny), std::string(before).size() + 1);
    ASSERT_TRUE(SetCurrentDir("INNER"));
    EXPECT_TRUE(FileExists("f.txt"));
    ASSERT_TRUE(SetCurrentDir(before));
    EXPECT_FALSE(SetCurrentDir("no such folder"));
}

}  // namespace
