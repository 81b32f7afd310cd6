#pragma once
#include <string_view>

#include "tools/art2d/canvas.h"
#include "tools/fontbake/glyph_page.h"

namespace fontbake {

// Lays a one-line text out with the baked glyphs as the GUI does (pen, lead, quad one text size
// high, trail; a space 0.3 of the size) and paints it at (x, y) with the top of the line at y.
void DrawBakedText(art2d::Canvas& canvas, const BakedFont& font, float x, float y, float size, std::u32string_view text,
                   const art2d::Rgba& colour);

// A sheet of sample lines at the sizes the game uses, over a backdrop.
art2d::Canvas MakeSampleSheet(const BakedFont& font, const float* sizes, int sizeCount);

}  // namespace fontbake
