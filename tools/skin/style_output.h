#pragma once
#include <filesystem>
#include <string>

#include "tools/skin/atlas.h"
#include "tools/skin/skin_source.h"

namespace skin {

// One style's files: its style file under gui/ and its texture under maps/.
struct StyleFiles {
    int style;
    const char* file;     // "gui_style_big.txt"
    const char* texture;  // "gui_big"
    const char* title;    // first comment line of the style file
};

extern const StyleFiles BIG_STYLE;
extern const StyleFiles SMALL_STYLE;

// Draws both styles and writes "<stage>/Tavik_Public.hpp", "<stage>/gui/<style file>" and
// "<stage>/maps/<texture>.png" for each (the folders must exist). The atlases are kept for
// previews. False with `error`, also naming any missing palette entry or size.
bool WriteSkinToStage(const SkinSource& source, const std::filesystem::path& stage, Atlas& big, Atlas& small,
                      std::string& error);

}  // namespace skin
