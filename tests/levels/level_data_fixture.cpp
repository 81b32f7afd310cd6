// Builds data/elements.txt and levels/NNN.lvl from the source tree into the scratch folder, as the
// data step does, and reads them back.
#include "tests/levels/level_data_fixture.h"

#include "tools/levelc/level_build.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

void Build(BuiltInData& data) {
    // Reads the sources under TEST_SOURCE_DIR/data. BuildLevels writes its output into the scratch
    // folder's data and levels directories, which are then read back from there.
    const fs::path source = fs::path(std::getenv("TEST_SOURCE_DIR")) / "data";
    if (!levelc::BuildLevels(source / "elements.txt", source / "levels", data.error)) return;
    if (!data.catalog.Load("data\\elements.txt", data.error)) return;
    // Each file's stem gives its level number, e.g. "007.lvl" becomes level 7. The first file that
    // fails to read stops the build, and its path is prefixed to the reason.
    for (const auto& entry : fs::directory_iterator("levels")) {
        std::ifstream input(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        levelc::LevelData& level = data.levels[std::stoi(entry.path().stem().string())];
        if (!levelc::ReadLevelFile(bytes, level, data.error)) {
            data.error = entry.path().string() + ": " + data.error;
            return;
        }
    }
}

}  // namespace

const BuiltInData& GetBuiltInData() {
    // A function-local static is built once, on first use, and shared by every test. A failure is
    // kept in `error` instead of aborting, so each test can report it.
    static const BuiltInData data = [] {
        BuiltInData built;
        Build(built);
        return built;
    }();
    return data;
}
