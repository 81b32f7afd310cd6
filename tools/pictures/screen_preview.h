#pragma once
#include <map>
#include <string>

#include "tools/art2d/canvas.h"
#include "tools/art2d/font_face.h"

namespace pictures {

// The title screen and the in-game display at 800 x 600 put together from the pictures at the
// places and areas the screens use, over a painted landscape: for a person to judge the art.
art2d::Canvas PreviewTitleScreen(const std::map<std::string, art2d::Canvas>& all, art2d::FontFace& bold);
art2d::Canvas PreviewHud(const std::map<std::string, art2d::Canvas>& all, art2d::FontFace& bold);

}  // namespace pictures
