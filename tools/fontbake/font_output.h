#pragma once
#include <filesystem>
#include <string>

#include "tools/fontbake/font_source.h"
#include "tools/fontbake/glyph_page.h"

namespace fontbake {

// Bakes the font from "<font folder>/<file>" and writes its description "<stage>/gui/<name>.txt"
// and its page "<stage>/maps/<name>00.png" (the folders must exist). False with `error`.
bool BakeToStage(const FontSpec& font, const FontSource& source, const std::filesystem::path& fontFolder,
                 const std::filesystem::path& stage, BakedFont& baked, std::string& error);

}  // namespace fontbake
