// The level: sectors and lists, spatial queries, enemy behaviours, shots and the table limits.
#include <cmath>

#include "game/world/level.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/scene_object.h"
#include "tests/world/world_fixture.h"

namespace {

using world_test::Element;

// Indices into the type table in the order SetUp loads the elements.
constexpr int BLOCK = 0, WALKER = 1, SHOT = 2, SHOOTER = 3, HEDGEHOG = 4, COIN = 5, ODD_COIN = 6, LIFT = 7;

class Level : public world_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        level = std::make_unique<cLEVEL>();
        // The shooter's CHILD is written as "shot" for a type named "Shot", so child names resolve
        // without regard to case.
        LoadLevelTypes(*level,
                       Element("Block", "gfx\\box.x", "TYPE PLATTFORM RADIUS 1") +
                           Element("Walker", "gfx\\walker.ani", "TYPE ENEMY RADIUS 0.5 SPEED 2") +
                           Element("Shot", "gfx\\box.x", "TYPE BULLET RADIUS 0.2 SPEED 10 RANGE 3 RANGEISLIFETIME") +
                           Element("Shooter", "gfx\\walker.ani",
                                   "TYPE ENEMY_SHOOT RADIUS 0.5 RANGE 10 MISC 0 2 MISC 1 0.5 CHILD \"shot\"") +
                           Element("Hedgehog", "gfx\\walker.ani",
                                   "TYPE ENEMY_HEDGEHOG RADIUS 0.5 SPEED 1 RANGE 8 MISC 0 6 MISC 1 3") +
                           Element("Coin", "gfx\\box.x", "TYPE BONUS RADIUS 0.5 MISC 0 1") +
                           Element("Odd coin", "gfx\\box.x", "TYPE BONUS RADIUS 0.5 MISC 0 5") +
                           Element("Lift", "gfx\\box.x", "TYPE ELEVATOR RADIUS 1 SPEED 2"));
    }
    void TearDown() override {
        level.reset();
        WorldTest::TearDown();
    }
    // AddInstance's second position is replaced here; the one-position form makes it equal to the
    // start.
    int Add(int type, cLomar_VECTOR3 at, cLomar_VECTOR3 second) {
        level->SetCurrentType(type);
        const int index = level->AddInstance(at, 0);
        level->GetInstance(index).secondPosition = second;
        return index;
    }
    int Add(int type, cLomar_VECTOR3 at) { return Add(type, at, at); }
    // Sectors are built before the bonus count and the reset, the same order every test uses
    // before updating.
    void Start() {
        level->BuildSectors();
        level->CountBonuses();
        level->ResetInstances();
    }
    void Run(float seconds, const cLomar_VECTOR3& player, float dt = 0.05f) {
        // Steps of dt until the time is used up; the 1e-4 slack keeps rounding in t from adding a
        // step, so Run(0.05f) is exactly one update.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) level->Update(dt, LEVEL_MODE_PLAY, player);
    }
    int ListLength(int sector) {
        int n = 0;
        // Follows the instances' next links from the sector's head.
        for (sELEMENT_INSTANCE* e = level->GetSector(sector).head; e != nullptr; e = e->next) ++n;
        return n;
    }
    int LiveShots() {
        int n = 0;
        for (uint32_t i = 0; i < level->GetInstanceCount(); ++i) {
            const sELEMENT_INSTANCE& e = level->GetInstance(int(i));
            // Only bullets that are not disabled count as live.
            n += !e.disabled && e.type->kind == ELEMENT_BULLET ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<cLEVEL> level;
};

TEST_F(Level, SectorsGroupCellsAndEditorModeListsEverythingAsMoving) {
    Add(BLOCK, {-5, 0, 0});
    Add(BLOCK, {5, 0, 0});
    Add(BLOCK, {7, 2, 0});
    Add(LIFT, {0, 3, 0});
    Add(COIN, {0, 4, 0});
    // In play mode the lift goes to the moving list, the coin to the active list and the three
    // blocks to grid cells.
    Start();
    ASSERT_EQ(level->GetSectorCount(), 4);
    sSECTOR* cell0 = level->FindSector(0, 0);
    ASSERT_NE(cell0, nullptr);
    // Cell (0, 0) holds blocks 0 and 1, linked in reverse table order.
    EXPECT_EQ(cell0->head, &level->GetInstance(1));  // reverse table order
    EXPECT_EQ(cell0->head->next, &level->GetInstance(0));
    EXPECT_EQ(cell0->boxMin.x, -12.0f);
    EXPECT_EQ(level->FindSector(1, 0)->boxMax.y, 14.0f);
    EXPECT_EQ(ListLength(SECTOR_MOVING), 1);
    EXPECT_EQ(ListLength(SECTOR_ACTIVE), 1);
    // In editor mode there are only two sectors, and the moving list holds four instances, so the
    // ground query below finds block 1 through it.
    level->SetEditorMode(true);
    EXPECT_EQ(level->GetSectorCount(), 2);
    EXPECT_EQ(ListLength(SECTOR_MOVING), 4);
    EXPECT_EQ(level->FindGround({5, 1, 0}, 0.2f), &level->GetInstance(1));
}

TEST_F(Level, GroundIsTheNearestTopWithinTheNineCells) {
    Add(BLOCK, {0, 0, 0});
    Add(BLOCK, {0, 2, 0});
    Add(BLOCK, {0, 5, 0});
    Add(BLOCK, {13, 0, 0});  // two cells away from x = 0.5
    Start();
    // From y 3 and from y 2 the ground is the block at y 2, the highest top not above the point.
    EXPECT_EQ(level->FindGround({0.5f, 3, 0}, 0.2f), &level->GetInstance(1));
    EXPECT_EQ(level->FindGround({0.5f, 2, 0}, 0.2f), &level->GetInstance(1));
    // The block at x 13 is found from x 12.5 because the neighbouring cells are searched as well.
    EXPECT_EQ(level->FindGround({12.5f, 1, 0}, 0.2f), &level->GetInstance(3));
    EXPECT_EQ(level->FindGround({0.5f, -1, 0}, 0.2f), nullptr);
    // y 4 lies inside the block at y 5, but y 5, the block's top, does not.
    EXPECT_EQ(level->FindContaining({0.5f, 4, 0}, 0.2f), &level->GetInstance(2));
    EXPECT_EQ(level->FindContaining({0.5f, 5, 0}, 0.2f), nullptr);
}

TEST_F(Level, WalkTargetNeedsTheSameHeightAndTakesTheSmallestTurn) {
    Add(BLOCK, {0, 2, 0});
    Add(BLOCK, {0, 2, 3});   // ahead (+z), 3 away
    Add(BLOCK, {0, 2, -2});  // behind, 2 away
    Add(BLOCK, {12, 2, 0});
    Add(BLOCK, {13, 2.001f, 0});  // beside, but not at the same height
    Start();
    float target = -1.0f;
    // Facing 10 degrees, the block ahead at +z is taken with a target yaw of 0; facing 170, the
    // block behind at 180 is the smaller turn; from x 12 the only neighbour is 0.001 higher, so
    // there is no target and the yaw stays 90.
    EXPECT_EQ(level->FindWalkTarget({0, 2, 0}, 10.0f, target), &level->GetInstance(1));
    EXPECT_FLOAT_EQ(target, 0.0f);
    EXPECT_EQ(level->FindWalkTarget({0, 2, 0}, 170.0f, target), &level->GetInstance(2));
    EXPECT_NEAR(target, 180.0f, 1e-3f);
    EXPECT_EQ(level->FindWalkTarget({12, 2, 0}, 90.0f, target), nullptr);
    EXPECT_FLOAT_EQ(target, 90.0f);
}

TEST_F(Level, WalkerStepsFromPlatformToPlatform) {
    Add(BLOCK, {0, 0, 0});
    Add(BLOCK, {0, 0, 3});
    const int walker = Add(WALKER, {0, 0, 0});
    Start();
    // The first update picks the platform at z 3 as the walk target.
    Run(0.05f, {50, 0, 0});
    sELEMENT_INSTANCE& e = level->GetInstance(walker);
    EXPECT_EQ(e.secondPosition.z, 3.0f);
    Run(1.4f, {50, 0, 0});
    EXPECT_LT(e.position.z, 3.0f);
    // Three units at two per second take 1.5 s, so after 1.65 s the walker has arrived, swapped
    // its start and second positions, and turned to 180.
    Run(0.2f, {50, 0, 0});  // arrived after 1.5 s at 2 units per second, and turned back
    EXPECT_EQ(e.secondPosition.z, 0.0f);
    EXPECT_EQ(e.startPosition.z, 3.0f);
    EXPECT_NEAR(e.targetYaw, 180.0f, 1e-3f);
}

TEST_F(Level, ShooterFiresAfterItsDelayAndReloads) {
    const int shooter = Add(SHOOTER, {0, 0, 0});
    Start();
    Run(2.05f, {0, 0, 50});  // the reload timer starts at the reload time and runs down out of range
    EXPECT_EQ(LiveShots(), 0);
    const cLomar_VECTOR3 player(0, 0, 5);
    // No shot after 0.45 s in range, one after 0.6 s.
    Run(0.45f, player);
    EXPECT_EQ(LiveShots(), 0);
    Run(0.15f, player);
    ASSERT_EQ(LiveShots(), 1);
    const sELEMENT_INSTANCE& shot = level->GetInstance(shooter + 1);
    // The shot's second position lies 500 units along the unit direction of (0, 1.25, 5), whose
    // length is about 5.154: y is about 121.27 and z about 485.07.
    cLomar_VECTOR3 aim(0, 1.25f, 5);
    aim.Normalize();
    EXPECT_NEAR(shot.secondPosition.y, aim.y * 500.0f, 1e-3f);
    EXPECT_NEAR(shot.secondPosition.z, aim.z * 500.0f, 1e-3f);
    // The shooter turns to face the player straight along +z.
    EXPECT_NEAR(level->GetInstance(shooter).targetYaw, 0.0f, 1e-4f);
    Run(2.7f, player);  // the reload time of 2 s ran out and the next shot is under way
    EXPECT_EQ(LiveShots(), 2);
}

TEST_F(Level, ShotsExpireAndTheirSlotsAreReused) {
    Add(BLOCK, {0, 0, 0});
    Start();
    const int first = level->SpawnInstance(SHOT, {0, 1, 0}, 0);
    // Slot 1, since the table holds only the block.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(level->GetSector(SECTOR_ACTIVE).head, &level->GetInstance(first));
    Run(2.95f, {50, 0, 0});
    EXPECT_FALSE(level->GetInstance(first).disabled);
    Run(0.1f, {50, 0, 0});
    // The three-second lifetime ends between 2.95 s and 3.05 s; the shot loses its model and
    // leaves the active list.
    EXPECT_TRUE(level->GetInstance(first).disabled);
    EXPECT_EQ(level->GetInstance(first).model, nullptr);
    EXPECT_EQ(ListLength(SECTOR_ACTIVE), 0);
    level->ResetInstances();  // a released slot stays released
    EXPECT_TRUE(level->GetInstance(first).disabled);
    // The released slot is reused, so the table stays at two.
    EXPECT_EQ(level->SpawnInstance(SHOT, {0, 1, 0}, 0), first);
    EXPECT_EQ(level->GetInstanceCount(), 2u);
    // A type outside the table cannot be spawned.
    EXPECT_EQ(level->SpawnInstance(99, {0, 1, 0}, 0), -1);
}

TEST_F(Level, HedgehogChargesOnlyAtAPlayerAhead) {
    const int hedgehog = Add(HEDGEHOG, {0, 0, 0}, {0, 0, 10});
    Start();
    Run(0.05f, {0, 0, -3});
    // With the player behind it the hedgehog keeps its normal speed of 1.
    EXPECT_EQ(level->GetInstance(hedgehog).speed, 1.0f);
    Run(0.05f, {0.5f, 0, 3});
    // A player ahead and in range makes it charge at the MISC 0 speed of 6.
    EXPECT_EQ(level->GetInstance(hedgehog).speed, 6.0f);
    Run(0.05f, {0, 0, -3});  // rolling until the next waypoint
    EXPECT_EQ(level->GetInstance(hedgehog).speed, 6.0f);
}

TEST_F(Level, ZeroLengthAimOrChargeLinesDoNothing) {
    const int shooter = Add(SHOOTER, {0, 1.25f, 0});
    const int hedgehog = Add(HEDGEHOG, {10, 0, 0}, {10, 0, 0});  // no line toward a second position
    Start();
    Run(2.1f, {0, 50, 0});
    Run(1.0f, {0, 0, 0});  // the aim point is the shooter's own position: no shot
    EXPECT_EQ(LiveShots(), 0);
    // The attack timer still ran even though no shot was fired.
    EXPECT_GT(level->GetInstance(shooter).timer, 0.0f);  // the attack itself went on
    Run(0.1f, {10, 0, 0});                               // the player on the hedgehog: no direction to charge in
    EXPECT_EQ(level->GetInstance(hedgehog).speed, 1.0f);
}

TEST_F(Level, TableLimitsAreKept) {
    for (int i = 0; i < 1000; ++i) Add(BLOCK, {float(i) * 6.0f, 0, 0});
    Start();
    // A thousand blocks six units apart need more cells than there is room for, so the count stops
    // at MAX_SECTORS.
    EXPECT_EQ(level->GetSectorCount(), MAX_SECTORS);
    EXPECT_EQ(ListLength(SECTOR_MOVING), 2);  // cells past the grid's room are processed as moving
    // The last block, in an overflow cell, is still found as ground through the moving list.
    EXPECT_EQ(level->FindGround({5994.5f, 1, 0}, 0.2f), &level->GetInstance(999));
    while (level->GetInstanceCount() < MAX_ELEMENT_INSTANCES) Add(BLOCK, {0, 0, 0});
    // Once the table is full, neither adding nor spawning finds a slot.
    EXPECT_EQ(level->AddInstance({0, 0, 0}, 0), -1);
    EXPECT_EQ(level->SpawnInstance(SHOT, {0, 0, 0}, 0), -1);
}

TEST_F(Level, BonusesOfUnknownKindsAreNotCounted) {
    Add(COIN, {0, 0, 0});
    Add(COIN, {2, 0, 0});
    Add(ODD_COIN, {4, 0, 0});
    Start();
    // MISC 0 is the bonus kind: two coins of kind 1 are counted, and the kind-5 coin is in no
    // total.
    EXPECT_EQ(level->GetBonusTotal(1), 2);
    EXPECT_EQ(level->GetBonusTotal(0) + level->GetBonusTotal(2), 0);
    level->AddBonusCollected(5);
    level->AddBonusCollected(1);
    EXPECT_EQ(level->GetBonusCollected(1), 1);
    // Collecting an unknown kind changes nothing, and an out-of-range kind reads as zero.
    EXPECT_EQ(level->GetBonusCollected(-1), 0);
}

TEST_F(Level, RayTestAndVisibility) {
    Add(BLOCK, {0, 0, 0});
    Add(BLOCK, {0, 0, 150});
    Start();
    float t = 0.0f;
    EXPECT_FALSE(level->RayTest({3, 5, 0}, {0, -10, 0}, t));
    // A miss leaves t at 1, the full length of the ray.
    EXPECT_EQ(t, 1.0f);
    EXPECT_TRUE(level->RayTest({0, 5, 0}, {0, -10, 0}, t));
    // From y 5 with a ray of length 10 downward, the hit at the block's top at y 0 gives t = 5 /
    // 10 = 0.5.
    EXPECT_NEAR(t, 0.5f, 1e-5f);
    EXPECT_GT(level->rayTests, 0);
    cTavik_CAMERA* camera = engine->GetCamera();
    camera->SetPositionXYZ(0, 5, -10);
    camera->LookAtXYZ(0, 0, 0);
    camera->Update();
    // A view distance of 60 keeps the block at z 150 hidden although it lies in front of the
    // camera.
    level->UpdateVisibility(camera, 60.0f, false);
    EXPECT_EQ(level->GetVisibleSectors(), 1);
    EXPECT_TRUE(level->GetInstance(0).model->GetFlags() & SOFLAG_VISIBLE);
    EXPECT_FALSE(level->GetInstance(1).model->GetFlags() & SOFLAG_VISIBLE);  // in view, beyond 60 + radius
}

}  // namespace
