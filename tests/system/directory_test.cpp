/*
 * Tests directory listing, wildcard matching and the current directory, each run in a scratch
 * directory of fixture files. Listing is expected to put . and .. first, to order names without
 * regard to case, and to accept a path whose case differs from the disk. Wildcards treat * as any
 * run and ? as exactly one character, also without regard to case. The current directory must come
 * back unchanged after moving through a mixed-case backslash path.
 */
#include "platform/system/directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/base/scratch_directory.h"

namespace {

TEST(Directory, ListsDotsFirstThenWithoutRegardToCase) {
    cScratchDirectory scratch;
    WriteFixtureFile("list/b.txt", "");
    WriteFixtureFile("list/A.TXT", "");
    WriteFixtureFile("list/Sub/x", "");
    std::vector<platform::sDirectoryEntry> entries;
    // "LIST" has to find the list directory written in lower case.
    ASSERT_TRUE(platform::ListDirectory("LIST", entries));
    std::vector<std::string> listed;
    for (const auto& entry : entries) {
        listed.push_back(entry.name + (entry.isDirectory ? "/" : ""));
    }
    // In byte order "Sub" would sort before "b.txt", so its place here shows case-blind ordering.
    EXPECT_EQ(listed, (std::vector<std::string>{"./", "../", "A.TXT", "b.txt", "Sub/"}));
    EXPECT_FALSE(platform::ListDirectory("missing", entries));
}

TEST(Directory, Wildcards) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // "*.*" matches a name with no dot, and an empty pattern matches nothing.
    const Case cases[] = {
        {"level.lvl", "*.lvl", true},
        {"LEVEL.LVL", "*.lvl", true},
        {"level.lvl2", "*.lvl", false},
        {"README", "*.*", true},
        {"a.b.c", "*.c", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"", "*", true},
        {"x", "", false},
        {"aXbXc", "a*b*c", true},
        {"aXbX", "a*b*c", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
    }
}

TEST(Directory, CurrentDirectoryRoundTrip) {
    cScratchDirectory scratch;
    WriteFixtureFile("Inner/f", "");
    char start[1024];
    const uint32_t length = platform::GetCurrentDirectory(start, sizeof start);
    ASSERT_GT(length, 0u);
    // The returned length counts the characters without the terminator.
    EXPECT_EQ(length, std::string(start).size());
    ASSERT_TRUE(platform::SetCurrentDirectory("inner"));
    // From inner, ".." goes back out, "INNER" goes in again and ".." leaves once more, ending
    // where the test started.
    ASSERT_TRUE(platform::SetCurrentDirectory("..\\INNER\\.."));
    char back[1024];
    platform::GetCurrentDirectory(back, sizeof back);
    EXPECT_STREQ(back, start);
}

}  // namespace
