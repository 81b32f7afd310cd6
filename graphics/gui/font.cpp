// Reading a font description file and loading its page textures.
#include "graphics/gui/font.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/base/errors.h"
#include "foundation/base/keyword.h"
#include "foundation/base/parser.h"
#include "graphics/engine/base_name.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/render_pattern.h"
#include "graphics/gui/gui_lexing.h"

namespace {

const sLomar_KEYWORD kFontKeywords[] = {
    {KeywordCode("coun"), "Number"},
    {KeywordCode("clcf"), "CharRange"},
    {KeywordCode("char"), "Char"},
    {KEYWORD_END, "end"},
};

}  // namespace

cTavik_FONT::cTavik_FONT(const char* fileName) {
    // Clear runs first so every page material starts at -1. ReadDescription then sizes and fills
    // the glyph tables and names the pages that LoadPages loads.
    Clear();
    int highestPage = ReadDescription(fileName);
    LoadPages(fileName, highestPage);
}

cTavik_FONT::~cTavik_FONT() { Clear(); }

void cTavik_FONT::Clear() {
    index.reset();
    glyphs.reset();
    first = last = glyphCount = 0;
    std::fill(pageMaterials, pageMaterials + FONT_PAGE_COUNT, -1);
    pageCount = 0;
    storedGlyphs = 0;
    declaredGlyphs = 0;
}

bool cTavik_FONT::SetCharRange(int count, int firstChar, int lastChar) {
    if (firstChar < 0 || lastChar > 0xFFFF || lastChar < firstChar) return false;
    // Only the low 16 bits of the count are kept, so 70000 gives 4464 glyph slots. A range of
    // 32..126 gives 95 index entries.
    glyphCount = uint16_t(count & 0xFFFF);
    glyphs = std::make_unique<sTavik_GLYPH[]>(glyphCount);
    index = std::make_unique<uint16_t[]>(size_t(lastChar - firstChar) + 1);
    std::fill(index.get(), index.get() + (lastChar - firstChar) + 1, FONT_NO_GLYPH);
    first = uint16_t(firstChar);
    last = uint16_t(lastChar);
    // A later CharRange replaces both tables and starts storing again from slot 0.
    storedGlyphs = 0;
    return true;
}

int cTavik_FONT::ReadDescription(const char* fileName) {
    cLomar_PARSER lexer(fileName);
    // This starts at 1 so page 0 is loaded even when no Char line is read.
    int highestPage = 1;
    char word[200];
    while (lexer.NextWord()) {
        lexer.StepBack();
        if (!ReadWordOrSkip(lexer, word, sizeof(word))) continue;
        switch (FindKeyword(word, kFontKeywords)) {
        case KeywordCode("coun"):
            // Number must come before CharRange, because SetCharRange sizes the glyph array from
            // declaredGlyphs as it stands at that moment.
            lexer.ReadInt(declaredGlyphs);
            break;
        case KeywordCode("clcf"): {
            int firstChar = lexer.GetInt();
            int lastChar = lexer.GetInt();
            // A rejected range keeps whatever tables were there before.
            SetCharRange(declaredGlyphs, firstChar, lastChar);
            break;
        }
        case KeywordCode("char"):
            ReadChar(lexer, fileName, highestPage);
            break;
        default:
            lexer.SkipLine();
            break;
        }
    }
    return highestPage;
}

// One "Char" line. Lines that cannot be stored (no range yet, a character outside it, unreadable
// numbers, more glyphs than the array holds) are dropped.
void cTavik_FONT::ReadChar(cLomar_PARSER& lexer, const char* fileName, int& highestPage) {
    int page = 0;
    if (!lexer.ReadInt(page)) return;
    // The page is checked before anything else on the line is read, and a page out of range is
    // fatal.
    if (page < 0 || page >= FONT_PAGE_COUNT) FatalError(__FILE__, __LINE__, "Too many textures in font: %s", fileName);
    int character = 0;
    float values[7];
    bool readable = lexer.ReadInt(character);
    for (float& value : values) readable = readable && lexer.ReadFloat(value);
    if (!readable || index == nullptr || character < first || character > last) return;
    // Both the array size and the declared count cap the glyphs, and a negative Number allows
    // none.
    if (storedGlyphs >= glyphCount || storedGlyphs >= uint32_t(std::max(declaredGlyphs, 0))) return;
    sTavik_GLYPH& glyph = glyphs[storedGlyphs];
    // The file gives left, top, right and bottom, then lead, width and trail: u from 0.10 to 0.15
    // gives du 0.05.
    glyph = {values[0], values[1], values[2] - values[0], values[3] - values[1], page, values[4], values[6], values[5]};
    // The index maps the character to its slot, in the order the lines were read.
    index[character - first] = uint16_t(storedGlyphs);
    ++storedGlyphs;
    highestPage = std::max(highestPage, page + 1);
}

void cTavik_FONT::LoadPages(const char* fileName, int highestPage) {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    if (engine == nullptr) FatalError(__FILE__, __LINE__, "Engine not initialized (font)");
    char baseName[TEXTURE_NAME_LENGTH];
    CopyBaseName(fileName, baseName, sizeof(baseName), BASE_NAME_TO_LAST_DOT);
    for (int page = 0; page < std::min(highestPage, FONT_PAGE_COUNT); ++page) {
        char names[4][128] = {};
        // The base name is cut to 120 characters and followed by the page as two digits, so page 3
        // of base "big" is "big03". Only names[0] is filled.
        std::snprintf(names[0], sizeof(names[0]), "%.120s%02u", baseName, unsigned(page) % 100u);
        engine->LoadTexture(names[0], TEXFLAG_SINGLE_LEVEL | TEXFLAG_CLAMP);
        pageMaterials[page] = engine->CreateDefaultMaterial(DEFAULT_PATTERN_ALPHA, names);
        // Only pages whose material was created are counted; the others stay -1.
        if (pageMaterials[page] != -1) ++pageCount;
    }
}

int cTavik_FONT::GetPageMaterial(int n) const { return n >= 0 && n < FONT_PAGE_COUNT ? pageMaterials[n] : -1; }

const sTavik_GLYPH* cTavik_FONT::FindGlyph(char16_t character) const {
    if (index == nullptr || character < first || character > last) return nullptr;
    uint16_t entry = index[character - first];
    // Slots past glyphCount are treated as missing too.
    return entry == FONT_NO_GLYPH || entry >= glyphCount ? nullptr : &glyphs[entry];
}
