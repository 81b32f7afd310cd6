#pragma once
#include <cstdint>
#include <memory>

#include "foundation/base/rect.h"

class cTavik_CONTROL;

constexpr int FONT_PAGE_COUNT = 20;
constexpr uint16_t FONT_NO_GLYPH = 0xFFFF;

// One character of a font: its place on its page and its advance, in units of the text size.
struct sTavik_GLYPH {
    float u0, v0;  // top-left texture coordinates on the page
    float du, dv;  // extent on the page
    int32_t page;  // 0..19
    float lead, trail, width;
};

// Bitmap font read from a description file ("Number", "CharRange", one "Char" line per glyph);
// its pages are the textures <file base name><page as %02d> of the engine's texture directory.
// A missing file, a page outside 0..19 or a missing engine is fatal.
class cTavik_FONT {
public:
    explicit cTavik_FONT(const char* fileName);
    ~cTavik_FONT();
    cTavik_FONT(const cTavik_FONT&) = delete;
    cTavik_FONT& operator=(const cTavik_FONT&) = delete;

    // Reads the description (no pages); the number of pages it names (at least 1).
    int ReadDescription(const char* fileName);
    // Glyph array of the low 16 bits of glyphCount and an index table of last - first + 1 entries,
    // all without glyph. False, nothing kept, for last < first or first/last outside 0..65535.
    bool SetCharRange(int glyphCount, int first, int last);

    int GetPageCount() const { return pageCount; }
    int GetPageMaterial(int n) const;  // -1 outside 0..19
    // The glyph of the character; null without one.
    const sTavik_GLYPH* FindGlyph(char16_t character) const;
    // Width of the first line of the text (up to '|') at the size, pixels; 0 for null.
    float GetTextWidth(const char16_t* text, float size) const;
    // Lays the text out as quads in the control's quad lists, one list per page; rect in the
    // coordinates of the control's batch. Alignment 0 left, 1 right, 2 centre.
    void DrawText(cTavik_CONTROL* control, const cLomar_RECT& rect, const char16_t* text, float size, uint32_t color,
                  int alignment, bool centreVertically) const;

private:
    void Clear();
    void ReadChar(class cLomar_PARSER& lexer, const char* fileName, int& highestPage);
    void LoadPages(const char* fileName, int highestPage);

    uint16_t first = 0, last = 0;
    std::unique_ptr<uint16_t[]> index;  // last - first + 1 entries
    uint16_t glyphCount = 0;
    std::unique_ptr<sTavik_GLYPH[]> glyphs;  // glyphCount records
    int32_t pageMaterials[FONT_PAGE_COUNT];
    int32_t pageCount = 0;
    uint32_t storedGlyphs = 0;   // glyphs read so far
    int32_t declaredGlyphs = 0;  // the "Number" value
};
