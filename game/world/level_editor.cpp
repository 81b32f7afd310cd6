// The level editor's operations on the selection and the mouse picks.
#include <cfloat>
#include <cmath>

#include "foundation/app/input.h"
#include "game/world/level.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/mesh_instance.h"

namespace {

// The screen point is unprojected at this depth, so the pick segment runs from the camera to a
// point this far into the view.
constexpr float MOUSE_DEPTH = 1000.0f;    // view depth of the mouse point
// The pick plane is a square of 2 x PLANE_EXTENT per side centred on the origin.
constexpr float PLANE_EXTENT = 10000.0f;  // half-size of the pick plane

// The engine camera's mouse ray: origin and the segment to the mouse point at MOUSE_DEPTH.
bool MouseRay(cLomar_VECTOR3& origin, cLomar_VECTOR3& segment) {
    cTavik_CAMERA* camera = cTavik_ENGINE::Get()->GetCamera();
    if (camera == nullptr) return false;
    const cLomar_VECTOR3 screen(static_cast<float>(cOrlen_INPUT::GetState(MOUSE_X)),
                                static_cast<float>(cOrlen_INPUT::GetState(MOUSE_Y)), MOUSE_DEPTH);
    cLomar_VECTOR3 target;
    camera->Unproject(&screen, &target);
    camera->GetPosition(&origin);
    // The segment is target minus origin and is not normalised; mesh ray tests get it as it is.
    segment = target - origin;
    return true;
}

}  // namespace

bool cLEVEL::IsSelected(int index) const {
    // A linear search over the selection, which holds at most MAX_SELECTION entries.
    for (uint32_t i = 0; i < selectionCount; ++i) {
        if (selection[i] == index) return true;
    }
    return false;
}

void cLEVEL::Select(int index, bool toggle) {
    // A plain select replaces the whole selection with this one index.
    if (!toggle) {
        selection[0] = index;
        selectionCount = 1;
        return;
    }
    // With toggle, an index already selected is removed and the rest are shifted down in order;
    // otherwise it is appended.
    for (uint32_t i = 0; i < selectionCount; ++i) {
        if (selection[i] != index) continue;
        for (uint32_t j = i + 1; j < selectionCount; ++j) selection[j - 1] = selection[j];
        --selectionCount;
        return;
    }
    // When the selection is full, a new index is ignored without notice.
    if (selectionCount < MAX_SELECTION) selection[selectionCount++] = index;
}

void cLEVEL::ShowTypeInEditor() {
    if (editorListener != nullptr) editorListener->SelectEditorElement(currentType);
}

void cLEVEL::PickAtMouse() {
    cLomar_VECTOR3 origin, segment;
    if (!MouseRay(origin, segment)) return;
    int best = -1;
    float bestDistance = FLT_MAX;
    for (uint32_t i = 0; i < instanceCount; ++i) {
        sELEMENT_INSTANCE& e = instances[i];
        if (e.disabled) continue;
        // Mesh models are ray-tested and the smallest hit parameter wins; animated models are
        // tested by the squared distance from their position to the mouse line against the type
        // radius squared.
        if (e.HasMeshModel()) {
            ++rayTests;
            cLomar_VECTOR3 hit;
            float t = 0.0f;
            if (static_cast<cTavik_MESH_INSTANCE*>(e.model)->RayHit(&origin, &segment, &hit, &t) && t < bestDistance) {
                best = static_cast<int>(i);
                bestDistance = t;
            }
        } else if (e.HasAnimatedModel()) {
            cLomar_VECTOR3 at;
            e.model->GetPosition(&at);
            float t = 0.0f;
            if (at.LineDistanceSq(origin, segment, t) < e.type->radius * e.type->radius) {
                best = static_cast<int>(i);
                // An animated hit sets the best distance to zero, so no later mesh hit with a
                // positive parameter can replace it, while a later animated hit still can.
                bestDistance = 0.0f;
            }
        }
    }
    if (best < 0) return;
    // Left shift makes the pick a toggle instead of a replacement.
    Select(best, cOrlen_INPUT::IsHeld(KEY_LSHIFT));
    // Left control also makes the picked record's type current, found by name; an unknown name
    // leaves the current type as it was.
    if (cOrlen_INPUT::IsHeld(KEY_LCONTROL)) {
        const int type = FindTypeByName(instances[best].typeName);
        if (type >= 0) {
            currentType = type;
            ShowTypeInEditor();
        }
    }
}

