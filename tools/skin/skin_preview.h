#pragma once
#include "tools/art2d/canvas.h"
#include "tools/art2d/font_face.h"
#include "tools/skin/atlas.h"

namespace skin {

// Style 0 in use: the options dialog and the name entry over an 800 x 600 backdrop.
art2d::Canvas PreviewBigStyle(const Atlas& atlas, art2d::FontFace& face);
// Style 1 in use: an editor window with a list and a file selector, over a 480 x 320 backdrop.
art2d::Canvas PreviewSmallStyle(const Atlas& atlas, art2d::FontFace& face);

}  // namespace skin
