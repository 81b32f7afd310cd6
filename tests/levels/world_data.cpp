// Generates the world's art and levels into the scratch folder. The tests of one program share
// that folder and each runs in a process of its own, so a stamp of what the data is made from (the
// sources and this program, which holds the generators) lets later processes reuse it.
#include "tests/levels/world_data.h"

#include "tools/levelc/level_build.h"
#include "tools/worldart/generate.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Newest modification time of a file or of anything below a folder.
fs::file_time_type NewestChange(const fs::path& path) {
    fs::file_time_type newest = fs::last_write_time(path);
    if (fs::is_directory(path)) {
        for (const auto& entry : fs::recursive_directory_iterator(path))
            newest = std::max(newest, entry.last_write_time());
    }
    return newest;
}

std::string Stamp(const fs::path& data) {
    const fs::file_time_type newest = std::max({NewestChange(data / "world"), NewestChange(data / "levels"),
                                                NewestChange(data / "elements.txt"), NewestChange("/proc/self/exe")});
    return std::to_string(newest.time_since_epoch().count());
}

std::string ReadStamp() {
    std::ifstream input("world_data.stamp", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

}  // namespace

bool MakeWorldData(std::string& error) {
    const fs::path data = fs::path(std::getenv("TEST_SOURCE_DIR")) / "data";
    const std::string stamp = Stamp(data);
    if (ReadStamp() == stamp) return true;
    fs::remove("world_data.stamp");
    if (!worldart::GenerateWorldArt((data / "world").string(), ".", &error) ||
        !levelc::BuildLevels(data / "elements.txt", data / "levels", error)) {
        return false;
    }
    std::ofstream("world_data.stamp", std::ios::binary | std::ios::trunc) << stamp;
    return true;
}
