// envart DATA OUT: the outdoor environment's description files (copied from DATA) and its art
// (generated) into OUT, with the subfolders "gfx" and "objects".
#include <cstdio>
#include <filesystem>

#include "tools/envart/envart.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: envart DATA_FOLDER OUT_FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const std::string data = argv[1], out = argv[2];
    std::error_code error;
    fs::create_directories(out + "/gfx", error);
    fs::create_directories(out + "/objects", error);
    for (const char* name : {"terrain_types.txt", "terrain_param.txt", "water_01.txt", "vegetation.txt"})
        fs::copy_file(data + "/" + name, out + "/" + name, fs::copy_options::overwrite_existing, error);
    if (error || !envart::WriteGroundTextures(out) || !envart::WriteSkyArt(data, out) ||
        !envart::WriteVegetationArt(data, out) || !envart::WriteMaps(out)) {
        std::fprintf(stderr, "envart: could not write the environment art into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
