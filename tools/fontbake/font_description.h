#pragma once
#include <string>

#include "tools/fontbake/glyph_page.h"

namespace fontbake {

// The GUI's font description of a font on page 0:
//   "Number n", "CharRange first last", then per glyph
//   "Char page character u0 v0 u1 v1 lead width trail".
// Numbers are plain decimals (the GUI's lexer reads no exponent). No comments: the reader would
// take their words for keywords.
std::string FormatFontDescription(const BakedFont& font);

}  // namespace fontbake
