// Figures of the built-in levels and their table.
#include "tools/levelstats/figures_table.h"

#include "game/app/level_rules.h"
#include "tools/levelc/level_build.h"

#include <cstdio>
#include <sstream>

namespace levelstats {

namespace {

namespace fs = std::filesystem;
using levelc::ReadText;

// Takes the text after the first ": " of the first line; "Level 4: Bridges" gives "Bridges", and a
// first line without ": " gives an empty title.
std::string TitleOf(const std::string& source) {
    const std::string firstLine = source.substr(0, source.find('\n'));
    const size_t colon = firstLine.find(": ");
    return colon == std::string::npos ? std::string() : firstLine.substr(colon + 2);
}

// Picks the last world whose start level is at or below the level and returns it 1-based; with
// starts 0, 10 and 20, level 12 gives 2.
int WorldOf(int level) {
    int world = 0;
    for (int w = 0; w < WORLD_COUNT; ++w) {
        if (WorldStartLevel(w) <= level) world = w;
    }
    return world + 1;
}

// Fixed decimals, rounded: 3.14159 with 1 decimal gives "3.1".
std::string Number(float value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return text;
}

}  // namespace

bool FigureLevels(const fs::path& elementsSource, const fs::path& levelFolder, std::vector<LevelRow>& rows,
                  std::string& error) {
    // Building first writes the data and levels folders into the current folder, which the reads
    // below then use.
    if (!levelc::BuildLevels(elementsSource, levelFolder, error)) return false;
    levelc::ElementCatalog catalog;
    if (!catalog.Load("data\\elements.txt", error)) return false;
    rows.clear();
    for (int number = 0; number < LEVEL_COUNT; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d", number);
        std::string routeText, source, bytes;
        // A level without a route file is skipped, not treated as a failure.
        if (!ReadText(levelFolder / (std::string(name) + ".route"), routeText)) continue;
        std::vector<route::sCOMMAND> commands;
        levelc::LevelData level;
        if (!ReadText(levelFolder / (std::string(name) + ".txt"), source) ||
            !ReadText(fs::path("levels") / (std::string(name) + ".lvl"), bytes) ||
            !levelc::ReadLevelFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), level, error) ||
            !route::ParseRoute(routeText, commands, error)) {
            // ReadText leaves error untouched, so a failed read is reported as "cannot read" when
            // no other step set an error.
            error = std::string(name) + ": " + (error.empty() ? "cannot read" : error);
            return false;
        }
        rows.push_back({number, WorldOf(number), TitleOf(source), ComputeFigures(level, catalog, commands),
                        TimeLimitSeconds(number)});
    }
    return true;
}

std::string FiguresTable(const std::vector<LevelRow>& rows) {
    std::ostringstream table;
    // The header's sixteen columns match, in order, the cells written for each row below.
    table << "| Level | World | Title | Jumps | Gaps | Widest gap | Step up | Need double | Double jumps "
             "| Narrowest way | Enemies near | Rides | Springs | Route | Time | Limit |\n"
             "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelRow& row : rows) {
        const LevelFigures& f = row.figures;
        char number[8];
        // Level numbers are zero-padded to three digits as in the file names, so 7 shows as 007.
        std::snprintf(number, sizeof number, "%03d", row.number);
        table << "| " << number << " | " << row.world << " | " << row.title << " | " << f.jumps.size() << " | "
              << f.gaps << " | " << Number(f.widestGap, 1) << " | " << Number(f.highestStep, 1) << " | " << f.needDouble
              << " | " << f.doubleJumps << " | " << Number(f.narrowestWalkway, 1) << " | " << f.enemiesNearRoute
              << " | " << f.rides << " | " << f.springs << " | " << Number(f.routeLength, 0) << " | "
              << Number(f.routeSeconds, 0) << " | " << row.limitSeconds << " |\n";
    }
    return table.str();
}

bool ReplaceTable(std::string& text, const std::string& table) {
    const size_t begin = text.find(TABLE_BEGIN);
    const size_t end = text.find(TABLE_END);
    // Both markers must exist with the end after the begin; otherwise the text is left unchanged.
    if (begin == std::string::npos || end == std::string::npos || end < begin) return false;
    const size_t from = begin + TABLE_BEGIN.size();
    // Everything between the markers is replaced and both markers kept: "A<b>old<e>B" becomes
    // "A<b>", a newline, the table and "<e>B".
    text.replace(from, end - from, "\n" + table);
    return true;
}

}  // namespace levelstats
