// Generates the world's art and levels into the scratch folder once per program.
#include "tests/levels/world_data.h"

#include "tools/levelc/level_build.h"
#include "tools/worldart/generate.h"

#include <cstdlib>
#include <filesystem>

bool MakeWorldData(std::string& error) {
    static bool made = false;
    if (made) return true;
    const std::filesystem::path data = std::filesystem::path(std::getenv("TEST_SOURCE_DIR")) / "data";
    made = worldart::GenerateWorldArt((data / "world").string(), ".", &error) &&
           levelc::BuildLevels(data / "elements.txt", data / "levels", error);
    return made;
}
