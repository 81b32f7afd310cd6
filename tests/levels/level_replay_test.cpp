// Every built-in level can be played through: its route, replayed through the world on the null
// device with a scripted clock and scripted controls, reaches the goal well within the level's
// time limit without the hero ever being hurt or falling, at 20 and at 60 updates per second.
#include "tests/levels/route_pilot.h"
#include "tests/levels/world_data.h"

#include "game/app/level_rules.h"
#include "game/world/world.h"
#include "graphics/engine/engine.h"
#include "platform/render/adapter.h"
#include "platform/system/message_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr float SPARE_TIME = 0.75f;  // a route may use at most this share of the time limit

// The source tree (the test main sets the variable).
std::string SourceDir() { return std::getenv("TEST_SOURCE_DIR"); }

std::string ReadText(const fs::path& path) {
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

// The world's data set in the scratch folder, and one world on the null device that plays every
// level.
class LevelReplay : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(MakeWorldData(error)) << error;
        render::SetNullRendering(true);
        engine = cTavik_ENGINE::Create(nullptr, nullptr, false, 640, 480, 32, false);
        ASSERT_NE(engine, nullptr);
        world = new cWORLD(engine);
        ASSERT_TRUE(world->Init());
    }

    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
        delete engine;
        engine = nullptr;
        render::SetNullRendering(false);
    }

    // Plays a route of the level ("%03d.route", or "%03d.all.route" that collects every bonus) at
    // the time step; failures name the route and where the hero was.
    void Replay(const char* routeName, int level, float dt, bool everyBonus);
    void ReplayEveryLevel(float dt) {
        ASSERT_NE(world, nullptr);
        for (int level : PLAYABLE_LEVELS) Replay("%03d.route", level, dt, false);
    }

    static constexpr int PLAYABLE_LEVELS[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22};
    static cTavik_ENGINE* engine;
    static cWORLD* world;
    platform::cMessageCapture boxes;
};

cTavik_ENGINE* LevelReplay::engine = nullptr;
cWORLD* LevelReplay::world = nullptr;

std::string Where(const cROUTE_PILOT& pilot, cWORLD& world, float seconds) {
    const cLomar_VECTOR3 p = world.GetPlayer()->GetPosition();
    std::ostringstream text;
    text << "after " << seconds << " s at (" << p.x << ", " << p.y << ", " << p.z << ")";
    if (pilot.Current() != nullptr) text << ", route line " << pilot.Current()->line;
    return text.str();
}

// ROUTE_TRACE=<level number> prints every frame of that level's replays, to mend a route.
void Trace(const cROUTE_PILOT& pilot, cWORLD& world, float seconds, int flags) {
    const cLomar_VECTOR3 p = world.GetPlayer()->GetPosition();
    const cLomar_VECTOR3 v = world.GetPlayer()->GetVelocity();
    std::printf("%7.3f line %3d flags %2d at %7.2f %6.2f %7.2f moving %5.2f %6.2f %5.2f\n", seconds,
                pilot.Current() != nullptr ? pilot.Current()->line : -1, flags, p.x, p.y, p.z, v.x, v.y, v.z);
}

void LevelReplay::Replay(const char* routeName, int level, float dt, bool everyBonus) {
    char name[32];
    std::snprintf(name, sizeof name, routeName, level);
    SCOPED_TRACE(name);
    std::vector<route::sCOMMAND> commands;
    std::string error;
    ASSERT_TRUE(route::ParseRoute(ReadText(fs::path(SourceDir()) / "data" / "levels" / name), commands, error))
        << error;

    const char* traced = std::getenv("ROUTE_TRACE");
    const bool trace = traced != nullptr && std::atoi(traced) == level;
    const float limit = static_cast<float>(TimeLimitSeconds(level));
    world->StartLevel(level, limit);
    engine->animationStep = dt;
    cROUTE_PILOT pilot(*world, commands);
    float seconds = 0.0f;
    while (!world->IsLevelComplete() && seconds < limit * SPARE_TIME) {
        int flags = 0;
        float analogTurn = 0.0f;
        pilot.Steer(dt, flags, analogTurn);
        world->Update(dt, flags, analogTurn);
        seconds += dt;
        if (trace) Trace(pilot, *world, seconds, flags);
        ASSERT_EQ(world->GetPlayer()->GetDeathTimer(), 0.0f) << "hurt or fallen " << Where(pilot, *world, seconds);
    }
    EXPECT_TRUE(world->IsLevelComplete()) << "no goal " << Where(pilot, *world, seconds);
    EXPECT_EQ(world->GetPlayerLives(), 5);
    for (int kind = 0; everyBonus && kind < 3; ++kind) {
        EXPECT_EQ(world->GetBonusCollected(kind), world->GetBonusTotal(kind)) << "bonus kind " << kind;
    }
    EXPECT_TRUE(boxes.GetBoxes().empty());
}

TEST_F(LevelReplay, EveryRouteReachesTheGoalAtTwentyUpdatesPerSecond) { ReplayEveryLevel(0.05f); }

TEST_F(LevelReplay, EveryRouteReachesTheGoalAtSixtyUpdatesPerSecond) { ReplayEveryLevel(1.0f / 60.0f); }

TEST_F(LevelReplay, EveryBonusCanBeCollectedOnTheWay) {
    ASSERT_NE(world, nullptr);
    for (int level : PLAYABLE_LEVELS) Replay("%03d.all.route", level, 0.05f, true);
}

}  // namespace
