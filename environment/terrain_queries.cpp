// Questions about the terrain: height under a point, segment and mouse picks, what lies at a
// position, the colour map under a cell, overlay type names.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "environment/height_source.h"
#include "environment/terrain.h"
#include "foundation/app/input.h"
#include "foundation/app/input_codes.h"
#include "foundation/base/clip.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/texture.h"
#include "platform/d3dx/math.h"

namespace {

// Builds a d3dx vector from three floats for the intersection calls.
d3dx::Vector3 V(float x, float y, float z) { return d3dx::Vector3{x, y, z}; }

// Rejects infinities and NaN in any component, so they never reach the floor and index arithmetic.
bool IsFinite(const cLomar_VECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A ring of the last six cells tried, so neighbouring steps do not test a cell twice.
struct sRECENT_CELLS {
    // Slots start at -1. Callers reject negative cells before calling Contains, so an empty slot
    // never matches.
    int x[6] = {-1, -1, -1, -1, -1, -1}, z[6] = {-1, -1, -1, -1, -1, -1};
    int next = 0;
    bool Contains(int cx, int cz) const {
        for (int i = 0; i < 6; ++i)
            if (x[i] == cx && z[i] == cz) return true;
        return false;
    }
    // Once all six slots are full, each Add overwrites the oldest entry.
    void Add(int cx, int cz) {
        x[next] = cx, z[next] = cz;
        next = (next + 1) % 6;
    }
};

}  // namespace

// Returns 0 both for a point off the grid and for terrain whose height really is 0.
float cTavik_HEIGHT_SOURCE::GetHeight(float x, float z) {
    const cLomar_VECTOR3 position(x, 0.0f, z);
    float height = 0.0f;
    return terrain->GetHeight(&position, &height) ? height : 0.0f;
}

// Drops a vertical ray through the two triangles of the cell under the point. x and z are in cell
// units, and y spans from 500 down to -500.
bool cTavik_TERRAIN::GetHeight(const cLomar_VECTOR3* position, float* height) {
    if (!IsBuilt() || !position || !height || !IsFinite(*position)) return false;
    if (position->x < 0.0f || position->z < 0.0f || position->x >= worldWidth || position->z >= worldDepth)
        return false;
    const float fx = position->x / params.cellSize, fz = position->z / params.cellSize;
    // A position just inside the far edge may divide to the edge itself: keep the last cell.
    const int ix = std::min(int(std::floor(fx)), params.width - 1);
    const int iz = std::min(int(std::floor(fz)), params.depth - 1);
    // Distance comes back as a fraction of the 1000-long ray, so a hit at 0.4 gives 500 - 400 =
    // 100. Only heights within -500..500 are found; otherwise *height keeps the value it came in
    // with, and true is still returned.
    const d3dx::Vector3 origin = V(fx, 500.0f, fz), down = V(0.0f, -1000.0f, 0.0f);
    // The cell is split along the diagonal from (x0, z1) to (x1, z0), the same split
    // IntersectSegment uses. A point on that diagonal may hit both triangles with the same height.
    const float x0 = float(ix), x1 = float(ix + 1), z0 = float(iz), z1 = float(iz + 1);
    float distance = 0.0f;
    if (d3dx::IntersectTri(V(x0, GetCellHeight(ix, iz), z0), V(x0, GetCellHeight(ix, iz + 1), z1),
                           V(x1, GetCellHeight(ix + 1, iz), z0), origin, down, nullptr, nullptr, &distance))
        *height = 500.0f - 1000.0f * distance;
    if (d3dx::IntersectTri(V(x1, GetCellHeight(ix + 1, iz), z0), V(x0, GetCellHeight(ix, iz + 1), z1),
                           V(x1, GetCellHeight(ix + 1, iz + 1), z1), origin, down, nullptr, nullptr, &distance))
        *height = 500.0f - 1000.0f * distance;
    return true;
}

// Walks the segment's x/z projection through the grid. At each sample it tests both triangles of
// up to four cells around it and returns the first hit in walk order. t is the parametric position
// along delta, so the hit point is start + t * delta.
bool cTavik_TERRAIN::IntersectSegment(const cLomar_VECTOR3* start, const cLomar_VECTOR3* delta, cLomar_VECTOR3* point,
                                      float* distance) {
    if (!IsBuilt() || !start || !delta || !IsFinite(*start) || !IsFinite(*delta)) return false;
    float ax = start->x, az = start->z, bx = start->x + delta->x, bz = start->z + delta->z;
    // A segment wholly outside the grid crosses no cell; the walk is bounded by the grid.
    if (!ClipLine(ax, az, bx, bz, 0.0f, worldWidth, 0.0f, worldDepth)) return false;
    const float size = params.cellSize;
    // The 0.5 shift converts to cell units around vertices. Together with the cx - 1 and cz - 1
    // candidates, it covers the cells on both sides of the nearest vertex; a position of 3.2 cells
    // becomes 3.7, testing x cells 3 and 2.
    ax = ax / size + 0.5f, az = az / size + 0.5f, bx = bx / size + 0.5f, bz = bz / size + 0.5f;
    // One step per cell along the longer axis, truncated. A span of 4.3 cells gives 5 steps and 6
    // samples, since the loop includes i == steps.
    const int steps = int(std::max(std::fabs(bx - ax), std::fabs(bz - az)) + 1.0f);
    const float stepX = (bx - ax) / float(steps), stepZ = (bz - az) / float(steps);
    const d3dx::Vector3 origin = V(start->x, start->y, start->z), direction = V(delta->x, delta->y, delta->z);
    sRECENT_CELLS recent;
    float px = ax, pz = az;
    for (int i = 0; i <= steps; ++i, px += stepX, pz += stepZ) {
        const int cx = int(px), cz = int(pz);
        const int candidates[4][2] = {{cx, cz}, {cx - 1, cz}, {cx, cz - 1}, {cx - 1, cz - 1}};
        for (const auto& c : candidates) {
            const int x = c[0], z = c[1];
            // A cell needs vertices x + 1 and z + 1, so the last vertex row and column start no
            // cell. Cells already missed in the last six tests are skipped.
            if (x < 0 || z < 0 || x >= verticesAcross - 1 || z >= verticesDeep - 1 || recent.Contains(x, z)) continue;
            const float X0 = float(x) * size, X1 = X0 + size, Z0 = float(z) * size, Z1 = Z0 + size;
            const float h00 = GetCellHeight(x, z), h01 = GetCellHeight(x, z + 1);
            const float h10 = GetCellHeight(x + 1, z), h11 = GetCellHeight(x + 1, z + 1);
            float t = 0.0f;
            if (d3dx::IntersectTri(V(X0, h00, Z0), V(X0, h01, Z1), V(X1, h10, Z0), origin, direction, nullptr, nullptr,
                                   &t) ||
                d3dx::IntersectTri(V(X1, h10, Z0), V(X0, h01, Z1), V(X1, h11, Z1), origin, direction, nullptr, nullptr,
                                   &t)) {
                if (point) point->Set(start->x + t * delta->x, start->y + t * delta->y, start->z + t * delta->z);
                if (distance) *distance = t;
                return true;
            }
            // Only cells that missed are remembered; a hit returns at once.
            recent.Add(x, z);
        }
    }
    return false;
}

bool cTavik_TERRAIN::PickAtCursor(cLomar_VECTOR3* point) {
    cTavik_CAMERA* camera = engine ? engine->GetCamera() : nullptr;
    if (!camera || !point) return false;
    cLomar_VECTOR3 eye;
    camera->GetPosition(&eye);
    // The mouse position at screen depth 1 is unprojected to a world point that, with the eye,
    // gives the pick direction.
    const cLomar_VECTOR3 screen(float(cOrlen_INPUT::GetState(MOUSE_X)), float(cOrlen_INPUT::GetState(MOUSE_Y)), 1.0f);
    cLomar_VECTOR3 world;
    camera->Unproject(&screen, &world);
    // The eye-to-point vector is stretched 10000 times so the segment reaches far across the
    // terrain.
    const cLomar_VECTOR3 delta((world.x - eye.x) * 10000.0f, (world.y - eye.y) * 10000.0f,
                               (world.z - eye.z) * 10000.0f);
    return IntersectSegment(&eye, &delta, point, nullptr);
}

bool cTavik_TERRAIN::GetInfoAt(const cLomar_VECTOR3* position, sTavik_TERRAIN_INFO* info) {
    if (!info) return false;
    // Zeroing comes first, so every failure after the null check leaves an all-zero record.
    std::memset(info, 0, sizeof(*info));
    float height = 0.0f;
    if (!GetHeight(position, &height)) return false;
    // Cell coordinates keep their fraction; the module and tile indices below truncate them.
    info->cellX = position->x / params.cellSize;
    info->cellZ = position->z / params.cellSize;
    info->height = height;
    // A module spans 32 cells and a tile spans 8 modules. Cell 300 gives module 9 and tile 1, and
    // the min keeps edge positions in the last module.
    info->moduleColumn = std::min(int(info->cellX) / 32, modulesAcross - 1);
    info->moduleRow = std::min(int(info->cellZ) / 32, modulesDeep - 1);
    info->tileColumn = info->moduleColumn / 8;
    info->tileRow = info->moduleRow / 8;
    const sTavik_TERRAIN_MODULE& module = *GetModule(info->moduleColumn, info->moduleRow);
    for (int level = 0; level < 3; ++level) {
        info->overlay[level] = module.type[level];
        const bool has = module.type[level] >= 0 && module.type[level] < TERRAIN_OVERLAY_TYPES;
        std::strcpy(info->overlayName[level], has ? GetOverlayType(module.type[level])->name : "<none>");
    }
    return true;
}

bool cTavik_TERRAIN::GetTextureName(int n, char* buffer, int size) {
    // Only types 0..9 with a texture are named.
    if (n < 0 || n > 9 || !buffer || size <= 0 || GetOverlayType(n)->texture == -1) return false;
    std::strncpy(buffer, GetOverlayType(n)->name, size_t(size));
    // strncpy leaves no terminator when the name fills the buffer, so the last byte is always
    // forced to zero.
    buffer[size - 1] = '\0';
    return true;
}

// Reads the first of a cell's texels in its tile colour texture. A tile covers 256 cells at two
// texels each, so x = 300 lands in column 1 at texel u = 600 % 512 = 88.
uint32_t cTavik_TERRAIN::GetTileColorAt(float cellX, float cellZ) {
    // Off-grid, negative or non-finite coordinates, and a failed lock, all return 0, the same as a
    // zero texel.
    if (!std::isfinite(cellX) || !std::isfinite(cellZ) || cellX < 0.0f || cellZ < 0.0f) return 0;
    const int x = int(cellX), z = int(cellZ);
    const int column = x / 256, row = z / 256;
    if (column >= tilesAcross || row >= tilesDeep) return 0;
    sTavik_TEXTURE_LOCK lock{};
    if (!engine->LockTexture(tileColorTextures[size_t(column + row * tilesAcross)], &lock)) return 0;
    const uint8_t* texel = static_cast<const uint8_t*>(lock.bits) + (2 * z % 512) * lock.pitch + (2 * x % 512) * 4;
    uint32_t color;
    std::memcpy(&color, texel, sizeof(color));
    engine->UnlockTexture();
    return color;
}
