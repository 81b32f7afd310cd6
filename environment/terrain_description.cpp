// "terrain_types.txt" (the 17 type slots) and "terrain_param.txt" (the light table).
#include <cmath>
#include <cstring>

#include "environment/terrain.h"
#include "environment/shared_textures.h"
#include "foundation/base/errors.h"
#include "foundation/base/keyword.h"
#include "foundation/base/parser.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/texture.h"

namespace {

// One table for section names, type keys and light keys; BASE and BaseIndex share a code.
const sLomar_KEYWORD TERRAIN_KEYWORDS[] = {
    {KeywordCode("base"), "BASE"},           {KeywordCode("gene"), "GENERIC"},
    {KeywordCode("ovly"), "OVERLAY"},        {KeywordCode("name"), "Name"},
    {KeywordCode("text"), "Texture"},        {KeywordCode("tile"), "Tiling"},
    {KeywordCode("base"), "BaseIndex"},      {KeywordCode("lvel"), "Level"},
    {KeywordCode("lift"), "Light_Range"},    {KeywordCode("liml"), "Light_MaxLight"},
    {KeywordCode("limx"), "Light_MinLight"}, {KEYWORD_END, ""},
};

// Both markers are negative, so a slot of zero or more is always a real index into types.
constexpr int NO_SECTION = -1, BAD_SECTION = -2;

// The type slot a section opens: NO_SECTION for a word that opens nothing, BAD_SECTION for a
// number outside its kind's range (two bases, eleven overlays; any number names the generic).
int SectionSlot(int32_t code, int n) {
    // Maps a section to its slot: base 0 and 1 go to slots 3 and 4, the generic section to 5, and
    // overlay n to 6 + n. For example, "[OVERLAY 2]" opens slot 8. No section word reaches slots 0
    // to 2.
    switch (code) {
    case KeywordCode("base"):
        // "[BASE 1]" gives 4, while "[BASE 2]" or "[BASE -1]" gives BAD_SECTION.
        return n >= 0 && n <= 1 ? n + 3 : BAD_SECTION;
    case KeywordCode("gene"):
        return 5;
    case KeywordCode("ovly"):
        return n >= 0 && n < TERRAIN_OVERLAY_TYPES ? n + 6 : BAD_SECTION;
    default:
        return NO_SECTION;
    }
}

}  // namespace

// Reads "[WORD n]" section headers and skips lines that start with ';'. It returns true on every
// path, so a caller cannot tell a missing or malformed file from a good one.
bool cTavik_TERRAIN::LoadTerrainTypes(const char* fileName) {
    cLomar_PARSER parser(fileName);
    char word[200];
    while (!parser.AtEnd()) {
        while (parser.IsChar(';')) parser.SkipLine();
        if (parser.IsChar('[')) {
            parser.Advance(1);
            // A header with no readable word ends the whole load, not just this section.
            if (!parser.ReadWord(word, sizeof(word))) break;
            // The number is read for every section word, and SectionSlot ignores it for GENERIC.
            const int n = parser.GetInt();
            parser.SkipPast(']');
            // SkipPast leaves the cursor on the ']' itself, so one more step is needed to move
            // past it.
            parser.Advance(1);
            const int slot = SectionSlot(FindKeyword(word, TERRAIN_KEYWORDS), n);
            if (slot == BAD_SECTION) ErrorBox("", 0, "Invalid terrain texture index");
            // Only the keys a section names are written, so a slot given twice keeps earlier
            // values for keys the later section omits.
            if (slot >= 0) LoadTypeSlot(parser, types[slot]);
        }
        if (!parser.NextNonBlank() || parser.AtEnd()) break;
    }
    return true;
}

