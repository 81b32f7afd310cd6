// levelc <elements source> <level source folder> <stage folder>
// Writes <stage>/data/elements.txt (the definition source without its comments) and, for every
// level source "NNN.txt" of the folder, <stage>/levels/NNN.lvl. Fails on the first fault.
#include "tools/levelc/element_catalog.h"
#include "tools/levelc/level_source.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

bool ReadText(const fs::path& path, std::string& text) {
    std::ifstream input(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
    return static_cast<bool>(input) || input.eof();
}

bool WriteBytes(const fs::path& path, const void* data, size_t size) {
    std::ofstream output(path, std::ios::binary | std::ios::trunc);
    output.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    output.close();
    return static_cast<bool>(output);
}

int Fail(const std::string& where, const std::string& reason) {
    std::fprintf(stderr, "levelc: %s: %s\n", where.c_str(), reason.c_str());
    return 1;
}

// Level sources are named by their three-digit level number.
bool IsLevelSource(const fs::path& path) {
    const std::string stem = path.stem().string();
    return path.extension() == ".txt" && stem.size() == 3 && std::all_of(stem.begin(), stem.end(), ::isdigit);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: levelc <elements source> <level source folder> <stage folder>\n");
        return 2;
    }
    const fs::path elementsSource = fs::absolute(argv[1]);
    const fs::path levelFolder = fs::absolute(argv[2]);
    const fs::path stage = fs::absolute(argv[3]);
    fs::create_directories(stage / "data");
    fs::create_directories(stage / "levels");
    std::string source;
    if (!ReadText(elementsSource, source)) return Fail(argv[1], "cannot read");
    const std::string stripped = levelc::StripComments(source);
    const fs::path elementsFile = stage / "data" / "elements.txt";
    if (!WriteBytes(elementsFile, stripped.data(), stripped.size())) return Fail(elementsFile.string(), "cannot write");
    levelc::ElementCatalog catalog;
    std::string error;
    fs::current_path(stage);  // the game's data names are relative to the data folder
    if (!catalog.Load("data\\elements.txt", error)) return Fail(argv[1], error);

    std::vector<fs::path> levels;
    for (const auto& entry : fs::directory_iterator(levelFolder)) {
        if (IsLevelSource(entry.path())) levels.push_back(entry.path());
    }
    std::sort(levels.begin(), levels.end());
    for (const fs::path& path : levels) {
        levelc::LevelData level;
        if (!ReadText(path, source)) return Fail(path.string(), "cannot read");
        if (!levelc::CompileLevelSource(source, catalog, level, error)) return Fail(path.string(), error);
        const std::vector<uint8_t> bytes = levelc::WriteLevelFile(level);
        const fs::path out = stage / "levels" / (path.stem().string() + ".lvl");
        if (!WriteBytes(out, bytes.data(), bytes.size())) return Fail(out.string(), "cannot write");
    }
    return 0;
}