bool cLEVEL::PlanePick(float height, cLomar_VECTOR3& point) {
    cTavik_CAMERA* camera = cTavik_ENGINE::Get()->GetCamera();
    if (camera == nullptr) return false;
    const float e = PLANE_EXTENT;
    // The horizontal plane at this height is split into triangles a-b-c and a-c-d; the second is
    // tried only when the first misses.
    const cLomar_VECTOR3 a(-e, height, -e), b(e, height, -e), c(e, height, e), d(-e, height, e);
    cLomar_VECTOR3 screen(static_cast<float>(cOrlen_INPUT::GetState(MOUSE_X)),
                          static_cast<float>(cOrlen_INPUT::GetState(MOUSE_Y)), MOUSE_DEPTH);
    return camera->PickTriangle(&screen, &a, &b, &c, &point) || camera->PickTriangle(&screen, &a, &c, &d, &point);
}

void cLEVEL::SnapToGrid(cLomar_VECTOR3& point) {
    // Each axis rounds to the nearest half unit, ties upward: 1.3 gives floor(3.1) * 0.5 = 1.5,
    // 1.2 gives 1.0, -0.3 gives floor(-0.1) * 0.5 = -0.5.
    point.x = std::floor(2.0f * point.x + 0.5f) * 0.5f;
    point.y = std::floor(2.0f * point.y + 0.5f) * 0.5f;
    point.z = std::floor(2.0f * point.z + 0.5f) * 0.5f;
}

void cLEVEL::DragSelection() {
    if (selectionCount == 0) return;
    const cLomar_VECTOR3 first = instances[selection[0]].startPosition;
    cLomar_VECTOR3 offsets[MAX_SELECTION];
    // Offsets from the first selected record keep the group's shape; only the first record lands
    // on the snapped point, so others keep any off-grid offset.
    for (uint32_t i = 0; i < selectionCount; ++i) offsets[i] = instances[selection[i]].startPosition - first;
    cLomar_VECTOR3 point;
    // The pick plane is at the first record's height, so dragging never changes heights; when the
    // pick misses nothing moves.
    if (!PlanePick(first.y, point)) return;
    SnapToGrid(point);
    for (uint32_t i = 0; i < selectionCount; ++i) instances[selection[i]].startPosition = point + offsets[i];
}

void cLEVEL::PlaceInstanceAtMouse(int quarterTurns) {
    // A new element goes on the plane at the first selected record's height, or at zero when
    // nothing is selected; its index from AddInstance is not kept.
    const float height = selectionCount > 0 ? instances[selection[0]].startPosition.y : 0.0f;
    cLomar_VECTOR3 point;
    if (PlanePick(height, point)) AddInstance(point, quarterTurns);
}

void cLEVEL::RotateSelection() {
    for (uint32_t i = 0; i < selectionCount; ++i) {
        sELEMENT_INSTANCE& e = instances[selection[i]];
        // Quarter turns cycle 0, 1, 2, 3, 0.
        e.quarterTurns = (e.quarterTurns + 1) % 4;
        // Only mesh models are rebuilt, because the mesh is created for a given quarter turn;
        // other models keep their orientation and only the stored turn changes.
        if (!e.HasMeshModel()) continue;
        delete e.model;
        e.model = e.type->CreateMeshInstance(e.quarterTurns);
        if (e.model != nullptr) {
            e.model->SetLighting(false);
            e.model->Scale(e.type->scaling);
        }
    }
}

