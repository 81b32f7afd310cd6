// Every built-in level and the element definitions pass the checks that make them loadable and
// playable: valid records, paths for path followers, bullets with lifetimes, ground under the
// start point and all round every save point, one goal per playable level, and every kind of
// element used somewhere.
#include "tests/levels/level_data_fixture.h"
#include "tools/levelstats/route_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

using namespace levelc;

const ElementDef& TypeOf(const LevelElement& element) {
    // The index is used as it stands; RecordsAreValid is the test that checks it lies inside the
    // catalog.
    return GetBuiltInData().catalog.Types()[static_cast<size_t>(element.type)];
}

bool IsEnding(int number) { return number == 18 || number == 23; }
// Levels 18 and 23 are endings and 100 is the title level; all other levels need a goal.
bool HasGoal(int number) { return !IsEnding(number) && number != 100; }

class BuiltInLevels : public testing::Test {
protected:
    // Every test here fails at once if building or reading the built-in data failed.
    void SetUp() override { ASSERT_EQ(GetBuiltInData().error, ""); }
    const std::map<int, LevelData>& Levels() const { return GetBuiltInData().levels; }
};

TEST_F(BuiltInLevels, EveryLevelOfTheGameHasASource) {
    // Expected levels: 0 to 23 without 19, plus 100, so 24 level files in all.
    std::set<int> expected{100};
    for (int n = 0; n <= 23; ++n) {
        if (n != 19) expected.insert(n);
    }
    std::set<int> present;
    for (const auto& [number, level] : Levels()) present.insert(number);
    EXPECT_EQ(present, expected);
}

// Levels saved by the editor name types by index: existing types keep their place.
TEST_F(BuiltInLevels, TypeOrderIsFrozenNewTypesGoAtTheEnd) {
    const char* const frozen[] = {
        "block_meadow_1", "block_meadow_2", "block_meadow_4", "block_meadow_6", "disc_meadow_1", "disc_meadow_2",
        "block_forest_1", "block_forest_2", "block_forest_4", "block_forest_6", "disc_forest_1", "disc_forest_2",
        "block_snow_1",   "block_snow_2",   "block_snow_4",   "block_snow_6",   "disc_snow_1",   "disc_snow_2",
        "block_autumn_1", "block_autumn_2", "block_autumn_4", "block_autumn_6", "disc_autumn_1", "disc_autumn_2",
        "block_canyon_1", "block_canyon_2", "block_canyon_4", "block_canyon_6", "disc_canyon_1", "disc_canyon_2",
        "block_easter_1", "block_easter_2", "block_easter_4", "block_easter_6", "disc_easter_1", "disc_easter_2",
        "ice_2",          "ice_4",          "bridge",         "plank",          "wall_stone",    "wall_hedge",
        "wall_wood",      "wall_ice",       "border",         "pillar_stone",   "pillar_stump",  "pillar_ice",
        "lift_wood",      "lift_stone",     "pillar_lift",    "raft",           "spring",        "goal",
        "carrot",         "clover",         "coin",           "egg_red",        "egg_blue",      "egg_gold",
        "savepoint",      "extralife",      "seed",           "beetle",         "wasp",          "fox",
        "shooter",        "hedgehog",       "tree_oak",       "tree_birch",     "tree_autumn",   "fir",
        "fir_snow",       "bush",           "bush_flower",    "rock_small",     "rock_big",      "fence",
        "snowman",        "sign",           "crystal_blue",   "crystal_pink",   "house",         "chimney_smoke",
        "mushroom",       "flowers",        "fireflies",      "lift_wood_wide",
    };
    const auto& types = GetBuiltInData().catalog.Types();
    // The catalog may grow, but only after the frozen names: each existing index must keep its
    // name.
    ASSERT_GE(types.size(), std::size(frozen));
    for (size_t i = 0; i < std::size(frozen); ++i) EXPECT_EQ(types[i].name, frozen[i]) << "type " << i;
}

