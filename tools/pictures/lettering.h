#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tools/art2d/canvas.h"
#include "tools/art2d/font_face.h"
#include "tools/art2d/shapes.h"

namespace pictures {

// Text (UTF-8) for logos and pictures: the letters filled with `fill`, over an outline `outline`
// pixels wide (0 for none). `x` is the left end for alignment 0, the right end for 1 and the centre
// for 2; `size` is the em in pixels. The ink, outline included, must stay inside `area` (its plate,
// the part of the picture a screen shows); a lettering that runs outside is added to `misfits`.
// Returns the text's width.
float Letter(art2d::Canvas& canvas, art2d::FontFace& face, int size, float x, float baseline, std::string_view text,
             int alignment, const art2d::Paint& fill, const art2d::Rgba& outlineColour, float outline,
             const art2d::Box& area, std::vector<std::string>& misfits);

}  // namespace pictures
