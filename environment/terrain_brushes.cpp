// Cell brushes: raise, smooth, base blend, slope, overlay texture and vegetation, and the cache
// refreshes that follow an edit.
#include <algorithm>
#include <cmath>

#include "environment/terrain.h"
#include "environment/vegetation.h"
#include "foundation/base/random.h"
#include "foundation/base/scalar.h"
#include "graphics/engine/engine.h"

namespace {

// The brush's box along one axis: truncate(c -/+ (r + 1)) limited to low..high.
void BoxAxis(float c, float r, int low, int high, int* first, int* last) {
    *first = int(std::clamp(c - (r + 1.0f), float(low), float(high)));
    *last = int(std::clamp(c + (r + 1.0f), float(low), float(high)));
}

// Edits the terrain's cells with circular brushes and refreshes what depends on them. Each brush
// turns a world-space centre and radius into an sBRUSH, using CellBrush for cell units or
// TexelBrush for half-cell units. It then walks the clamped box, changing only points whose Weight
// is non-negative and scaling the effect by that weight. Height brushes end with RefreshHeights,
// which updates module and tile bounds, reshades and refills cached modules. Blend and overlay
// brushes only call RefreshModules, and the vegetation brush refreshes nothing. Approached moves a
// byte toward a target with Approach and clamps to 0..255 before narrowing, so it cannot wrap.
uint8_t Approached(uint8_t value, float target, float step) {
    float v = value;
    Approach(v, target, step);
    return uint8_t(std::clamp(v, 0.0f, 255.0f));
}

}  // namespace

// Comparing squared distances avoids the square root outside the circle, and a point exactly on
// the boundary counts as outside. With r = 4, a point 2 away weighs 1 - 2 / 4 = 0.5, and the
// centre weighs 1.
float cTavik_TERRAIN::sBRUSH::Weight(int x, int z) const {
    const float dx = cx - float(x), dz = cz - float(z);
    const float squared = dx * dx + dz * dz;
    return squared < r * r ? 1.0f - std::sqrt(squared) / r : -1.0f;
}

// Rejects an unbuilt terrain, a null centre, non-finite coordinates or radius, and a radius not
// above 0. With cell size 2, a centre x of 10 and radius 4 give cx 5, r 2 and a box from int(5 -
// 3) = 2 to int(5 + 3) = 8, clamped to the vertices.
bool cTavik_TERRAIN::CellBrush(const cLomar_VECTOR3* centre, float radius, sBRUSH* brush) const {
    if (!IsBuilt() || !centre || !std::isfinite(centre->x) || !std::isfinite(centre->z) || !std::isfinite(radius) ||
        !(radius > 0.0f))
        return false;
    brush->cx = centre->x / params.cellSize, brush->cz = centre->z / params.cellSize;
    brush->r = radius / params.cellSize;
    BoxAxis(brush->cx, brush->r, 0, verticesAcross - 1, &brush->x0, &brush->x1);
    BoxAxis(brush->cz, brush->r, 0, verticesDeep - 1, &brush->z0, &brush->z1);
    return true;
}

bool cTavik_TERRAIN::TexelBrush(const cLomar_VECTOR3* centre, float radius, sBRUSH* brush) const {
    // CellBrush is called only for its checks, and its values are then replaced in texel units,
    // two per cell. With cell size 2, x 10 and radius 4 give cx 10, r 4 and a box from 5 to 15.
    if (!CellBrush(centre, radius, brush)) return false;
    const float texel = 0.5f * params.cellSize;
    brush->cx = centre->x / texel, brush->cz = centre->z / texel, brush->r = radius / texel;
    BoxAxis(brush->cx, brush->r, 0, 2 * verticesAcross - 1, &brush->x0, &brush->x1);
    BoxAxis(brush->cz, brush->r, 0, 2 * verticesDeep - 1, &brush->z0, &brush->z1);
    return true;
}

