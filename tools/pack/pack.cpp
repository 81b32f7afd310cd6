// pack <folder> <output>: writes every file below folder into the data package output, named by
// its path below folder with `\` separators, in byte order of the names.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/base/package_writer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack <folder> <output>\n");
        return 2;
    }
    std::vector<sLomar_PACKAGE_ITEM> items;
    std::string error;
    if (!CollectPackageItems(argv[1], items, error) || !WritePackageFile(argv[2], items, error)) {
        std::fprintf(stderr, "pack: %s\n", error.c_str());
        return 1;
    }
    std::printf("pack: %zu entries into %s\n", items.size(), argv[2]);
    return 0;
}
