// Processing lists, the static sector grid and the spatial queries of the level.
#include <algorithm>
#include <cmath>

#include "foundation/base/errors.h"
#include "foundation/base/scalar.h"
#include "game/world/level.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/mesh_instance.h"

namespace {

// A sector's box reaches 12 units past its cell corner on x and z, and 12 above and below each
// element's start height.
constexpr float SECTOR_REACH = 12.0f;  // units a sector's box reaches beyond its cell corner
// Cells are clamped to plus or minus 1e8 so the float to int conversion stays in range.
constexpr float CELL_LIMIT = 1.0e8f;   // cells are clamped here so far-off points stay integers
constexpr float RADIANS_TO_DEGREES = 57.29578f;

// The grid cell of a coordinate, truncated toward zero.
int CellOf(float v) {
    // Truncation toward zero makes cell 0 twice as wide: x = 7 gives cell 1, x = -7 gives cell -1,
    // and any x between -6 and 6 gives cell 0.
    const float cell = std::trunc(v / SECTOR_CELL_SIZE);
    // Written as a negated comparison so a NaN coordinate also lands in the lowest cell.
    if (!(cell > -CELL_LIMIT)) return -static_cast<int>(CELL_LIMIT);
    return static_cast<int>(std::min(cell, CELL_LIMIT));
}

void Push(sSECTOR& sector, sELEMENT_INSTANCE* instance) {
    // Elements are pushed at the front, so each list holds them in reverse order of insertion.
    instance->next = sector.head;
    sector.head = instance;
}

}  // namespace

void cLEVEL::ClearSectors() {
    // Setting the count back to FIRST_STATIC_SECTOR drops every static sector while keeping the
    // moving and active lists.
    sectorCount = FIRST_STATIC_SECTOR;
    for (uint32_t i = 0; i < instanceCount; ++i) instances[i].next = nullptr;
    sectors[SECTOR_MOVING].head = nullptr;
    sectors[SECTOR_ACTIVE].head = nullptr;
}

sSECTOR* cLEVEL::FindSector(int cellX, int cellZ) {
    // A linear search over the static sectors in use; the two fixed lists are never returned.
    for (int s = FIRST_STATIC_SECTOR; s < sectorCount; ++s) {
        if (sectors[s].cellX == cellX && sectors[s].cellZ == cellZ) return &sectors[s];
    }
    return nullptr;
}

void cLEVEL::AddToStaticSector(sELEMENT_INSTANCE* instance) {
    const cLomar_VECTOR3& start = instance->startPosition;
    // The cell comes from the start position, not the current position.
    const int cx = CellOf(start.x), cz = CellOf(start.z);
    if (sSECTOR* sector = FindSector(cx, cz)) {
        // An existing sector grows only in height; its x and z extent stays tied to its cell.
        sector->boxMin.y = std::min(sector->boxMin.y, start.y - SECTOR_REACH);
        sector->boxMax.y = std::max(sector->boxMax.y, start.y + SECTOR_REACH);
        Push(*sector, instance);
        return;
    }
    // With MAX_SECTORS sectors in use, an element in a new cell is listed with the moving ones.
    if (sectorCount >= MAX_SECTORS) {  // grid full: the element is processed with the moving ones
        Push(sectors[SECTOR_MOVING], instance);
        return;
    }
    sSECTOR& sector = sectors[sectorCount++];
    // The box spans the cell corner plus or minus 12: cell x 2 gives corner 12 and an x range of 0
    // to 24.
    const float x = static_cast<float>(cx) * SECTOR_CELL_SIZE, z = static_cast<float>(cz) * SECTOR_CELL_SIZE;
    sector = sSECTOR{nullptr, cx, cz, cLomar_VECTOR3(x - SECTOR_REACH, start.y - SECTOR_REACH, z - SECTOR_REACH),
                     cLomar_VECTOR3(x + SECTOR_REACH, start.y + SECTOR_REACH, z + SECTOR_REACH)};
    Push(sector, instance);
}

void cLEVEL::BuildSectors() {
    ClearSectors();
    for (uint32_t i = 0; i < instanceCount; ++i) {
        sELEMENT_INSTANCE* instance = &instances[i];
        if (instance->disabled) continue;
        // Each enabled record goes to one list by its type's sort type; any other value stops with
        // a fatal error.
        switch (instance->type->sortType) {
        case SORT_ACTIVE:
            Push(sectors[SECTOR_ACTIVE], instance);
            break;
        case SORT_DYNAMIC:
            Push(sectors[SECTOR_MOVING], instance);
            break;
        case SORT_STATIC:
            // In editor mode static elements are not put in the grid, so UpdateVisibility, which
            // walks only grid sectors, changes none of them.
            if (editorMode) {
                Push(sectors[SECTOR_MOVING], instance);
            } else {
                AddToStaticSector(instance);
            }
            break;
        default:
            FatalError(__FILE__, __LINE__, "No sector sort type for %s", instance->type->name);
        }
    }
}

template <typename Visit>
void cLEVEL::ForNearbySectors(const cLomar_VECTOR3& point, Visit visit) {
    // Up to nine cells are looked up, each by a linear search, so cost grows with the number of
    // sectors.
    const int cx = CellOf(point.x), cz = CellOf(point.z);
    for (int z = cz - 1; z <= cz + 1; ++z) {
        for (int x = cx - 1; x <= cx + 1; ++x) {
            if (sSECTOR* sector = FindSector(x, z)) visit(*sector);
        }
    }
}