void cLEVEL::MoveSelection(const cLomar_VECTOR3& v) {
    for (uint32_t i = 0; i < selectionCount; ++i) {
        sELEMENT_INSTANCE& e = instances[selection[i]];
        // The step is added and then the whole position snapped, so an off-grid record jumps onto
        // the grid; the path is moved by the unsnapped step.
        e.startPosition += v;
        SnapToGrid(e.startPosition);
        if (e.type->FollowsPath()) {
            if (sPATH* path = GetPath(e.pathSlot)) path->Translate(v);
        }
    }
}

void cLEVEL::MoveSelectionTargets(const cLomar_VECTOR3& v) {
    for (uint32_t i = 0; i < selectionCount; ++i) {
        sELEMENT_INSTANCE& e = instances[selection[i]];
        e.secondPosition += v;
        SnapToGrid(e.secondPosition);
    }
}

void cLEVEL::RemoveRecord(int index) {
    instances[index].Release();
    // The path slot is read after Release, so Release must leave pathSlot as it was for the path
    // to be freed.
    if (instances[index].pathSlot != -1) FreePath(instances[index].pathSlot);
    // Later records shift down one place to keep the table contiguous, so every record after index
    // changes both its index and its address.
    for (uint32_t i = static_cast<uint32_t>(index) + 1; i < instanceCount; ++i) instances[i - 1] = instances[i];
    --instanceCount;
    instances[instanceCount] = sELEMENT_INSTANCE{};  // no stale copy of the moved last record
}

void cLEVEL::DeleteSelection() {
    if (selectionCount == 0) return;
    for (uint32_t i = 0; i < selectionCount; ++i) {
        const int removed = selection[i];
        RemoveRecord(removed);
        // Each later selected index above the removed one drops by one: for a selection {2, 5},
        // removing 2 turns 5 into 4, which is the same record after the shift.
        for (uint32_t j = i + 1; j < selectionCount; ++j) {
            if (selection[j] >= removed) --selection[j];
        }
    }
    selectionCount = 0;
    BuildSectors();  // the records moved: the lists must not keep their old addresses
}

bool cLEVEL::DuplicateSelection(const cLomar_VECTOR3& cursor) {
    // An empty selection counts as a complete duplication.
    if (selectionCount == 0) return true;
    const cLomar_VECTOR3 origin = instances[selection[0]].startPosition;
    int32_t copies[MAX_SELECTION];
    uint32_t made = 0;
    bool complete = true;
    for (uint32_t i = 0; i < selectionCount; ++i) {
        const sELEMENT_INSTANCE s = instances[selection[i]];
        // Copies keep their places relative to the first selected record, moved to the cursor:
        // sources at (2,0,2) and (3,0,2) with cursor (10,0,0) give copies at (10,0,0) and
        // (11,0,0).
        const int index = AddInstanceByName(s.typeName, s.startPosition - origin + cursor,
                                            s.secondPosition - origin + cursor, s.quarterTurns);
        if (index < 0) {
            complete = false;
            continue;
        }
        sELEMENT_INSTANCE& copy = instances[index];
        // A path follower's copy gets a new, empty path slot, or -1 when no slot is free; the
        // source's path is not copied.
        copy.pathSlot = copy.type->FollowsPath() ? AllocatePath() : -1;
        copies[made++] = index;
    }
    // The selection becomes the copies that were made; a failed add only makes the result false.
    for (uint32_t i = 0; i < made; ++i) selection[i] = copies[i];
    selectionCount = made;
    return complete;
}

void cLEVEL::NextType() {
    // The type only changes within 0..typeCount-1, and the editor panel is told only when it
    // changes.
    if (typeCount == 0 || currentType >= static_cast<int>(typeCount) - 1) return;
    ++currentType;
    ShowTypeInEditor();
}

void cLEVEL::PreviousType() {
    if (currentType <= 0) return;
    --currentType;
    ShowTypeInEditor();
}
