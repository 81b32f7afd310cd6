#include "tools/skin/skin_source.h"

#include <sstream>

namespace skin {

namespace {

bool ParseLine(const std::string& line, SkinSource& source) {
    std::istringstream words(line);
    std::string keyword;
    std::string name;
    if (!(words >> keyword) || keyword[0] == '#') {
        return true;
    }
    if (keyword == "colour") {
        int r = 0, g = 0, b = 0, a = 0;
        if (!(words >> name >> r >> g >> b >> a) || r < 0 || g < 0 || b < 0 || a < 0 || r > 255 || g > 255 ||
            b > 255 || a > 255) {
            return false;
        }
        source.colours[name] = art2d::Rgba::Bytes(r, g, b, a);
        return true;
    }
    if (keyword == "size") {
        float value = 0;
        if (!(words >> name >> value) || value < 0) {
            return false;
        }
        source.sizes[name] = value;
        return true;
    }
    int style = 0;
    if (keyword != "style" || !(words >> style) || style < 0 || style >= 20) {
        return false;
    }
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (rest.empty()) {
        return false;
    }
    source.styleLines[style].push_back(rest);
    return true;
}

}  // namespace

bool ParseSkinSource(std::string_view text, SkinSource& source, std::string& error) {
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!ParseLine(line, source)) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    return true;
}

art2d::Rgba SkinValues::Colour(const std::string& name) {
    const auto found = source.colours.find(name);
    if (found == source.colours.end()) {
        missing.push_back("colour " + name);
        return {};
    }
    return found->second;
}

float SkinValues::Size(const std::string& name) {
    const auto found = source.sizes.find(name);
    if (found == source.sizes.end()) {
        missing.push_back("size " + name);
        return 0;
    }
    return found->second;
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
