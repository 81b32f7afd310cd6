/*
 * Draws the two GUI styles from one set of skin values and writes them into a stage folder.
 * WriteSkinToStage draws both atlases first, so every missing value is gathered before anything is
 * written. Only then does it write the public header and, for each style, a text file under gui
 * and a PNG under maps. WriteStyle pairs each StyleFiles entry with the source's lines for that
 * style number.
 */
#include "tools/skin/style_output.h"

#include <fstream>

#include "tools/art2d/png_file.h"
#include "tools/skin/gui_names.h"
#include "tools/skin/style_art.h"

namespace skin {

const StyleFiles BIG_STYLE = {0, "gui_style_big.txt", "gui_big", "Style 0: the game's dialogs and screens."};
const StyleFiles SMALL_STYLE = {1, "gui_style_small.txt", "gui_small",
                                "Style 1: the toolkit's captioned windows, lists and file selector."};

namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::ofstream output(path, std::ios::binary | std::ios::trunc);
    output << text;
    if (!output) {
        error = "cannot write " + path.string();
    }
    return static_cast<bool>(output);
}

bool WriteStyle(const StyleFiles& files, const Atlas& atlas, const SkinSource& source,
                const std::filesystem::path& stage, std::string& error) {
    // A style with no lines in the source still gets a file, built with an empty line list.
    const auto lines = source.styleLines.find(files.style);
    const std::string text =
        FormatStyleFile(files.title, files.texture, atlas,
                        lines == source.styleLines.end() ? std::vector<std::string>{} : lines->second);
    return WriteText(stage / "gui" / files.file, text, error) &&
           art2d::WritePng((stage / "maps" / (std::string(files.texture) + ".png")).string(), atlas.canvas, error);
}

}  // namespace

bool WriteSkinToStage(const SkinSource& source, const std::filesystem::path& stage, Atlas& big, Atlas& small,
                      std::string& error) {
    SkinValues values(source);
    big = DrawBigStyle(values);
    small = DrawSmallStyle(values);
    if (!values.Missing().empty()) {
        error = "no";
        for (const std::string& name : values.Missing()) {
            error += " " + name + ",";
        }
        // Each name is added as " name,", so pop_back drops only the final comma: missing "a" and
        // "b" give "no a, b".
        error.pop_back();
        return false;
    }
    // The && chain stops at the first failed write and keeps that write's error; later files are
    // not attempted.
    return WriteText(stage / "Tavik_Public.hpp", FormatPublicHeader(), error) &&
           WriteStyle(BIG_STYLE, big, source, stage, error) && WriteStyle(SMALL_STYLE, small, source, stage, error);
}

}  // namespace skin
