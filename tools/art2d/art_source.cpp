/*
 * Reads a line-based art source into the maps of ArtSource and answers lookups from it.
 * ParseArtSource splits the text into lines numbered from 1 and hands each one to ParseLine.
 * ParseLine skips blank and comment lines, passes colour lines to ParseColour, stores size and
 * text lines, and keeps the lines of tool keywords with their numbers. ArtValues then reads the
 * filled source and records each name it cannot find instead of failing.
 */
#include "tools/art2d/art_source.h"

#include <algorithm>
#include <sstream>

namespace art2d {

namespace {

// Words after the fourth channel are not checked. A repeated name overwrites the earlier colour.
bool ParseColour(std::istringstream& words, ArtSource& source) {
    std::string name;
    int channels[4] = {};
    if (!(words >> name >> channels[0] >> channels[1] >> channels[2] >> channels[3])) {
        return false;
    }
    for (int c : channels) {
        if (c < 0 || c > 255) {
            return false;
        }
    }
    source.colours[name] = Rgba::Bytes(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

bool ParseLine(const std::string& line, int number, const std::vector<std::string>& toolKeywords, ArtSource& source) {
    std::istringstream words(line);
    std::string keyword;
    // A blank line yields no keyword and is skipped. '#' only counts as the first character of the
    // first word, so blanks before it are allowed.
    if (!(words >> keyword) || keyword[0] == '#') {
        return true;
    }
    if (keyword == "colour") {
        return ParseColour(words, source);
    }
    std::string name;
    if (keyword == "size") {
        float value = 0;
        // Only negatives are rejected; 0 is accepted.
        if (!(words >> name >> value) || value < 0) {
            return false;
        }
        source.sizes[name] = value;
        return true;
    }
    std::string rest;
    if (keyword == "text") {
        if (!(words >> name)) {
            return false;
        }
        // The text is the rest of the line after the name, with leading blanks removed. A text
        // with no words fails, although its empty entry has already been stored.
        std::getline(words >> std::ws, rest);
        source.texts[name] = rest;
        return !rest.empty();
    }
    // The three built-in keywords are tested first, so a tool keyword spelled colour, size or text
    // never reaches this check.
    if (std::find(toolKeywords.begin(), toolKeywords.end(), keyword) == toolKeywords.end()) {
        return false;
    }
    std::getline(words >> std::ws, rest);
    // Tool lines are kept in file order under their keyword. A keyword with nothing after it fails
    // the parse.
    source.lines[keyword].push_back({number, rest});
    return !rest.empty();
}

}  // namespace

bool ParseArtSource(std::string_view text, const std::vector<std::string>& toolKeywords, ArtSource& source,
                    std::string& error) {
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Drops the carriage return of CRLF line ends, so files saved either way parse alike. Line
        // numbers still count blank and comment lines.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Parsing stops at the first bad line; entries from earlier lines stay in source.
        if (!ParseLine(line, number, toolKeywords, source)) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    return true;
}

Rgba ArtValues::Colour(const std::string& name) {
    const auto found = source.colours.find(name);
    if (found == source.colours.end()) {
        // Every failed lookup adds an entry, so asking twice for one missing name lists it twice.
        // The default Rgba is all zero, which is transparent black.
        missing.push_back("colour " + name);
        return {};
    }
    return found->second;
}

float ArtValues::Size(const std::string& name) {
    const auto found = source.sizes.find(name);
    if (found == source.sizes.end()) {
        missing.push_back("size " + name);
        return 0;
    }
    return found->second;
}

std::string ArtValues::Text(const std::string& name) {
    const auto found = source.texts.find(name);
    if (found == source.texts.end()) {
        missing.push_back("text " + name);
        return {};
    }
    return found->second;
}

}  // namespace art2d
