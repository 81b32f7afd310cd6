// The terrain file: chunks of a 32-bit tag (four characters, first in the most significant
// byte, little-endian on disk) and a body, with no length field.
#include <cmath>
#include <memory>
#include <vector>

#include "environment/terrain.h"
#include "environment/vegetation.h"
#include "environment/water.h"
#include "foundation/base/errors.h"
#include "foundation/base/file.h"
#include "foundation/base/keyword.h"
#include "foundation/base/random.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/texture.h"

bool IsBuildableTerrain(const sTavik_TERRAIN_PARAMS& params);

namespace {

constexpr int32_t TAG_PAR1 = KeywordCode("par1");
constexpr int32_t TAG_DAT1 = KeywordCode("dat1");
constexpr int32_t TAG_DAT2 = KeywordCode("dat2");
constexpr int32_t TAG_VEGE = KeywordCode("vege");
constexpr int32_t TAG_MODL = KeywordCode("modl");
constexpr int32_t TAG_WATE = KeywordCode("wate");
constexpr int32_t TAG_EOF1 = KeywordCode("eof1");
constexpr int TILE_COLOR_BYTES = 512 * 512 * 4;

}  // namespace

bool cTavik_TERRAIN::SaveFile(const char* path) {
    if (!IsBuilt()) return false;
    cLomar_FILE file(path, FILE_WRITE);
    if (!file.IsOpen()) return false;
    bool ok = file.WriteInt32(TAG_PAR1) && file.WriteData(&params, sizeof(params));
    ok = ok && file.WriteInt32(TAG_DAT1) &&
         file.WriteData(cells.get(), int(size_t(verticesAcross) * size_t(verticesDeep) * sizeof(sTavik_TERRAIN_CELL)));
    ok = ok && file.WriteInt32(TAG_DAT2);
    if (ok) WriteTileColors(file);
    ok = ok && file.WriteInt32(TAG_VEGE) && vegetation->WriteChunk(file);
    ok = ok && file.WriteInt32(TAG_MODL) &&
         file.WriteData(modules.data(), int(modules.size() * sizeof(sTavik_TERRAIN_MODULE)));
    ok = ok && file.WriteInt32(TAG_WATE) && water->WriteChunk(file);
    ok = ok && file.WriteInt32(TAG_EOF1);
    file.Close();
    return ok;
}

// Every tile's 512 x 512 colour texels, rows top to bottom; a tile that cannot be locked writes
// black, so the chunk always has its full length and the file reads back whole.
void cTavik_TERRAIN::WriteTileColors(cLomar_FILE& file) {
    std::vector<uint8_t> row(512 * 4);
    for (int texture : tileColorTextures) {
        sTavik_TEXTURE_LOCK lock{};
        const bool locked = engine->LockTexture(texture, &lock);
        for (int y = 0; y < 512; ++y) {
            const uint8_t* source = locked ? static_cast<const uint8_t*>(lock.bits) + y * lock.pitch : nullptr;
            if (source)
                std::copy(source, source + row.size(), row.begin());
            else
                std::fill(row.begin(), row.end(), 0);
            file.WriteData(row.data(), int(row.size()));
        }
        if (locked) engine->UnlockTexture();
    }
}

void cTavik_TERRAIN::LoadFromFile(const char* path) {
    cLomar_FILE file(path, FILE_READ);
    if (!file.IsOpen()) {
        ErrorBox("", 0, "Failed to open terrain file: '%s'", path ? path : "");
        return;
    }
    for (;;) {
        int32_t tag = 0;
        if (!file.ReadInt32(tag) || tag == TAG_EOF1 || !ApplyChunk(file, tag)) break;
    }
    file.Close();
    if (!IsBuilt()) return;
    ColorPlants();
    ComputeHeightBounds();
    ResetModuleCache();
}