TEST_F(BuiltInLevels, DefinitionsGiveEveryShotALifetimeAndEveryBonusAKind) {
    for (const ElementDef& type : GetBuiltInData().catalog.Types()) {
        EXPECT_GT(type.scaling, 0.0f) << type.name;
        // A shooter's child is the shot it spawns. The shot must be a bullet whose range is its
        // lifetime, and both ranges must be above zero.
        if (type.Has(FLAG_SHOOTS)) {
            ASSERT_GE(type.child, 0) << type.name;
            const ElementDef& shot = GetBuiltInData().catalog.Types()[static_cast<size_t>(type.child)];
            EXPECT_EQ(shot.kind, KIND_BULLET) << type.name;
            EXPECT_TRUE(shot.Has(FLAG_RANGEISLIFETIME)) << type.name;
            EXPECT_GT(shot.range, 0.0f) << type.name;
            EXPECT_GT(type.range, 0.0f) << type.name;
        }
        if (type.kind == KIND_BONUS) {
            const float kind = type.misc[0];
            EXPECT_TRUE(kind == 0.0f || kind == 1.0f || kind == 2.0f) << type.name;
        }
    }
}

TEST_F(BuiltInLevels, RecordsAreValid) {
    const size_t typeCount = GetBuiltInData().catalog.Types().size();
    for (const auto& [number, level] : Levels()) {
        EXPECT_LE(level.elements.size(), MAX_LEVEL_ELEMENTS) << number;
        std::set<int32_t> slots;
        // Slots are collected before the elements are checked, so a follower's slot can be looked
        // up. A slot used twice in one level fails.
        for (const LevelPath& path : level.paths) {
            EXPECT_TRUE(path.slot >= 0 && path.slot < MAX_PATHS) << number;
            EXPECT_FALSE(path.points.empty()) << number;
            EXPECT_TRUE(slots.insert(path.slot).second) << "level " << number << " repeats slot " << path.slot;
        }
        for (const LevelElement& element : level.elements) {
            ASSERT_TRUE(element.type >= 0 && static_cast<size_t>(element.type) < typeCount) << number;
            EXPECT_TRUE(element.quarterTurns >= 0 && element.quarterTurns <= 3) << number;
            const ElementDef& type = TypeOf(element);
            // Path followers must name a slot present in this level; every other element must hold
            // -1.
            if (type.Has(FLAG_PATH)) {
                EXPECT_EQ(slots.count(element.pathSlot), 1u)
                    << "level " << number << ": " << type.name << " without a path";
            } else {
                EXPECT_EQ(element.pathSlot, -1) << number << " " << type.name;
            }
            // A shuttle or mover whose second point equals its start would stand still.
            if (type.Has(FLAG_SHUTTLE) || type.kind == KIND_MOVER) {
                EXPECT_NE(element.start, element.second) << "level " << number << ": " << type.name << " never moves";
            }
            // Bullets appear only as children of shooters and must never be placed directly in a
            // level.
            EXPECT_NE(type.kind, KIND_BULLET) << "level " << number << ": shots are only spawned";
        }
    }
}

// True when a fixed ground element's top is at the point's height and the point lies on it (within
// 0.2 of its edge).
bool StandsOnGround(const LevelData& level, const Point3& at) {
    for (const LevelElement& element : level.elements) {
        const ElementDef& type = TypeOf(element);
        // Heights are compared exactly, with no tolerance, and NOGROUND types never count as
        // ground.
        if (type.Has(FLAG_NOGROUND) || element.start.y != at.y) continue;
        const float reach = type.radius + 0.2f;
        const float dx = at.x - element.start.x, dz = at.z - element.start.z;
        // Rectangular types cover a square of half side radius + 0.2; others cover a disc of that
        // radius. For example, a rectangular type with radius 1 at the origin covers (1.1, 0)
        // since 1.1 < 1.2, while a round one covers only points within 1.2 of its centre.
        if (type.Has(FLAG_RECTANGULAR) ? (std::fabs(dx) < reach && std::fabs(dz) < reach)
                                       : dx * dx + dz * dz <= reach * reach) {
            return true;
        }
    }
    return false;
}

// The hero appears at (0, 15, 0) and must stand there: a top at exactly 15 under the point.
TEST_F(BuiltInLevels, HeroStartsOnGround) {
    for (const auto& [number, level] : Levels())
        EXPECT_TRUE(StandsOnGround(level, {0.0f, 15.0f, 0.0f})) << "level " << number;
}

