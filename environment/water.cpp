// Water: description file, tile table, shore maps and the wate chunk.
#include "environment/water.h"
#include "environment/shared_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "environment/height_source.h"
#include "foundation/base/errors.h"
#include "foundation/base/file.h"
#include "foundation/base/keyword.h"
#include "foundation/base/parser.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/texture.h"
#include "graphics/engine/vertex_shader.h"
#include "platform/render/device.h"

namespace {

// Pairs the four-letter codes FindKeyword returns with the keywords of the description file; the
// KEYWORD_END entry closes the table.
const sLomar_KEYWORD WATER_KEYWORDS[] = {
    {KeywordCode("bump"), "Water_Bump"},
    {KeywordCode("envi"), "Water_Enviroment"},
    {KeywordCode("bord"), "Water_Bordersize"},
    {KeywordCode("uvsc"), "Water_UVScale"},
    {KeywordCode("anim"), "Water_AnimationRate"},
    {KeywordCode("tran"), "Water_Transparency"},
    {KeywordCode("spec"), "Water_Specular"},
    {KeywordCode("shor"), "Water_MaxShoreHeight"},
    {KEYWORD_END, ""},
};

constexpr float MAX_ANIMATION_RATE = 1000.0f;  // bump frames per second

// Non-finite input, NaN included, becomes 0 rather than reaching std::clamp.
float Clamp01(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

// True when format holds exactly one integer conversion (%d, %i, %u with flags and width) and
// no other conversion, so it can be formatted with one integer argument.
bool IsFrameNameFormat(const char* format) {
    // A "%%" is a literal percent; any other conversion may carry flags and width but no precision
    // or length, so "bump%02d" passes while "bump%ld", "%s" and "%d%d" fail.
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        ++p;
        while (*p && std::strchr("-+ 0#", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (!*p || !std::strchr("diu", *p)) return false;
        ++conversions;
    }
    return conversions == 1;
}

}  // namespace

cTavik_WATER::cTavik_WATER(const char* descriptionFile) : engine(cTavik_ENGINE::Get()) {
    // Filled with -1 before ReadDescription, because LoadBumpFrames releases each entry before
    // loading into it.
    std::fill(std::begin(bumpTextures), std::end(bumpTextures), -1);
    ReadDescription(descriptionFile);
    // Stream 0 is position float3, a float4 colour carrying the vertex number, and UV float2,
    // matching the 36-byte vertices BuildTileMesh writes.
    const uint32_t declaration[] = {render::VsdStream(0), render::VsdRegister(0, render::kVsdFloat3),
                                    render::VsdRegister(1, render::kVsdFloat4),
                                    render::VsdRegister(2, render::kVsdFloat2), render::kVsdEnd};
    // Constants: c0-c3 view-projection, c4 tile corner, c5 environment offset, c6.w 256, c8 fog
    // start, end and range, c9 ones, c10 specular, c11 on one colour per vertex. Fog is 1 - (depth
    // - start) / range, so start 100, end 500 and depth 300 give 0.5. The vertex number times 256
    // indexes c[11 + n] for the diffuse colour.
    shader = engine->CreateVertexShader(declaration,
                                        "vs.1.1\n"
                                        "add r0, v0, c4\n"  // world position
                                        "m4x4 oPos, r0, c0\n"
                                        "dp4 r1.x, r0, c2\n"  // depth
                                        "rcp r2.x, c8.z\n"
                                        "sub r1.y, r1.x, c8.x\n"
                                        "mul r1.y, r1.y, r2.x\n"
                                        "sub oFog, c9.x, r1.y\n"
                                        "dp4 r3.x, r0, c0\n"  // screen-projected environment
                                        "dp4 r3.y, r0, c1\n"
                                        "rcp r2.y, r1.x\n"
                                        "mul r3.xy, r3, r2.y\n"
                                        "add oT2.xy, r3, c5\n"
                                        "mov oT0.xy, v2\n"
                                        "mov oT1.xy, v2\n"
                                        "mul r4.x, v1.z, c6.w\n"  // the vertex's own number
                                        "mov a0.x, r4.x\n"
                                        "mov oD0, c[a0.x + 11]\n"
                                        "mov oD1, c10\n");
    tiles = std::make_unique<sTavik_WATER_TILE[]>(WATER_TILE_CAPACITY);
    // shoreMap -1 marks a free slot; highestUsed bounds every loop over the tiles.
    for (int i = 0; i < WATER_TILE_CAPACITY; ++i) tiles[i] = sTavik_WATER_TILE{0, 0, 0, 0, 0, -1};
    highestUsed = 0;
    // Built after the description so tileSize and the UV scales are known.
    BuildTileMesh();
}

cTavik_WATER::~cTavik_WATER() {
    if (engine) engine->RemoveWater(this);
    ReleaseContents();
}

void cTavik_WATER::ReadDescription(const char* fileName) {
    cLomar_PARSER parser(fileName);
    char word[200];
    while (!parser.AtEnd()) {
        while (parser.IsChar(';')) parser.SkipLine();
        if (!parser.ReadWord(word, sizeof(word))) break;
        char text[200] = {};
        switch (FindKeyword(word, WATER_KEYWORDS)) {
        case KeywordCode("bump"):
            if (parser.ReadString(text, sizeof(text))) LoadBumpFrames(text);
            break;
        case KeywordCode("envi"):
            if (!parser.ReadString(text, sizeof(text))) break;
            environment::ReleaseSharedTexture(environmentTexture);
            environmentTexture = environment::LoadSharedTexture(text, 0);
            break;
        case KeywordCode("bord"):
            tileSize = parser.GetFloat();
            break;
        case KeywordCode("uvsc"):
            scaleU = parser.GetFloat();
            scaleV = parser.GetFloat();
            break;
        case KeywordCode("anim"):
            animationRate = std::clamp(parser.GetFloat(), 0.0f, MAX_ANIMATION_RATE);
            break;
        case KeywordCode("tran"):
            // The map blends from the minimum at the waterline to the maximum at maxShoreHeight,
            // both kept within 0 to 1.
            minimumTransparency = Clamp01(parser.GetFloat());
            maximumTransparency = Clamp01(parser.GetFloat());
            break;
        // The first value becomes specular alpha and the next three red, green and blue: "255 128
        // 64 32" gives about (0.50, 0.25, 0.13) with alpha 1.0.
        case KeywordCode("spec"): {
            int values[4];
            for (int& v : values) v = std::clamp(parser.GetInt(), 0, 255);
            specular[3] = float(values[0]) / 255.0f;
            for (int i = 0; i < 3; ++i) specular[i] = float(values[i + 1]) / 255.0f;
            break;
        }
        case KeywordCode("shor"):
            maxShoreHeight = parser.GetFloat();
            break;
        default:
            break;
        }
        if (!parser.NextNonBlank()) break;
    }
    // Non-positive or non-finite values fall back to 10 and 100, keeping the division by
    // maxShoreHeight in ComputeShoreMap finite.
    if (!std::isfinite(tileSize) || tileSize <= 0.0f) tileSize = 10.0f;
    if (!std::isfinite(maxShoreHeight) || maxShoreHeight <= 0.0f) maxShoreHeight = 100.0f;
}

void cTavik_WATER::LoadBumpFrames(const char* format) {
    // Checked before snprintf uses the format with one int; a rejected name reports an error and
    // leaves the frames unchanged.
    if (!IsFrameNameFormat(format)) {
        ErrorBox("", 0, "Invalid water bump name: '%s'", format);
        return;
    }
    for (int i = 0; i < WATER_BUMP_FRAMES; ++i) {
        char name[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        // With "bump%02d" the frames are bump00 to bump31.
        std::snprintf(name, sizeof(name), format, i);
#pragma GCC diagnostic pop
        environment::ReleaseSharedTexture(bumpTextures[i]);  // a second bump line replaces the first
        bumpTextures[i] = environment::LoadSharedTexture(name, TEXFLAG_BUMPMAP);
    }
}

void cTavik_WATER::BuildTileMesh() {
    render::Device* device = engine->GetDevice();
    // 192 bytes hold 96 16-bit indices: 16 quads of two triangles over the shared 5 by 5 grid.
    if (device->CreateIndexBuffer(192, render::usage::WriteOnly, render::Format::Index16, render::Pool::Managed,
                                  &indexBuffer) != render::kOk)
        FatalError("", 0, "Failed to create water index buffer");
    uint8_t* data = nullptr;
    if (indexBuffer->Lock(0, 0, &data, 0) != render::kOk) FatalError("", 0, "Failed to lock water index buffer");
    uint16_t* index = reinterpret_cast<uint16_t*>(data);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const uint16_t v = uint16_t(r * 5 + c);
            // The quad whose top-left vertex is v uses v, v+1, v+5 and v+1, v+6, v+5; row 1,
            // column 2 gives v = 7.
            for (uint16_t i : {v, uint16_t(v + 1), uint16_t(v + 5), uint16_t(v + 1), uint16_t(v + 6), uint16_t(v + 5)})
                *index++ = i;
        }
    }
    indexBuffer->Unlock();
    if (device->CreateVertexBuffer(25 * 36, render::usage::WriteOnly, 0, render::Pool::Managed, &vertexBuffer) !=
        render::kOk)
        FatalError("", 0, "Failed to create water vertice buffer");
    if (vertexBuffer->Lock(0, 0, &data, 0) != render::kOk) FatalError("", 0, "Failed to lock water vertice buffer");
    float* vertex = reinterpret_cast<float*>(data);
    // Without a usable UV scale the texture repeats once across a tile.
    const float su = (std::isfinite(scaleU) && scaleU != 0.0f) ? scaleU : 1.0f;
    const float sv = (std::isfinite(scaleV) && scaleV != 0.0f) ? scaleV : 1.0f;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            // The vertex number m is stored in the colour's blue as m/255; the shader scales it by
            // 256, so vertex 24 gives about 24.09 and selects c35.
            const uint32_t m = uint32_t(r * 5 + c);
            // Positions are relative to the tile corner, z running from tileSize at row 0 down to
            // 0 at row 4; UVs step a quarter per column or row, divided by the scale.
            const float values[9] = {float(c) * tileSize / 4.0f,
                                     0.0f,
                                     tileSize - float(r) * tileSize / 4.0f,
                                     float((m >> 16) & 255) / 255.0f,
                                     float((m >> 8) & 255) / 255.0f,
                                     float(m & 255) / 255.0f,
                                     float(m >> 24) / 255.0f,
                                     float(c) / (4.0f * su),
                                     float(r) / (4.0f * sv)};
            vertex = std::copy(std::begin(values), std::end(values), vertex);
        }
    }
    vertexBuffer->Unlock();
}