// Fills one type from the "key value" lines between braces. Without a '{' the type is left as it
// was. The loop ends at '}' or when no further word can be read.
void cTavik_TERRAIN::LoadTypeSlot(cLomar_PARSER& parser, sTavik_TERRAIN_TYPE& type) {
    if (!parser.SkipPast('{')) return;
    parser.Advance(1);
    char word[200];
    for (;;) {
        parser.SkipBlanks();
        while (parser.IsChar(';')) {
            parser.SkipLine();
            parser.SkipBlanks();
        }
        if (parser.IsChar('}') || !parser.ReadWord(word, sizeof(word))) break;
        switch (FindKeyword(word, TERRAIN_KEYWORDS)) {
        case KeywordCode("name"):
            parser.ReadString(type.name, sizeof(type.name));
            break;
        case KeywordCode("text"): {
            char file[200] = {};
            if (!parser.ReadString(file, sizeof(file))) break;
            const int levels = parser.GetInt();
            // The old texture is released before the new one is loaded, so a section naming
            // Texture twice keeps only the last one.
            environment::ReleaseSharedTexture(type.texture);
            // A mip count of 0 asks for a single level, and any other number uses flags 0.
            type.texture = environment::LoadSharedTexture(file, levels == 0 ? TEXFLAG_SINGLE_LEVEL : 0);
            if (type.texture == -1) FatalError("", 0, "Failed to create terrain texture from file: '%s'", file);
            break;
        }
        case KeywordCode("tile"):
            type.tiling = parser.GetFloat();
            break;
        case KeywordCode("base"):
            // BaseIndex shares the "base" code with the BASE section word, so this case also
            // catches it. The value is read as a float.
            type.baseIndex = parser.GetFloat();
            break;
        case KeywordCode("lvel"): {
            const int level = parser.GetInt();
            // Only levels 0 to 2 are stored; any other value shows an error and keeps the previous
            // level.
            if (level >= 0 && level <= 2)
                type.level = level;
            else
                ErrorBox("", 0, "Invalid terrain type level: %d", level);
            break;
        }
        default:
            break;
        }
    }
}

bool cTavik_TERRAIN::ReloadTerrainTypes() {
    // Each texture is set to -1 after release so that LoadTypeSlot's own release of the old
    // texture does not free it a second time. Types the file never names also stay at -1.
    for (sTavik_TERRAIN_TYPE& type : types) {
        environment::ReleaseSharedTexture(type.texture);
        type.texture = -1;
    }
    LoadDebugTextures();
    return LoadTerrainTypes("terrain_types.txt");
}

// Missing keys keep their earlier values, yet the table is rebuilt and flagged as changed in every
// case.
void cTavik_TERRAIN::LoadLightParameters() {
    cLomar_PARSER parser("terrain_param.txt");
    char word[200];
    while (!parser.AtEnd()) {
        while (parser.IsChar(';')) parser.SkipLine();
        if (!parser.ReadWord(word, sizeof(word))) break;
        switch (FindKeyword(word, TERRAIN_KEYWORDS)) {
        case KeywordCode("lift"):
            lightRange = parser.GetFloat();
            break;
        case KeywordCode("liml"):
            lightMaximum = parser.GetFloat();
            break;
        case KeywordCode("limx"):
            lightMinimum = parser.GetFloat();
            break;
        default:
            break;
        }
        if (!parser.NextWord()) break;
    }
    BuildLightTable();
    lightTableChanged = true;
}

void cTavik_TERRAIN::BuildLightTable() {
    for (int i = 0; i < TERRAIN_LIGHT_TABLE_SIZE; ++i) {
        const double b = (i - 250) * double(0.004f);  // the step is single precision; products in double
        // b runs from -1 at i = 0 through 0 at i = 250 to 1 at i = 500. At the centre this gives
        // 255 * max, and at both ends 255 * min. For example, with min 0.2 and max 0.8, i = 375
        // has b = 0.5, so 0.2 + 0.875 * 0.6 = 0.725, times 255 = 184.875.
        const double value = 255.0 * (lightMinimum + (1.0 - std::fabs(b * b * b)) * (lightMaximum - lightMinimum));
        // Clamped to 0..255 and then truncated, so 184.875 is stored as 184. A non-finite value,
        // such as one from non-finite parameters, stores 0.
        lightTable[i] = uint8_t(std::isfinite(value) ? std::fmin(std::fmax(value, 0.0), 255.0) : 0.0);
    }
}
