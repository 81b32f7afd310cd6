// Per-frame visibility: which modules the camera sees, their distance ratio, and the module and
// tile caches that hold their vertices and textures.
#include <algorithm>
#include <cstring>

#include "environment/terrain.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "platform/render/device.h"

namespace {

// A bound is within reach when squared < limit, and squared / limit becomes the module's distance
// ratio, so no square root is taken.
struct sDISTANCE {
    float squared;  // camera to centre at height 0, squared
    float limit;    // (radius + reach) squared
};

// The centre is placed at height 0, so the camera height adds its square. For example, camera (10,
// 5, 0) and centre (7, 4): 25 + 9 + 16 = 50, and with radius 6 and reach 4 the limit is 100.
sDISTANCE Distance(const cLomar_VECTOR3& camera, float centreX, float centreZ, float radius, float reach) {
    const float dx = camera.x - centreX, dz = camera.z - centreZ;
    return {camera.y * camera.y + dx * dx + dz * dz, (radius + reach) * (radius + reach)};
}

}  // namespace

// Only marks entries free. Buffers, positionsWritten and the other fields stay, so a refill reuses
// the buffer and its module-local x and z.
void cTavik_TERRAIN::ResetModuleCache() {
    for (sTavik_MODULE_CACHE_ENTRY& entry : moduleCache) entry.moduleIndex = -1;
}

// Ages both caches before visiting: tile use counts drop by 1 and module frame counts rise by 1.
// Whatever is visited this frame is then refreshed, and whatever is not drifts toward eviction.
void cTavik_TERRAIN::UpdateVisibility(bool resetCache) {
    if (!IsBuilt()) return;
    if (resetCache) ResetModuleCache();
    cTavik_CAMERA* camera = engine->GetCamera();
    tileLoadsThisFrame = 0;
    moduleFillsThisFrame = 0;
    for (sTavik_TILE_CACHE_ENTRY& entry : tileCache) --entry.useCount;
    for (sTavik_MODULE_CACHE_ENTRY& entry : moduleCache) ++entry.framesSinceSeen;
    // Without a camera the caches still age, but nothing is refreshed or loaded.
    if (!camera) return;
    cLomar_VECTOR3 eye;
    camera->GetPosition(&eye);
    for (int row = 0; row < tilesDeep; ++row)
        for (int column = 0; column < tilesAcross; ++column) VisitTile(column, row, eye);
}

// A tile is culled as a whole by its bounding box and its distance before its 8 x 8 modules are
// tested one by one. Each module is then either refreshed in the cache or loaded into a new entry.
void cTavik_TERRAIN::VisitTile(int column, int row, const cLomar_VECTOR3& eye) {
    cTavik_CAMERA* camera = engine->GetCamera();
    const sTavik_TERRAIN_TILE& tile = tiles[size_t(column + row * tilesAcross)];
    const float tileX = float(column) * 8.0f * moduleSize, tileZ = float(row) * 8.0f * moduleSize;
    const cLomar_VECTOR3 low(tileX + tile.minX, tile.minHeight, tileZ + tile.minZ);
    const cLomar_VECTOR3 high(tileX + tile.maxX, tile.maxHeight, tileZ + tile.maxZ);
    // The tile's distance test uses its centre (module 4 of 8 along each side) and extends the
    // reach by four module sides beyond viewRange. For example, tile column 1 is centred at x = 12
    // * moduleSize.
    const sDISTANCE tileDistance = Distance(eye, float(column * 8 + 4) * moduleSize, float(row * 8 + 4) * moduleSize,
                                            0.7075f * 8.0f * moduleSize, viewRange + 4.0f * moduleSize);
    // The negated > test also rejects a zero or NaN distance. A zero distance needs the camera at
    // height 0 exactly over the centre.
    if (!camera->IsBoxVisible(&low, &high, nullptr) || !(tileDistance.squared > 0.0f) ||
        tileDistance.squared >= tileDistance.limit)
        return;
    for (int moduleRow = row * 8; moduleRow < row * 8 + 8; ++moduleRow) {
        for (int moduleColumn = column * 8; moduleColumn < column * 8 + 8; ++moduleColumn) {
            const sTavik_TERRAIN_MODULE& module = *GetModule(moduleColumn, moduleRow);
            const float cornerX = float(moduleColumn) * moduleSize, cornerZ = float(moduleRow) * moduleSize;
            const cLomar_VECTOR3 mlow(cornerX + module.minX, module.minHeight, cornerZ + module.minZ);
            const cLomar_VECTOR3 mhigh(cornerX + module.maxX, module.maxHeight, cornerZ + module.maxZ);
            const sDISTANCE d = Distance(eye, (float(moduleColumn) + 0.5f) * moduleSize,
                                         (float(moduleRow) + 0.5f) * moduleSize, 0.7075f * moduleSize, viewRange);
            if (!camera->IsBoxVisible(&mlow, &mhigh, nullptr) || !(d.squared > 0.0f) || d.squared >= d.limit) continue;
            // Runs from 0 at the centre toward 1 at the limit. For example, squared 2500 against
            // limit 10000 gives 0.25.
            const float ratio = d.squared / d.limit;
            sTavik_MODULE_CACHE_ENTRY* held = nullptr;
            // Linear search over all 250 entries by the terrain's module index.
            for (sTavik_MODULE_CACHE_ENTRY& entry : moduleCache) {
                if (entry.moduleIndex != module.index) continue;
                held = &entry;
                break;
            }
            if (held) {
                held->framesSinceSeen = 0;
                held->distanceRatio = ratio;
                // The tile entry is looked up again each frame because tile entries can be
                // reassigned to other tiles. The lookup also raises the tile's use count.
                held->tileEntry = AcquireTileCacheEntry(column, row);
            } else {
                // FillModuleVertices assigns the tile entry itself but not the ratio, so the ratio
                // is stored afterward.
                const int entry = FindModuleCacheEntry();
                FillModuleVertices(entry, moduleColumn, moduleRow);
                moduleCache[entry].distanceRatio = ratio;
            }
        }
    }
}

