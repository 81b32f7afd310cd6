// The world's frame: carrying on movers, push-out, landings, the level clock, skins and modes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/engine/animated_mesh.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/mesh_instance.h"
#include "tests/world/world_fixture.h"

namespace {

using World = world_test::PlayTest;

// The second position {10, 15, 0} is where the mover travels to. Its speed of 2 per second over 21
// frames of 0.05 s gives the x of 2.1 checked below, and during the loop the hero's offset from
// the mover must stay exactly the same each frame.
TEST_F(World, AMoverCarriesTheHeroByItsDisplacementAndReturnsAfterThreeSeconds) {
    const int mover = Place(MOVER, {0, 15, 0}, {10, 15, 0});
    StartLevel();
    Tick(1);  // landing sends the mover out
    const sELEMENT_INSTANCE& e = Level().GetInstance(mover);
    EXPECT_EQ(e.direction, 0);
    for (int i = 0; i < 20; ++i) {
        const float before = Player().GetPosition().x - e.position.x;
        Tick(1);
        EXPECT_EQ(Player().GetPosition().x - e.position.x, before) << i;
    }
    EXPECT_NEAR(e.position.x, 2.1f, 1e-3f);
    Player().SetPosition({0, 30, 20});  // off the mover
    // The direction is still 0 after 59 frames (2.95 s) off the mover and becomes 1 within two
    // more frames. So the mover turns back about 3 s after the hero leaves, long before covering
    // the 10 units, which would take 5 s.
    Tick(59);
    EXPECT_EQ(e.direction, 0);
    Tick(2);
    EXPECT_EQ(e.direction, 1);
}

// Two blocks form the floor. The wall's height of 4 is computed from wall.x, so with its top at 19
// it spans y 15 to 19. Walking along +x from 2.7 must stop at 4 - 1.2 = 2.8.
TEST_F(World, WallsPushBackAndCornersBounce) {
    Place(BLOCK, {0, 15, 0});
    Place(BLOCK, {2, 15, 0});
    const int wall = Place(WALL, {4, 19, 0});
    StartLevel();
    EXPECT_FLOAT_EQ(Level().GetInstance(wall).type->height, 4.0f);
    Player().SetPosition({2.7f, 15, 0});
    Tick(1);
    Tick(8, INPUT_FORWARD);
    EXPECT_LT(Player().GetPosition().x, 2.8f + 1e-4f);  // never inside radius 1 + 0.2 of the wall
    EXPECT_EQ(Player().GetPosition().y, 15.0f);
    // Standing in the wall's reach with the old column blocked as well: bounced straight back.
    Player().SetPosition({3.0f, 15, 0});
    Player().SetVelocity({2, 0, 0});
    Tick(1);
    EXPECT_EQ(Player().GetPosition().x, 3.0f);
    EXPECT_LT(Player().GetVelocity().x, 0.0f);
}

// The tower is 300 units tall with its top at 315, so a hero at 15 starts deep inside it. After
// one frame it must have risen only about 100 units, not out of the top.
TEST_F(World, LiftOutOfElementsIsBounded) {
    Place(TOWER, {0, 315, 0});
    StartLevel();
    Player().SetPosition({0, 15, 0});  // 300 units inside the tower
    Tick(1);
    EXPECT_LT(Player().GetPosition().y, 15.0f + 100.5f);
    EXPECT_GT(Player().GetPosition().y, 15.0f + 90.0f);
}

TEST_F(World, JumpersThrowUpAndExitsCompleteTheLevel) {
    Place(JUMPER, {0, 15, 0});
    Place(EXIT, {10, 15, 0});
    StartLevel();
    // The log is created after StartLevel, so only sounds from the frames below are recorded. The
    // jumper landing must produce exactly slot 2.
    world_test::sSOUND_LOG log;
    Tick(1);
    EXPECT_EQ(Player().GetVelocity().y, 14.0f);
    EXPECT_EQ(log.slots, std::vector<int>{2});
    EXPECT_FALSE(world->IsLevelComplete());
    Player().SetPosition({10, 15, 0});
    Player().SetVelocity({0, 0, 0});
    Tick(1);
    EXPECT_TRUE(world->IsLevelComplete());
}

TEST_F(World, TheClockStopsJustBelowZero) {
    Place(FIELD, {0, 15, 0});
    // With a 1-second limit, 19 frames leave 0.05 s and GetTimeLeft already reports 0. After 22
    // frames (1.1 s) the seconds value must be negative but no lower than -0.06, so the clock
    // stops within one frame below zero.
    StartLevel(0, 1.0f);
    EXPECT_EQ(world->GetTimeLimit(), 1);
    Tick(19);
    EXPECT_EQ(world->GetTimeLeft(), 0);
    Tick(3);
    EXPECT_LT(world->GetTimeLeftSeconds(), 0.0f);
    EXPECT_GT(world->GetTimeLeftSeconds(), -0.06f);
    EXPECT_EQ(world->GetTimeLeft(), 0);
}

TEST_F(World, SkinsFollowTheLevelNumberAndTitleHoldsTheHero) {
    Place(FIELD, {0, 15, 0});
    // Both save points are 4 units from x = 1. This test expects the tie to go to the one placed
    // first, at -3.
    Place(SAVE, {-3, 15, 0});
    Place(SAVE, {5, 15, 0});
    StartLevel(19);
    cTavik_ANIMATED_MESH* second = Player().GetModel()->GetOwner();
    // Levels 19 and 0 give different skins. Level 20 followed by a start from a file must still
    // show level 19's skin, so 19 and 20 share one.
    StartLevel(0);
    EXPECT_NE(Player().GetModel()->GetOwner(), second);
    StartLevel(20);
    world->StartLevelFile("levels\\000.lvl", 50.0f);
    EXPECT_EQ(Player().GetModel()->GetOwner(), second);  // a file keeps the last skin
    EXPECT_EQ(world->GetLevelNumber(), 0);
    Player().SetPosition({1, 15, 0});
    world->GoToNearestSavePoint();
    EXPECT_EQ(Player().GetPosition().x, -3.0f);
    world->ShowTitleLevel(0);
    EXPECT_EQ(world->GetMode(), WORLD_TITLE);
    // In title mode the controls, including jump, must change neither heading nor position.
    Tick(10, INPUT_FORWARD | INPUT_RIGHT | INPUT_JUMP);
    EXPECT_EQ(Player().GetHeading(), 90.0f);
    EXPECT_EQ(Player().GetPosition().x, 0.0f);
    EXPECT_EQ(Player().GetPosition().y, 15.0f);
    EXPECT_EQ(world->GetCameraController()->GetMode(), CAMERA_TITLE);
}

TEST_F(World, ModesSwitchGridCameraAndLists) {
    Place(FIELD, {0, 15, 0});
    StartLevel();
    EXPECT_FALSE(world->GetEditorGrid()->GetFlags() & SOFLAG_VISIBLE);
    EXPECT_FALSE(Level().IsEditorMode());
    world->SetPlayerLives(2);
    // Entering the editor sets the lives to 5 regardless of the earlier value of 2.
    world->SetMode(WORLD_EDITOR);
    EXPECT_TRUE(world->GetEditorGrid()->GetFlags() & SOFLAG_VISIBLE);
    EXPECT_TRUE(Level().IsEditorMode());
    EXPECT_EQ(world->GetPlayerLives(), 5);
    EXPECT_EQ(world->GetCameraController()->GetMode(), CAMERA_EDITOR);
    const cLomar_VECTOR3 before = Player().GetPosition();
    Tick(5, INPUT_FORWARD);
    EXPECT_EQ(Player().GetPosition().y, before.y);  // nothing moves in the editor but the camera
}

struct sMISSING_CASE {
    const char* file;
    const char* message;
};

TEST_F(World, MissingSkyHeroOrEffectIsFatalWithItsName) {
    const sMISSING_CASE cases[] = {
        {"gfx/himmel.x", "Failed to load mesh object: 'gfx\\himmel.x'"},
        {"gfx/osterhase_000.x", "Failed to load animation: 'gfx\\osterhase_000.ani'"},
        {"effects/hurt.txt", "Failed to load effect: 'effects\\hurt.txt'"},
    };
    // The fixture's world is destroyed so that only the broken world exists during each case. The
    // engine is kept.
    world.reset();
    for (const sMISSING_CASE& c : cases) {
        // Each file's bytes are kept and written back after its case, so every case misses only
        // its own file. The boxes are cleared first, so the last box is this case's message, whose
        // path uses backslashes.
        const std::string kept = world_test::ReadFile(c.file);
        std::remove(c.file);
        boxes.Clear();
        {
            cWORLD broken(engine);
            EXPECT_THROW(broken.Init(), platform::sProgramExit) << c.file;
        }
        ASSERT_FALSE(boxes.GetBoxes().empty()) << c.file;
        EXPECT_NE(BoxTexts().back().find(c.message), std::string::npos) << BoxTexts().back();
        world_test::WriteFile(c.file, kept);
    }
}

}  // namespace
