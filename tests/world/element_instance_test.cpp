// Element instances: straight-line motion, the solid and ground tests, the hop arc, turning and
// the random event sounds.
#include <cmath>

#include "foundation/base/random.h"
#include "game/world/element_instance.h"
#include "tests/world/world_fixture.h"

namespace {

// Builds a type with the given flags. The default radius is 1 and the default speed is 2 units per
// second.
sELEMENT_TYPE MakeType(uint32_t flags, float radius = 1.0f, float speed = 2.0f) {
    sELEMENT_TYPE type;
    type.Init("test");
    type.flags = flags;
    type.radius = radius;
    type.speed = speed;
    return type;
}

// Builds an instance of the type. pathSlot is set to -1 before Reset, which sets up the motion
// state from the two positions.
sELEMENT_INSTANCE MakeInstance(sELEMENT_TYPE& type, cLomar_VECTOR3 start, cLomar_VECTOR3 second) {
    sELEMENT_INSTANCE e{};
    e.type = &type;
    e.startPosition = start;
    e.secondPosition = second;
    e.pathSlot = -1;
    e.Reset();
    return e;
}

// Moves in steps of dt until the given time has passed. The 1e-4 margin keeps accumulated
// rounding, as in 100 steps of 0.05, from adding one extra step.
void MoveFor(sELEMENT_INSTANCE& e, float seconds, float dt = 0.05f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) e.Move(dt);
}

TEST(ElementMotion, NonShuttleArrivesAndStays) {
    sELEMENT_TYPE type = MakeType(FLAG_DYNAMIC);
    sELEMENT_INSTANCE e = MakeInstance(type, {0, 0, 0}, {10, 0, 0});
    // Ten units at speed 2 take 5 s. After arriving, the instance stays at the second position
    // with zero displacement and direction 0.
    MoveFor(e, 5.0f);
    EXPECT_NEAR(e.position.x, 10.0f, 1e-4f);
    MoveFor(e, 1.0f);
    EXPECT_EQ(e.position.x, 10.0f);
    EXPECT_EQ(e.displacement.x, 0.0f);
    EXPECT_EQ(e.direction, 0);
}

TEST(ElementMotion, ShuttleTurnsAtBothEnds) {
    sELEMENT_TYPE type = MakeType(FLAG_DYNAMIC | FLAG_SHUTTLE);
    sELEMENT_INSTANCE e = MakeInstance(type, {0, 0, 0}, {10, 0, 0});
    // A shuttle flips direction to 1 on arriving. Half a second back at speed 2 brings it to 9,
    // and the displacement is the last step's move of -1.
    MoveFor(e, 5.0f);
    EXPECT_EQ(e.direction, 1);
    e.Move(0.5f);
    EXPECT_NEAR(e.position.x, 9.0f, 1e-3f);
    EXPECT_NEAR(e.displacement.x, -1.0f, 1e-3f);
    MoveFor(e, 5.0f);
    EXPECT_EQ(e.direction, 0);
}

TEST(ElementMotion, EqualPositionsNeverMove) {
    sELEMENT_TYPE type = MakeType(FLAG_DYNAMIC, 1.0f, 50.0f);
    // With equal positions there is no path, so even at speed 50 the instance stays where it is.
    sELEMENT_INSTANCE e = MakeInstance(type, {1, 2, 3}, {1, 2, 3});
    MoveFor(e, 1.0f);
    EXPECT_EQ(e.position.x, 1.0f);
    EXPECT_EQ(e.displacement.y, 0.0f);
}

TEST(ElementGeometry, SolidVolumeAndGroundFootprint) {
    sELEMENT_TYPE round = MakeType(0, 1.0f);
    sELEMENT_INSTANCE e = MakeInstance(round, {0, 5, 0}, {0, 5, 0});
    // The top is at y 5. The solid part reaches 2.5 below it, and the circle's edge lies at radius
    // 1 plus the 0.2 margin.
    EXPECT_FALSE(e.Contains({0, 5, 0}, 0.2f));  // the top itself is free
    EXPECT_TRUE(e.Contains({0, 4.999f, 0}, 0.2f));
    EXPECT_TRUE(e.Contains({0, 2.5f, 0}, 0.2f));  // 2.5 below the top still solid
    EXPECT_FALSE(e.Contains({0, 2.49f, 0}, 0.2f));
    EXPECT_FALSE(e.Contains({1.2f, 4, 0}, 0.2f));  // on the circle: outside
    float best = 100000.0f;
    EXPECT_TRUE(e.GetGroundHeight({1.2f, 6, 0}, 0.2f, best));  // on the circle: ground
    // The ground test accepts the edge of the circle and reports the height above the top, 6 - 5 =
    // 1, as the new best. A point 2 above is then worse than that best, so it is rejected.
    EXPECT_FLOAT_EQ(best, 1.0f);
    EXPECT_FALSE(e.GetGroundHeight({0, 7, 0}, 0.2f, best));     // farther than the best
    EXPECT_FALSE(e.GetGroundHeight({0, 4.9f, 0}, 0.2f, best));  // below the top
    sELEMENT_TYPE square = MakeType(FLAG_RECTANGULAR, 1.0f);
    sELEMENT_INSTANCE box = MakeInstance(square, {0, 5, 0}, {0, 5, 0});
    // A rectangular type covers the full square, corners included, within 1.2 of the center.
    EXPECT_TRUE(box.Contains({1.1f, 4, 1.1f}, 0.2f));  // corner of the square
    EXPECT_FALSE(box.Contains({1.2f, 4, 0}, 0.2f));    // edge: strict
    sELEMENT_TYPE ghost = MakeType(FLAG_NOBOUNCE, 1.0f);
    sELEMENT_INSTANCE passable = MakeInstance(ghost, {0, 5, 0}, {0, 5, 0});
    // A NOBOUNCE type is never solid.
    EXPECT_FALSE(passable.Contains({0, 4, 0}, 0.2f));
}

