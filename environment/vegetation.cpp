// Vegetation: construction, palette, prototypes' objects, placed objects and the vege chunk.
#include "environment/vegetation.h"

#include <cmath>
#include <cstring>

#include "environment/render_helpers.h"
#include "environment/terrain.h"
#include "foundation/base/bitmap.h"
#include "foundation/base/color.h"
#include "foundation/base/errors.h"
#include "foundation/base/file.h"
#include "foundation/base/random.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/mesh.h"

// One object list per module, indexed column + row * modulesAcross. Every prototype slot gets
// usable defaults, so an unused slot has unit sizes and scale.
cTavik_VEGETATION::cTavik_VEGETATION(cTavik_TERRAIN* terrain, int modulesAcross, int modulesDeep, float cellSize)
    : blocksAcross(modulesAcross),
      blocksDeep(modulesDeep),
      blocks(size_t(modulesAcross) * size_t(modulesDeep)),
      cellSize(cellSize),
      halfCell(cellSize * 0.5f),
      terrain(terrain),
      engine(cTavik_ENGINE::Get()) {
    for (sTavik_PLANT_TYPE& plant : plants) std::strcpy(plant.name, "no name");
    for (sTavik_OBJECT_TYPE& object : objects) {
        std::strcpy(object.name, "no name");
        object.scale = 1.0f;
        object.shape[2] = object.shape[3] = 1.0f;
    }
    for (sTavik_PLANT_TYPE& plant : plants) {
        plant.right = plant.bottom = 1.0f;
        plant.width = plant.height = 1.0f;
    }
    const char names[4][128] = {"vegetation", "", "", ""};
    atlasMaterial = engine->CreateDefaultMaterial(1, names);
    // The value is 255 * (1 - t^3) with t = (d - 1) / 80. For example, d = 1 gives 255, d = 41
    // gives 223 and d = 80 gives 9.
    for (int d = 1; d <= VEGETATION_RADIUS; ++d) {
        const double t = double(d - 1) / VEGETATION_RADIUS;
        fade[d - 1] = uint8_t(255.0 * (1.0 - t * t * t));
    }
    for (int i = 0; i < VEGETATION_JITTERS; ++i) {
        // The result lies in -0.5 .. 0.4999 cells, so each offset stays within half a cell of the
        // cell centre.
        jitterX[i] = (float(LomarRand() % 10000) * 0.0001f - 0.5f) * cellSize;
        jitterZ[i] = (float(LomarRand() % 10000) * 0.0001f - 0.5f) * cellSize;
    }
    // If loading fails, referenceColors and shadeTable stay zero.
    LoadPalette("vegetation_palette.tga");
}

cTavik_VEGETATION::~cTavik_VEGETATION() {
    if (atlasMaterial != -1) engine->DeleteMaterial(atlasMaterial);
    ReleaseObjects();
}

// Pointers are set to null, so a second call deletes nothing.
void cTavik_VEGETATION::ReleaseObjects() {
    for (sTavik_OBJECT_TYPE& object : objects) {
        for (cTavik_MESH*& mesh : object.meshes) {
            delete mesh;  // its instances go with it
            mesh = nullptr;
        }
    }
}

// Pixel row 0 gives the reference colours with alpha removed, and row 1 gives one tint per colour.
// A bitmap narrower than 32 or shorter than 2 rows leaves both tables unchanged.
void cTavik_VEGETATION::LoadPalette(const char* fileName) {
    if (!fileName || !FileExists(fileName)) {
        ErrorBox("", 0, "Palette file not found: '%s'", fileName ? fileName : "");
        return;
    }
    cLomar_BITMAP bitmap(fileName);
    if (bitmap.GetWidth() < VEGETATION_PALETTE || bitmap.GetHeight() < 2) return;
    for (int k = 0; k < VEGETATION_PALETTE; ++k) {
        referenceColors[k] = environment::PixelColor(bitmap, k, 0) & 0x00FFFFFFu;
        const uint32_t tint = environment::PixelColor(bitmap, k, 1);
        for (int j = 0; j < 128; ++j) {
            cLomar_COLOR color(tint);
            // The two offsets sum to 2j - 91 across 128 brightness steps. For example, j = 0 gives
            // -91, j = 64 gives +37 and j = 127 gives +163.
            color.AddSaturated(37);
            color.AddSaturated(2 * j - 128);
            shadeTable[k][j] = color.argb;
        }
    }
}

// Nearest by squared distance in YCbCr. An exact match returns at once, ties keep the lower index,
// and if every distance reaches 1000000 the result is 0.
int cTavik_VEGETATION::NearestPaletteColor(uint32_t color) const {
    float y, cb, cr;
    cLomar_COLOR(color).ToYCbCr(y, cb, cr);
    int best = 0;
    float bestDistance = 1000000.0f;
    for (int k = 0; k < VEGETATION_PALETTE; ++k) {
        float ky, kcb, kcr;
        cLomar_COLOR(referenceColors[k]).ToYCbCr(ky, kcb, kcr);
        const float d = (y - ky) * (y - ky) + (cb - kcb) * (cb - kcb) + (cr - kcr) * (cr - kcr);
        if (d == 0.0f) return k;
        if (d < bestDistance) bestDistance = d, best = k;
    }
    return best;
}

int cTavik_VEGETATION::AddObject(int prototype, int cellX, int cellZ) {
    if (cellX < 0 || cellZ < 0) return -1;
    // Blocks are 32 cells wide, matching modules. For example, cell (70, 33) goes to block (2, 1)
    // at local cell (6, 1).
    const int column = cellX / 32, row = cellZ / 32;
    if (column >= blocksAcross || row >= blocksDeep) return -1;
    const int entry = blocks[size_t(column + row * blocksAcross)].Add(prototype, cellX % 32, cellZ % 32);
    // The list's result, masked to 16 bits, is ORed with the block position times 256.
    return (entry & 0xFFFF) | ((row * 4096 + column) * 256);
}

void cTavik_VEGETATION::RemoveObject(int cellX, int cellZ) {
    if (cellX < 0 || cellZ < 0) return;
    const int column = cellX / 32, row = cellZ / 32;
    if (column < blocksAcross && row < blocksDeep)
        blocks[size_t(column + row * blocksAcross)].Remove(cellX % 32, cellZ % 32);
}

// Returns the new state.
bool cTavik_VEGETATION::Toggle() { return drawPlants = !drawPlants; }

bool cTavik_VEGETATION::GetObjectName(int n, char* buffer, int size) const {
    if (n < 0 || n >= VEGETATION_PROTOTYPES || !objects[n].used || !buffer || size <= 0) return false;
    std::strncpy(buffer, objects[n].name, size_t(size));
    // strncpy does not terminate a name that fills the buffer, so the last byte is forced to the
    // terminator.
    buffer[size - 1] = '\0';
    return true;
}

bool cTavik_VEGETATION::WriteChunk(cLomar_FILE& file) const {
    bool ok = true;
    // Write comes first in the expression, so every block is written even after a failure.
    for (const cTavik_OBJECT_LIST& list : blocks) ok = list.Write(file) && ok;
    return ok;
}

void cTavik_VEGETATION::ReadChunk(cLomar_FILE& file) {
    for (cTavik_OBJECT_LIST& list : blocks) {
        // Stops at the first block that fails to read; the later blocks keep their current lists.
        if (!list.Read(file, VEGETATION_PROTOTYPES)) return;
    }
}
