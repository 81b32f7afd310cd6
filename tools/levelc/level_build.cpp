// Compiles the element definitions and every level source of a folder into the current folder.
#include "tools/levelc/level_build.h"

#include "tools/levelc/element_catalog.h"
#include "tools/levelc/level_source.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <vector>

namespace levelc {

namespace fs = std::filesystem;

// Reads in binary mode, so the text keeps its bytes exactly, carriage returns included; an empty
// file gives an empty string and true.
bool ReadText(const fs::path& path, std::string& text) {
    std::ifstream input(path, std::ios::binary);
    if (!input) return false;
    text.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
    return true;
}

namespace {

// The file is truncated first, and the stream state is checked only after close, so a failure
// while flushing the last bytes also yields false.
bool WriteBytes(const fs::path& path, const void* data, size_t size) {
    std::ofstream output(path, std::ios::binary | std::ios::trunc);
    output.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    output.close();
    return static_cast<bool>(output);
}

bool Fail(const fs::path& where, const std::string& reason, std::string& error) {
    error = where.string() + ": " + reason;
    return false;
}

// Level sources are named by their three-digit level number.
bool IsLevelSource(const fs::path& path) {
    // For example "007.txt" qualifies, while "7.txt", "0071.txt" and "007.TXT" do not, since the
    // extension compare is case-sensitive.
    const std::string stem = path.stem().string();
    return path.extension() == ".txt" && stem.size() == 3 && std::all_of(stem.begin(), stem.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) != 0;
           });
}

}  // namespace

bool BuildLevels(const fs::path& elementsSource, const fs::path& levelFolder, std::string& error) {
    // Both folders are relative to the current folder, which main sets to the stage folder.
    fs::create_directories("data");
    fs::create_directories("levels");
    std::string source;
    if (!ReadText(elementsSource, source)) return Fail(elementsSource, "cannot read", error);
    const std::string stripped = StripComments(source);
    if (!WriteBytes("data/elements.txt", stripped.data(), stripped.size()))
        return Fail("data/elements.txt", "cannot write", error);
    ElementCatalog catalog;
    std::string reason;
    // The catalog is read from the stripped copy just written, the same bytes the game reads; its
    // line numbers match the source's, so the reason is reported against the source file.
    if (!catalog.Load("data\\elements.txt", reason)) return Fail(elementsSource, reason, error);

    std::vector<fs::path> levels;
    for (const auto& entry : fs::directory_iterator(levelFolder)) {
        if (IsLevelSource(entry.path())) levels.push_back(entry.path());
    }
    // Sorting builds the levels in name order, so the first failure reported is the
    // lowest-numbered faulty level; files written before it stay in place.
    std::sort(levels.begin(), levels.end());
    for (const fs::path& path : levels) {
        LevelData level;
        if (!ReadText(path, source)) return Fail(path, "cannot read", error);
        if (!CompileLevelSource(source, catalog, level, reason)) return Fail(path, reason, error);
        const std::vector<uint8_t> bytes = WriteLevelFile(level);
        const fs::path out = fs::path("levels") / (path.stem().string() + ".lvl");
        if (!WriteBytes(out, bytes.data(), bytes.size())) return Fail(out, "cannot write", error);
    }
    return true;
}

}  // namespace levelc