sELEMENT_INSTANCE* cLEVEL::FindGround(const cLomar_VECTOR3& point, float r) {
    float best = 100000.0f;
    sELEMENT_INSTANCE* found = nullptr;
    // best is shared across all visited lists; found is the last element whose GetGroundHeight
    // returns true against it.
    auto visit = [&](sSECTOR& sector) {
        for (sELEMENT_INSTANCE* e = sector.head; e != nullptr; e = e->next) {
            if (e->type->HasGround() && e->GetGroundHeight(point, r, best)) found = e;
        }
    };
    ForNearbySectors(point, visit);
    // The moving list is searched too, but not the active list.
    visit(sectors[SECTOR_MOVING]);
    return found;
}

sELEMENT_INSTANCE* cLEVEL::FindContaining(const cLomar_VECTOR3& point, float r) {
    sELEMENT_INSTANCE* found = nullptr;
    auto visit = [&](sSECTOR& sector) {
        // The first containing element ends the search, in the order nearby sectors, moving list,
        // active list.
        for (sELEMENT_INSTANCE* e = sector.head; e != nullptr && found == nullptr; e = e->next) {
            if (e->Contains(point, r)) found = e;
        }
    };
    ForNearbySectors(point, visit);
    visit(sectors[SECTOR_MOVING]);
    visit(sectors[SECTOR_ACTIVE]);
    return found;
}

sELEMENT_INSTANCE* cLEVEL::FindWalkTarget(const cLomar_VECTOR3& position, float yaw, float& targetYaw) {
    targetYaw = yaw;
    sELEMENT_INSTANCE* found = nullptr;
    float bestTurn = 0.0f;
    ForNearbySectors(position, [&](sSECTOR& sector) {
        for (sELEMENT_INSTANCE* e = sector.head; e != nullptr; e = e->next) {
            // Only walkable elements at exactly the same height and at a different position are
            // candidates.
            if (!e->type->IsWalkable() || e->position.y != position.y || !(e->position != position)) continue;
            const cLomar_VECTOR3 d = e->position - position;
            // Candidates must be closer than 4 units horizontally (squared distance under 16).
            if (d.x * d.x + d.z * d.z >= 16.0f) continue;
            const float heading = d.GetHeading() * RADIANS_TO_DEGREES;
            // The candidate needing the smallest absolute turn from yaw wins; on a tie the one
            // found first stays.
            const float turn = std::fabs(AngleDifference(heading, yaw));
            if (found == nullptr || turn < bestTurn) {
                found = e;
                bestTurn = turn;
                targetYaw = heading;
            }
        }
    });
    return found;
}

bool cLEVEL::RayTest(const cLomar_VECTOR3& origin, const cLomar_VECTOR3& direction, float& t) {
    bool hit = false;
    // Only static sectors around the origin are tested; on a miss t is set to 1.0.
    float nearest = 1.0f;
    ForNearbySectors(origin, [&](sSECTOR& sector) {
        for (sELEMENT_INSTANCE* e = sector.head; e != nullptr; e = e->next) {
            if (!e->type->HasCameraCollision() || !e->HasMeshModel()) continue;
            ++rayTests;
            cLomar_VECTOR3 at;
            float along = 0.0f;
            auto* mesh = static_cast<cTavik_MESH_INSTANCE*>(e->model);
            if (mesh->RayHit(&origin, &direction, &at, &along) && (!hit || along < nearest)) {
                nearest = along;
                hit = true;
            }
        }
    });
    t = hit ? nearest : 1.0f;
    return hit;
}

void cLEVEL::UpdateVisibility(cTavik_CAMERA_INTERFACE* camera, float distance, bool editor) {
    // In the editor or without a camera nothing changes, and visibleSectors keeps its last value.
    if (editor || camera == nullptr) return;
    visibleSectors = 0;
    const render::Matrix identity = render::Matrix::Identity();
    cLomar_VECTOR3 eye;
    camera->GetPosition(&eye);
    for (int s = FIRST_STATIC_SECTOR; s < sectorCount; ++s) {
        sSECTOR& sector = sectors[s];
        bool visible = camera->IsBoxVisible(&sector.boxMin, &sector.boxMax, &identity);
        if (visible) {
            // The distance test uses a size of at least 18: with a 24-unit-high box and distance
            // 50, the reach is 50 + 0.7075 x 24 = 66.98.
            const float size = std::max(sector.boxMax.y - sector.boxMin.y, 18.0f);
            const cLomar_VECTOR3 centre(sector.boxMin.x + 9.0f, (sector.boxMin.y + sector.boxMax.y) * 0.5f,
                                        sector.boxMin.z + 9.0f);
            const cLomar_VECTOR3 d = eye - centre;
            const float reach = distance + 0.7075f * size;
            visible = d.x * d.x + d.y * d.y + d.z * d.z < reach * reach;
        }
        if (visible) ++visibleSectors;
        // Every element of the sector is set, and types that are not visible are hidden even in a
        // visible sector.
        for (sELEMENT_INSTANCE* e = sector.head; e != nullptr; e = e->next) {
            const bool show = visible && e->type->IsVisible();
            if (e->model != nullptr) e->model->SetVisible(show);
            if (e->effect != nullptr) e->effect->SetVisible(show);
        }
    }
}
