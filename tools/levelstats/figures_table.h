#pragma once
#include "tools/levelstats/level_figures.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The figures of every level that has a route, as a Markdown table for the levels' README.
namespace levelstats {

struct LevelRow {
    int number = 0;
    int world = 0;      // 1..7 as the game counts them
    std::string title;  // from the source's first line, "# Level NNN: <title>"
    LevelFigures figures;
    int limitSeconds = 0;
};

// Compiles the element definitions and the levels into the current folder (as the data step
// does) and figures every level that has a route "NNN.route"; false with `error` on the first fault.
bool FigureLevels(const std::filesystem::path& elementsSource, const std::filesystem::path& levelFolder,
                  std::vector<LevelRow>& rows, std::string& error);

std::string FiguresTable(const std::vector<LevelRow>& rows);

// The text with the part between the two marker lines replaced by the table; false when the
// markers are missing.
constexpr std::string_view TABLE_BEGIN = "<!-- level figures: made by tools/levelstats -->";
constexpr std::string_view TABLE_END = "<!-- end of level figures -->";
bool ReplaceTable(std::string& text, const std::string& table);

}  // namespace levelstats
