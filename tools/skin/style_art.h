#pragma once
#include <string>
#include <vector>

#include "tools/skin/atlas.h"
#include "tools/skin/skin_source.h"

namespace skin {

constexpr int STYLE_TEXTURE_SIZE = 256;  // texels; also the material size of the style files

// Style 0, the game's dialogs: frame window without caption, box, caret, slider segment, and the
// medal the game names as frame 35 (texels 15, 75, 51 x 51).
Atlas DrawBigStyle(SkinValues& values);
// Style 1, the toolkit's windows: caption window, close button, bar, track, box, thumb, caret.
Atlas DrawSmallStyle(SkinValues& values);

// A style file: a comment, "Material", the source's own lines of the style, then one "Frame" line
// per frame of the atlas.
std::string FormatStyleFile(const std::string& title, const std::string& texture, const Atlas& atlas,
                            const std::vector<std::string>& styleLines);

}  // namespace skin