// A tile already at these coordinates only takes the new level; otherwise the first free slot is
// filled, its corner fixed with the current tileSize.
int cTavik_WATER::AddTile(int tileX, int tileZ, float level) {
    for (int i = 0; i < WATER_TILE_CAPACITY; ++i) {
        if (tiles[i].shoreMap != -1 && tiles[i].tileX == tileX && tiles[i].tileZ == tileZ) {
            tiles[i].level = level;
            return i;
        }
    }
    for (int i = 0; i < WATER_TILE_CAPACITY; ++i) {
        if (tiles[i].shoreMap != -1) continue;
        tiles[i] = sTavik_WATER_TILE{float(tileX) * tileSize, level, float(tileZ) * tileSize, tileX, tileZ, 0};
        highestUsed = std::max(highestUsed, i);
        return i;
    }
    return -1;
}

void cTavik_WATER::SetTileLevel(int index, float level) {
    if (index >= 0 && index < WATER_TILE_CAPACITY) tiles[index].level = level;
}

void cTavik_WATER::SetColor(uint32_t value) { color = value; }

void cTavik_WATER::GetTilesDrawn(int* count) {
    if (count) *count = tilesDrawn;
}

// The tile stays in use (shoreMap 0) without a map.
void cTavik_WATER::FreeShoreMap(sTavik_WATER_TILE& tile) {
    if (tile.shoreMap > 0) shoreMaps[tile.shoreMap].reset();
    tile.shoreMap = 0;
}

