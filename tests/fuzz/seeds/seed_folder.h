#pragma once
// A folder of seed inputs for one fuzz target, below the seed root.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class cSeedFolder {
public:
    cSeedFolder(const std::filesystem::path& root, const std::string& target) : folder(root / target) {
        std::filesystem::create_directories(folder);
    }
    void Write(const std::string& name, std::string_view bytes) const {
        std::ofstream(folder / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    const std::filesystem::path& Path() const { return folder; }

private:
    std::filesystem::path folder;
};

// Seed writers of each area; root is the seed root folder.
void WriteImageSeeds(const std::filesystem::path& root);
void WriteFileSeeds(const std::filesystem::path& root);
void WriteModelSeeds(const std::filesystem::path& root);
void WriteScoreSeeds(const std::filesystem::path& root);
