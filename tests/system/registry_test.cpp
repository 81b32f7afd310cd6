/*
 * Tests the registry store, which keeps named byte values under backslash-separated keys in one
 * per-user file. A value set with RegistrySetValue must come back byte for byte through
 * RegistryQueryValue, even with tabs, newlines, zero bytes and escape-like characters in it. Key
 * and value names match regardless of letter case and of outer backslashes. A query that does not
 * fit reports the size it needs. Damaged lines in the file are skipped, and the file's place
 * follows XDG_CONFIG_HOME, or HOME when that is unset.
 */
#include "platform/system/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/base/scratch_directory.h"

namespace {

using platform::eRegistryResult;

class RegistryTest : public testing::Test {
protected:
    cScratchDirectory scratch;
};

std::string Query(const char* key, const char* name) {
    char buffer[64];
    uint32_t size = sizeof buffer;
    if (platform::RegistryQueryValue(key, name, buffer, size) != eRegistryResult::OK) {
        return "<none>";
    }
    return std::string(buffer, size);
}

TEST_F(RegistryTest, AnyBytesSurviveTheFile) {
    // The value holds the characters a line-based file must escape: tab, newline, a zero byte,
    // percent, equals, brackets and a high byte. Taking sizeof minus one drops only the literal's
    // final terminator and keeps the inner zero.
    const char bytes[] = "tab\tline\nzero\0% =[x]\xff";
    const std::string odd(bytes, sizeof bytes - 1);
    ASSERT_EQ(platform::RegistrySetValue("A\\B", "na\tme", odd.data(), odd.size()), eRegistryResult::OK);
    ASSERT_EQ(platform::RegistrySetValue("\\a\\b\\", "other", "", 0), eRegistryResult::OK);
    EXPECT_EQ(Query("A\\B", "NA\tME"), odd);
    EXPECT_EQ(Query("a\\b", "other"), "");
    EXPECT_TRUE(platform::RegistryKeyExists("A\\B\\"));
    // "A" is only a prefix of the stored key and does not exist as a key of its own.
    EXPECT_FALSE(platform::RegistryKeyExists("A"));
}

TEST_F(RegistryTest, QueryReportsTheSizeNeeded) {
    ASSERT_EQ(platform::RegistrySetValue("K", "v", "12345", 5), eRegistryResult::OK);
    char small[4];
    uint32_t size = sizeof small;
    EXPECT_EQ(platform::RegistryQueryValue("K", "v", small, size), eRegistryResult::MORE_DATA);
    // On MORE_DATA, size is set to the full length of the value, 5 here, rather than to the 4
    // bytes that fit.
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(platform::RegistryQueryValue("K", "w", small, size), eRegistryResult::NOT_FOUND);
}

TEST_F(RegistryTest, DamagedLinesAreSkipped) {
    // Each damaged line is skipped without losing the rest of the file. The V line with "%zz" has
    // an unreadable escape, so only that value is missing. The good line's "%21" decodes to '!'.
    WriteFixtureFile(platform::RegistryFilePath(), "garbage\nV\tK\tv\t%zz\nV\tK\tgood\tok%21\nK\n");
    EXPECT_EQ(Query("K", "v"), "<none>");
    EXPECT_EQ(Query("K", "good"), "ok!");
}

TEST_F(RegistryTest, FileLivesUnderTheConfigHome) {
    // test_main sets XDG_CONFIG_HOME to a "config" folder under the working directory for every
    // run.
    const std::string configHome = std::getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::RegistryFilePath(), configHome + "/lomar/registry");
    const char* home = std::getenv("HOME");
    const std::string savedHome = home != nullptr ? home : "";
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/someone", 1);
    // With XDG_CONFIG_HOME unset, the path is built from HOME plus ".config".
    EXPECT_EQ(platform::RegistryFilePath(), "/home/someone/.config/lomar/registry");
    setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