// Slots start at 1 so that 0 can mean no map; 0 is returned when every slot is taken.
int cTavik_WATER::TakeShoreMapSlot() {
    for (int slot = 1; slot < WATER_SHORE_MAP_SLOTS; ++slot) {
        if (shoreMaps[slot]) continue;
        shoreMaps[slot] = std::make_unique<uint8_t[]>(WATER_SHORE_MAP_SIZE);
        return slot;
    }
    return 0;
}

void cTavik_WATER::RemoveTile(int tileX, int tileZ) {
    for (int i = 0; i < WATER_TILE_CAPACITY; ++i) {
        sTavik_WATER_TILE& tile = tiles[i];
        if (tile.shoreMap == -1 || tile.tileX != tileX || tile.tileZ != tileZ) continue;
        FreeShoreMap(tile);
        tile.shoreMap = -1;
        // Removing the highest tile drops highestUsed to the next used index below, or 0 if none
        // remains.
        if (i == highestUsed) {
            highestUsed = 0;
            for (int j = i - 1; j >= 0; --j) {
                if (tiles[j].shoreMap != -1) {
                    highestUsed = j;
                    break;
                }
            }
        }
        return;
    }
}

void cTavik_WATER::ComputeShoreMap(int index, cTavik_HEIGHT_SOURCE* source) {
    if (index < 0 || index >= WATER_TILE_CAPACITY || tiles[index].shoreMap == -1 || !source) return;
    sTavik_WATER_TILE& tile = tiles[index];
    // A tile without a map takes a slot first; if none is free it stays without one.
    if (tile.shoreMap == 0) tile.shoreMap = TakeShoreMapSlot();
    if (tile.shoreMap == 0) return;
    uint8_t* map = shoreMaps[tile.shoreMap].get();
    bool inBand = false;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            const float z = tile.z + tileSize - float(r) * tileSize / 4.0f;
            const float x = tile.x + float(c) * tileSize / 4.0f;
            // Water level minus ground, sampled at the same grid points BuildTileMesh lays out, so
            // map[r * 5 + c] belongs to vertex r * 5 + c.
            const float depth = tile.level - source->GetHeight(x, z);
            float alpha = 0.0f;
            if (depth >= maxShoreHeight) {
                alpha = maximumTransparency;
            } else if (depth >= 0.0f) {
                // With minimum 0.2, maximum 0.8 and maxShoreHeight 100, depth 25 gives 0.35,
                // stored as 89; ground above the water gives 0.
                alpha = minimumTransparency + (maximumTransparency - minimumTransparency) * depth / maxShoreHeight;
                inBand = true;
            }
            map[r * 5 + c] = uint8_t(alpha * 255.0f);
        }
    }
    // When no vertex lay within the shore band, the slot is given back and the tile draws with the
    // deep constants.
    if (!inBand) FreeShoreMap(tile);
}

