#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/art2d/canvas.h"

namespace skin {

// The parsed skin source (data/gui/skin.txt).
struct SkinSource {
    std::map<std::string, art2d::Rgba> colours;
    std::map<std::string, float> sizes;
    std::map<int, std::vector<std::string>> styleLines;  // by style number, in source order
};

// False with `error` ("line <n>: <reason>") when a line is malformed.
bool ParseSkinSource(std::string_view text, SkinSource& source, std::string& error);

// Looks up palette entries and sizes; a missing name is recorded in `missing` and gives a zero
// value, so a tool reports every missing name at once.
class SkinValues {
public:
    explicit SkinValues(const SkinSource& source) : source(source) {}

    art2d::Rgba Colour(const std::string& name);
    float Size(const std::string& name);
    // The numbers after the style line's keyword, e.g. "Caption" of style 1; empty when absent.
    std::vector<float> StyleNumbers(int style, const std::string& keyword) const;
    const std::vector<std::string>& Missing() const { return missing; }

private:
    const SkinSource& source;
    std::vector<std::string> missing;
};

}  // namespace skin
