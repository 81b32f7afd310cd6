// Editing the terrain's contents: placed objects, water tiles and their shore maps, and the
// vegetation's name and drawing switch.
#include <cmath>

#include "environment/height_source.h"
#include "environment/terrain.h"
#include "environment/vegetation.h"
#include "environment/water.h"

namespace {

// Truncated cell coordinates of a position; false off the vertex grid or for a non-finite one.
bool CellOf(const cLomar_VECTOR3* position, float cellSize, int across, int deep, int* x, int* z) {
    // Truncation sends 5.9 with cellSize 2 to cell 2. Negative positions are rejected before int()
    // could turn -0.5 into cell 0.
    if (!position || !std::isfinite(position->x) || !std::isfinite(position->z)) return false;
    const float fx = position->x / cellSize, fz = position->z / cellSize;
    // The test is written as a negation so that a NaN quotient, such as 0/0 with a zero cellSize,
    // also fails.
    if (!(fx >= 0.0f && fz >= 0.0f && fx < float(across) && fz < float(deep))) return false;
    *x = int(fx), *z = int(fz);
    return true;
}

}  // namespace

// Returns -1 when the terrain is not built or the position lies off the grid; otherwise it returns
// whatever the vegetation returns.
int cTavik_TERRAIN::AddObject(const cLomar_VECTOR3* position, int prototype) {
    int x, z;
    if (!IsBuilt() || !CellOf(position, params.cellSize, verticesAcross, verticesDeep, &x, &z)) return -1;
    return vegetation->AddObject(prototype, x, z);
}

void cTavik_TERRAIN::RemoveObject(const cLomar_VECTOR3* position) {
    int x, z;
    if (IsBuilt() && CellOf(position, params.cellSize, verticesAcross, verticesDeep, &x, &z))
        vegetation->RemoveObject(x, z);
}

void cTavik_TERRAIN::EditWaterTile(const cLomar_VECTOR3* position, float level, bool remove) {
    float height;
    // The height lookup serves as the bounds check: a position with no height edits nothing.
    if (!IsBuilt() || !std::isfinite(level) || !GetHeight(position, &height)) return;
    // A water tile spans 32 cells: with cellSize 2, x = 130 gives 130 / 2 / 32 = 2.03, which is
    // tile 2.
    const int tileX = int(position->x / params.cellSize / 32.0f), tileZ = int(position->z / params.cellSize / 32.0f);
    if (remove) {
        water->RemoveTile(tileX, tileZ);
        return;
    }
    const int index = water->AddTile(tileX, tileZ, level);
    if (index < 0) return;
    cTavik_HEIGHT_SOURCE source(this);
    // Only the newly added tile gets its shore map here; UpdateShoreMaps recomputes all of them.
    water->ComputeShoreMap(index, &source);
}

void cTavik_TERRAIN::UpdateShoreMaps() {
    if (!IsBuilt()) return;
    cTavik_HEIGHT_SOURCE source(this);
    water->UpdateShoreMaps(&source);
}

bool cTavik_TERRAIN::GetObjectName(int n, char* buffer, int size) {
    return IsBuilt() && vegetation->GetObjectName(n, buffer, size);
}

bool cTavik_TERRAIN::ToggleVegetation() { return IsBuilt() && vegetation->Toggle(); }
