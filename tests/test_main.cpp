// Entry point of every test program: the headless environment, then GoogleTest.
#include <gtest/gtest.h>

#include <dlfcn.h>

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

// The GL driver that SDL loads for a window's surface keeps allocations past its own shutdown and is
// then unloaded, which leaves them as leaks in sanitized runs. Kept resident to the end of the
// process, its data stays reachable and the leak checker sees no false leak.
void KeepGlDriverResident() {
    for (const char* library :
         {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
}

}  // namespace

int main(int argc, char** argv) {
    SetHeadlessEnvironment();
    KeepGlDriverResident();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
