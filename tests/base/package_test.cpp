/*
 * Tests the package archive: files written by WritePackageFile and opened with OpenPackage. While
 * a package is open, cLomar_FILE and FileExists look names up in it first and fall back to the
 * disk. Each test runs in a scratch directory and closes the package in the fixture's destructor.
 * Malformed or missing packages are expected to raise a fatal, system-modal box and throw
 * sProgramExit with code -1.
 */
#include "foundation/base/package.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/base/file.h"
#include "foundation/base/package_writer.h"
#include "platform/system/message_capture.h"
#include "tests/base/scratch_directory.h"

namespace {

using platform::cMessageCapture;
using platform::sProgramExit;

// Each entry gets its bytes inline, with an empty second field; the helper fails the test if
// writing fails.
void WritePackage(const char* path, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<sLomar_PACKAGE_ITEM> items;
    for (const auto& [name, bytes] : entries) {
        items.push_back(sLomar_PACKAGE_ITEM{name, "", std::vector<char>(bytes.begin(), bytes.end())});
    }
    std::string error;
    ASSERT_TRUE(WritePackageFile(path, items, error)) << error;
}

// All bytes of a handle, read in one ReadData of GetLength bytes.
std::string ReadAll(cLomar_FILE& file) {
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    EXPECT_TRUE(file.ReadData(bytes.data(), static_cast<int>(bytes.size())));
    return bytes;
}

class PackageTest : public testing::Test {
protected:
    // Closes the package so that it cannot affect the next test's lookups.
    ~PackageTest() override { ClosePackage(); }

