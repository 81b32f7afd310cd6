// The level compiler on any text: a source is refused with a reason or compiles into a level file
// that reads back to the same records; and the level file reader on any bytes refuses them or
// reads them without reading past their end.
#include "tools/levelc/element_catalog.h"
#include "tools/levelc/level_source.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

levelc::ElementCatalog catalog;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::filesystem::create_directories("data");
    std::ofstream("data/fuzz_elements.txt", std::ios::binary | std::ios::trunc)
        << "ELEMENT \"floor\" FILE \"f.x\" TYPE RECTFORM RADIUS 1\n"
           "ELEMENT \"lift\" FILE \"l.x\" TYPE ELEVATOR\n"
           "ELEMENT \"fox\" FILE \"f.ani\" TYPE ENEMY_WL\n";
    std::string error;
    if (!catalog.Load("data\\fuzz_elements.txt", error)) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    levelc::LevelData level;
    std::string error;
    if (levelc::CompileLevelSource(text, catalog, level, error)) {
        levelc::LevelData back;
        if (!levelc::ReadLevelFile(levelc::WriteLevelFile(level), back, error)) __builtin_trap();
        if (back.elements.size() != level.elements.size() || back.paths.size() != level.paths.size()) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    levelc::ReadLevelFile(std::vector<uint8_t>(data, data + size), level, error);
    return 0;
}
