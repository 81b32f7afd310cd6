// Every built-in level can be played through: its route, replayed through the world on the null
// device with a scripted clock and scripted controls, reaches the goal well within the level's
// time limit without the hero ever being hurt or falling, at 20 and at 60 updates per second; the
// first world's routes take a small share of their time limits, along every route scenery never
// hides the hero from the follow camera for long, and the first world's lifts are walked onto and
// off at either end.
#include "tests/levels/route_pilot.h"
#include "tests/levels/world_data.h"

#include "game/app/level_rules.h"
#include "game/world/world.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/mesh_instance.h"
#include "platform/render/adapter.h"
#include "platform/system/message_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>
#include <strings.h>

namespace {

namespace fs = std::filesystem;

constexpr float SPARE_TIME = 0.75f;        // a route may use at most this share of the time limit
constexpr float FIRST_WORLD_TIME = 0.35f;  // ... on the first world's levels
constexpr int FIRST_WORLD_END = 3;         // the first level of the second world
constexpr float LONGEST_HIDDEN = 0.5f;     // seconds in a row scenery may stand between camera and hero
constexpr float HERO_MIDDLE = 0.8f;        // units above the feet: the point the camera must see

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
    // the time step, calling `watch` after every update; failures name the route and where the
    // hero was. Returns the seconds the route took.
    using Watch = std::function<void(const cROUTE_PILOT& pilot, float seconds)>;
    float Replay(const char* routeName, int level, float dt, bool everyBonus, const Watch& watch = nullptr);
    // Plays commands on the level from its start, or with the hero set down at `start`, to the goal.
    float Play(int level, const std::vector<route::sCOMMAND>& commands, float dt, bool everyBonus, const Watch& watch,
               const cLomar_VECTOR3* start = nullptr);
    // Plays commands as Play does until `done`, or until the share of the time limit a route may
    // take has passed; a hurt or fallen hero fails the test and ends the run.
    struct sRUN {
        float seconds = 0.0f;
        bool done = false;  // `done` said so
        bool fell = false;  // hurt or fallen
        std::string where;  // where the hero ended, for messages
    };
    using Done = std::function<bool(const cROUTE_PILOT& pilot)>;
    sRUN Run(int level, const std::vector<route::sCOMMAND>& commands, float dt, const Done& done, const Watch& watch,
             const cLomar_VECTOR3* start);
    // Plays a route over a lift, ending off it, from `start` at 20 and at 60 updates a second: the
    // hero never falls, its feet are never inside a block for more than one update, and it ends
    // standing on the way beyond.
    void RideLift(int level, const cLomar_VECTOR3& start, const std::string& route);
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

float LevelReplay::Replay(const char* routeName, int level, float dt, bool everyBonus, const Watch& watch) {
    char name[32];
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
    if (run.fell) return run.seconds;
    EXPECT_TRUE(run.done) << "no goal " << run.where;
    EXPECT_GE(world->GetPlayerLives(), 5) << "a life lost";
    for (int kind = 0; everyBonus && kind < 3; ++kind) {
        EXPECT_EQ(world->GetBonusCollected(kind), world->GetBonusTotal(kind)) << "bonus kind " << kind;
    }
    EXPECT_TRUE(boxes.GetBoxes().empty());
    return run.seconds;
}

LevelReplay::sRUN LevelReplay::Run(int level, const std::vector<route::sCOMMAND>& commands, float dt, const Done& done,
                                   const Watch& watch, const cLomar_VECTOR3* start) {
    const char* traced = std::getenv("ROUTE_TRACE");
    const bool trace = traced != nullptr && std::atoi(traced) == level;
    const float limit = static_cast<float>(TimeLimitSeconds(level));
    world->StartLevel(level, limit);
    if (start != nullptr) world->GetPlayer()->SetPosition(*start);
    engine->animationStep = dt;
    cROUTE_PILOT pilot(*world, commands);
    sRUN run;
    while (!(run.done = done(pilot)) && run.seconds < limit * SPARE_TIME) {
        int flags = 0;
        float analogTurn = 0.0f;
        pilot.Steer(dt, flags, analogTurn);
        world->Update(dt, flags, analogTurn);
        run.seconds += dt;
        if (trace) Trace(pilot, *world, run.seconds, flags);
        if (watch) watch(pilot, run.seconds);
        run.fell = world->GetPlayer()->GetDeathTimer() != 0.0f;
        if (run.fell) break;
    }
    run.where = Where(pilot, *world, run.seconds);
    if (run.fell) ADD_FAILURE() << "hurt or fallen " << run.where;
    return run;
}

// The scenery model on the line between the camera and the hero's middle; null when the line is
// clear. The line is tested both ways, so a camera standing inside a tree's crown counts as hidden.
const sELEMENT_INSTANCE* SceneryInTheWay(cWORLD& world, cTavik_ENGINE& engine) {
    cLomar_VECTOR3 eye;
    engine.GetCamera()->GetPosition(&eye);
    const cLomar_VECTOR3 hero = world.GetPlayer()->GetPosition() + cLomar_VECTOR3(0.0f, HERO_MIDDLE, 0.0f);
    const cLomar_VECTOR3 line = hero - eye, back = eye - hero;
    cLEVEL& level = *world.GetLevel();
    for (uint32_t i = 0; i < level.GetInstanceCount(); ++i) {
        const sELEMENT_INSTANCE& element = level.GetInstance(static_cast<int>(i));
        if (element.disabled || element.type->GetKind() != ELEMENT_DECO || !element.HasMeshModel()) continue;
        cLomar_VECTOR3 hit;
        float along = 0.0f;
        auto* mesh = static_cast<cTavik_MESH_INSTANCE*>(element.model);
        if (mesh->RayHit(&eye, &line, &hit, &along) || mesh->RayHit(&hero, &back, &hit, &along)) return &element;
    }
    return nullptr;
}

TEST_F(LevelReplay, EveryRouteReachesTheGoalAtTwentyUpdatesPerSecond) { ReplayEveryLevel(0.05f); }

TEST_F(LevelReplay, FirstWorldRoutesTakeASmallShareOfTheirTime) {
    ASSERT_NE(world, nullptr);
    for (int level = 0; level < FIRST_WORLD_END; ++level) {
        const float seconds = Replay("%03d.route", level, 1.0f / 60.0f, false);
        std::printf("level %03d: route %.1f s of %d s\n", level, static_cast<double>(seconds), TimeLimitSeconds(level));
        EXPECT_LE(seconds, static_cast<float>(TimeLimitSeconds(level)) * FIRST_WORLD_TIME) << level;
    }
}

// The goal finishes the level however the hero passes its arch: walking straight through, or hopping
// through it from anywhere on the last block, in the middle of the way or off to either side. Level
// 000 ends along +x: the last block's edge is at x = 61, the arch at x = 63.5, the way 22 < z < 28.
TEST_F(LevelReplay, WalkingOrHoppingThroughTheArchFinishes) {
    ASSERT_NE(world, nullptr);
    for (const float z : {22.4f, 25.0f, 27.6f}) {
        const cLomar_VECTOR3 start(53.0f, 16.0f, z);
        const std::string side = " " + std::to_string(z) + "\n";
        for (const std::string& way : {"go 73" + side, "go 56" + side + "jump 73" + side,
                                       "go 59" + side + "jump 73" + side, "go 61.1" + side + "jump 73" + side}) {
            SCOPED_TRACE(way);
            std::vector<route::sCOMMAND> commands;
            std::string error;
            ASSERT_TRUE(route::ParseRoute(way, commands, error)) << error;
            for (const float dt : {0.05f, 1.0f / 60.0f}) Play(0, commands, dt, false, nullptr, &start);
        }
    }
}

// Along every route the line from the follow camera to the hero is never blocked by scenery (trees,
// rocks, signs ...) for more than a moment.
TEST_F(LevelReplay, SceneryLeavesTheHeroInSight) {
    ASSERT_NE(world, nullptr);
    constexpr float dt = 0.05f;
    for (const char* routeName : {"%03d.route", "%03d.all.route"}) {
        for (int level : PLAYABLE_LEVELS) {
            float hidden = 0.0f;
            Replay(routeName, level, dt, false, [&](const cROUTE_PILOT& pilot, float seconds) {
                const sELEMENT_INSTANCE* blocker = SceneryInTheWay(*world, *engine);
                hidden = blocker != nullptr ? hidden + dt : 0.0f;
                if (blocker != nullptr && hidden > LONGEST_HIDDEN && hidden <= LONGEST_HIDDEN + dt) {
                    const cLomar_VECTOR3 at = blocker->GetPosition();
                    ADD_FAILURE() << blocker->typeName << " at (" << at.x << ", " << at.y << ", " << at.z
                                  << ") hides the hero " << Where(pilot, *world, seconds);
                }
            });
        }
    }
}

TEST_F(LevelReplay, EveryRouteReachesTheGoalAtSixtyUpdatesPerSecond) { ReplayEveryLevel(1.0f / 60.0f); }

TEST_F(LevelReplay, EveryBonusCanBeCollectedOnTheWay) {
    ASSERT_NE(world, nullptr);
    for (int level : PLAYABLE_LEVELS) Replay("%03d.all.route", level, 0.05f, true);
}

// A solid element whose top lies over the feet, above them: the hero is drawn inside it. Null when
// the feet are inside none.
const sELEMENT_INSTANCE* BlockAroundFeet(cLEVEL& level, const cLomar_VECTOR3& feet) {
    for (uint32_t i = 0; i < level.GetInstanceCount(); ++i) {
        const sELEMENT_INSTANCE& element = level.GetInstance(static_cast<int>(i));
        if (element.disabled || !element.type->IsSolid() || !element.type->HasGround()) continue;
        const cLomar_VECTOR3 top = element.GetPosition();
        float gap = std::numeric_limits<float>::max();
        if (feet.y < top.y && element.GetGroundHeight(cLomar_VECTOR3(feet.x, top.y, feet.z), 0.0f, gap)) {
            return &element;
        }
    }
    return nullptr;
}

void LevelReplay::RideLift(int level, const cLomar_VECTOR3& start, const std::string& route) {
    SCOPED_TRACE("level " + std::to_string(level) + " from (" + std::to_string(start.x) + ", " +
                 std::to_string(start.z) + "):\n" + route);
    std::vector<route::sCOMMAND> commands;
    std::string error;
    ASSERT_TRUE(route::ParseRoute(route, commands, error)) << error;
    for (const float dt : {0.05f, 1.0f / 60.0f}) {
        int inside = 0;
        const Watch watch = [&](const cROUTE_PILOT& pilot, float seconds) {
            const sELEMENT_INSTANCE* block = BlockAroundFeet(*world->GetLevel(), world->GetPlayer()->GetPosition());
            inside = block != nullptr ? inside + 1 : 0;
            if (inside == 2) {
                ADD_FAILURE() << "feet inside " << block->typeName << " " << Where(pilot, *world, seconds);
            }
        };
        const sRUN run = Run(
            level, commands, dt, [](const cROUTE_PILOT& pilot) { return pilot.Finished(); }, watch, &start);
        if (run.fell) continue;
        EXPECT_TRUE(run.done) << "not off the lift at " << dt << " s a step " << run.where;
        const cPLAYER& player = *world->GetPlayer();
        const sELEMENT_INSTANCE* ground = world->GetLevel()->FindGround(player.GetPosition(), 0.2f);
        const bool onTheWay = ground != nullptr && strcasecmp(ground->typeName, "lift_wood_wide") != 0 &&
                              player.GetPosition().y == ground->position.y;
        EXPECT_TRUE(onTheWay) << "not on the way at " << dt << " s a step " << run.where;
    }
}

// One first-world lift ridden from one end to the other, as a newcomer does: the hero waits on the
// way at `wait`; as the lift comes to its end `from` there, walks straight on to its middle (`ride`;
// for the lift across the gap, where its middle passes then) and stands there until the lift
// reaches its other end `to`, then walks off to `off` on the way beyond. The lift's ends are its
// top; ride and off are x and z on the ground. `across` is the unit vector across the way.
struct sLIFT_RIDE {
    int level;
    cLomar_VECTOR3 wait, from, to;
    float rideX, rideZ, offX, offZ;
    cLomar_VECTOR3 across;
};

const sLIFT_RIDE LIFT_RIDES[] = {
    // 001: across the gap to the block with the save point, and back
    {1, {23.0f, 16.0f, 0.0f}, {25.5f, 16.0f, 0.0f}, {30.5f, 16.0f, 0.0f}, 26.5f, 0.0f, 34.5f, 0.0f, {0, 0, 1}},
    {1, {33.0f, 16.0f, 0.0f}, {30.5f, 16.0f, 0.0f}, {25.5f, 16.0f, 0.0f}, 29.5f, 0.0f, 21.5f, 0.0f, {0, 0, 1}},
    // 001: up to the ledge, and down again
    {1, {37.0f, 16.0f, 0.0f}, {39.7f, 15.5f, 0.0f}, {39.7f, 20.5f, 0.0f}, 39.7f, 0.0f, 44.9f, 0.0f, {0, 0, 1}},
    {1, {42.5f, 20.0f, 0.0f}, {39.7f, 20.5f, 0.0f}, {39.7f, 15.5f, 0.0f}, 39.7f, 0.0f, 34.5f, 0.0f, {0, 0, 1}},
    // 002: up to the ledge where the way turns, and down again
    {2, {33.5f, 15.0f, 14.5f}, {33.5f, 14.5f, 17.2f}, {33.5f, 19.5f, 17.2f}, 33.5f, 17.2f, 33.5f, 23.0f, {1, 0, 0}},
    {2, {33.5f, 19.0f, 20.0f}, {33.5f, 19.5f, 17.2f}, {33.5f, 14.5f, 17.2f}, 33.5f, 17.2f, 33.5f, 12.0f, {1, 0, 0}},
};

// How far across the way from the lift's middle line the hero walks: in the middle, and near the
// side of the lift, where its planks are as wide as in the middle.
constexpr float SIDE_STEPS[] = {0.0f, 1.6f};

// When the hero walks off: as the lift arrives, while it still has half a unit to go, and a second
// after it has arrived and turned back (at a ledge the hero then waits at the cliff until the lift
// comes up again).
struct sSTEP_OFF {
    const char* when;
    float reach;    // units from the end at which the lift counts as there
    float seconds;  // waited after that
};

const sSTEP_OFF STEP_OFFS[] = {
    {"as it arrives", 0.05f, 0.0f}, {"just before", 0.5f, 0.0f}, {"a second late", 0.05f, 1.0f}};

std::string LiftRideRoute(const sLIFT_RIDE& ride, const sSTEP_OFF& stepOff, float side) {
    const cLomar_VECTOR3 &from = ride.from, &to = ride.to, aside = ride.across * side;
    std::ostringstream text;
    text << "waitfor lift_wood_wide " << from.x << " " << from.y << " " << from.z << " 0.05\n"
         << "go " << ride.rideX + aside.x << " " << ride.rideZ + aside.z << "\n"
         << "waitfor lift_wood_wide " << to.x << " " << to.y << " " << to.z << " " << stepOff.reach << "\n"
         << "wait " << stepOff.seconds << "\n"
         << "go " << ride.offX + aside.x << " " << ride.offZ + aside.z << "\n";
    return text.str();
}

// Every first-world lift can be walked onto at one end and walked off at the other, in both
// directions, whether the hero steps off as the lift arrives or a moment before or after: the hero
// never falls, ends on the way beyond, and its feet are never inside a block (or the lift) for
// more than one update.
TEST_F(LevelReplay, FirstWorldLiftsAreWalkedOntoAndOff) {
    ASSERT_NE(world, nullptr);
    for (const sLIFT_RIDE& ride : LIFT_RIDES) {
        for (const sSTEP_OFF& stepOff : STEP_OFFS) {
            for (const float side : SIDE_STEPS) {
                SCOPED_TRACE(std::string("stepping off ") + stepOff.when);
                RideLift(ride.level, ride.wait + ride.across * side, LiftRideRoute(ride, stepOff, side));
            }
        }
    }
}

}  // namespace