void cTavik_WATER::UpdateShoreMaps(cTavik_HEIGHT_SOURCE* source) {
    for (int i = 0; i <= highestUsed; ++i) ComputeShoreMap(i, source);
}

// At 16 frames per second, 2.5 seconds gives 40, which wraps to frame 8.
int cTavik_WATER::GetBumpFrame() const { return int(animationTime * animationRate) % WATER_BUMP_FRAMES; }

// Writes the used-tile count, then per tile its first 20 bytes (corner, level, tile coordinates,
// not shoreMap), a has-map byte and the 25 alphas if present; ok turns false on any failed write,
// but every write is still attempted.
bool cTavik_WATER::WriteChunk(cLomar_FILE& file) {
    uint32_t count = 0;
    for (int i = 0; i <= highestUsed; ++i) count += tiles[i].shoreMap != -1;
    bool ok = file.WriteInt32(int(count));
    for (int i = 0; i <= highestUsed; ++i) {
        const sTavik_WATER_TILE& tile = tiles[i];
        if (tile.shoreMap == -1) continue;
        const uint8_t hasMap = tile.shoreMap > 0;
        ok = file.WriteData(&tile, 20) && file.WriteData(&hasMap, 1) && ok;
        if (hasMap) ok = file.WriteData(shoreMaps[tile.shoreMap].get(), WATER_SHORE_MAP_SIZE) && ok;
    }
    return ok;
}

void cTavik_WATER::ReadChunk(cLomar_FILE& file) {
    // Everything is cleared first, so a failed count read leaves no tiles. Records are stored from
    // index 0 in file order, and a map that finds no free slot leaves its tile without one.
    for (int i = 0; i < WATER_TILE_CAPACITY; ++i) tiles[i].shoreMap = -1;
    for (auto& map : shoreMaps) map.reset();
    highestUsed = 0;
    int32_t count = 0;
    if (!file.ReadInt32(count)) return;
    // Records past the capacity are read and dropped, so the next chunk starts where it should.
    for (uint32_t i = 0; i < uint32_t(count); ++i) {
        sTavik_WATER_TILE record{};
        uint8_t hasMap = 0, map[WATER_SHORE_MAP_SIZE];
        if (!file.ReadData(&record, 20) || !file.ReadData(&hasMap, 1)) return;
        if (hasMap == 1 && !file.ReadData(map, WATER_SHORE_MAP_SIZE)) return;
        if (i >= uint32_t(WATER_TILE_CAPACITY)) continue;
        record.shoreMap = 0;
        if (hasMap == 1 && (record.shoreMap = TakeShoreMapSlot()) > 0)
            std::memcpy(shoreMaps[record.shoreMap].get(), map, WATER_SHORE_MAP_SIZE);
        tiles[i] = record;
        highestUsed = int(i);
    }
}

// Handles are nulled and texture ids set to -1 after release; textures are released only while an
// engine is set.
void cTavik_WATER::ReleaseContents() {
    if (indexBuffer) indexBuffer->Release();
    if (vertexBuffer) vertexBuffer->Release();
    indexBuffer = nullptr, vertexBuffer = nullptr;
    if (engine) {
        for (int& texture : bumpTextures) {
            environment::ReleaseSharedTexture(texture);
            texture = -1;
        }
        environment::ReleaseSharedTexture(environmentTexture);
    }
    environmentTexture = -1;
    delete shader;
    shader = nullptr;
    tiles.reset();
    for (auto& map : shoreMaps) map.reset();
}
