#pragma once
// Texture recipes: each line of "textures.txt" names a texture, its kind, size, seed and colours.
#include <string>

#include "tools/worldart/image.h"
#include "tools/worldart/params.h"

namespace worldart {

// Paints one texture from its record: name kind size seed colour... Null image size on an
// unknown kind (error set).
Image PaintTexture(const Record& recipe, std::string* error);

// Writes every texture of the recipe file into `folder` as NAME.png; false on the first failure.
bool WriteTextures(const ParamFile& recipes, const std::string& folder, std::string* error);

}  // namespace worldart
