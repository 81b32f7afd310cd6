#pragma once
#include <string_view>

#include "tools/art2d/canvas.h"
#include "tools/art2d/font_face.h"
#include "tools/art2d/shapes.h"

namespace pictures {

// Text for logos and pictures: the letters filled with `fill`, over an outline `outline` pixels
// wide (0 for none). `x` is the left end for alignment 0, the right end for 1 and the centre for 2; `size`
// is the em in pixels. Returns the text's width.
float Letter(art2d::Canvas& canvas, art2d::FontFace& face, int size, float x, float baseline, std::u32string_view text,
             int alignment, const art2d::Paint& fill, const art2d::Rgba& outlineColour, float outline);

}  // namespace pictures
