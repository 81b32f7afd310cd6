/*
 * Bakes one font and writes its two stage files: the description text under gui, then the page PNG
 * under maps. It stops at the first failure and leaves a message in error.
 */
#include "tools/fontbake/font_output.h"

#include <fstream>

#include "tools/art2d/png_file.h"
#include "tools/fontbake/font_description.h"

namespace fontbake {

bool BakeToStage(const FontSpec& font, const FontSource& source, const std::filesystem::path& fontFolder,
                 const std::filesystem::path& stage, BakedFont& baked, std::string& error) {
    auto face = art2d::FontFace::Open((fontFolder / font.file).string(), error);
    if (!face || !BakeFont(*face, font, source, baked, error)) {
        return false;
    }
    std::ofstream description(stage / "gui" / (font.name + ".txt"), std::ios::binary | std::ios::trunc);
    description << FormatFontDescription(baked);
    // The stream is checked after writing, so a failed open and a failed write both end here, and
    // the PNG is then not written.
    if (!description) {
        error = "cannot write the description of " + font.name;
        return false;
    }
    return art2d::WritePng((stage / "maps" / (font.name + "00.png")).string(), baked.page, error);
}

}  // namespace fontbake
