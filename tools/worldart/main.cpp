// worldart DATA OUT [RUN]: generates the world's models, textures, effects and sounds into OUT,
// and with RUN the background tune into RUN/music.
#include <cstdio>
#include <string>

#include "tools/worldart/generate.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: worldart DATA_FOLDER OUT_FOLDER [RUN_FOLDER]\n");
        return 2;
    }
    std::string error;
    if (!worldart::GenerateWorldArt(argv[1], argv[2], &error) ||
        (argc == 4 && !worldart::GenerateMusic(argv[1], argv[3], &error))) {
        std::fprintf(stderr, "worldart: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
