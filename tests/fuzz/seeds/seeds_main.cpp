// fuzz_seeds <folder>: writes the generated seed inputs of the fuzz targets, one subfolder each.
#include <cstdio>

#include "tests/fuzz/seeds/seed_folder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    WriteImageSeeds(argv[1]);
    WriteFileSeeds(argv[1]);
    WriteModelSeeds(argv[1]);
    WriteScoreSeeds(argv[1]);
    return 0;
}
