#pragma once
#include <string>
#include <vector>

#include "tools/art2d/canvas.h"
#include "tools/art2d/font_face.h"
#include "tools/fontbake/font_source.h"

namespace fontbake {

// One character on the page. Texture coordinates are fractions of the page; lead, width and
// trail are in units of the cell height (the text size the GUI draws with).
struct BakedGlyph {
    char32_t character = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float lead = 0;   // pen to the quad's left edge
    float width = 0;  // quad width
    float trail = 0;  // quad's right edge to the next pen position
};

// A font baked onto one page: white texels whose alpha is the glyph coverage. Every glyph's
// area is a full cell high, with the baseline at the same row, so the GUI can draw each as a quad
// as tall as the text size.
struct BakedFont {
    art2d::Canvas page{0, 0};
    std::vector<BakedGlyph> glyphs;  // in the order of the source's characters
    int clippedRows = 0;             // bitmap rows that fell outside their cell
};

// False with `error` when the face lacks a character or the page is too small for the set.
bool BakeFont(art2d::FontFace& face, const FontSpec& font, const FontSource& source, BakedFont& baked,
              std::string& error);

}  // namespace fontbake
