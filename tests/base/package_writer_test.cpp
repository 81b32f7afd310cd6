/*
 * Checks how folders become package entries and how packages read back. CollectPackageItems walks
 * a folder into a list of items whose names are relative paths joined by backslashes, and it
 * refuses input it cannot pack with a message. WritePackageFile writes that list, or one built in
 * memory, to a file. Each test then opens the file with OpenPackage and reads entries back through
 * cLomar_FILE. The fixture gives each test its own folder and captures messages, and it closes the
 * package on teardown.
 */
#include "foundation/base/package_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/base/file.h"
#include "foundation/base/package.h"
#include "platform/system/message_capture.h"
#include "tests/base/scratch_directory.h"

namespace {

class PackageWriterTest : public testing::Test {
protected:
    // Runs when every test ends, so a package opened by one test is not left open for the next.
    ~PackageWriterTest() override { ClosePackage(); }

    cScratchDirectory scratch;
    platform::cMessageCapture capture;
};

// Entries come out in name order with folder parts joined by backslashes. Folders and files whose
// names start with a dot are left out. An empty file is still an entry.
TEST_F(PackageWriterTest, FolderBecomesSortedBackslashNamedEntries) {
    WriteFixtureFile("src/levels/002.lvl", "two");
    WriteFixtureFile("src/levels/001.lvl", "one");
    WriteFixtureFile("src/data/elements.txt", "elements");
    WriteFixtureFile("src/Config.txt", "");
    WriteFixtureFile("src/.hidden/skip.txt", "no");
    WriteFixtureFile("src/.gitkeep", "");
    std::vector<sLomar_PACKAGE_ITEM> items;
    std::string error;
    ASSERT_TRUE(CollectPackageItems("src", items, error)) << error;
    std::vector<std::string> names;
    for (const auto& item : items) {
        names.push_back(item.name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Config.txt", "data\\elements.txt", "levels\\001.lvl", "levels\\002.lvl"}));

    ASSERT_TRUE(WritePackageFile("out.vrd", items, error)) << error;
    OpenPackage("out.vrd");
    // Looked up in capitals, the entry written in lower case is still found, so lookups ignore
    // case.
    cLomar_FILE file("LEVELS\\002.LVL", FILE_READ);
    // Holds the three bytes of "two" plus a zero that ReadData does not write.
    char bytes[4] = {};
    ASSERT_TRUE(file.IsPackageEntry());
    ASSERT_TRUE(file.ReadData(bytes, file.GetLength()));
    EXPECT_STREQ(bytes, "two");
    EXPECT_EQ(cLomar_FILE("config.txt", FILE_READ).GetLength(), 0);
}

// The two names are one entry once case is ignored, so collecting fails and the message names the
// clash. A folder that does not exist also fails.
TEST_F(PackageWriterTest, RefusesNamesThatDifferOnlyInCaseAndMissingFolders) {
    WriteFixtureFile("src/a.txt", "1");
    WriteFixtureFile("src/A.TXT", "2");
    std::vector<sLomar_PACKAGE_ITEM> items;
    std::string error;
    EXPECT_FALSE(CollectPackageItems("src", items, error));
    EXPECT_NE(error.find("a.txt"), std::string::npos);
    items.clear();
    EXPECT_FALSE(CollectPackageItems("absent", items, error));
}

// Names come from the path below the folder as written, never from where links lead.
TEST_F(PackageWriterTest, LinkedFilesKeepTheirOwnNamesWhateverTheFolderIsCalled) {
    namespace fs = std::filesystem;
    WriteFixtureFile("elsewhere/real.txt", "real");
    WriteFixtureFile("src/plain.txt", "p");
    fs::create_directories("src/sub");
    fs::create_symlink(fs::absolute("elsewhere/real.txt"), "src/sub/linked.txt");
    fs::create_directory_symlink(fs::absolute("src"), "alias");
    // Each spelling of the folder, including a trailing slash, a leading "./" and a link to the
    // folder, must give the same two names.
    for (const char* folder : {"src", "src/", "./src", "alias"}) {
        std::vector<sLomar_PACKAGE_ITEM> items;
        std::string error;
        ASSERT_TRUE(CollectPackageItems(folder, items, error)) << folder << ": " << error;
        ASSERT_EQ(items.size(), 2u) << folder;
        EXPECT_EQ(items[0].name, "plain.txt") << folder;
        EXPECT_EQ(items[1].name, "sub\\linked.txt") << folder;
    }
}

// Each case rebuilds "src" from nothing and adds one thing that cannot be packed. The error must
// then be exactly that case's message, with the name relative to the folder.
TEST_F(PackageWriterTest, RefusesLinksItCannotPackAndBackslashesWithTheirOwnMessages) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* message;
    };
    const Case cases[] = {
        {"dangling", [] { fs::create_symlink("nowhere.txt", "src/gone.txt"); }, "symbolic link to nothing: 'gone.txt'"},
        {"folder link", [] { fs::create_directory_symlink(fs::absolute("other"), "src/dir"); },
         "symbolic link to a folder (not followed): 'dir'"},
        {"backslash", [] { WriteFixtureFile("src/a\\b.txt", "x"); }, "file name holds a backslash: 'a\\b.txt'"},
    };
    fs::create_directories("other");
    for (const Case& c : cases) {
        fs::remove_all("src");
        WriteFixtureFile("src/a/b.txt", "y");  // the same entry name as the backslash case
        // Only the thing added here differs between cases, and the file already written stays
        // valid.
        c.make();
        std::vector<sLomar_PACKAGE_ITEM> items;
        std::string error;
        EXPECT_FALSE(CollectPackageItems("src", items, error)) << c.name;
        EXPECT_EQ(error, c.message) << c.name;
    }
}

// Items may carry their bytes directly instead of a source path, and an item with no bytes becomes
// an entry of length zero.
TEST_F(PackageWriterTest, EntriesHeldInMemoryMayBeEmpty) {
    const std::vector<sLomar_PACKAGE_ITEM> items = {{"empty.txt", "", {}}, {"b.txt", "", {'b'}}};
    std::string error;
    ASSERT_TRUE(WritePackageFile("memory.vrd", items, error)) << error;
    OpenPackage("memory.vrd");
    EXPECT_EQ(cLomar_FILE("empty.txt", FILE_READ).GetLength(), 0);
    EXPECT_EQ(cLomar_FILE("b.txt", FILE_READ).GetLength(), 1);
}

}  // namespace
