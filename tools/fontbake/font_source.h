#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace fontbake {

// One font to bake (a "font" line of the source).
struct FontSpec {
    std::string name;    // description file "gui\<name>.txt", page texture "<name>00"
    std::string file;    // TrueType file name in the font folder
    int cell = 0;        // line height in pixels
    int pageWidth = 0;   // pixels
    int pageHeight = 0;  // pixels
    int outline = 0;     // width of a dark rim around each glyph, pixels (0: none)
};

// The whole source: the fonts, the baseline's place in the cell and the character set.
struct FontSource {
    std::vector<FontSpec> fonts;
    float ascent = 0.98f;              // em above the baseline
    float descent = 0.24f;             // em below it
    std::vector<char32_t> characters;  // ascending, no repeats
};

// False with `error` ("line <n>: <reason>") when a line is malformed.
bool ParseFontSource(std::string_view text, FontSource& source, std::string& error);

}  // namespace fontbake
