// skin <skin.txt> <font folder> <stage folder> <preview folder>
// Draws the two style textures into "<stage>/maps" and writes "<stage>/Tavik_Public.hpp" and the
// style files "<stage>/gui/gui_style_big.txt" and "gui_style_small.txt"; previews of the textures
// and of the pieces in use go to the preview folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/art2d/png_file.h"
#include "tools/skin/skin_preview.h"
#include "tools/skin/style_output.h"

namespace {

namespace fs = std::filesystem;

bool WritePreviews(const skin::Atlas& atlas, const skin::StyleFiles& files, const fs::path& fontFile,
                   const fs::path& previews, std::string& error) {
    auto face = art2d::FontFace::Open(fontFile.string(), error);
    if (!face) {
        return false;
    }
    const art2d::Canvas mockup =
        files.style == 0 ? skin::PreviewBigStyle(atlas, *face) : skin::PreviewSmallStyle(atlas, *face);
    const std::string name = files.texture;
    return art2d::WritePng((previews / (name + ".png")).string(), art2d::OverBackdrop(atlas.canvas), error) &&
           art2d::WritePng((previews / (name + "_mockup.png")).string(), mockup, error);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: skin <skin.txt> <font folder> <stage folder> <preview folder>\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    skin::SkinSource source;
    std::string error;
    if (!input || !skin::ParseSkinSource(text, source, error)) {
        std::fprintf(stderr, "skin: %s: %s\n", argv[1], error.empty() ? "cannot read" : error.c_str());
        return 1;
    }
    const fs::path fonts = argv[2];
    const fs::path stage = argv[3];
    const fs::path previews = argv[4];
    std::error_code ignored;
    fs::create_directories(stage / "gui", ignored);
    fs::create_directories(stage / "maps", ignored);
    fs::create_directories(previews, ignored);
    skin::Atlas big(0), small(0);
    if (!skin::WriteSkinToStage(source, stage, big, small, error) ||
        !WritePreviews(big, skin::BIG_STYLE, fonts / "DejaVuSans-Bold.ttf", previews, error) ||
        !WritePreviews(small, skin::SMALL_STYLE, fonts / "DejaVuSans.ttf", previews, error)) {
        std::fprintf(stderr, "skin: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
