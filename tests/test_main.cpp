// Entry point of every test program: the headless environment, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Each variable keeps a value the caller already set, so a run can still be pointed elsewhere.
void SetHeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("TEST_SOURCE_DIR", PROJECT_SOURCE_DIR, 0);
    // Per-user files (registry store) go to the test's scratch folder, never the real home.
    const std::string config = (std::filesystem::current_path() / "config").string();
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    SetHeadlessEnvironment();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
