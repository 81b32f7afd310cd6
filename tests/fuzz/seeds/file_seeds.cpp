// Data packages, text libraries and WAV files, written by the tools that make the game's own.
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/base/package_writer.h"
#include "tests/fuzz/seeds/seed_folder.h"
#include "tools/demo/wave_writer.h"
#include "tools/textlib/text_library_compiler.h"

namespace {

// The text becomes the entry's bytes by its length, not up to a terminator, so embedded zero bytes
// are kept. The second field is left empty.
sLomar_PACKAGE_ITEM Item(const std::string& name, const std::string& text) {
    return {name, "", std::vector<char>(text.begin(), text.end())};
}

void WritePackageSeeds(const cSeedFolder& folder) {
    // The second package mixes a binary entry with zero bytes, two names that differ only in
    // letter case, and an empty entry.
    const std::vector<std::vector<sLomar_PACKAGE_ITEM>> packages = {
        {Item("config.txt", "Resolution 640 480\r\n")},
        {Item("a.txt", "first"), Item("Sub\\B.bin", std::string("\0\1\2", 3)), Item("sub\\b.bin", "shadowed"),
         Item("empty.txt", "")},
    };
    std::string error;
    // Package i is written as "package<i>.vrd". A failed write throws with the writer's message,
    // and main does not catch it, so the whole seed run stops.
    for (size_t i = 0; i < packages.size(); ++i) {
        const std::string path = (folder.Path() / ("package" + std::to_string(i) + ".vrd")).string();
        if (!WritePackageFile(path.c_str(), packages[i], error)) throw std::runtime_error(error);
    }
}

// The second source adds a comment line, gaps in the numbering, a repeated text and non-ASCII
// characters.
void WriteTextLibrarySeeds(const cSeedFolder& folder) {
    const char* sources[] = {
        "0 Start\n1 Options\n2 Quit\n",
        "# gaps and shared texts\n3 Zurück\n7 Écran\n9 Zurück\n12 \xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88\n",
    };
    for (size_t i = 0; i < std::size(sources); ++i) {
        std::vector<uint8_t> library;
        std::string error;
        // A source the compiler rejects throws its error text, ending the seed run.
        if (!textlib::CompileTextLibrary(sources[i], library, error)) throw std::runtime_error(error);
        folder.Write("text" + std::to_string(i) + ".lib", std::string(library.begin(), library.end()));
    }
}

// The same eight samples are written as one channel at 22050 Hz and as two channels at 44100 Hz.
void WriteWaveSeeds(const cSeedFolder& folder) {
    const std::vector<int16_t> samples = {0, 3000, -3000, 6000, -6000, 0, 100, -100};
    WriteWaveFile((folder.Path() / "mono.wav").string().c_str(), 1, 22050, samples);
    WriteWaveFile((folder.Path() / "stereo.wav").string().c_str(), 2, 44100, samples);
}

}  // namespace

// Each area gets its own subfolder under root, which cSeedFolder creates if it is missing.
void WriteFileSeeds(const std::filesystem::path& root) {
    WritePackageSeeds(cSeedFolder(root, "package"));
    WriteTextLibrarySeeds(cSeedFolder(root, "text_library"));
    WriteWaveSeeds(cSeedFolder(root, "wave"));
}
