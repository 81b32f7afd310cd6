/*
 * Parses the skin source as an art source that also accepts "style" lines, and stores each style
 * line's text under its style number. SkinValues then looks up the numbers on those lines by their
 * first word.
 */
#include "tools/skin/skin_source.h"

#include <sstream>

namespace skin {

bool ParseSkinSource(std::string_view text, SkinSource& source, std::string& error) {
    if (!art2d::ParseArtSource(text, {"style"}, source.art, error)) {
        return false;
    }
    for (const art2d::ArtSource::Line& line : source.art.lines["style"]) {
        std::istringstream words(line.rest);
        int style = -1;
        std::string rest;
        // A line is rejected when its number is missing or outside 0 to 19, or when nothing
        // follows the number, e.g. "style 1 Caption 4 20" stores "Caption 4 20" under style 1.
        if (!(words >> style) || style < 0 || style >= 20 || !std::getline(words >> std::ws, rest) || rest.empty()) {
            error = "line " + std::to_string(line.number) + ": cannot read \"style " + line.rest + "\"";
            return false;
        }
        source.styleLines[style].push_back(rest);
    }
    return true;
}

std::vector<float> SkinValues::StyleNumbers(int style, const std::string& keyword) const {
    std::vector<float> numbers;
    const auto lines = source.styleLines.find(style);
    if (lines == source.styleLines.end()) {
        return numbers;
    }
    for (const std::string& line : lines->second) {
        std::istringstream words(line);
        std::string word;
        // Only the first line whose first word matches is used, and reading stops at the first
        // word that is not a number.
        if (words >> word && word == keyword) {
            float value = 0;
            while (words >> value) {
                numbers.push_back(value);
            }
            break;
        }
    }
    return numbers;
}

}  // namespace skin
