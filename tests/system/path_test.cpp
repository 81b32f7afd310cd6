/*
 * Tests how data names written with backslashes and in any case become disk paths inside a scratch
 * directory. ResolveDataPath must match each component to an existing entry, preferring an exact
 * name and otherwise the first in byte order, and keep missing components as given. It must reject
 * empty, absolute, drive-letter and ".." names, leaving the output untouched. MatchPathCase
 * matches the case of relative and absolute paths alike.
 */
#include "platform/system/path.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/base/scratch_directory.h"

namespace {

class PathTest : public testing::Test {
protected:
    // Each test gets a fresh scratch directory, built before the test body runs.
    cScratchDirectory scratch;
};

TEST_F(PathTest, ResolvesDataNamesWithoutRegardToCase) {
    WriteFixtureFile("data/elements.txt", "");
    WriteFixtureFile("Maps/Grass.png", "");
    WriteFixtureFile("both/Same.txt", "");
    WriteFixtureFile("both/same.txt", "");
    struct Case {
        const char* name;
        bool accepted;
        const char* diskPath;
    };
    // A doubled backslash collapses to one separator, while "." is kept. Any ".." is refused, even
    // data/../elements.txt, which would stay inside.
    const Case cases[] = {
        {"data\\elements.txt", true, "data/elements.txt"},
        {"MAPS\\GRASS.PNG", true, "Maps/Grass.png"},
        {"maps/grass.png", true, "Maps/Grass.png"},
        {"maps\\\\.\\grass.png", true, "Maps/./Grass.png"},
        {"both\\same.txt", true, "both/same.txt"},  // the exact name first
        {"both\\SAME.TXT", true, "both/Same.txt"},  // else the first in byte order
        {"maps\\new.png", true, "Maps/new.png"},    // missing: kept as given, for creation
        {"nothing\\at\\all", true, "nothing/at/all"},
        {"", false, ""},
        {"\\data\\elements.txt", false, ""},
        {"/etc/passwd", false, ""},
        {"c:\\data\\elements.txt", false, ""},
        {"C:elements.txt", false, ""},
        {"..\\elements.txt", false, ""},
        {"data\\..\\..\\x", false, ""},
        {"data/../elements.txt", false, ""},
    };
    for (const Case& c : cases) {
        // The sentinel shows that a rejected name leaves the output as it was.
        std::string diskPath = "untouched";
        EXPECT_EQ(platform::ResolveDataPath(c.name, diskPath), c.accepted) << c.name;
        EXPECT_EQ(diskPath, c.accepted ? c.diskPath : "untouched") << c.name;
    }
}

TEST_F(PathTest, MatchesAnyPathForChosenFolders) {
    WriteFixtureFile("Up/Down/f", "");
    // ".." is kept as is here, and the "down" after it is matched to the real "Down".
    EXPECT_EQ(platform::MatchPathCase("up\\DOWN\\..\\down"), "Up/Down/../Down");
    const std::string absolute = std::filesystem::current_path().string();
    // The absolute prefix passes through; only "UP" is matched, and its backslash becomes a slash.
    EXPECT_EQ(platform::MatchPathCase((absolute + "\\UP").c_str()), absolute + "/Up");
}

}  // namespace