// The first free entry wins. Otherwise the entry unseen for the most frames is chosen, with ties
// keeping the lower index. If every entry was seen this frame, entry 0 is returned.
int cTavik_TERRAIN::FindModuleCacheEntry() {
    int oldest = 0;
    for (int i = 0; i < TERRAIN_MODULE_CACHE_SIZE; ++i) {
        if (moduleCache[i].moduleIndex == -1) return i;
        if (moduleCache[i].framesSinceSeen > moduleCache[oldest].framesSinceSeen) oldest = i;
    }
    return oldest;
}

// Writes 33 x 33 vertices of 16 bytes: x, height, z and the four weight bytes. Row r takes cell
// row row*32 + 32 - r at z = (32 - r) * cellSize, so r = 0 is the module's far edge. For module
// (1, 2), r = 0 and c = 0 reads cell (32, 96).
void cTavik_TERRAIN::FillModuleVertices(int entryIndex, int column, int row) {
    sTavik_MODULE_CACHE_ENTRY& entry = moduleCache[entryIndex];
    uint8_t* data = nullptr;
    // If the lock fails, the vertices keep their old content, but the entry is still assigned to
    // this module below.
    if (entry.buffer->Lock(0, 0, &data, 0) == render::kOk) {
        const float size = params.cellSize;
        for (int r = 0; r <= 32; ++r) {
            for (int c = 0; c <= 32; ++c) {
                const sTavik_TERRAIN_CELL& cell = *GetCell(column * 32 + c, row * 32 + 32 - r);
                float* vertex = reinterpret_cast<float*>(data + (r * 33 + c) * 16);
                // x and z depend only on c, r and cellSize, so they are written once per buffer,
                // whichever module it holds.
                if (!entry.positionsWritten) vertex[0] = float(c) * size, vertex[2] = float(32 - r) * size;
                vertex[1] = cell.height;
                // On a little-endian machine the byte order weight0, weight1, weight2, baseBlend
                // puts them in blue, green, red and alpha, matching the cell record.
                std::memcpy(&vertex[3], &cell.weight0, 4);  // bytes 4..7 read as one ARGB word
            }
        }
        entry.buffer->Unlock();
        entry.positionsWritten = true;
    }
    entry.column = column, entry.row = row;
    // Must equal module.index for VisitTile's lookup to find this entry.
    entry.moduleIndex = column + row * modulesAcross;
    entry.framesSinceSeen = 0;
    entry.cornerX = float(column) * moduleSize, entry.cornerZ = float(row) * moduleSize;
    entry.tileEntry = AcquireTileCacheEntry(column / 8, row / 8);
    ++moduleFillsThisFrame;
}

// A hit raises the use count by 1, capped at 100. A miss evicts the entry with the lowest count,
// ties going to the lower index, then loads the tile's colour texture and recomputes its shadow.
// For example, among counts 100, 97 and -3 the -3 entry is evicted.
int cTavik_TERRAIN::AcquireTileCacheEntry(int column, int row) {
    for (int i = 0; i < TERRAIN_TILE_CACHE_SIZE; ++i) {
        sTavik_TILE_CACHE_ENTRY& entry = tileCache[i];
        if (entry.column != column || entry.row != row) continue;
        if (entry.useCount <= 99) ++entry.useCount;
        return i;
    }
    int least = 0;
    for (int i = 1; i < TERRAIN_TILE_CACHE_SIZE; ++i)
        if (tileCache[i].useCount < tileCache[least].useCount) least = i;
    sTavik_TILE_CACHE_ENTRY& entry = tileCache[least];
    entry.column = column, entry.row = row, entry.useCount = 100;
    engine->CopyTexture(entry.colorTexture, tileColorTextures[size_t(column + row * tilesAcross)]);
    UpdateTileShadow(sunPosition, least);
    ++tileLoadsThisFrame;
    return least;
}

// Sets a bit for each of the four edge neighbours that were seen this frame and whose level is
// above this one. For example, a column + 1 neighbour at level 2 beside level 1 sets bit 2. Each
// neighbour's level is whatever its entry holds at the time of the call.
uint32_t cTavik_TERRAIN::ComputeStitchMask(int column, int row, int level) const {
    static const struct {
        int dc, dr;
        uint32_t bit;
    } NEIGHBOURS[4] = {{0, 1, 1}, {1, 0, 2}, {0, -1, 4}, {-1, 0, 8}};
    uint32_t mask = 0;
    int met = 0;
    for (const sTavik_MODULE_CACHE_ENTRY& entry : moduleCache) {
        if (met == 4) break;
        if (entry.moduleIndex == -1 || entry.framesSinceSeen != 0) continue;
        for (const auto& n : NEIGHBOURS) {
            if (entry.column != column + n.dc || entry.row != row + n.dr) continue;
            ++met;
            // A neighbour missing from the cache, or not seen this frame, counts as not coarser.
            if (entry.level > level) mask |= n.bit;
        }
    }
    return mask;
}
