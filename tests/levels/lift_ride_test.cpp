// Every lift of the first world is walked onto at one end and walked off at the other, in both
// directions, on its middle line and near its side, stepping off as it arrives, a moment before
// or a second late, at 20 and at 60 updates a second: the hero never falls, its feet are never
// inside a block or the lift for more than one update, and it ends on the way beyond.
#include "tests/levels/level_replay.h"

#include "game/world/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

namespace {

int PerSecond(float dt) { return static_cast<int>(std::lround(1.0f / dt)); }

// The solid element whose footprint holds the feet below its top: the hero is drawn inside it.
// Null when there is none.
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

class FirstWorldLifts : public LevelReplay {
protected:
    // Plays a route that ends off a lift from `start`, at 20 and at 60 updates a second: the hero
    // must not fall, its feet must not be inside a block for more than one update, and it must end
    // standing on the way beyond.
    void Ride(int level, const cLomar_VECTOR3& start, const std::string& route);
};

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
    const cLomar_VECTOR3& from = ride.from;
    const cLomar_VECTOR3& to = ride.to;
    const cLomar_VECTOR3 aside = ride.across * side;
    std::ostringstream text;
    text << "waitfor lift_wood_wide " << from.x << " " << from.y << " " << from.z << " 0.05\n"
         << "go " << ride.rideX + aside.x << " " << ride.rideZ + aside.z << "\n"
         << "waitfor lift_wood_wide " << to.x << " " << to.y << " " << to.z << " " << stepOff.reach << "\n"
         << "wait " << stepOff.seconds << "\n"
         << "go " << ride.offX + aside.x << " " << ride.offZ + aside.z << "\n";
    return text.str();
}

void FirstWorldLifts::Ride(int level, const cLomar_VECTOR3& start, const std::string& route) {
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
        EXPECT_TRUE(run.done) << "not off the lift at " << PerSecond(dt) << " updates a second " << run.where;
        const cPLAYER& player = *world->GetPlayer();
        const sELEMENT_INSTANCE* ground = world->GetLevel()->FindGround(player.GetPosition(), 0.2f);
        const bool onTheWay = ground != nullptr && strcasecmp(ground->typeName, "lift_wood_wide") != 0 &&
                              player.GetPosition().y == ground->position.y;
        EXPECT_TRUE(onTheWay) << "not on the way at " << PerSecond(dt) << " updates a second " << run.where;
    }
}

TEST_F(FirstWorldLifts, AreWalkedOntoAndOffAtEitherEnd) {
    ASSERT_NE(world, nullptr);
    for (const sLIFT_RIDE& ride : LIFT_RIDES) {
        for (const sSTEP_OFF& stepOff : STEP_OFFS) {
            for (const float side : SIDE_STEPS) {
                SCOPED_TRACE(std::string("stepping off ") + stepOff.when);
                Ride(ride.level, ride.wait + ride.across * side, LiftRideRoute(ride, stepOff, side));
            }
        }
    }
}

}  // namespace
