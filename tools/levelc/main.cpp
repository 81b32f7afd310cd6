// levelc <elements source> <level source folder> <stage folder>
// Writes <stage>/data/elements.txt and <stage>/levels/NNN.lvl (see level_build.h).
#include "tools/levelc/level_build.h"

#include <cstdio>

int main(int argc, char** argv) {
    // Exit code 2 marks wrong usage, 1 a failed build.
    if (argc != 4) {
        std::fprintf(stderr, "usage: levelc <elements source> <level source folder> <stage folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    // Made absolute before the current folder changes, so relative arguments still resolve against
    // the folder levelc was started in.
    const fs::path elementsSource = fs::absolute(argv[1]);
    const fs::path levelFolder = fs::absolute(argv[2]);
    std::error_code failure;
    fs::create_directories(argv[3], failure);
    // Every output path in BuildLevels is relative, so this decides where the data and levels
    // folders appear.
    fs::current_path(argv[3], failure);
    if (failure) {
        std::fprintf(stderr, "levelc: %s: %s\n", argv[3], failure.message().c_str());
        return 1;
    }
    std::string error;
    if (!levelc::BuildLevels(elementsSource, levelFolder, error)) {
        std::fprintf(stderr, "levelc: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
