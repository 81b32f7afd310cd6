// Every built-in level can be played through: its route, replayed through the world on the null
// device with a scripted clock and scripted controls, reaches the goal well within the level's
// time limit without the hero ever being hurt or falling, at 20 and at 60 updates per second; the
// first world's routes take a small share of their time limits, and along every route scenery
// never hides the hero from the follow camera for long.
#include "tests/levels/level_replay.h"

#include "game/app/level_rules.h"
#include "game/world/world.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/mesh_instance.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr float FIRST_WORLD_TIME = 0.35f;  // a first-world route may use at most this share of the time limit
constexpr int FIRST_WORLD_END = 3;         // the first level of the second world
constexpr float LONGEST_HIDDEN = 0.5f;     // seconds in a row scenery may stand between camera and hero
constexpr float HERO_MIDDLE = 0.8f;        // units above the feet: the point the camera must see
constexpr int PLAYABLE_LEVELS[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22};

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

TEST_F(LevelReplay, EveryRouteReachesTheGoalAtTwentyUpdatesPerSecond) {
    ASSERT_NE(world, nullptr);
    for (int level : PLAYABLE_LEVELS) Replay("%03d.route", level, 0.05f, false);
}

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
// 000 ends along +x: the last block's edge is at x = 63, the arch at x = 65.5, the way 22.5 < z < 28.5.
TEST_F(LevelReplay, WalkingOrHoppingThroughTheArchFinishes) {
    ASSERT_NE(world, nullptr);
    for (const float z : {22.9f, 25.5f, 28.1f}) {
        const cLomar_VECTOR3 start(55.0f, 16.0f, z);
        const std::string side = " " + std::to_string(z) + "\n";
        for (const std::string& way : {"go 75" + side, "go 58" + side + "jump 75" + side,
                                       "go 61" + side + "jump 75" + side, "go 63.1" + side + "jump 75" + side}) {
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

TEST_F(LevelReplay, EveryRouteReachesTheGoalAtSixtyUpdatesPerSecond) {
    ASSERT_NE(world, nullptr);
    for (int level : PLAYABLE_LEVELS) Replay("%03d.route", level, 1.0f / 60.0f, false);
}

TEST_F(LevelReplay, EveryBonusCanBeCollectedOnTheWay) {
    ASSERT_NE(world, nullptr);
    for (int level : PLAYABLE_LEVELS) Replay("%03d.all.route", level, 0.05f, true);
}

}  // namespace
