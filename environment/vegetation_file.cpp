// "vegetation.txt": sections [GLOBALS], [TEXTURES_MASKED], [PLANT], [OBJECT] and [PLANT_GROUP],
// each a body in braces of one key and its values per line.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "environment/vegetation.h"
#include "foundation/base/errors.h"
#include "foundation/base/file.h"
#include "foundation/base/keyword.h"
#include "foundation/base/parser.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/mesh_instance.h"
#include "graphics/engine/texture.h"

namespace {

// A bracketed name not in this table is skipped up to the next "[".
const sLomar_KEYWORD SECTIONS[] = {
    {KeywordCode("glob"), "GLOBALS"},
    {KeywordCode("texm"), "TEXTURES_MASKED"},
    {KeywordCode("plnt"), "PLANT"},
    {KeywordCode("objt"), "OBJECT"},
    {KEYWORD_END, ""},
};
// One table serves every section, and each reader acts only on the keys it handles.
const sLomar_KEYWORD KEYS[] = {
    {KeywordCode("odir"), "ObjectDirectory"}, {KeywordCode("file"), "File"},  {KeywordCode("name"), "Name"},
    {KeywordCode("pixl"), "Pixel"},           {KeywordCode("scal"), "Scale"}, {KeywordCode("chld"), "Child"},
    {KeywordCode("objc"), "Object"},          {KeywordCode("shap"), "Shape"}, {KEYWORD_END, ""},
};

// Reads up to 255 characters, then cuts them to the field. For example, a 100-character name in a
// 64-byte field keeps 63 characters plus the terminator. A failed read leaves the field unchanged.
template <size_t N>
void ReadQuoted(cLomar_PARSER& parser, char (&out)[N]) {
    char text[256] = {};
    if (!parser.ReadString(text, sizeof(text))) return;
    const size_t length = strnlen(text, N - 1);  // cut to the field, terminator kept
    std::memcpy(out, text, length);
    out[length] = '\0';
}

}  // namespace

// Scans for "[", reads the section name up to "]" and hands the body to its reader. Prototypes
// accumulate across calls, since no slot is cleared here.
void cTavik_VEGETATION::LoadPlantFile(const char* fileName) {
    if (!fileName || !FileExists(fileName)) {
        ErrorBox("", 0, "Failed to load plant file '%s'", fileName ? fileName : "");
        return;
    }
    cLomar_PARSER parser(fileName);
    char section[128];
    while (parser.FindString("[")) {
        parser.Advance(1);
        // Ends the scan when no name can be read or no "]" follows it.
        if (!parser.ReadWord(section, sizeof(section)) || !parser.SkipPast(']')) break;
        switch (FindKeyword(section, SECTIONS)) {
        case KeywordCode("glob"):
            ReadGlobals(parser);
            break;
        case KeywordCode("texm"):
            ReadMaskedTextures(parser);
            break;
        case KeywordCode("plnt"):
            ReadPlant(parser);
            break;
        case KeywordCode("objt"):
            ReadObject(parser);
            break;
        default:
            break;  // skipped up to the next "["
        }
    }
    // Runs once after every section is read, so a child may name a plant declared later in the
    // file.
    ResolveChildren();
}

// Steps past the "{" that opens a body; false when the section has none before the next "[".
bool cTavik_VEGETATION::OpenBody(cLomar_PARSER& parser) {
    parser.SkipBlanks();
    // Nothing is consumed, so the caller's search for "[" resumes from here.
    if (!parser.IsChar('{')) return false;
    return parser.Advance(1);
}

// The next key of a body; false at "}" or when no word can be read.
bool cTavik_VEGETATION::NextKey(cLomar_PARSER& parser, char* word, int size) {
    parser.SkipBlanks();
    if (parser.IsChar('}') || parser.AtEnd()) {
        // Consuming "}" lets the next search for "[" start after the body.
        if (parser.IsChar('}')) parser.Advance(1);
        return false;
    }
    return parser.ReadWord(word, size);
}

// Only ObjectDirectory is used. Mesh paths are built as each OBJECT section is read, so GLOBALS
// must come before them.
void cTavik_VEGETATION::ReadGlobals(cLomar_PARSER& parser) {
    if (!OpenBody(parser)) return;
    char key[200];
    while (NextKey(parser, key, sizeof(key))) {
        if (FindKeyword(key, KEYS) == KeywordCode("odir")) ReadQuoted(parser, objectDirectory);
        // One key per line: anything left on the line is dropped.
        parser.SkipLine();
    }
}

// Each File key gives a name and a level count, and a count below 1 loads a single level. The
// texture handle is not kept here.
void cTavik_VEGETATION::ReadMaskedTextures(cLomar_PARSER& parser) {
    if (!OpenBody(parser)) return;
    char key[200];
    while (NextKey(parser, key, sizeof(key))) {
        if (FindKeyword(key, KEYS) == KeywordCode("file")) {
            char name[200] = {};
            if (parser.ReadString(name, sizeof(name))) {
                const int levels = parser.GetInt();
                engine->LoadTexture(name, levels < 1 ? TEXFLAG_SINGLE_LEVEL : 0);
            }
        }
        parser.SkipLine();
    }
}