    cScratchDirectory scratch;
    cMessageCapture capture;
};

// Package names match regardless of case but only with the same separators. A packed name hides a
// disk file with the same name.
TEST_F(PackageTest, LookupPrefersPackageFirstEntryAnyCase) {
    WritePackage("vardle.vrd", {{"data\\elements.txt", "packed elements"},
                                {"Levels\\001.lvl", "level one"},
                                {"dup.txt", "first"},
                                {"DUP.TXT", "second"}});
    WriteFixtureFile("data/elements.txt", "disk twin");
    WriteFixtureFile("Loose.txt", "loose");
    OpenPackage("vardle.vrd");

    struct Case {
        const char* name;
        bool fromPackage;
        const char* bytes;
    };
    const Case cases[] = {
        {"DATA\\ELEMENTS.TXT", true, "packed elements"},  // the package hides its disk twin
        {"data/elements.txt", false, "disk twin"},        // package names are not normalised
        {"levels\\001.LVL", true, "level one"},
        {"Dup.Txt", true, "first"},     // the first of two equal names wins
        {"loose.txt", false, "loose"},  // not packed: the disk, in any case
    };
    for (const Case& c : cases) {
        cLomar_FILE file(c.name, FILE_READ);
        EXPECT_EQ(file.IsPackageEntry(), c.fromPackage) << c.name;
        EXPECT_EQ(ReadAll(file), c.bytes) << c.name;
        EXPECT_TRUE(FileExists(c.name)) << c.name;
    }
    EXPECT_TRUE(capture.GetBoxes().empty());
}

// A name missing from the package is opened from disk. The failed open raises the only box, and
// later reads on the closed handle fail without raising more.
TEST_F(PackageTest, MissingNameFallsToDiskAndFailsQuietlyAfterOneBox) {
    WritePackage("vardle.vrd", {{"a.txt", "a"}});
    OpenPackage("vardle.vrd");
    EXPECT_FALSE(FileExists("missing.txt"));
    cLomar_FILE file("missing.txt", FILE_READ);
    char buffer[4];
    EXPECT_FALSE(file.ReadData(buffer, 4));
    EXPECT_FALSE(file.ReadData(buffer, 4));
    ASSERT_EQ(capture.GetBoxes().size(), 1u);
    EXPECT_EQ(capture.GetBoxes()[0].text, "[(0)]: Opening file 'missing.txt'\n");
}

// Handles into the same package keep separate read positions.
TEST_F(PackageTest, EntriesKeepTheirOwnPositionAndStopAtTheirEnd) {
    WritePackage("vardle.vrd", {{"a.bin", "ABCD"}, {"b.bin", "EFGH"}});
    OpenPackage("vardle.vrd");
    cLomar_FILE a("a.bin", FILE_READ);
    cLomar_FILE b("b.bin", FILE_READ);
    char two[3] = {};
    ASSERT_TRUE(a.ReadData(two, 2));
    EXPECT_STREQ(two, "AB");
    ASSERT_TRUE(b.ReadData(two, 2));
    EXPECT_STREQ(two, "EF");
    ASSERT_TRUE(a.ReadData(two, 2));
    EXPECT_STREQ(two, "CD");
    EXPECT_TRUE(capture.GetBoxes().empty());

    cLomar_FILE again("A.BIN", FILE_READ);
    char six[7] = {};
    // A read past the entry's 4 bytes fails and raises one box. It yields only the entry's own 4
    // bytes.
    EXPECT_FALSE(again.ReadData(six, 6));  // a short read, never the next entry's bytes
    EXPECT_STREQ(six, "ABCD");
    ASSERT_EQ(capture.GetBoxes().size(), 1u);
    EXPECT_EQ(capture.GetBoxes()[0].text, "[(0)]: ReadData: failed to read data (size:6)\n");
    EXPECT_FALSE(again.WriteData("x", 1));  // the package is read-only
    EXPECT_EQ(again.GetLength(), 4);
}

TEST_F(PackageTest, EmptyPackageFindsNothing) {
    WritePackage("empty.vrd", {});
    OpenPackage("empty.vrd");
    EXPECT_EQ(GetOpenPackage()->GetEntryCount(), 0);
    EXPECT_FALSE(GetOpenPackage()->HasEntry(""));
    EXPECT_FALSE(FileExists("anything"));
}

// "second.vrd" is an entry of first.vrd whose bytes come from inner.vrd. Opening it as a package
// searches only the disk, so it fails and leaves no package open.
TEST_F(PackageTest, ReopeningLooksForTheNewPackageOnDiskOnly) {
    WritePackage("inner.vrd", {{"x", "x"}});
    std::vector<sLomar_PACKAGE_ITEM> outer = {{"second.vrd", "inner.vrd", {}}};
    std::string error;
    ASSERT_TRUE(WritePackageFile("first.vrd", outer, error)) << error;
    OpenPackage("first.vrd");
    EXPECT_TRUE(FileExists("second.vrd"));
    EXPECT_THROW(OpenPackage("second.vrd"), sProgramExit);
    EXPECT_EQ(GetOpenPackage(), nullptr);
    EXPECT_EQ(capture.GetBoxes().back().text, "[(0)]: Package file not found: 'second.vrd'\n");
}

// A valid one-entry package: N=1 @0, name offset @4, S=2 @8, names "e\0" @12, reserved @14,
// size @18, reserved @22, offset @26, data "hello" @30.
std::string OneEntryPackage() {
    // Writes good.vrd and returns its 35 bytes: a 30-byte directory followed by "hello".
    std::vector<sLomar_PACKAGE_ITEM> items = {{"e", "", {'h', 'e', 'l', 'l', 'o'}}};
    std::string error;
    EXPECT_TRUE(WritePackageFile("good.vrd", items, error)) << error;
    std::ifstream in("good.vrd", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PackageTest, MalformedDirectoryIsFatal) {
    struct Case {
        const char* what;
        // The offsets refer to the layout described above OneEntryPackage.
        size_t at;  // byte to patch with value, or the length to cut to when value is unused
        int32_t value;
        bool cut;
    };
    // Each case breaks one directory rule. Examples: a size of 6 is more than the 5 data bytes,
    // offset 31 plus 5 runs past byte 35, 0x7FFFFFFE plus 5 overflows, and a name offset of 2 lies
    // outside the 2-byte names block.
    const Case cases[] = {
        {"file cut inside the directory", 20, 0, true},
        {"huge entry count", 0, 0x7FFFFFFF, false},
        {"negative entry count", 0, -1, false},
        {"negative names size", 8, -5, false},
        {"name offset past the names block", 4, 2, false},
        {"negative name offset", 4, -1, false},
        {"entry size past the file end", 18, 6, false},
        {"negative entry size", 18, -1, false},
        {"entry offset past the file end", 26, 31, false},
        {"entry offset overflowing with its size", 26, 0x7FFFFFFE, false},
    };
    const std::string good = OneEntryPackage();
    // The unpatched file must open, so each failure can be traced to its patch.
    OpenPackage("good.vrd");
    ASSERT_TRUE(GetOpenPackage()->HasEntry("E"));
    for (const Case& c : cases) {
        std::string bytes = good;
        if (c.cut) {
            bytes.resize(c.at);
        } else {
            // Overwrites the four bytes at c.at with the case's value.
            std::memcpy(&bytes[c.at], &c.value, 4);
        }
        WriteFixtureFile("bad.vrd", bytes);
        capture.Clear();
        try {
            OpenPackage("bad.vrd");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const sProgramExit& exit) {
            EXPECT_EQ(exit.code, -1) << c.what;
            ASSERT_EQ(capture.GetBoxes().size(), 1u) << c.what;
            EXPECT_EQ(capture.GetBoxes()[0].caption, "FATAL ERROR");
            EXPECT_NE(capture.GetBoxes()[0].text.find("Package file is malformed: 'bad.vrd'"), std::string::npos)
                << c.what;
        }
    }
}

TEST_F(PackageTest, UnterminatedNameIsFatal) {
    std::string bytes = OneEntryPackage();
    // Offset 12 holds "e", so its terminator is at 13.
    bytes[13] = 'x';  // the zero after the only name
    WriteFixtureFile("bad.vrd", bytes);
    EXPECT_THROW(OpenPackage("bad.vrd"), sProgramExit);
}

TEST_F(PackageTest, MissingOrEmptyPackageIsFatal) {
    WriteFixtureFile("zero.vrd", "");
    // An empty file and an absolute path are reported exactly like a missing file.
    for (const char* name : {"nowhere.vrd", "zero.vrd", "/etc/passwd"}) {
        capture.Clear();
        EXPECT_THROW(OpenPackage(name), sProgramExit) << name;
        ASSERT_EQ(capture.GetBoxes().size(), 1u) << name;
        EXPECT_EQ(capture.GetBoxes()[0].text, std::string("[(0)]: Package file not found: '") + name + "'\n");
        EXPECT_TRUE(capture.GetBoxes()[0].systemModal);
    }
}

}  // namespace