TEST(ElementGeometry, HopArcPeaksAndEndsFlat) {
    sELEMENT_TYPE type = MakeType(FLAG_DYNAMIC | FLAG_HOP);
    type.hopHeight = 2.0f;
    sELEMENT_INSTANCE e = MakeInstance(type, {0, 0, 0}, {10, 0, 0});
    e.position.x = 4.36f;
    // With a hop height of 2, the arc peaks at 4.36 and is flat again from 8.73 on.
    EXPECT_NEAR(e.GetHopPosition().y, 2.0f, 0.01f);
    e.position.x = 8.73f;
    EXPECT_EQ(e.GetHopPosition().y, 0.0f);
    e.position.x = 9.5f;
    EXPECT_EQ(e.GetHopPosition().y, 0.0f);
}

TEST(ElementGeometry, TurnsTheShortWayWithoutOvershoot) {
    sELEMENT_TYPE type = MakeType(FLAG_FACE_HEADING);
    sELEMENT_INSTANCE e = MakeInstance(type, {0, 0, 0}, {0, 0, 0});
    e.yaw = 350.0f;
    e.targetYaw = 10.0f;
    // The turn takes the short way, from 350 up through 360 towards 10, at 9 degrees per 0.05 s.
    // Yaw is not wrapped, so it reaches 368. The next step would pass 370, which is 10 one turn
    // up, so it stops exactly at 10. At 0.1 s, turning towards -30 moves 18 degrees, from 10 to
    // -8.
    e.TurnTowardsTarget(0.05f);
    EXPECT_NEAR(e.yaw, 359.0f, 1e-4f);
    e.TurnTowardsTarget(0.05f);
    EXPECT_NEAR(e.yaw, 368.0f, 1e-4f);  // 8 degrees: through 360, still short of the target
    e.TurnTowardsTarget(0.05f);
    EXPECT_EQ(e.yaw, 10.0f);
    e.targetYaw = -30.0f;
    e.TurnTowardsTarget(0.1f);
    EXPECT_NEAR(e.yaw, -8.0f, 1e-4f);
}

TEST(ElementSounds, EventTimersAndChoices) {
    world_test::sSOUND_LOG log;
    sELEMENT_TYPE type = MakeType(FLAG_SOUNDS);
    type.soundIntervals[SOUND_EVENT_AMBIENT] = 2.0f;
    type.soundIntervals[SOUND_EVENT_HOP] = 1.0f;
    type.soundIds[SOUND_EVENT_AMBIENT][1] = 12;
    sELEMENT_INSTANCE e = MakeInstance(type, {0, 0, 0}, {0, 0, 0});
    // A fixed seed makes the chosen sound and the restarted timer the same on every run.
    LomarSrand(7);
    e.Move(0.01f);  // the timer went below 0: one ambient sound at once
    // The log holds the id of each sound played. Only slot 1 of the ambient ids is set, so that id
    // is the one chosen.
    ASSERT_EQ(log.slots.size(), 1u);
    EXPECT_EQ(log.slots[0], 12);
    // The timer restarts within a quarter of the interval either way: 2 ± 0.5.
    EXPECT_GE(e.soundTimers[0], 1.5f);
    EXPECT_LE(e.soundTimers[0], 2.5f);
    e.Move(0.01f);
    EXPECT_EQ(log.slots.size(), 1u);
    e.soundTimers[SOUND_EVENT_HOP] = -1.0f;
    e.PlayRandomSound(SOUND_EVENT_HOP);  // no ids: only the timer restarts
    EXPECT_EQ(log.slots.size(), 1u);
    // For the hop interval of 1.0, the restarted timer is at least 0.75.
    EXPECT_GE(e.soundTimers[SOUND_EVENT_HOP], 0.75f);
}

}  // namespace
