// Web addresses handed to the opener: which are accepted, and that the opener never stays behind
// as a defunct child. A script named xdg-open on a PATH of the test's own stands in for it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/system/open_document.h"

namespace {

namespace fs = std::filesystem;

// An unreadable file yields an empty string, which CountChildren then skips.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Children of this process from /proc, running or defunct (not yet reaped).
int CountChildren() {
    int count = 0;
    std::error_code error;
    // The error_code overload keeps an unreadable /proc from throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string stat = ReadFile(entry.path() / "stat");
        const size_t nameEnd = stat.rfind(')');  // "pid (name) state ppid ..."; the name may hold blanks
        if (nameEnd == std::string::npos) continue;
        // After the closing parenthesis come the state and the parent's process ID.
        std::istringstream fields(stat.substr(nameEnd + 1));
        char state = 0;
        int parent = 0;
        // A defunct child still names this process as parent until it is reaped, so it is counted
        // too.
        if (fields >> state >> parent && parent == getpid()) ++count;
    }
    return count;
}

// Polls up to 100 times at 50 ms, about 5 s, then checks one final time.
bool WaitUntil(const auto& condition) {
    for (int i = 0; i < 100; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

TEST(OpenDocumentTest, OnlyWebAddressesAreOpened) {
    const struct {
        const char* address;
        bool accepted;
    } cases[] = {
        {"http://example.org/", true},
        {"https://example.org/play?x=1&y=2", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"ftp://example.org", false},
        {"javascript:alert(1)", false},
        {"http:", false},
        {"https://a\nb", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(platform::IsWebAddress(entry.address), entry.accepted)
            << (entry.address != nullptr ? entry.address : "(null)");
    }
    // A rejected address is never handed to the opener.
    EXPECT_FALSE(platform::OpenWebAddress("file:///etc/passwd"));
}

TEST(OpenDocumentTest, OpenerIsReapedWhetherItSucceedsOrFails) {
    const struct {
        const char* name;
        const char* script;  // null: no opener on the path
        bool started;
    } cases[] = {
        {"succeeds", "#!/bin/sh\necho \"$1\" > opened.txt\n", true},
        {"fails", "#!/bin/sh\necho \"$1\" > opened.txt\nexit 1\n", true},
        {"missing", nullptr, false},
    };
    // The directory is made absolute so the PATH entry works whatever the current directory is.
    const fs::path bin = fs::absolute("opener-bin");
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    // PATH holds only the test's directory, so only the fake xdg-open can be found; it is restored
    // after the loop.
    setenv("PATH", bin.c_str(), 1);
    // The blank, the semicolon and $(id) must reach the script unchanged as one argument, as the
    // file check below requires.
    const char* address = "https://example.org/a b;$(id)";
    for (const auto& entry : cases) {
        // Each case starts with an empty directory and no output file.
        fs::remove_all(bin);
        fs::remove("opened.txt");
        fs::create_directories(bin);
        if (entry.script != nullptr) {
            std::ofstream(bin / "xdg-open") << entry.script;
            // owner_all makes the script executable.
            fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        }
        ASSERT_EQ(CountChildren(), 0) << entry.name;
        // The "fails" case still counts as started; the opener's exit status does not change the
        // result.
        EXPECT_EQ(platform::OpenWebAddress(address), entry.started) << entry.name;
        if (entry.started) {
            EXPECT_TRUE(WaitUntil([&] { return ReadFile("opened.txt") == std::string(address) + "\n"; })) << entry.name;
        }
        // Whether the opener exits 0, exits 1 or never starts, no child may remain.
        EXPECT_TRUE(WaitUntil([] { return CountChildren() == 0; })) << entry.name << ": the opener stays behind";
    }
    setenv("PATH", savedPath.c_str(), 1);
    fs::remove_all(bin);
}

}  // namespace
