// The camera controller: follow lag and pitch, obstacle pull-in, the idle orbit and the editor view.
#include <cmath>

#include "foundation/app/input_codes.h"
#include "graphics/engine/camera.h"
#include "tests/world/world_fixture.h"

namespace {

class Camera : public world_test::PlayTest {
protected:
    // Reads the camera's world position from the engine.
    cLomar_VECTOR3 CameraPosition() {
        cLomar_VECTOR3 p;
        engine->GetCamera()->GetPosition(&p);
        return p;
    }
    float DistanceTo(const cLomar_VECTOR3& look) { return CameraPosition().Distance(look); }
};

TEST_F(Camera, FollowsBehindTiltsInTheAirAndOrbitsWhenIdle) {
    Place(FIELD, {0, 15, 0});
    StartLevel();
    Tick(40);
    // The follow camera looks at a point 1.625 above the hero and sits 6.5 back and 3 up from it.
    // That gives a distance of sqrt(3² + 6.5²), about 7.159.
    const cLomar_VECTOR3 look = Player().GetPosition() + cLomar_VECTOR3(0, 1.625f, 0);
    EXPECT_NEAR(DistanceTo(look), std::sqrt(3.0f * 3.0f + 6.5f * 6.5f), 1e-3f);
    EXPECT_NEAR(CameraPosition().x, -6.5f, 1e-3f);  // behind a hero facing +x
    Tick(1, INPUT_JUMP);
    Tick(12);
    // Twelve ticks after the jump the hero is in the air, and the pitch has reached 25 degrees.
    EXPECT_NEAR(world->GetCameraController()->GetPitch(), 25.0f, 1e-3f);
    Tick(40);  // landed: back down
    EXPECT_EQ(world->GetCameraController()->GetPitch(), 0.0f);
    // At the fixture's 20 ticks a second, 1200 ticks are one minute.
    Tick(1200);  // a minute without input
    EXPECT_GT(world->GetCameraController()->GetIdleTime(), 60.0f);
    Tick(200);
    const cLomar_VECTOR3 orbitLook = Player().GetPosition() + cLomar_VECTOR3(0, 1, 0);
    // The idle orbit looks at a point 1 above the hero, from a distance of sqrt(2.2² + 3²), about
    // 3.72.
    EXPECT_NEAR(DistanceTo(orbitLook), std::sqrt(2.2f * 2.2f + 3.0f * 3.0f), 1e-3f);
    Tick(1, INPUT_LEFT);  // one control flag: straight back behind the hero
    EXPECT_LT(world->GetCameraController()->GetIdleTime(), 0.1f);
    EXPECT_NEAR(DistanceTo(Player().GetPosition() + cLomar_VECTOR3(0, 1.625f, 0)), 7.159f, 1e-2f);
}

TEST_F(Camera, AWallBehindTheHeroPullsTheCameraInAndItBacksOutLater) {
    Place(FIELD, {0, 15, 0});
    // The tower stands behind a hero heading 0, so it blocks the camera's usual place. The pull-in
    // then drops to 0.5.
    const int tower = Place(TOWER, {0, 315, -4.25f});
    StartLevel();
    Player().SetHeading(0.0f);  // the camera's own yaw: it stands behind at once
    Tick(5);
    EXPECT_NEAR(cCAMERA_CONTROLLER::GetPullIn(), 0.5f, 1e-3f);
    Level().RemoveInstance(&Level().GetInstance(tower));
    Tick(6);  // held for 0.3 s
    EXPECT_NEAR(cCAMERA_CONTROLLER::GetPullIn(), 0.5f, 1e-3f);
    Tick(5);
    // After the 0.3 s hold, the pull-in recovers at 0.4 per second for about 0.2 s. The tolerance
    // covers a tick either way.
    EXPECT_NEAR(cCAMERA_CONTROLLER::GetPullIn(), 0.5f + 0.4f * 0.2f, 0.021f);
    Tick(40);
    // Forty more ticks are two seconds, enough to reach 1.0, where the pull-in stops.
    EXPECT_EQ(cCAMERA_CONTROLLER::GetPullIn(), 1.0f);
}

TEST_F(Camera, EditorViewAndWheelDistance) {
    StartLevel();
    world->SetMode(WORLD_EDITOR);
    world->SetEditorCursor({1, 2, 3});
    world_test::SetInput(MOUSE_WHEEL, 1);
    // 300 ticks of wheel input run the editor distance to its upper limit of 200. The opposite
    // wheel direction runs it to its lower limit of 3.
    Tick(300);
    EXPECT_EQ(cCAMERA_CONTROLLER::GetEditorDistance(), 200.0f);
    world_test::SetInput(MOUSE_WHEEL, -1);
    Tick(300);
    EXPECT_EQ(cCAMERA_CONTROLLER::GetEditorDistance(), 3.0f);
    world_test::SetInput(MOUSE_WHEEL, 0);
    const cLomar_VECTOR3 at = CameraPosition();
    // At distance 3, the camera sits at the cursor (1, 2, 3) plus (3, 3, -3), which is (4, 5, 0).
    EXPECT_NEAR(at.x, 4.0f, 1e-4f);
    EXPECT_NEAR(at.y, 5.0f, 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    cCAMERA_CONTROLLER& controller = *world->GetCameraController();
    cLomar_VECTOR3 axis;
    controller.NextView();
    controller.GetViewForward(axis);
    // In the second view, forward is -x and back is +x, and ScaleByView leaves both values
    // unchanged. Three more NextView calls wrap around to view 0, so there are four views.
    EXPECT_EQ(axis.x, -1.0f);
    controller.GetViewBack(axis);
    EXPECT_EQ(axis.x, 1.0f);
    float a = 2.0f, b = 3.0f;
    controller.ScaleByView(a, b);
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(b, 3.0f);
    for (int i = 0; i < 3; ++i) controller.NextView();
    EXPECT_EQ(controller.GetView(), 0);
}

}  // namespace
