// editorlevels <stage folder> <run folder>
// Reads <stage>/data/elements.txt and every <stage>/levels/NNN.lvl, and writes each level in the
// name form as <run>/levels/NNN.dat, the files the level editor opens and saves on disk.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/editorlevels/name_form.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes, converts it and writes the result. Each failure is reported on
// stderr with the path and returns false.
bool ConvertLevel(const fs::path& source, const fs::path& target, const levelc::ElementCatalog& catalog) {
    std::ifstream input(source, std::ios::binary);
    const std::vector<uint8_t> indexForm((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> nameForm;
    // An unopenable file reads as no bytes, so it gets its own message before any conversion is
    // tried.
    std::string error = input.is_open() ? "" : "cannot open the file";
    if (!error.empty() || !editorlevels::ToNameForm(indexForm, catalog, nameForm, error)) {
        std::fprintf(stderr, "editorlevels: %s: %s\n", source.string().c_str(), error.c_str());
        return false;
    }
    std::ofstream output(target, std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(nameForm.data()), static_cast<std::streamsize>(nameForm.size()));
    if (!output) {
        std::fprintf(stderr, "editorlevels: cannot write %s\n", target.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: editorlevels <stage folder> <run folder>\n");
        return 2;
    }
    // Both folders are made absolute before the working directory changes, so relative arguments
    // still resolve against the starting directory.
    const fs::path stage = fs::absolute(argv[1]);
    const fs::path levels = fs::absolute(argv[2]) / "levels";
    std::error_code failure;
    fs::create_directories(levels, failure);
    // The catalog path below is relative, so the stage folder becomes the working directory first.
    fs::current_path(stage, failure);
    if (failure) {
        std::fprintf(stderr, "editorlevels: %s\n", failure.message().c_str());
        return 1;
    }
    levelc::ElementCatalog catalog;
    std::string error;
    if (!catalog.Load("data\\elements.txt", error)) {
        std::fprintf(stderr, "editorlevels: data\\elements.txt: %s\n", error.c_str());
        return 1;
    }
    bool ok = true;
    // Only .lvl files are converted, each one becoming a .dat with the same stem under the run
    // folder's levels.
    for (const fs::directory_entry& entry : fs::directory_iterator(stage / "levels")) {
        if (entry.path().extension() != ".lvl") continue;
        // The call comes before `&& ok`, so one failed level does not stop the rest from
        // converting.
        ok = ConvertLevel(entry.path(), levels / entry.path().filename().replace_extension(".dat"), catalog) && ok;
    }
    return ok ? 0 : 1;
}
