// The hero: jumps, walking and friction, hurts and deaths, respawns and pickups.
#include <algorithm>
#include <cmath>

#include "graphics/engine/animated_mesh_instance.h"
#include "tests/world/world_fixture.h"

namespace {

using world_test::sSOUND_LOG;

class Hero : public world_test::PlayTest {
protected:
    // A field whose top is the start height, so the hero starts standing.
    void StartOnField(int number = 0) {
        Place(FIELD, {0, 15, 0});
        StartLevel(number);
    }
};

TEST_F(Hero, JumpsAndOneSecondJumpAfterADelay) {
    StartOnField();
    Tick(1);
    ASSERT_TRUE(Player().IsGrounded());
    Tick(1, INPUT_JUMP);
    EXPECT_GT(Player().GetVelocity().y, 7.0f);
    Tick(1, INPUT_JUMP);  // 0.05 s after leaving the ground: too early
    EXPECT_FLOAT_EQ(Player().GetVelocity().y, 8.0f - 12.5f * 0.05f);
    Tick(3);
    Tick(1, INPUT_JUMP);  // 0.25 s: the second jump replaces the vertical speed
    EXPECT_EQ(Player().GetVelocity().y, 6.0f);
    Tick(1, INPUT_JUMP);  // only one per flight
    EXPECT_FLOAT_EQ(Player().GetVelocity().y, 6.0f - 12.5f * 0.05f);
}

TEST_F(Hero, WalkingReachesTheCapAndFrictionStopsIt) {
    StartOnField();
    Tick(1);
    Tick(20, INPUT_FORWARD);
    const cLomar_VECTOR3 v = Player().GetVelocity();
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), 5.0f, 1e-3f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);  // heading 90 walks along +x
    Tick(5);
    EXPECT_EQ(Player().GetVelocity().x, 0.0f);
}

TEST_F(Hero, HurtCostsALifeAndRespawnsAtTheSavePointOrEndsTheGame) {
    Place(FIELD, {0, 15, 0});
    Place(SAVE, {1, 15, 0});
    Place(SPIKY, {4, 15, 0});
    StartLevel();
    sSOUND_LOG log;
    world->SetPlayerLives(3);
    Player().SetPosition({1, 15, 0});
    Tick(1);  // the save point is taken where the hero stands
    EXPECT_EQ(Player().GetSavePoint().x, 1.0f);
    Player().SetPosition({4, 15, 0});
    Tick(1);
    EXPECT_GT(Player().GetDeathTimer(), 0.0f);
    Tick(1, INPUT_JUMP);  // no jump while dying
    Tick(30);
    EXPECT_EQ(Player().GetLives(), 2);
    EXPECT_EQ(Player().GetPosition().x, 1.0f);
    EXPECT_EQ(Player().GetDeathTimer(), 0.0f);
    EXPECT_EQ(std::count(log.slots.begin(), log.slots.end(), 13), 1);
    EXPECT_EQ(std::count(log.slots.begin(), log.slots.end(), 5), 1);
    world->SetPlayerLives(1);
    Player().SetPosition({4, 15, 0});
    Tick(32);
    EXPECT_FALSE(Player().IsAlive());
    EXPECT_TRUE(world->IsPlayerDead());
}

TEST_F(Hero, InvulnerableHeroCollectsButIsNeverHurt) {
    Place(FIELD, {0, 15, 0});
    Place(COIN, {0, 15.5f, 0});
    Place(ODD_COIN, {0, 15.5f, 0.2f});
    Place(LIFE, {0, 15, 0.1f});
    Place(SPIKY, {0, 15, 0});
    StartLevel();
    sSOUND_LOG log;
    EXPECT_EQ(world->GetBonusTotal(1), 1);
    Player().SetInvulnerable(true);
    Tick(2);
    EXPECT_EQ(world->GetBonusCollected(1), 1);
    EXPECT_EQ(world->GetPlayerLives(), 6);
    EXPECT_EQ(Player().GetDeathTimer(), 0.0f);
    EXPECT_NE(std::find(log.slots.begin(), log.slots.end(), 16), log.slots.end());
    EXPECT_FALSE(Level().GetInstance(2).disabled);  // a bonus of an unknown kind is left alone
    EXPECT_TRUE(Level().GetInstance(1).disabled);
}

TEST_F(Hero, FallingOutStartsTheDeathSequenceOnce) {
    StartLevel();  // nothing under the hero
    sSOUND_LOG log;
    Tick(40);
    EXPECT_LT(Player().GetPosition().y, -1.0f);
    EXPECT_GT(Player().GetDeathTimer(), 0.0f);
    Tick(5);
    EXPECT_EQ(std::count(log.slots.begin(), log.slots.end(), 5), 1);
}

TEST_F(Hero, EndingLevelsIgnoreControlsAndDrawLarger) {
    Place(FIELD, {0, 15, 0});
    StartLevel(18);
    Tick(10, INPUT_FORWARD | INPUT_LEFT);
    EXPECT_EQ(Player().GetPosition().x, 0.0f);
    EXPECT_EQ(Player().GetHeading(), 90.0f);
    EXPECT_FLOAT_EQ(Player().GetModel()->GetScale(), 0.024f);
    EXPECT_EQ(world->GetCameraController()->GetMode(), CAMERA_ENDING);
}

}  // namespace
