/*
 * Parses the font source text one line at a time into a FontSource. "font" lines add a FontSpec, a
 * "cell" line sets ascent and descent, and "chars" lines append single codes or ranges. Blank
 * lines and lines whose first word starts with '#' are skipped. After the last line the characters
 * are sorted and repeats dropped, and the source must hold at least one font and one character.
 */
#include "tools/fontbake/font_source.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace fontbake {

namespace {

// A decimal or 0x-hex code point in 1..0xFFFF (the GUI's characters are 16-bit).
bool ParseCode(const std::string& word, char32_t& code) {
    char* end = nullptr;
    // Base 0 lets strtol take decimal, 0x hex, or a leading 0 as octal; "0x41" gives 65, and
    // "65abc" fails because end is not at the terminator.
    const long value = std::strtol(word.c_str(), &end, 0);
    if (word.empty() || *end != '\0' || value < 1 || value > 0xFFFF) {
        return false;
    }
    code = static_cast<char32_t>(value);
    return true;
}

bool AddCharacters(std::istringstream& words, std::vector<char32_t>& characters) {
    std::string word;
    while (words >> word) {
        const size_t dash = word.find('-');
        char32_t first = 0;
        char32_t last = 0;
        // A word with a dash is an inclusive range, so "65-70" adds 65 through 70; a word without
        // a dash adds one code.
        if (dash == std::string::npos
                ? !ParseCode(word, first)
                : !ParseCode(word.substr(0, dash), first) || !ParseCode(word.substr(dash + 1), last)) {
            return false;
        }
        if (dash == std::string::npos) {
            last = first;
        }
        if (last < first) {
            return false;
        }
        for (char32_t c = first; c <= last; ++c) {
            characters.push_back(c);
        }
    }
    return true;
}

// "font <name> <file> <cell> <page width> <page height> [outline]".
bool ParseFont(std::istringstream& words, FontSpec& font) {
    if (!(words >> font.name >> font.file >> font.cell >> font.pageWidth >> font.pageHeight)) {
        return false;
    }
    std::string rest;
    if (words >> rest) {
        char* end = nullptr;
        font.outline = static_cast<int>(std::strtol(rest.c_str(), &end, 10));
        // The optional outline must be a whole integer word and the last word on the line; a
        // trailing word after it fails the line.
        if (*end != '\0' || words >> rest) {
            return false;
        }
    }
    return font.cell > 0 && font.pageWidth > 0 && font.pageHeight > 0 && font.outline >= 0 && font.outline <= 8;
}

bool ParseLine(const std::string& line, FontSource& source) {
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword) || keyword[0] == '#') {
        return true;
    }
    if (keyword == "font") {
        FontSpec font;
        if (!ParseFont(words, font)) {
            return false;
        }
        source.fonts.push_back(font);
        return true;
    }
    if (keyword == "cell") {
        // Each cell line overwrites both values, so the last one in the file wins.
        return static_cast<bool>(words >> source.ascent >> source.descent) && source.ascent > 0 && source.descent >= 0;
    }
    // Any other keyword fails the line.
    return keyword == "chars" && AddCharacters(words, source.characters);
}

}  // namespace

bool ParseFontSource(std::string_view text, FontSource& source, std::string& error) {
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!ParseLine(line, source)) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    // Sorting and dropping repeats here gives the characters their ascending, unique order, so
    // overlapping chars lines are harmless.
    std::sort(source.characters.begin(), source.characters.end());
    source.characters.erase(std::unique(source.characters.begin(), source.characters.end()), source.characters.end());
    if (source.fonts.empty() || source.characters.empty()) {
        error = "no font or no characters";
        return false;
    }
    return true;
}

}  // namespace fontbake
