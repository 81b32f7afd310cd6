// The level figures tool: what it measures on small levels, the first world's limits on the
// built-in levels, and the README's table in step with the levels.
#include "tools/levelc/level_source.h"
#include "tools/levelstats/figures_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using namespace levelstats;

const char* const FIGURES_CATALOG =
    "ELEMENT \"block\"\n  FILE \"gfx\\block.x\"\n  TYPE RECTFORM\n  RADIUS 3\n"
    "ELEMENT \"plank\"\n  FILE \"gfx\\plank.x\"\n  TYPE RECTFORM\n  RADIUS 1\n"
    "ELEMENT \"beetle\"\n  FILE \"gfx\\beetle.ani\"\n  TYPE ENEMY\n  RADIUS 0.85\n"
    "ELEMENT \"tree\"\n  FILE \"gfx\\tree.x\"\n  TYPE DECO\n"
    "ELEMENT \"lift\"\n  FILE \"gfx\\lift.x\"\n  TYPE ELEVATOR\n  RADIUS 2\n  SPEED 1\n";

LevelFigures Figure(const char* level, const char* routeText) {
    fs::create_directories("data");
    std::ofstream("data/figures_elements.txt", std::ios::binary | std::ios::trunc) << FIGURES_CATALOG;
    levelc::ElementCatalog catalog;
    std::string error;
    EXPECT_TRUE(catalog.Load("data\\figures_elements.txt", error)) << error;
    levelc::LevelData data;
    EXPECT_TRUE(levelc::CompileLevelSource(level, catalog, data, error)) << error;
    std::vector<route::sCOMMAND> commands;
    EXPECT_TRUE(route::ParseRoute(routeText, commands, error)) << error;
    return ComputeFigures(data, catalog, commands);
}

