#pragma once
// The outdoor environment's art: every texture, palette, mesh and map the environment and its
// viewer load, generated from the sources in data/environment into one folder.
#include <string>

namespace envart {

bool WriteGroundTextures(const std::string& out);
bool WriteSkyArt(const std::string& dataDir, const std::string& out);         // needs out/gfx
bool WriteVegetationArt(const std::string& dataDir, const std::string& out);  // needs out/objects
bool WriteMaps(const std::string& out);

}  // namespace envart
