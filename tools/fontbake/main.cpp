// fontbake <fonts.txt> <font folder> <stage folder> <preview folder>
// Bakes each font of the source into "<stage>/gui/<name>.txt" and "<stage>/maps/<name>00.png",
// and writes previews (the page over a backdrop, sample lines) into the preview folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/art2d/png_file.h"
#include "tools/fontbake/font_output.h"
#include "tools/fontbake/font_source.h"
#include "tools/fontbake/glyph_page.h"
#include "tools/fontbake/text_preview.h"

namespace {

// Returns false when the file cannot be opened; an empty file gives empty text and true.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream input(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
    return static_cast<bool>(input) || input.eof();
}

// Bakes one font into the stage and only warns on stderr about clipped rows. It then writes two
// previews: the page over a backdrop, and a sample sheet.
bool BakeOne(const fontbake::FontSpec& font, const fontbake::FontSource& source,
             const std::filesystem::path& fontFolder, const std::filesystem::path& stage,
             const std::filesystem::path& previews, std::string& error) {
    fontbake::BakedFont baked;
    if (!fontbake::BakeToStage(font, source, fontFolder, stage, baked, error)) {
        return false;
    }
    if (baked.clippedRows > 0) {
        std::fprintf(stderr, "fontbake: %s: %d bitmap rows fell outside their cells\n", font.name.c_str(),
                     baked.clippedRows);
    }
    const float bigSizes[] = {62, 52, 42, 27, 19};
    const float smallSizes[] = {18, 16, 15, 12};
    // Fonts whose cell is taller than 32 pixels get the large sizes, so a 40-pixel cell gives five
    // lines from 62 down to 19; smaller cells get four lines from 18 down to 12.
    const bool big = font.cell > 32;
    return art2d::WritePng((previews / (font.name + "00.png")).string(), art2d::OverBackdrop(baked.page), error) &&
           art2d::WritePng((previews / (font.name + "_sample.png")).string(),
                           fontbake::MakeSampleSheet(baked, big ? bigSizes : smallSizes, big ? 5 : 4), error);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: fontbake <fonts.txt> <font folder> <stage folder> <preview folder>\n");
        return 2;
    }
    std::string text;
    std::string error;
    fontbake::FontSource source;
    if (!ReadFile(argv[1], text) || !fontbake::ParseFontSource(text, source, error)) {
        // A parse failure fills error, but a read failure leaves it empty, which is why "cannot
        // read" is printed then.
        std::fprintf(stderr, "fontbake: %s: %s\n", argv[1], error.empty() ? "cannot read" : error.c_str());
        return 1;
    }
    const std::filesystem::path stage = argv[3];
    const std::filesystem::path previews = argv[4];
    // Errors from creating the folders are ignored here; a missing folder shows up later, when a
    // file in it cannot be written.
    std::error_code ignored;
    std::filesystem::create_directories(stage / "gui", ignored);
    std::filesystem::create_directories(stage / "maps", ignored);
    std::filesystem::create_directories(previews, ignored);
    // The first font that fails ends the run with status 1, and the files of the fonts baked
    // before it stay in place.
    for (const fontbake::FontSpec& font : source.fonts) {
        if (!BakeOne(font, source, argv[2], stage, previews, error)) {
            std::fprintf(stderr, "fontbake: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
