/*
 * Checks cLomar_REGISTRY_KEY against the file-backed registry that the scratch folder sets up. The
 * tests cover reads cut to the caller's size, key and value names matched in any case, failures
 * that leave the buffer alone, and how a value and its file are stored.
 */
#include "foundation/base/registry_key.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/system/registry.h"
#include "tests/base/scratch_directory.h"

namespace {

// The key is written with a trailing backslash, and a later test opens it without one.
constexpr const char* KEY = "SOFTWARE\\Fenwarde\\KWEP\\";

class RegistryKeyTest : public testing::Test {
protected:
    cScratchDirectory scratch;
};

TEST_F(RegistryKeyTest, ReadIsCutToTheCallersBuffer) {
    cLomar_REGISTRY_KEY key(KEY);
    ASSERT_TRUE(key.WriteString("Long", "abcdefghijklmnopqrst"));
    ASSERT_TRUE(key.WriteString("Short", "hello"));
    struct Case {
        const char* value;
        int max;
        const char* expected;
    };
    // The size counts the zero, so 13 gives 12 characters and 1 gives "". A size of 21 fits all 20
    // characters.
    const Case cases[] = {
        {"Long", 13, "abcdefghijkl"},
        {"Short", 13, "hello"},
        {"long", 21, "abcdefghijklmnopqrst"},  // value names in any case
        {"Short", 1, ""},
    };
    for (const Case& c : cases) {
        char text[32];
        // Filling the buffer with 'x' first makes a missing terminating zero show up as a failure.
        std::memset(text, 'x', sizeof text);
        EXPECT_TRUE(key.ReadString(c.value, text, c.max)) << c.value;
        EXPECT_STREQ(text, c.expected) << c.value;
    }
    // The key path matches regardless of case and of the trailing backslash, since this key finds
    // the value written through KEY.
    cLomar_REGISTRY_KEY sameKeyOtherCase("software\\fenwarde\\kwep");
    char text[8] = {};
    EXPECT_TRUE(sameKeyOtherCase.ReadString("Short", text, sizeof text));
}

TEST_F(RegistryKeyTest, FailuresLeaveTheBufferUntouched) {
    cLomar_REGISTRY_KEY key(KEY);
    char text[16] = "before";
    // Each failure must leave "before" in the buffer: there is no key yet, then no such value,
    // then a value too large.
    EXPECT_FALSE(key.ReadString("User", text, sizeof text));  // no key yet
    ASSERT_TRUE(key.WriteString("Other", "x"));
    EXPECT_FALSE(key.ReadString("User", text, sizeof text));            // no such value
    const std::string huge(cLomar_REGISTRY_KEY::MAX_VALUE_BYTES, 'h');  // with its zero, one byte too many
    ASSERT_TRUE(key.WriteString("Huge", huge.c_str()));
    EXPECT_FALSE(key.ReadString("Huge", text, sizeof text));
    EXPECT_STREQ(text, "before");
}

// The value is stored with its zero, so 7 bytes come back for "rabbit". The registry file is
// readable and writable by its owner only (mode 0600).
TEST_F(RegistryKeyTest, StoresTheTerminatingZeroInAPrivateFile) {
    cLomar_REGISTRY_KEY key(KEY);
    ASSERT_TRUE(key.WriteString("User", "rabbit"));
    char stored[16];
    uint32_t size = sizeof stored;
    ASSERT_EQ(platform::RegistryQueryValue(KEY, "User", stored, size), platform::eRegistryResult::OK);
    EXPECT_EQ(std::string(stored, size), std::string("rabbit", 7));
    struct stat info {};
    ASSERT_EQ(stat(platform::RegistryFilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