std::string ReadText(const fs::path& path) {
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

fs::path DataFolder() { return fs::path(std::getenv("TEST_SOURCE_DIR")) / "data"; }

// The figures of the built-in levels, made once per test program.
const std::vector<LevelRow>& BuiltInRows() {
    static const std::vector<LevelRow> rows = [] {
        std::vector<LevelRow> figured;
        std::string error;
        EXPECT_TRUE(FigureLevels(DataFolder() / "elements.txt", DataFolder() / "levels", figured, error)) << error;
        return figured;
    }();
    return rows;
}

TEST(LevelFiguresTool, SingleJumpReachFollowsTheHerosJump) {
    EXPECT_NEAR(SingleJumpReach(0.0f), 5.0f * 1.28f + 0.4f, 1e-4f);  // 1.28 s in the air at 5 units per second
    EXPECT_LT(SingleJumpReach(2.0f), SingleJumpReach(1.0f));
    EXPECT_EQ(SingleJumpReach(2.6f), 0.0f);  // a jump rises 2.56
}

TEST(LevelFiguresTool, GapsStepsWalkwaysEnemiesAndTime) {
    const LevelFigures f = Figure(
        "element block 0 15 0\n"
        "element block 8 16 0\n"     // a gap of 2, one unit up
        "element plank 12 16 0\n"    // a plank 2 wide
        "element block 22.5 16 0\n"  // a gap of 6.5: beyond a single jump
        "element beetle 8 16 5\n"    // beside the way
        "element beetle 12 16 40\n"  // far off
        "element tree 1 15 1\n",     // scenery is no ground
        "go 2.8 0\njump 8 0\ngo 12 0\ngo 12.9 0\njump 22.5 0\nwait 2\n");
    ASSERT_EQ(f.jumps.size(), 2u);
    EXPECT_NEAR(f.jumps[0].gap, 2.0f, 0.1f);
    EXPECT_FLOAT_EQ(f.jumps[0].step, 1.0f);
    EXPECT_FALSE(f.jumps[0].needsDouble);
    EXPECT_NEAR(f.jumps[1].gap, 6.5f, 0.1f);
    EXPECT_TRUE(f.jumps[1].needsDouble);
    EXPECT_EQ(f.gaps, 2);
    EXPECT_EQ(f.needDouble, 1);
    EXPECT_EQ(f.doubleJumps, 0);
    EXPECT_NEAR(f.narrowestWalkway, 2.0f, 0.15f);
    EXPECT_EQ(f.enemiesNearRoute, 1);
    EXPECT_NEAR(f.routeLength, 22.5f, 0.01f);
    EXPECT_NEAR(f.routeSeconds, 22.5f / WALKING_SPEED + 2.0f, 0.01f);
}

// A ride ends where the hero walks off the lift at the end the route waited for: the walk off goes
// on from the lift's top there, and the way beyond is measured again.
TEST(LevelFiguresTool, WalkingOffALiftEndsTheRide) {
    const LevelFigures f = Figure(
        "element block 0 15 0\n"
        "element lift 5.2 14.5 0 to 5.2 19.5 0\n"  // up 5 from below the block to above the plank
        "element plank 8.4 19 0\n"                 // a ledge 2 wide beside the lift's top
        "element block 14 20 0\n",                 // a hop one unit up from the plank
        "go 2.5 0\nwaitfor lift 5.2 14.5 0 0.05\nboard lift 5.2 14.5 0\nwaitfor lift 5.2 19.5 0 0.05\n"
        "go 9 0\njump 14 0\n");
    EXPECT_EQ(f.rides, 1);
    ASSERT_EQ(f.jumps.size(), 1u);
    EXPECT_FLOAT_EQ(f.jumps[0].step, 1.0f);
    EXPECT_NEAR(f.narrowestWalkway, 2.0f, 0.15f);
}

// The first world teaches: no jump there needs the double jump or is played with one, the ways
// are wide, the hops short and low, the first level has no enemy, lift or spring by its way, and
// every route takes a small share of its time limit.
TEST(LevelFiguresTool, FirstWorldStaysWithinItsLimits) {
    const std::vector<LevelRow>& rows = BuiltInRows();
    ASSERT_FALSE(rows.empty());
    int checked = 0;
    for (const LevelRow& row : rows) {
        if (row.world != 1) continue;
        ++checked;
        SCOPED_TRACE(row.number);
        const LevelFigures& f = row.figures;
        EXPECT_EQ(f.needDouble, 0);
        EXPECT_EQ(f.doubleJumps, 0);
        EXPECT_GE(f.narrowestWalkway, 3.9f);
        EXPECT_LE(f.widestGap, 2.5f);
        EXPECT_LE(f.highestStep, 1.0f);
        EXPECT_LE(f.routeSeconds, 0.3f * static_cast<float>(row.limitSeconds));
        if (row.number == 0) {
            EXPECT_EQ(f.enemiesNearRoute, 0);
            EXPECT_EQ(f.rides, 0);
            EXPECT_EQ(f.springs, 0);
        }
    }
    EXPECT_EQ(checked, 3);
}

// Difficulty rises past the first world: every later level asks for more than the first world's
// hardest hop or enemy, a wider gap, a double jump or more enemies by its way.
TEST(LevelFiguresTool, EveryLaterLevelAsksMoreThanTheFirstWorld) {
    const std::vector<LevelRow>& rows = BuiltInRows();
    ASSERT_FALSE(rows.empty());
    float widestGap = 0.0f;
    int enemies = 0;
    for (const LevelRow& row : rows) {
        if (row.world != 1) continue;
        widestGap = std::max(widestGap, row.figures.widestGap);
        enemies = std::max(enemies, row.figures.enemiesNearRoute);
    }
    for (const LevelRow& row : rows) {
        if (row.world == 1) continue;
        const LevelFigures& f = row.figures;
        EXPECT_TRUE(f.widestGap > widestGap || f.needDouble > 0 || f.enemiesNearRoute > enemies) << row.number;
    }
}

TEST(LevelFiguresTool, ReadmeTableIsInStepWithTheLevels) {
    const std::vector<LevelRow>& rows = BuiltInRows();
    ASSERT_FALSE(rows.empty());
    const std::string readme = ReadText(DataFolder() / "levels" / "README.md");
    std::string expected = readme;
    ASSERT_TRUE(ReplaceTable(expected, FiguresTable(rows))) << "the README has no table markers";
    EXPECT_EQ(readme, expected) << "run: levelstats data/elements.txt data/levels data/levels/README.md";
}

}  // namespace
