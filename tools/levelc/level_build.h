#pragma once
#include <filesystem>
#include <string>

// The data step of the levels: writes "data/elements.txt" (the definition source without its
// comments) and, for every level source "NNN.txt" of the level folder, "levels/NNN.lvl", into the
// current folder, which the definition file's data name is read back from.
namespace levelc {

// The whole file; false when it cannot be read.
bool ReadText(const std::filesystem::path& path, std::string& text);

// False with `error` ("<file>: <reason>") on the first fault.
bool BuildLevels(const std::filesystem::path& elementsSource, const std::filesystem::path& levelFolder,
                 std::string& error);

}  // namespace levelc
