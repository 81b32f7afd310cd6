#pragma once
// Test helper: each test works in a fresh folder of its own under the test program's working
// directory, so that CTest can run the tests of one program side by side. The folder also
// holds the test's registry ($XDG_CONFIG_HOME).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class cScratchDirectory {
public:
    cScratchDirectory() : previous(std::filesystem::current_path()) {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path folder = previous / (std::string(test->test_suite_name()) + "." + test->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    }
    ~cScratchDirectory() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

// Writes bytes to path (relative to the current directory), creating its folders.
inline void WriteFixtureFile(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream(path, std::ios::binary) << bytes;
}
