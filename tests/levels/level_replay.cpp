// The replay fixture: the world on the null device, and routes played through it by the pilot.
#include "tests/levels/level_replay.h"
#include "tests/levels/world_data.h"

#include "game/app/level_rules.h"
#include "game/world/world.h"
#include "graphics/engine/engine.h"
#include "platform/render/adapter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Run stops once run.seconds reaches limit * SPARE_TIME, so a level with a 100 s limit gives its
// route 75 s before the run ends without reaching `done`.
constexpr float SPARE_TIME = 0.75f;  // a route may use at most this share of the time limit

// The source tree (the test main sets the variable).
std::string SourceDir() { return std::getenv("TEST_SOURCE_DIR"); }

// A file that cannot be opened reads as an empty string, which ParseRoute is then given.
std::string ReadText(const fs::path& path) {
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

// ROUTE_TRACE=<level number> prints every frame of that level's replays, to mend a route.
void Trace(const cROUTE_PILOT& pilot, cWORLD& world, float seconds, int flags) {
    const cLomar_VECTOR3 p = world.GetPlayer()->GetPosition();
    const cLomar_VECTOR3 v = world.GetPlayer()->GetVelocity();
    // The route line prints as -1 when the pilot has no current command.
    std::printf("%7.3f line %3d flags %2d at %7.2f %6.2f %7.2f moving %5.2f %6.2f %5.2f\n", seconds,
                pilot.Current() != nullptr ? pilot.Current()->line : -1, flags, p.x, p.y, p.z, v.x, v.y, v.z);
}

}  // namespace

// One engine and one world are shared by every test of the suite; SetUpTestSuite makes them and
// TearDownTestSuite deletes them and sets the pointers back to null.
cTavik_ENGINE* LevelReplay::engine = nullptr;
cWORLD* LevelReplay::world = nullptr;

void LevelReplay::SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(MakeWorldData(error)) << error;
    // Null rendering is switched on before the engine is created and switched off only after the
    // engine is deleted.
    render::SetNullRendering(true);
    engine = cTavik_ENGINE::Create(nullptr, nullptr, false, 640, 480, 32, false);
    ASSERT_NE(engine, nullptr);
    world = new cWORLD(engine);
    ASSERT_TRUE(world->Init());
}

void LevelReplay::TearDownTestSuite() {
    // The world is deleted before the engine it was built with.
    delete world;
    world = nullptr;
    delete engine;
    engine = nullptr;
    render::SetNullRendering(false);
}

// Used in failure messages; the route line is left out when the pilot has no current command.
std::string Where(const cROUTE_PILOT& pilot, cWORLD& world, float seconds) {
    const cLomar_VECTOR3 p = world.GetPlayer()->GetPosition();
    std::ostringstream text;
    text << "after " << seconds << " s at (" << p.x << ", " << p.y << ", " << p.z << ")";
    if (pilot.Current() != nullptr) text << ", route line " << pilot.Current()->line;
    return text.str();
}

float LevelReplay::Replay(const char* routeName, int level, float dt, bool everyBonus, const Watch& watch) {
    char name[32];
    // routeName is a printf format that takes the level number: "%03d.route" with level 7 gives
    // "007.route".
    std::snprintf(name, sizeof name, routeName, level);
    SCOPED_TRACE(name);
    std::vector<route::sCOMMAND> commands;
    std::string error;
    if (!route::ParseRoute(ReadText(fs::path(SourceDir()) / "data" / "levels" / name), commands, error)) {
        ADD_FAILURE() << error;
        return 0.0f;
    }
    return Play(level, commands, dt, everyBonus, watch);
}

float LevelReplay::Play(int level, const std::vector<route::sCOMMAND>& commands, float dt, bool everyBonus,
                        const Watch& watch, const cLomar_VECTOR3* start) {
    const sRUN run = Run(
        level, commands, dt, [&](const cROUTE_PILOT&) { return world->IsLevelComplete(); }, watch, start);
    // Run has already added a failure for the fall, so the goal, lives and bonuses are not
    // checked.
    if (run.fell) return run.seconds;
    EXPECT_TRUE(run.done) << "no goal " << run.where;
    EXPECT_GE(world->GetPlayerLives(), 5) << "a life lost";
    // Bonus kinds 0, 1 and 2 are compared with their totals only when everyBonus is set.
    for (int kind = 0; everyBonus && kind < 3; ++kind) {
        EXPECT_EQ(world->GetBonusCollected(kind), world->GetBonusTotal(kind)) << "bonus kind " << kind;
    }
    // Any message box captured during the run fails the test.
    EXPECT_TRUE(boxes.GetBoxes().empty());
    return run.seconds;
}

LevelReplay::sRUN LevelReplay::Run(int level, const std::vector<route::sCOMMAND>& commands, float dt, const Done& done,
                                   const Watch& watch, const cLomar_VECTOR3* start) {
    const char* traced = std::getenv("ROUTE_TRACE");
    // atoi gives 0 for text that is not a number, so such a value traces level 0.
    const bool trace = traced != nullptr && std::atoi(traced) == level;
    const float limit = static_cast<float>(TimeLimitSeconds(level));
    world->StartLevel(level, limit);
    // `start` replaces the position StartLevel gave the hero, before the first update.
    if (start != nullptr) world->GetPlayer()->SetPosition(*start);
    engine->animationStep = dt;
    cROUTE_PILOT pilot(*world, commands);
    sRUN run;
    // `done` is asked before each update, so a level that is already done at the start plays no
    // frame; run.done keeps the last answer.
    while (!(run.done = done(pilot)) && run.seconds < limit * SPARE_TIME) {
        int flags = 0;
        float analogTurn = 0.0f;
        pilot.Steer(dt, flags, analogTurn);
        world->Update(dt, flags, analogTurn);
        run.seconds += dt;
        if (trace) Trace(pilot, *world, run.seconds, flags);
        if (watch) watch(pilot, run.seconds);
        // A nonzero death timer ends the loop, after that frame's watch call.
        run.fell = world->GetPlayer()->GetDeathTimer() != 0.0f;
        if (run.fell) break;
    }
    // `where` is filled in however the run ended, so every later message can name the hero's
    // place.
    run.where = Where(pilot, *world, run.seconds);
    if (run.fell) ADD_FAILURE() << "hurt or fallen " << run.where;
    return run;
}
