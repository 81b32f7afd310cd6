// pictures <pictures.txt> <font folder> <stage folder> <preview folder>
// Draws the game's 2D pictures into "<stage>/maps/<name>.png", with previews over a backdrop.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/art2d/png_file.h"
#include "tools/pictures/image_sets.h"
#include "tools/pictures/screen_preview.h"

namespace {

namespace fs = std::filesystem;

// "credit <name>" lines, in order.
std::vector<std::string> ReadCredits(const art2d::ArtSource& source) {
    // Empty when the source has no credit lines.
    std::vector<std::string> names;
    const auto lines = source.lines.find("credit");
    if (lines != source.lines.end()) {
        for (const art2d::ArtSource::Line& line : lines->second) names.push_back(line.rest);
    }
    return names;
}

}  // namespace

// Exits with 2 on wrong arguments, 1 on any failure to read, draw cleanly or write, 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: pictures <pictures.txt> <font folder> <stage folder> <preview folder>\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    art2d::ArtSource source;
    std::string error;
    // A failed read leaves `error` empty, so "cannot read" stands in for the parser's message.
    if (!input || !art2d::ParseArtSource(text, {"credit"}, source, error)) {
        std::fprintf(stderr, "pictures: %s: %s\n", argv[1], error.empty() ? "cannot read" : error.c_str());
        return 1;
    }
    const fs::path fonts = argv[2];
    auto bold = art2d::FontFace::Open((fonts / "DejaVuSans-Bold.ttf").string(), error);
    // The regular face is opened only after the bold one, so checking `regular` covers both and
    // `error` holds whichever failed.
    auto regular = bold ? art2d::FontFace::Open((fonts / "DejaVuSans.ttf").string(), error) : nullptr;
    if (!regular) {
        std::fprintf(stderr, "pictures: %s\n", error.c_str());
        return 1;
    }
    art2d::ArtValues values(source);
    // The kit refers to `values` and both faces, which must outlive DrawAllPictures and the
    // previews.
    pictures::PictureKit kit{values, ReadCredits(source), *bold, *regular, {}};
    const auto all = pictures::DrawAllPictures(kit);
    // Checked only after every picture is drawn, so every lookup made while drawing has happened.
    for (const std::string& name : values.Missing()) {
        std::fprintf(stderr, "pictures: %s: no %s\n", argv[1], name.c_str());
    }
    for (const std::string& misfit : kit.misfits) {
        std::fprintf(stderr, "pictures: %s\n", misfit.c_str());
    }
    // A missing value or a misfit lettering stops the run before any file is written.
    if (!values.Missing().empty() || !kit.misfits.empty()) {
        return 1;
    }
    const fs::path stage = argv[3];
    const fs::path previews = argv[4];
    std::error_code ignored;
    // Errors here are ignored; a folder that cannot be made shows up as the next WritePng failure.
    fs::create_directories(stage / "maps", ignored);
    fs::create_directories(previews, ignored);
    for (const auto& [name, picture] : all) {
        // Each picture goes to the stage as drawn and to the previews over a backdrop; the first
        // failed write ends the run.
        if (!art2d::WritePng((stage / "maps" / (name + ".png")).string(), picture, error) ||
            !art2d::WritePng((previews / (name + ".png")).string(), art2d::OverBackdrop(picture), error)) {
            std::fprintf(stderr, "pictures: %s\n", error.c_str());
            return 1;
        }
    }
    // The mockups are drawn from the full set of pictures.
    if (!art2d::WritePng((previews / "title_mockup.png").string(), pictures::PreviewTitleScreen(all, *bold), error) ||
        !art2d::WritePng((previews / "hud_mockup.png").string(), pictures::PreviewHud(all, *bold), error)) {
        std::fprintf(stderr, "pictures: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
