/*
 * Builds the world's art from the parameter files in the data folder. GenerateWorldArt loads four
 * parameter files, creates the gfx, maps, effects and sfx folders, then runs the writers in a
 * fixed chain joined by &&: textures, static models, animated models, the effects copy, and
 * sounds. The first failing step ends the run and leaves its reason in *error. Static models from
 * several catalogue builders are gathered into one ModelSet, while the animated set is the
 * creatures plus two hero skins. GenerateMusic runs separately and writes a single tune under the
 * run folder.
 */
#include "tools/worldart/generate.h"

#include <filesystem>

#include "tools/worldart/animated.h"
#include "tools/worldart/catalogue.h"
#include "tools/worldart/music.h"
#include "tools/worldart/sounds.h"
#include "tools/worldart/textures.h"
#include "tools/worldart/xfile_writer.h"

namespace worldart {

namespace {

namespace fs = std::filesystem;

bool WriteStaticModels(const ParamFile& themes, const std::string& gfx, std::string* error) {
    ModelSet models;
    AddLevelParts(themes, &models);
    AddPickups(&models);
    AddScenery(&models);
    AddSky(&models);
    // Each entry becomes gfx/<name>.x. Writing stops at the first file that fails, so the entries
    // after it are not written.
    for (const auto& [name, model] : models)
        if (!WriteStaticX(gfx + "/" + name + ".x", model)) {
            *error = "cannot write " + gfx + "/" + name + ".x";
            return false;
        }
    return true;
}

bool WriteAnimatedModels(const ParamFile& heroColours, const std::string& gfx, std::string* error) {
    std::vector<std::pair<std::string, AnimatedModel>> all = BuildCreatures();
    // Both hero skins read the same colour file. The skin name picks the colour keys (for example
    // "hase_000.fur") and also names the output files.
    for (const char* skin : {"hase_000", "osterhase_000"}) all.push_back({skin, BuildHero(heroColours, skin)});
    for (const auto& [name, animated] : all)
        if (!WriteAnimated(gfx, name, animated)) {
            *error = "cannot write " + gfx + "/" + name + ".x or .ani";
            return false;
        }
    return true;
}

bool CopyEffects(const std::string& from, const std::string& to, std::string* error) {
    std::error_code failure;
    // With the error_code overload, a missing or unreadable source folder sets failure and gives
    // an end iterator, so the loop is skipped and the failure is reported below.
    for (const fs::directory_entry& entry : fs::directory_iterator(from, failure)) {
        if (entry.path().extension() != ".txt") continue;
        fs::copy_file(entry.path(), fs::path(to) / entry.path().filename(), fs::copy_options::overwrite_existing,
                      failure);
        // Stop at the first failed copy. The error_code overload of copy_file clears failure on
        // success, so a later good copy would otherwise hide the error.
        if (failure) break;
    }
    if (failure) *error = "cannot copy the effects: " + failure.message();
    return !failure;
}

}  // namespace

bool GenerateWorldArt(const std::string& data, const std::string& out, std::string* error) {
    ParamFile themes, textures, hero, sounds;
    // The || chain stops at the first file that fails to load, and Load has already filled *error
    // with its reason.
    if (!themes.Load(data + "/themes.txt", error) || !textures.Load(data + "/textures.txt", error) ||
        !hero.Load(data + "/hero.txt", error) || !sounds.Load(data + "/sounds.txt", error))
        return false;
    // The writers below expect these folders to exist. create_directories also succeeds when they
    // are already there.
    for (const char* folder : {"gfx", "maps", "effects", "sfx"}) {
        std::error_code failure;
        fs::create_directories(fs::path(out) / folder, failure);
        if (failure) {
            *error = "cannot create " + out + "/" + folder;
            return false;
        }
    }
    // The order of the chain decides which failure is reported. WriteSounds gets the output root
    // itself rather than a subfolder.
    return WriteTextures(textures, out + "/maps", error) && WriteStaticModels(themes, out + "/gfx", error) &&
           WriteAnimatedModels(hero, out + "/gfx", error) && CopyEffects(data + "/effects", out + "/effects", error) &&
           WriteSounds(sounds, out, error);
}

bool GenerateMusic(const std::string& data, const std::string& run, std::string* error) {
    ParamFile score;
    if (!score.Load(data + "/music.txt", error)) return false;
    std::error_code failure;
    fs::create_directories(fs::path(run) / "music", failure);
    if (failure) {
        *error = "cannot create " + run + "/music";
        return false;
    }
    // The music folder goes under the run folder, not under the art output.
    return WriteMusic(score, run + "/music/m3.wav", error);
}

}  // namespace worldart
