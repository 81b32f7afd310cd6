// Compiles data/elements.txt and data/levels/NNN.txt from the source tree into the scratch folder.
#include "tests/levels/level_data_fixture.h"

#include "tools/levelc/level_source.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

void Compile(BuiltInData& data) {
    const fs::path source = fs::path(std::getenv("TEST_SOURCE_DIR")) / "data";
    fs::create_directories("data");
    std::ofstream("data/elements.txt", std::ios::binary | std::ios::trunc)
        << levelc::StripComments(ReadText(source / "elements.txt"));
    if (!data.catalog.Load("data\\elements.txt", data.error)) return;
    for (const auto& entry : fs::directory_iterator(source / "levels")) {
        const fs::path path = entry.path();
        if (path.extension() != ".txt") continue;
        levelc::LevelData compiled;
        if (!levelc::CompileLevelSource(ReadText(path), data.catalog, compiled, data.error)) {
            data.error = path.filename().string() + ": " + data.error;
            return;
        }
        levelc::LevelData& level = data.levels[std::stoi(path.stem().string())];
        if (!levelc::ReadLevelFile(levelc::WriteLevelFile(compiled), level, data.error)) return;
    }
}

}  // namespace

const BuiltInData& GetBuiltInData() {
    static const BuiltInData data = [] {
        BuiltInData compiled;
        Compile(compiled);
        return compiled;
    }();
    return data;
}