void cTavik_TERRAIN::RebuildModule(int column, int row) {
    if (column < 0 || row < 0 || column >= modulesAcross || row >= modulesDeep) return;
    const int index = column + row * modulesAcross;
    // Every cache entry holding the module is refilled, not just the first. framesSinceSeen is
    // saved around the refill and written back unchanged.
    for (int i = 0; i < TERRAIN_MODULE_CACHE_SIZE; ++i) {
        if (moduleCache[i].moduleIndex != index) continue;
        const uint32_t seen = moduleCache[i].framesSinceSeen;
        FillModuleVertices(i, column, row);
        moduleCache[i].framesSinceSeen = seen;
    }
}

void cTavik_TERRAIN::RefreshTileTextures(int column, int row) {
    if (column < 0 || row < 0 || column >= tilesAcross || row >= tilesDeep) return;
    // Each tile cache entry showing this tile gets the colour texture copied again and its shadow
    // redone at the current sunPosition.
    for (int i = 0; i < TERRAIN_TILE_CACHE_SIZE; ++i) {
        if (tileCache[i].column != column || tileCache[i].row != row) continue;
        engine->CopyTexture(tileCache[i].colorTexture, tileColorTextures[size_t(column + row * tilesAcross)]);
        UpdateTileShadow(sunPosition, i);
    }
}

void cTavik_TERRAIN::RefreshModules(const sBRUSH& brush) {
    // The range runs from the module of x0 to one past the module of x1, and RebuildModule skips
    // anything off the grid. For example, x0 = 30 and x1 = 40 give columns 0 to (40 + 32) / 32 =
    // 2.
    for (int row = brush.z0 / 32; row <= (brush.z1 + 32) / 32; ++row)
        for (int column = brush.x0 / 32; column <= (brush.x1 + 32) / 32; ++column) RebuildModule(column, row);
}

// After heights changed: the culling bounds of every module holding a cell of the box (shared
// edges included) and of their tiles, then the cached vertices.
void cTavik_TERRAIN::RefreshHeights(const sBRUSH& brush) {
    // x0 - 1 pulls in the module to the left when the box starts on a shared edge vertex. The last
    // column is capped because the grid's last vertex divides to modulesAcross, so x0 = 32 and x1
    // = 992 with 31 modules give columns 0 to 30.
    const int firstColumn = std::max(brush.x0 - 1, 0) / 32, lastColumn = std::min(brush.x1 / 32, modulesAcross - 1);
    const int firstRow = std::max(brush.z0 - 1, 0) / 32, lastRow = std::min(brush.z1 / 32, modulesDeep - 1);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) ComputeModuleBounds(*GetModule(column, row));
    // Tiles are found by dividing module numbers by 8 and are capped at the tile counts. All
    // bounds are recomputed before the modules are refilled.
    for (int row = firstRow / 8; row <= lastRow / 8 && row < tilesDeep; ++row)
        for (int column = firstColumn / 8; column <= lastColumn / 8 && column < tilesAcross; ++column)
            ComputeTileBounds(tiles[size_t(column + row * tilesAcross)]);
    ShadeRegion(brush.x0 - 2, brush.z0 - 2, brush.x1 + 2, brush.z1 + 2);
    RefreshModules(brush);
}

void cTavik_TERRAIN::BrushRaise(const cLomar_VECTOR3* centre, float amount, float radius) {
    sBRUSH brush;
    if (!std::isfinite(amount) || !CellBrush(centre, radius, &brush)) return;
    for (int z = brush.z0; z <= brush.z1; ++z) {
        for (int x = brush.x0; x <= brush.x1; ++x) {
            const float w = brush.Weight(x, z);
            // A negative amount lowers the ground; with amount 10, a point weighing 0.5 rises by
            // 5.
            if (w >= 0.0f) GetCell(x, z)->height += w * amount;
        }
    }
    RefreshHeights(brush);
}

