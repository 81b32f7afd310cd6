#pragma once
#include "tools/art2d/canvas.h"
#include "tools/pictures/image_sets.h"

namespace pictures {

// The publisher's and the studio's logos with their top-left corner at (x, y), `scale` times the
// size they have in the image sets (252 x 72 and 75 x 37 texels).
void DrawPublisherLogo(art2d::Canvas& canvas, PictureKit& kit, float x, float y, float scale);
void DrawStudioLogo(art2d::Canvas& canvas, PictureKit& kit, float x, float y, float scale);

}  // namespace pictures
