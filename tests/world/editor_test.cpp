// Level editor operations: picking, dragging, moving, rotating, deleting, duplicating and the keys.
#include <cmath>
#include <vector>

#include "foundation/app/input_codes.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/mesh_instance.h"
#include "tests/world/world_fixture.h"

namespace {

using world_test::SetInput;

// Records each type index the editor reports as shown, in order.
struct sLISTENER : cEDITOR_LISTENER {
    std::vector<int> shown;
    void SelectEditorElement(int typeIndex) override { shown.push_back(typeIndex); }
};

class Editor : public world_test::PlayTest {
protected:
    // The editor on a level of the placed elements, the camera looking at the cursor.
    void StartEditor() {
        StartLevel();
        world->SetMode(WORLD_EDITOR);
        Level().SetEditorListener(&listener);
        Frame();
    }
    void Frame() {
        Tick(1);
        engine->GetCamera()->Update();
    }
    // One poll in which the key went down (1) or up (-1), with the modifiers held.
    void Key(int code, int state, std::initializer_list<int> held = {}) {
        for (int h : held) SetInput(h, 5);
        SetInput(code, state);
        world->HandleEditorKeys();
        SetInput(code, 0);
        for (int h : held) SetInput(h, 0);
    }
    cLomar_VECTOR3 StartOf(int index) { return Level().GetInstance(index).startPosition; }

