/*
 * Formats a baked font as the GUI's description text. It writes the glyph count, then the first
 * and last glyph's characters as the range, then one "Char" line per glyph with page 0, its
 * texture rectangle and its lead, width and trail, in the glyphs' order.
 */
#include "tools/fontbake/font_description.h"

#include <cstdio>

namespace fontbake {

std::string FormatFontDescription(const BakedFont& font) {
    std::string text;
    char line[256];
    std::snprintf(line, sizeof line, "Number %zu\n", font.glyphs.size());
    text += line;
    if (!font.glyphs.empty()) {
        std::snprintf(line, sizeof line, "CharRange %u %u\n", static_cast<unsigned>(font.glyphs.front().character),
                      static_cast<unsigned>(font.glyphs.back().character));
        text += line;
    }
    for (const BakedGlyph& g : font.glyphs) {
        std::snprintf(line, sizeof line, "Char 0 %u %.6f %.6f %.6f %.6f %.6f %.6f %.6f\n",
                      static_cast<unsigned>(g.character), g.u0, g.v0, g.u1, g.v1, g.lead, g.width, g.trail);
        text += line;
    }
    return text;
}

}  // namespace fontbake
