#pragma once
// Writes the world's art from the sources in DATA (data/world) into OUT: gfx\ models and
// animations, maps\ textures, effects\ particle descriptions, sfx\ sounds and "sfx.txt".
#include <string>

namespace worldart {

// False with a reason on the first source that cannot be read or file that cannot be written.
bool GenerateWorldArt(const std::string& data, const std::string& out, std::string* error);

// Writes the background tune from DATA/music.txt to RUN/music/m3.wav (the game plays it from disk).
bool GenerateMusic(const std::string& data, const std::string& run, std::string* error);

}  // namespace worldart
