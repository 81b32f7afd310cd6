// The editor's mouse and keys.
#include "foundation/app/input.h"
#include "game/world/world.h"

namespace {

// Either Alt key counts.
bool AltHeld() { return cOrlen_INPUT::IsHeld(KEY_LALT) || cOrlen_INPUT::IsHeld(KEY_RALT); }

}  // namespace

void cWORLD::HandleEditorMouse() {
    // A left-button press picks; the right button drags while its state reads above 1.
    if (cOrlen_INPUT::IsPressed(MOUSE_BUTTON0)) level->PickAtMouse();
    if (cOrlen_INPUT::GetState(MOUSE_BUTTON1) > 1) level->DragSelection();
}

// Without a shift key the cursor moves; with the left shift the selection; with only the right
// shift the selection's second positions.
void cWORLD::MoveCursorOrSelection(const cLomar_VECTOR3& v) {
    const bool left = cOrlen_INPUT::IsHeld(KEY_LSHIFT), right = cOrlen_INPUT::IsHeld(KEY_RSHIFT);
    if (left) {
        level->MoveSelection(v);
    } else if (right) {
        level->MoveSelectionTargets(v);
    } else {
        editorCursor += v;
    }
}

void cWORLD::MoveSelectionByKeys() {
    cLomar_VECTOR3 axis;
    // Each arrow key moves by its camera view axis once per press. Several keys in one frame add
    // up.
    if (cOrlen_INPUT::IsPressed(KEY_RIGHT)) {
        camera->GetViewRight(axis);
        MoveCursorOrSelection(axis);
    }
    if (cOrlen_INPUT::IsPressed(KEY_LEFT)) {
        camera->GetViewLeft(axis);
        MoveCursorOrSelection(axis);
    }
    if (cOrlen_INPUT::IsPressed(KEY_UP)) {
        camera->GetViewForward(axis);
        MoveCursorOrSelection(axis);
    }
    if (cOrlen_INPUT::IsPressed(KEY_DOWN)) {
        camera->GetViewBack(axis);
        MoveCursorOrSelection(axis);
    }
    // Page Up and Page Down move one unit straight up or down, whatever the camera's direction.
    if (cOrlen_INPUT::IsPressed(KEY_PAGEUP)) MoveCursorOrSelection(cLomar_VECTOR3(0.0f, 1.0f, 0.0f));
    if (cOrlen_INPUT::IsPressed(KEY_PAGEDOWN)) MoveCursorOrSelection(cLomar_VECTOR3(0.0f, -1.0f, 0.0f));
}

void cWORLD::HandleEditorCommands() {
    // These Alt commands act when the key is released, not when pressed.
    if (cOrlen_INPUT::IsReleased(KEY_DELETE) && AltHeld()) level->DeleteSelection();
    if (cOrlen_INPUT::IsReleased(KEY_S) && AltHeld()) level->NextType();
    if (cOrlen_INPUT::IsReleased(KEY_W) && AltHeld()) level->PreviousType();
    // Everything below needs the left Control key held.
    if (!cOrlen_INPUT::IsHeld(KEY_LCONTROL)) return;
    if (cOrlen_INPUT::IsReleased(KEY_R)) level->RotateSelection();
    if (cOrlen_INPUT::IsReleased(KEY_V)) level->DuplicateSelection(editorCursor);
    if (cOrlen_INPUT::IsReleased(KEY_RETURN)) {
        // The new element stands at the cursor with newElementQuarterTurns. Only types that follow
        // a path get a path slot; others get -1. Sectors are rebuilt even when AddInstance returns
        // a negative index.
        const int index = level->AddInstance(editorCursor, newElementQuarterTurns);
        if (index >= 0) {
            sELEMENT_INSTANCE& added = level->GetInstance(index);
            added.pathSlot = added.type->FollowsPath() ? level->AllocatePath() : -1;
        }
        level->BuildSectors();
    }
    if (cOrlen_INPUT::IsReleased(KEY_BACK) && level->GetSelectionCount() > 0) {
        // Backspace moves the cursor to the first selected element's start position.
        editorCursor = level->GetInstance(level->GetSelected(0)).startPosition;
    }
}

void cWORLD::HandleEditorKeys() {
    // While the third mouse button is held, the cursor pans along the view right and back axes by
    // the mouse deltas. For example, DX 3 and DY -2 give 3 * right - 2 * back.
    if (cOrlen_INPUT::IsHeld(MOUSE_BUTTON2)) {
        cLomar_VECTOR3 right, back;
        camera->GetViewRight(right);
        camera->GetViewBack(back);
        editorCursor += right * static_cast<float>(cOrlen_INPUT::GetState(MOUSE_DX)) +
                        back * static_cast<float>(cOrlen_INPUT::GetState(MOUSE_DY));
    }
    // Keys move things before commands run, so a Control+Return in the same frame adds the element
    // at the already moved cursor.
    MoveSelectionByKeys();
    HandleEditorCommands();
}