    sLISTENER listener;
};

TEST_F(Editor, PickingSelectsTogglesAndTakesTheType) {
    Place(BLOCK, {0, 15, 0});  // at the hero's start, where the editor looks
    Place(FIELD, {40, 15, 40});
    StartEditor();
    // A click at this screen point hits the block at the hero's start, which the editor camera
    // centers.
    SetInput(MOUSE_X, 320);
    SetInput(MOUSE_Y, 240);
    SetInput(MOUSE_BUTTON0, 1);
    world->HandleEditorMouse();
    ASSERT_EQ(Level().GetSelectionCount(), 1);
    EXPECT_EQ(Level().GetSelected(0), 0);
    // rayTests counts the ray tests made while picking, which shows that the click was resolved by
    // a ray.
    EXPECT_GT(Level().rayTests, 0);
    SetInput(KEY_LSHIFT, 3);
    // A shift-click on an element that is already selected removes it from the selection.
    world->HandleEditorMouse();  // shift: out again
    EXPECT_EQ(Level().GetSelectionCount(), 0);
    SetInput(KEY_LSHIFT, 0);
    SetInput(KEY_LCONTROL, 2);
    Level().SetCurrentType(FIELD);
    // A control-click takes the clicked element's type as the current type and reports it once to
    // the listener.
    world->HandleEditorMouse();
    EXPECT_EQ(Level().GetCurrentType(), BLOCK);
    EXPECT_EQ(listener.shown, std::vector<int>{BLOCK});
    SetInput(KEY_LCONTROL, 0);
    SetInput(MOUSE_BUTTON0, 0);
    // Selecting 40 elements stops at MAX_SELECTION.
    for (int i = 0; i < 40; ++i) Level().Select(i, true);
    EXPECT_EQ(Level().GetSelectionCount(), MAX_SELECTION);
}

TEST_F(Editor, DragSnapsTheFirstAndKeepsTheOthersOffsets) {
    Place(BLOCK, {0.2f, 1, 0.3f});
    Place(BLOCK, {1.45f, 1, -0.7f});
    StartEditor();
    Level().Select(0, false);
    Level().Select(1, true);
    SetInput(MOUSE_X, 300);
    SetInput(MOUSE_Y, 200);
    SetInput(MOUSE_BUTTON1, 2);
    // A drag with the second button moves the selection to the mouse point. The first element
    // snaps to a half-unit grid and keeps its height. The second keeps its offset: 1.45 - 0.2 =
    // 1.25 in x and -0.7 - 0.3 = -1.0 in z.
    world->HandleEditorMouse();
    SetInput(MOUSE_BUTTON1, 0);
    const cLomar_VECTOR3 first = StartOf(0), second = StartOf(1);
    EXPECT_EQ(first.y, 1.0f);
    EXPECT_EQ(first.x * 2.0f, std::floor(first.x * 2.0f));
    EXPECT_EQ(first.z * 2.0f, std::floor(first.z * 2.0f));
    EXPECT_NE(first.x, 0.0f);
    EXPECT_FLOAT_EQ(second.x - first.x, 1.25f);
    EXPECT_FLOAT_EQ(second.z - first.z, -1.0f);
}

TEST_F(Editor, DeleteRemovesSelectedRecordsInOrder) {
    for (int i = 0; i < 8; ++i) Place(BLOCK, {float(i), 0, 0});
    StartEditor();
    Level().Select(5, false);
    Level().Select(2, true);
    // Releasing Delete with Alt held removes records 2 and 5. The remaining blocks keep their
    // order, so their x values are 0, 1, 3, 4, 6, 7, and the selection is cleared.
    Key(KEY_DELETE, -1, {KEY_LALT});
    ASSERT_EQ(Level().GetInstanceCount(), 6u);
    const float expected[6] = {0, 1, 3, 4, 6, 7};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(StartOf(i).x, expected[i]);
    EXPECT_EQ(Level().GetSelectionCount(), 0);
}

TEST_F(Editor, TypeStepsStopAtBothEnds) {
    StartEditor();
    Level().SetCurrentType(0);
    // Alt+W steps the type down and stays at 0. Alt+S steps it up to 1 and tells the listener.
    // NextType at the last type stays where it is. Only the Alt+S step is reported, so the
    // listener holds just {1}.
    Key(KEY_W, -1, {KEY_RALT});
    EXPECT_EQ(Level().GetCurrentType(), 0);
    Key(KEY_S, -1, {KEY_LALT});
    EXPECT_EQ(Level().GetCurrentType(), 1);
    const int last = static_cast<int>(Level().GetTypeCount()) - 1;
    Level().SetCurrentType(last);
    Level().NextType();
    EXPECT_EQ(Level().GetCurrentType(), last);
    EXPECT_EQ(listener.shown, std::vector<int>{1});
}

TEST_F(Editor, DuplicatesKeepTheArrangementAndTravel) {
    Place(MOVER, {1, 0, 1}, {1, 0, 6});
    Place(BLOCK, {4, 0, 1});
    StartEditor();
    Level().Select(0, false);
    Level().Select(1, true);
    world->SetEditorCursor({10, 2, 10});
    // Control+V pastes copies of the selection. The first copy lands on the cursor at x 10, and
    // the block keeps its distance of 3 from it. The first copy becomes the selection. The mover's
    // travel from z 1 to z 6 moves with it, so 10 + 5 gives 15.
    Key(KEY_V, -1, {KEY_LCONTROL});
    ASSERT_EQ(Level().GetInstanceCount(), 4u);
    EXPECT_EQ(Level().GetSelected(0), 2);
    EXPECT_EQ(StartOf(2).x, 10.0f);
    EXPECT_EQ(StartOf(3).x, 13.0f);
    EXPECT_EQ(Level().GetInstance(2).secondPosition.z, 15.0f);  // the travel of 5 units is kept
    EXPECT_EQ(Level().GetInstance(3).secondPosition.x, 13.0f);
    Key(KEY_BACK, -1, {KEY_LCONTROL});
    EXPECT_EQ(world->GetEditorCursor().z, 10.0f);
}

TEST_F(Editor, KeysMoveTheCursorTheSelectionAndItsTargets) {
    Place(MOVER, {0, 0, 0});
    StartEditor();
    Level().Select(0, false);
    Key(KEY_RIGHT, 1);
    Key(KEY_PAGEUP, 1);
    // Right moves the cursor 1 in x, and Page Up moves it 1 in y, from the hero's start.
    EXPECT_EQ(world->GetEditorCursor().x, 1.0f);
    EXPECT_EQ(world->GetEditorCursor().y, 16.0f);  // from the hero's start at height 15
    Key(KEY_UP, 1, {KEY_LSHIFT});
    // With shift held, the arrow keys move the selection's start. With right shift held, Left
    // moves only the mover's second position, so its start stays at x 0.
    EXPECT_EQ(StartOf(0).z, 1.0f);
    Key(KEY_LEFT, 1, {KEY_RSHIFT});
    EXPECT_EQ(Level().GetInstance(0).secondPosition.x, -1.0f);
    EXPECT_EQ(StartOf(0).x, 0.0f);
    // Control+Return adds a new element at the cursor's position (1, 16).
    Key(KEY_RETURN, -1, {KEY_LCONTROL});
    ASSERT_EQ(Level().GetInstanceCount(), 2u);
    EXPECT_EQ(StartOf(1).x, 1.0f);
    EXPECT_EQ(StartOf(1).y, 16.0f);
}

// The first view shows the level: the camera looks at the hero's start, where the grid lies.
TEST_F(Editor, OpensOnTheHeroStartWithTheGridAtItsHeight) {
    Place(FIELD, {0, 15, 0});
    // Entering the editor moves this stale cursor back to the hero's start.
    world->SetEditorCursor({4, 0, 4});  // wherever an earlier session left it
    StartEditor();
    const cLomar_VECTOR3 start = Player().GetPosition();
    EXPECT_EQ(start.y, 15.0f);
    EXPECT_EQ(world->GetEditorCursor().x, start.x);
    EXPECT_EQ(world->GetEditorCursor().y, start.y);
    EXPECT_EQ(world->GetEditorCursor().z, start.z);
    cLomar_VECTOR3 grid;
    world->GetEditorGrid()->GetPosition(&grid);
    EXPECT_EQ(grid.y, 15.0f);
    float screen[4];
    engine->GetCamera()->Project(&start, screen);
    // The last projected value is positive only in front of the camera. The hero's start must
    // project to the screen center, within a pixel.
    EXPECT_GT(screen[3], 0.0f);  // in front of the camera
    EXPECT_NEAR(screen[0], static_cast<float>(engine->GetWidth()) / 2, 1.0f);
    EXPECT_NEAR(screen[1], static_cast<float>(engine->GetHeight()) / 2, 1.0f);
}

TEST_F(Editor, FourQuarterTurnsBringBackTheFirstMesh) {
    Place(BLOCK, {0, 0, 0});
    StartEditor();
    Level().Select(0, false);
    // e refers to the record kept in the level, so it shows every change the editor makes to it.
    const sELEMENT_INSTANCE& e = Level().GetInstance(0);
    const cTavik_MESH* first = static_cast<cTavik_MESH_INSTANCE*>(e.model)->GetMesh();
    // Control+R turns the selection a quarter turn and swaps in the type's mesh for one turn. Four
    // turns wrap quarterTurns back to 0 and restore the original mesh.
    Key(KEY_R, -1, {KEY_LCONTROL});
    EXPECT_EQ(e.quarterTurns, 1);
    EXPECT_EQ(static_cast<cTavik_MESH_INSTANCE*>(e.model)->GetMesh(), e.type->meshes[1]);
    for (int i = 0; i < 3; ++i) Level().RotateSelection();
    EXPECT_EQ(e.quarterTurns, 0);
    EXPECT_EQ(static_cast<cTavik_MESH_INSTANCE*>(e.model)->GetMesh(), first);
}

}  // namespace
