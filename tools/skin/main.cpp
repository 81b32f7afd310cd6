// skin <skin.txt> <font folder> <stage folder> <preview folder>
// Draws the two style textures into "<stage>/maps" and writes "<stage>/Tavik_Public.hpp" and the
// style files "<stage>/gui/gui_style_big.txt" and "gui_style_small.txt"; previews of the textures
// and of the pieces in use go to the preview folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/art2d/png_file.h"
#include "tools/skin/gui_names.h"
#include "tools/skin/skin_preview.h"
#include "tools/skin/style_art.h"

namespace {

namespace fs = std::filesystem;

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream output(path, std::ios::binary | std::ios::trunc);
    output << text;
    return static_cast<bool>(output);
}

struct StyleOutput {
    int style;
    const char* file;     // style file under gui/
    const char* texture;  // texture name under maps/
    const char* title;
    const char* font;     // TrueType file of the preview's text
};

bool WriteStyle(const StyleOutput& out, const skin::Atlas& atlas, const skin::SkinSource& source, const fs::path& fonts,
                const fs::path& stage, const fs::path& previews, std::string& error) {
    const auto lines = source.styleLines.find(out.style);
    const std::string text = skin::FormatStyleFile(out.title, out.texture, atlas,
                                                   lines == source.styleLines.end() ? std::vector<std::string>{} : lines->second);
    if (!WriteText(stage / "gui" / out.file, text)) {
        error = std::string("cannot write ") + out.file;
        return false;
    }
    auto face = art2d::FontFace::Open((fonts / out.font).string(), error);
    if (!face) {
        return false;
    }
    const art2d::Canvas mockup = out.style == 0 ? skin::PreviewBigStyle(atlas, *face) : skin::PreviewSmallStyle(atlas, *face);
    const std::string name = out.texture;
    return art2d::WritePng((stage / "maps" / (name + ".png")).string(), atlas.canvas, error) &&
           art2d::WritePng((previews / (name + ".png")).string(), art2d::OverBackdrop(atlas.canvas), error) &&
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
    skin::SkinValues values(source);
    const skin::Atlas big = skin::DrawBigStyle(values);
    const skin::Atlas small = skin::DrawSmallStyle(values);
    for (const std::string& name : values.Missing()) {
        std::fprintf(stderr, "skin: %s: no %s\n", argv[1], name.c_str());
    }
    if (!values.Missing().empty()) {
        return 1;
    }
    const fs::path stage = argv[3];
    const fs::path previews = argv[4];
    std::error_code ignored;
    fs::create_directories(stage / "gui", ignored);
    fs::create_directories(stage / "maps", ignored);
    fs::create_directories(previews, ignored);
    const StyleOutput outputs[2] = {
        {0, "gui_style_big.txt", "gui_big", "Style 0: the game's dialogs and screens.", "DejaVuSans-Bold.ttf"},
        {1, "gui_style_small.txt", "gui_small", "Style 1: the toolkit's captioned windows, lists and file selector.",
         "DejaVuSans.ttf"},
    };
    if (!WriteText(stage / "Tavik_Public.hpp", skin::FormatPublicHeader()) ||
        !WriteStyle(outputs[0], big, source, argv[2], stage, previews, error) ||
        !WriteStyle(outputs[1], small, source, argv[2], stage, previews, error)) {
        std::fprintf(stderr, "skin: %s\n", error.empty() ? "cannot write Tavik_Public.hpp" : error.c_str());
        return 1;
    }
    return 0;
}