void cTavik_VEGETATION::ReadPlant(cLomar_PARSER& parser) {
    if (!OpenBody(parser)) return;
    // Keys overwrite these defaults, and a repeated key overwrites its earlier value, except
    // Child.
    sTavik_PLANT_TYPE plant{};
    std::strcpy(plant.name, "no name");
    plant.right = plant.bottom = plant.width = plant.height = 1.0f;
    char key[200];
    while (NextKey(parser, key, sizeof(key))) {
        switch (FindKeyword(key, KEYS)) {
        case KeywordCode("name"):
            ReadQuoted(parser, plant.name);
            break;
        case KeywordCode("pixl"): {
            const int x = parser.GetInt(), y = parser.GetInt(), w = parser.GetInt(), h = parser.GetInt();
            // Treats the atlas as 1024 pixels on a side. For example, 256 128 64 64 gives left
            // 0.25, top 0.125, right 0.3125 and bottom 0.1875.
            plant.left = float(x) / 1024.0f, plant.top = float(y) / 1024.0f;
            plant.right = plant.left + float(w) / 1024.0f, plant.bottom = plant.top + float(h) / 1024.0f;
            break;
        }
        case KeywordCode("scal"):
            plant.width = parser.GetFloat();
            plant.height = parser.GetFloat();
            break;
        case KeywordCode("chld"):
            // Fills the first empty name of the four; a fifth Child is read into no slot.
            for (char(&child)[64] : plant.childNames) {
                if (child[0]) continue;
                ReadQuoted(parser, child);
                break;
            }
            break;
        default:
            break;
        }
        parser.SkipLine();
    }
    // A body without keys still adds a plant named "no name".
    AddPlant(plant);
}

// A name already used, compared without case, is refused with an error. Otherwise the first unused
// slot takes the plant, and when all 50 are full an error is shown.
void cTavik_VEGETATION::AddPlant(const sTavik_PLANT_TYPE& plant) {
    for (const sTavik_PLANT_TYPE& other : plants) {
        if (other.used && strcasecmp(other.name, plant.name) == 0) {
            ErrorBox("", 0, "Name of plant prototype already taken: '%s'", plant.name);
            return;
        }
    }
    for (sTavik_PLANT_TYPE& slot : plants) {
        if (slot.used) continue;
        slot = plant;
        slot.used = true;
        return;
    }
    ErrorBox("", 0, "Can't add plant prototype: '%s'", plant.name);
}

void cTavik_VEGETATION::ReadObject(cLomar_PARSER& parser) {
    if (!OpenBody(parser)) return;
    sTavik_OBJECT_TYPE object{};
    std::strcpy(object.name, "no name");
    object.scale = 1.0f;
    object.shape[2] = object.shape[3] = 1.0f;
    // Captured when each mesh is loaded, so a Scale line placed after an Object line changes
    // object.scale but not that instance's scale.
    float scale = 1.0f;
    char key[200];
    while (NextKey(parser, key, sizeof(key))) {
        switch (FindKeyword(key, KEYS)) {
        case KeywordCode("name"):
            ReadQuoted(parser, object.name);
            break;
        case KeywordCode("scal"):
            scale = object.scale = parser.GetFloat();
            break;
        case KeywordCode("objc"): {
            const int k = parser.GetInt();
            char name[200] = {};
            // Skipped when the slot is outside 0..2, no name is read or the slot is already
            // loaded, so the first mesh for a slot wins.
            if (!parser.ReadString(name, sizeof(name)) || k < 0 || k > 2 || object.meshes[k]) break;
            char path[512];
            std::snprintf(path, sizeof(path), "%s%s", objectDirectory, name);
            object.meshes[k] = engine->LoadMesh(path, 0);
            // If the mesh fails to load, the slot's instance stays null.
            if (!object.meshes[k]) break;
            object.instances[k] = object.meshes[k]->CreateInstance();
            object.instances[k]->SetVisible(false);
            object.instances[k]->SetFlags(SOFLAG_NO_FOG, false);
            object.instances[k]->SetFlags(SOFLAG_LIGHTING, true);
            object.instances[k]->SetScale(scale);
            break;
        }
        case KeywordCode("shap"):
            for (float& value : object.shape) value = parser.GetFloat();
            object.shapeKind = parser.GetInt();
            break;
        default:
            break;
        }
        parser.SkipLine();
    }
    // Unlike plants, object names are not checked for duplicates.
    for (sTavik_OBJECT_TYPE& slot : objects) {
        if (slot.used) continue;
        slot = object;
        slot.used = true;
        return;
    }
    for (cTavik_MESH* mesh : object.meshes) delete mesh;  // no free slot: the object is dropped
}

// Each child slot defaults to the plant itself, and a named child takes the first used plant whose
// name matches without case. For example, plant 3 with one child matching plant 7 gets children 7,
// 3, 3, 3. An unmatched name also leaves the plant itself.
void cTavik_VEGETATION::ResolveChildren() {
    for (int p = 0; p < VEGETATION_PROTOTYPES; ++p) {
        if (!plants[p].used) continue;
        for (int c = 0; c < 4; ++c) {
            plants[p].children[c] = uint16_t(p);
            if (!plants[p].childNames[c][0]) continue;
            for (int q = 0; q < VEGETATION_PROTOTYPES; ++q) {
                if (plants[q].used && strcasecmp(plants[q].name, plants[p].childNames[c]) == 0) {
                    plants[p].children[c] = uint16_t(q);
                    break;
                }
            }
        }
    }
}
