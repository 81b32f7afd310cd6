#pragma once
#include "tests/levels/route_pilot.h"

#include "foundation/base/vector3.h"
#include "platform/system/message_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class cTavik_ENGINE;
class cWORLD;

// The world's data set in the scratch folder, and one world on the null device that plays the
// built-in levels with the route pilot, a scripted clock and scripted controls.
class LevelReplay : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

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

    static cTavik_ENGINE* engine;
    static cWORLD* world;
    platform::cMessageCapture boxes;
};

// Where the hero is and which route line the pilot plays, for failure messages.
std::string Where(const cROUTE_PILOT& pilot, cWORLD& world, float seconds);