void cTavik_TERRAIN::BrushSmooth(const cLomar_VECTOR3* centre, float strength, float radius) {
    sBRUSH brush;
    if (!std::isfinite(strength) || !CellBrush(centre, radius, &brush)) return;
    // Strength is kept within 0.001..1, so no point moves past the target.
    strength = std::clamp(strength, 0.001f, 1.0f);
    double weights = 0.0, weighted = 0.0;
    // The first pass finds the target as the weighted mean height inside the circle, summed in
    // double. Every weight carries the same strength, so strength cancels and the mean depends on
    // Weight alone.
    for (int z = brush.z0; z <= brush.z1; ++z) {
        for (int x = brush.x0; x <= brush.x1; ++x) {
            const float w = brush.Weight(x, z);
            if (w < 0.0f) continue;
            const float k = std::fabs(w) * strength;
            weights += k;
            weighted += double(k) * GetCellHeight(x, z);
        }
    }
    // When no vertex lies inside the circle, the heights stay as they are and nothing is
    // refreshed.
    if (weights <= 0.0) return;
    const float target = float(weighted / weights);
    for (int z = brush.z0; z <= brush.z1; ++z) {
        for (int x = brush.x0; x <= brush.x1; ++x) {
            const float w = brush.Weight(x, z);
            if (w < 0.0f) continue;
            // Each height moves a fraction w * strength of the way to the target, so strength 0.5
            // at the centre goes halfway.
            const float k = w * strength;
            GetCell(x, z)->height = (1.0f - k) * GetCellHeight(x, z) + k * target;
        }
    }
    RefreshHeights(brush);
}

void cTavik_TERRAIN::BrushBaseBlend(const cLomar_VECTOR3* centre, float strength, float radius, bool towardFirstBase) {
    sBRUSH brush;
    if (!std::isfinite(strength) || !CellBrush(centre, radius, &brush)) return;
    for (int z = brush.z0; z <= brush.z1; ++z) {
        for (int x = brush.x0; x <= brush.x1; ++x) {
            const float w = brush.Weight(x, z);
            if (w < 0.0f) continue;
            sTavik_TERRAIN_CELL& cell = *GetCell(x, z);
            // The step is w * strength * 255, so strength 0.2 at the centre allows a step of 51.
            cell.baseBlend = Approached(cell.baseBlend, towardFirstBase ? 0.0f : 255.0f, w * strength * 255.0f);
        }
    }
    RefreshModules(brush);
}

void cTavik_TERRAIN::BrushSlope(const cLomar_VECTOR3* centre, float strength, float radius) {
    sBRUSH brush;
    if (!std::isfinite(strength) || !CellBrush(centre, radius, &brush)) return;
    // Only interior vertices are visited, because the slope reads all four neighbours.
    for (int z = std::max(brush.z0, 1); z <= std::min(brush.z1, verticesDeep - 2); ++z) {
        for (int x = std::max(brush.x0, 1); x <= std::min(brush.x1, verticesAcross - 2); ++x) {
            const float w = brush.Weight(x, z);
            if (w < 0.0f) continue;
            // Slope is the mean of the absolute height differences across z and across x, capped
            // at 5. The target falls from 255 on flat ground to 0 at slope 5; differences of 2 and
            // 4 give slope 3 and target (5 - 3) / 5 * 255 = 102.
            const float slope = std::min((std::fabs(GetCellHeight(x, z - 1) - GetCellHeight(x, z + 1)) +
                                          std::fabs(GetCellHeight(x - 1, z) - GetCellHeight(x + 1, z))) *
                                             0.5f,
                                         5.0f);
            sTavik_TERRAIN_CELL& cell = *GetCell(x, z);
            cell.baseBlend = Approached(cell.baseBlend, (5.0f - slope) / 5.0f * 255.0f, w * strength * 255.0f);
        }
    }
    RefreshModules(brush);
}

