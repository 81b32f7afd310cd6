#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/art2d/art_source.h"

namespace skin {

// The parsed skin source (data/gui/skin.txt): the palette and sizes of an art source, and
// "style <n> <line>" lines to copy into style n's file.
struct SkinSource {
    art2d::ArtSource art;
    std::map<int, std::vector<std::string>> styleLines;  // by style number 0..19, in source order
};

// False with `error` ("line <n>: <reason>") when a line is malformed.
bool ParseSkinSource(std::string_view text, SkinSource& source, std::string& error);

// Palette and size look-ups (missing names recorded), and the numbers of a style's line.
class SkinValues : public art2d::ArtValues {
public:
    explicit SkinValues(const SkinSource& source) : art2d::ArtValues(source.art), source(source) {}

    // The numbers after the style line's keyword, e.g. "Caption" of style 1; empty when absent.
    std::vector<float> StyleNumbers(int style, const std::string& keyword) const;

private:
    const SkinSource& source;
};

}  // namespace skin
