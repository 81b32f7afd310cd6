// levelstats <elements source> <level source folder> [<README to update>]
// Prints the figures of every level with a route as a Markdown table; with a README, writes the
// table between its marker lines instead. Works in a scratch folder of its own.
#include "tools/levelstats/figures_table.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: levelstats <elements source> <level source folder> [<README>]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path elementsSource = fs::absolute(argv[1]);
    const fs::path levelFolder = fs::absolute(argv[2]);
    const fs::path readme = argc == 4 ? fs::absolute(argv[3]) : fs::path();
    const fs::path scratch = fs::temp_directory_path() / ("levelstats-" + std::to_string(getpid()));
    std::error_code failure;
    fs::create_directories(scratch, failure);
    fs::current_path(scratch, failure);
    if (failure) {
        std::fprintf(stderr, "levelstats: %s: %s\n", scratch.c_str(), failure.message().c_str());
        return 1;
    }
    std::vector<levelstats::LevelRow> rows;
    std::string error;
    const bool figured = levelstats::FigureLevels(elementsSource, levelFolder, rows, error);
    fs::current_path(fs::temp_directory_path(), failure);
    fs::remove_all(scratch, failure);
    if (!figured) {
        std::fprintf(stderr, "levelstats: %s\n", error.c_str());
        return 1;
    }
    const std::string table = levelstats::FiguresTable(rows);
    if (readme.empty()) {
        std::fputs(table.c_str(), stdout);
        return 0;
    }
    std::ifstream input(readme, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    if (!levelstats::ReplaceTable(text, table)) {
        std::fprintf(stderr, "levelstats: %s has no table markers\n", readme.c_str());
        return 1;
    }
    std::ofstream(readme, std::ios::binary | std::ios::trunc) << text;
    return 0;
}