// A save point keeps the hero's position where it touched it (within its radius + 0.4) and brings
// the hero back there: ground all round that reach means nobody comes back over a gap.
TEST_F(BuiltInLevels, SavePointsHaveGroundAllRoundTheirReach) {
    // Sixteen points, evenly spaced on the circle of radius + 0.4 round each save point, at its
    // height. With radius 1, k = 4 gives the point 1.4 along +z.
    constexpr int DIRECTIONS = 16;
    for (const auto& [number, level] : Levels()) {
        for (const LevelElement& element : level.elements) {
            const ElementDef& type = TypeOf(element);
            if (type.kind != KIND_SAVEPOINT) continue;
            const float reach = type.radius + 0.4f;
            for (int k = 0; k < DIRECTIONS; ++k) {
                const float angle = 6.2831853f * static_cast<float>(k) / DIRECTIONS;
                const Point3 at{element.start.x + reach * std::cos(angle), element.start.y,
                                element.start.z + reach * std::sin(angle)};
                EXPECT_TRUE(StandsOnGround(level, at)) << "level " << number << " at " << at.x << " " << at.z;
            }
        }
    }
}

TEST_F(BuiltInLevels, PlayableLevelsHaveOneGoalEndingsAndTitleNone) {
    for (const auto& [number, level] : Levels()) {
        int goals = 0;
        // Goals are counted by the exit kind, so a level with two goals fails just as one with
        // none.
        for (const LevelElement& element : level.elements) goals += TypeOf(element).kind == KIND_EXIT ? 1 : 0;
        EXPECT_EQ(goals, HasGoal(number) ? 1 : 0) << "level " << number;
    }
}

TEST_F(BuiltInLevels, EveryKindOfElementAppears) {
    std::set<int32_t> kinds;
    for (const auto& [number, level] : Levels()) {
        for (const LevelElement& element : level.elements) {
            const ElementDef& type = TypeOf(element);
            kinds.insert(type.kind);
            // A child's kind counts as used, so bullets, which are never placed, are covered
            // through their shooters.
            if (type.child >= 0) kinds.insert(GetBuiltInData().catalog.Types()[static_cast<size_t>(type.child)].kind);
        }
    }
    // Every value from KIND_DECO to KIND_ENEMY_HEDGEHOG must occur at least once.
    for (int32_t kind = KIND_DECO; kind <= KIND_ENEMY_HEDGEHOG; ++kind)
        EXPECT_EQ(kinds.count(kind), 1u) << "kind " << kind;
}

}  // namespace

namespace {

TEST(RouteScripts, EveryPlayableLevelHasRoutesThatParse) {
    const std::filesystem::path folder = std::filesystem::path(std::getenv("TEST_SOURCE_DIR")) / "data" / "levels";
    // Exactly the levels with a goal: 0 to 17 and 20 to 22. No route is required for the endings,
    // the title level or the absent level 19.
    const int levels[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22};
    for (const char* pattern : {"%03d.route", "%03d.all.route"}) {
        for (int number : levels) {
            char name[24];
            // 24 characters are ample for "%03d.all.route" with a three-digit number (13
            // characters and the terminator).
            std::snprintf(name, sizeof name, pattern, number);
            std::ifstream input(folder / name, std::ios::binary);
            ASSERT_TRUE(input) << name;
            const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
            std::vector<route::sCOMMAND> commands;
            std::string error;
            EXPECT_TRUE(route::ParseRoute(text, commands, error)) << name << ": " << error;
            EXPECT_FALSE(commands.empty()) << name;
        }
    }
}

TEST(RouteScripts, CommandsAndTheirFaults) {
    std::vector<route::sCOMMAND> commands;
    std::string error;
    ASSERT_TRUE(route::ParseRoute("go 1 2  # comment\n\ndouble 3 4 0.45\nwaitfor lift 1 2 3 0.5\n", commands, error));
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[1].verb, route::eVerb::DOUBLE);
    EXPECT_EQ(commands[1].line, 3);
    EXPECT_FLOAT_EQ(commands[1].value, 0.45f);
    EXPECT_EQ(commands[2].type, "lift");
    EXPECT_FLOAT_EQ(commands[2].y, 2.0f);
    const struct {
        const char* text;
        const char* error;
    } faults[] = {
        {"teleport 1 2\n", "line 1: unknown command teleport"},
        {"go 1\n", "line 1: go takes 2 arguments"},
        {"\njump 1 z\n", "line 2: not a number: z"},
    };
    // The same `commands` vector is reused for every fault; only the result and the error are
    // checked.
    for (const auto& fault : faults) {
        EXPECT_FALSE(route::ParseRoute(fault.text, commands, error)) << fault.text;
        EXPECT_EQ(error, fault.error);
    }
}

}  // namespace
