#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/art2d/canvas.h"

namespace art2d {

// A readable art source: one entry per line, "#" starts a comment line.
//   colour <name> <r> <g> <b> <a>   palette entry, channels 0..255
//   size <name> <value>             a measure (not negative)
//   text <name> <words...>          a text (UTF-8) drawn into a picture
// A tool may accept further keywords; their lines are kept with their line numbers.
struct ArtSource {
    struct Line {
        int number = 0;    // line in the source, from 1
        std::string rest;  // everything after the keyword and its blank
    };
    std::map<std::string, Rgba> colours;
    std::map<std::string, float> sizes;
    std::map<std::string, std::string> texts;
    std::map<std::string, std::vector<Line>> lines;  // by the tool's own keywords
};

// False with `error` ("line <n>: <reason>") for a malformed line or a keyword that is neither
// one of the three above nor in `toolKeywords`.
bool ParseArtSource(std::string_view text, const std::vector<std::string>& toolKeywords, ArtSource& source,
                    std::string& error);

// Looks up entries of a source; a missing name is recorded in `Missing()` and gives a zero value,
// so a tool reports every missing name at once.
class ArtValues {
public:
    explicit ArtValues(const ArtSource& source) : source(source) {}

    Rgba Colour(const std::string& name);
    float Size(const std::string& name);
    std::string Text(const std::string& name);
    const std::vector<std::string>& Missing() const { return missing; }

private:
    const ArtSource& source;
    std::vector<std::string> missing;
};

}  // namespace art2d
