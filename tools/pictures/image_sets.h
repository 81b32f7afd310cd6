#pragma once
#include <map>
#include <string>
#include <vector>

#include "tools/art2d/art_source.h"
#include "tools/art2d/canvas.h"
#include "tools/art2d/font_face.h"

namespace pictures {

// What the pictures draw with: the source's palette and texts, the makers' names and two faces;
// and what they report.
struct PictureKit {
    art2d::ArtValues& values;
    std::vector<std::string> credits;  // names, in the order they are shown
    art2d::FontFace& bold;
    art2d::FontFace& regular;
    std::vector<std::string> misfits;  // letterings that ran outside their areas
};

// Every picture by texture name: the five 256 x 256 image sets with their areas at the texels
// the screens address, the cursor "mouse" (64 x 64, tip at 3/40, 4/40 of its quad) and the
// two 1024 x 768 end screens.
std::map<std::string, art2d::Canvas> DrawAllPictures(PictureKit& kit);

}  // namespace pictures
