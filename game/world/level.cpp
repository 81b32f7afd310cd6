// The level's tables: element types from the definition file, clearing, and the instance table.
#include "game/world/level.h"

#include "foundation/base/errors.h"
#include "foundation/base/parser.h"
#include "game/world/element_keywords.h"

namespace {
constexpr int WORD_SIZE = 256;  // keywords: at most 255 characters
}

cLEVEL::cLEVEL()
    : types(std::make_unique<sELEMENT_TYPE[]>(MAX_ELEMENT_TYPES)),
      instances(std::make_unique<sELEMENT_INSTANCE[]>(MAX_ELEMENT_INSTANCES)),
      sectors(std::make_unique<sSECTOR[]>(MAX_SECTORS)) {
    ClearSectors();
}

cLEVEL::~cLEVEL() { Clear(); }

// Clear runs first, so a reload releases every earlier instance and type and parsing always starts
// from an empty type table.
bool cLEVEL::LoadElementTypes(const char* fileName) {
    cLomar_PARSER lexer(fileName);
    Clear();
    int current = 0;
    char word[WORD_SIZE];
    while (lexer.ReadWord(word, WORD_SIZE)) {
        // Each word read is looked up in the element keyword table; any code other than
        // ELEMENT_KEYWORD is handed to the type started last, which then reads its own arguments
        // from the lexer.
        const int32_t code = FindKeyword(word, ElementKeywordTable());
        if (code != ELEMENT_KEYWORD) {
            types[current].ParseKeyword(lexer, code, *this);
            continue;
        }
        // The limit is checked before a new slot is used, so a file with one type more than
        // MAX_ELEMENT_TYPES stops with a fatal error.
        if (typeCount >= MAX_ELEMENT_TYPES) FatalError(__FILE__, __LINE__, "Too many objects");
        // current stays equal to typeCount before the increment: on the third ELEMENT keyword
        // typeCount is 2, so current goes from 1 to 2.
        current = typeCount == 0 ? 0 : current + 1;
        char name[WORD_SIZE] = {};
        lexer.ReadString(name, WORD_SIZE);
        types[current].Init(name);
        ++typeCount;
    }
    // ReadWord has stopped by now; anything except blanks left in the file is a character the word
    // reader could not take.
    lexer.SkipBlanks();
    if (!lexer.AtEnd()) {
        FatalError(__FILE__, __LINE__, "Unexpected character in '%s' at line %d", fileName, lexer.GetLine());
    }
    // Resources are loaded only after the whole file is parsed; the first failure returns false
    // and the types after it stay unloaded.
    for (uint32_t i = 0; i < typeCount; ++i) {
        if (!types[i].LoadResources()) return false;
    }
    return true;
}

int cLEVEL::FindTypeByName(const char* name) const {
    // A linear scan in table order, so when two types match the name the lower index is returned.
    for (uint32_t i = 0; i < typeCount; ++i) {
        if (ElementNamesEqual(types[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

void cLEVEL::ClearInstances() {
    // The selection is dropped along with the records, because its indices would point at released
    // slots.
    for (uint32_t i = 0; i < instanceCount; ++i) instances[i].Release();
    instanceCount = 0;
    selectionCount = 0;
    ClearSectors();
}

void cLEVEL::FreeAllPaths() {
    for (auto& path : paths) path.reset();
}

// Instances are released before the types because each instance points into the type table.
bool cLEVEL::Clear() {
    ClearInstances();
    for (uint32_t i = 0; i < typeCount; ++i) types[i].Release();
    typeCount = 0;
    currentType = 0;
    FreeAllPaths();
    return true;
}

void cLEVEL::SetEditorMode(bool on) {
    editorMode = on;
    // A rebuild is needed because SORT_STATIC instances go to the moving list in editor mode and
    // to the grid otherwise.
    BuildSectors();
}

void cLEVEL::CountBonuses() {
    // Collected counts are reset along with the totals, so a recount also restarts collection
    // progress.
    for (int k = 0; k < BONUS_KINDS; ++k) bonusTotals[k] = bonusCollected[k] = 0;
    for (uint32_t i = 0; i < instanceCount; ++i) {
        const sELEMENT_TYPE* type = instances[i].type;
        if (type == nullptr || type->kind != ELEMENT_BONUS) continue;
        // The bonus kind is the type's first misc index; kinds outside 0..BONUS_KINDS-1 are not
        // counted.
        const int kind = type->GetMiscIndex(0);
        if (kind >= 0 && kind < BONUS_KINDS) ++bonusTotals[kind];
    }
}

void cLEVEL::AddBonusCollected(int kind) {
    if (kind >= 0 && kind < BONUS_KINDS) ++bonusCollected[kind];
}