int cTavik_TERRAIN::AssignModuleTexture(int x, int z, int n) {
    // Overlay numbers outside 0..TERRAIN_OVERLAY_TYPES - 1, and types whose level is not 0, 1 or
    // 2, are refused.
    if (x < 0 || z < 0 || x >= verticesAcross || z >= verticesDeep || n < 0 || n >= TERRAIN_OVERLAY_TYPES) return -1;
    const int level = GetOverlayType(n)->level;
    if (level < 0 || level > 2) return -1;
    // The grid's last vertex column or row divides to modulesAcross or modulesDeep, so it is
    // capped into the last module.
    const int column = std::min(x / 32, modulesAcross - 1), row = std::min(z / 32, modulesDeep - 1);
    int32_t& own = GetModule(column, row)->type[level];
    // A module keeps one overlay per level. A different overlay already there refuses the vertex,
    // while the same overlay is accepted again.
    if (own != -1 && own != n) return -1;
    own = n;
    // A vertex on a module's first column or row is also an edge vertex of the module to the left
    // or above, or of the diagonal one at a corner, so those modules get the overlay too. For
    // example, x = 64, z = 10 marks modules (2, 0) and (1, 0).
    const bool firstColumn = x == 32 * column && column > 0, firstRow = z == 32 * row && row > 0;
    if (firstColumn) GetModule(column - 1, row)->type[level] = n;
    if (firstRow) GetModule(column, row - 1)->type[level] = n;
    if (firstColumn && firstRow) GetModule(column - 1, row - 1)->type[level] = n;
    return level;
}

bool cTavik_TERRAIN::BrushTexture(const cLomar_VECTOR3* centre, float strength, float radius, int overlay, bool erase) {
    sBRUSH brush;
    // Rejected input paints nothing and reports success.
    if (!std::isfinite(strength) || !CellBrush(centre, radius, &brush)) return true;
    bool result = true;
    for (int z = brush.z0; z <= brush.z1; ++z) {
        for (int x = brush.x0; x <= brush.x1; ++x) {
            const float w = brush.Weight(x, z);
            if (w < 0.0f) continue;
            // The module is assigned before the erase test, so erasing also records the overlay in
            // modules that held none on its level.
            const int level = AssignModuleTexture(x, z, overlay);
            const float step = strength * w * 255.0f;
            sTavik_TERRAIN_CELL& cell = *GetCell(x, z);
            // The code indexes three weights from weight0, one per level.
            uint8_t* weights = &cell.weight0;
            if (erase) {
                for (int k = 0; k < 3; ++k) weights[k] = Approached(weights[k], 0.0f, step);
                continue;
            }
            // A refused cell is left unchanged and makes the call return false; the other cells
            // are still painted.
            if (level == -1) {
                result = false;
                continue;
            }
            // The level's weight moves toward 255 and the other two toward 0. baseBlend moves
            // toward baseIndex * 255, all by the same step.
            for (int k = 0; k < 3; ++k) {
                weights[k] = Approached(weights[k], k == level ? 255.0f : 0.0f, step);
                if (k == level)
                    cell.baseBlend = Approached(cell.baseBlend, GetOverlayType(overlay)->baseIndex * 255.0f, step);
            }
        }
    }
    RefreshModules(brush);
    return result;
}

// The two unnamed floats are ignored, and no module or tile refresh follows.
void cTavik_TERRAIN::BrushVegetation(const cLomar_VECTOR3* centre, float, float, float radius, bool erase) {
    sBRUSH brush;
    if (!CellBrush(centre, radius, &brush)) return;
    // Border vertices never receive plants.
    for (int z = std::max(brush.z0, 1); z <= std::min(brush.z1, verticesDeep - 2); ++z) {
        for (int x = std::max(brush.x0, 1); x <= std::min(brush.x1, verticesAcross - 2); ++x) {
            if (brush.Weight(x, z) < 0.0f) continue;
            sTavik_TERRAIN_CELL& cell = *GetCell(x, z);
            if (erase) {
                cell.plant = 255;
                continue;
            }
            // The plant is random in 0..18. The low five bits of palette take the vegetation
            // palette colour nearest the tile colour at the cell, and the upper three bits are
            // kept.
            cell.plant = uint8_t((LomarRand() & 255) % 19);
            const int nearest = vegetation->NearestPaletteColor(GetTileColorAt(float(x), float(z)));
            cell.palette = uint8_t((cell.palette & ~31) | (nearest & 31));
        }
    }
}