// Applies one chunk body; false ends the load.
bool cTavik_TERRAIN::ApplyChunk(cLomar_FILE& file, int32_t tag) {
    if (tag == TAG_PAR1) {
        if (IsBuilt()) {
            ErrorBox("", 0, "Terrain file has a second parameter chunk");
            return false;
        }
        sTavik_TERRAIN_PARAMS record{};
        if (!file.ReadData(&record, sizeof(record))) return false;
        if (!IsBuildableTerrain(record)) {
            ErrorBox("", 0, "Invalid terrain parameters");
            return false;
        }
        Init(&record);
        return true;
    }
    const bool known = tag == TAG_DAT1 || tag == TAG_DAT2 || tag == TAG_MODL || tag == TAG_VEGE || tag == TAG_WATE;
    if (!known) return true;  // only the four tag bytes are consumed
    if (!IsBuilt()) {
        ErrorBox("", 0, "Terrain file has data before its parameters");
        return false;
    }
    if (tag == TAG_DAT1) ReadCells(file);
    if (tag == TAG_DAT2) ReadTileColors(file);
    if (tag == TAG_MODL) ReadModules(file);
    if (tag == TAG_VEGE) vegetation->ReadChunk(file);
    if (tag == TAG_WATE) water->ReadChunk(file);
    return true;
}

void cTavik_TERRAIN::ReadCells(cLomar_FILE& file) {
    const size_t count = size_t(verticesAcross) * size_t(verticesDeep);
    auto read = std::make_unique<sTavik_TERRAIN_CELL[]>(count);
    if (!file.ReadData(read.get(), int(count * sizeof(sTavik_TERRAIN_CELL)))) return;
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(read[i].height)) read[i].height = TERRAIN_NO_HEIGHT;
        cells[i] = read[i];
    }
    RedrawPlants();
    ComputeHeightBounds();
}

// Stored plant types only say whether a cell has a plant: each is drawn anew.
void cTavik_TERRAIN::RedrawPlants() {
    for (int z = 0; z < verticesDeep; ++z) {
        for (int x = 0; x < verticesAcross; ++x) {
            sTavik_TERRAIN_CELL& cell = *GetCell(x, z);
            if (cell.plant != 255) cell.plant = uint8_t((LomarRand() & 255) % VEGETATION_PLANT_KINDS);
        }
    }
}

// Each plant takes the nearest palette colour of the colour map under it. Run once the whole file
// is read, so that the colours come from the saved colour map, not from the one Init made.
void cTavik_TERRAIN::ColorPlants() {
    for (int z = 0; z < verticesDeep; ++z) {
        for (int x = 0; x < verticesAcross; ++x) {
            sTavik_TERRAIN_CELL& cell = *GetCell(x, z);
            if (cell.plant == 255) continue;
            const uint32_t color = GetTileColorAt(float(x), float(z));
            cell.palette = uint8_t((cell.palette & 0xE0) | vegetation->NearestPaletteColor(color));
        }
    }
}

// Every tile's colour texels; a tile whose texture cannot be locked still consumes its bytes.
void cTavik_TERRAIN::ReadTileColors(cLomar_FILE& file) {
    std::vector<uint8_t> row(512 * 4);
    for (int texture : tileColorTextures) {
        sTavik_TEXTURE_LOCK lock{};
        const bool locked = engine->LockTexture(texture, &lock);
        bool ok = true;
        for (int y = 0; y < 512 && ok; ++y) {
            ok = file.ReadData(row.data(), int(row.size()));
            if (ok && locked) std::copy(row.begin(), row.end(), static_cast<uint8_t*>(lock.bits) + y * lock.pitch);
        }
        if (locked) engine->UnlockTexture();
        if (!ok) return;
    }
}

void cTavik_TERRAIN::ReadModules(cLomar_FILE& file) {
    std::vector<sTavik_TERRAIN_MODULE> read(modules.size());
    if (!file.ReadData(read.data(), int(read.size() * sizeof(sTavik_TERRAIN_MODULE)))) return;
    for (size_t i = 0; i < read.size(); ++i) {
        sTavik_TERRAIN_MODULE& module = read[i];
        module.column = int32_t(i % size_t(modulesAcross));
        module.row = int32_t(i / size_t(modulesAcross));
        module.index = int32_t(i);
        for (int32_t& type : module.type)
            if (type < -1 || type >= TERRAIN_OVERLAY_TYPES) type = -1;
        if (!std::isfinite(module.minHeight)) module.minHeight = TERRAIN_NO_HEIGHT;
        if (!std::isfinite(module.maxHeight)) module.maxHeight = TERRAIN_NO_HEIGHT;
    }
    modules = std::move(read);
}
