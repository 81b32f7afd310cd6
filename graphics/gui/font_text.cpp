// Measuring texts and laying them out as quads.
#include <cstdint>

#include "graphics/gui/control.h"
#include "graphics/gui/font.h"
#include "graphics/gui/quad_writer.h"

namespace {

// Measures and lays out UTF-16 text as glyph quads. GetTextWidth adds up glyph advances until the
// first '|' or the terminator. DrawText makes two passes. The first sums the advance of every line
// and counts the quads needed on each font page. The second gets one quad list per page through
// the control, places each glyph and starts a new line at each '|'. A space advances by this share
// of the size (6 pixels at size 20) and draws nothing. A character without a glyph is skipped and
// does not advance.
constexpr float kSpaceWidth = 0.3f;  // of the text size

// Lead and trail are gaps before and after the drawn width, all in units of the size; lead 0.1,
// width 0.5 and trail 0.1 at size 20 give an advance of 14.
float Advance(const sTavik_GLYPH& glyph, float size) { return size * (glyph.lead + glyph.width + glyph.trail); }

}  // namespace

float cTavik_FONT::GetTextWidth(const char16_t* text, float size) const {
    if (text == nullptr) return 0.0f;
    float width = 0.0f;
    // Stops at '|', so only the first line of a multi-line text is measured.
    for (; *text != 0 && *text != u'|'; ++text) {
        if (*text == u' ') {
            width += kSpaceWidth * size;
        } else if (const sTavik_GLYPH* glyph = FindGlyph(*text)) {
            width += Advance(*glyph, size);
        }
    }
    return width;
}

void cTavik_FONT::DrawText(cTavik_CONTROL* control, const cLomar_RECT& rect, const char16_t* text, float size,
                           uint32_t color, int alignment, bool centreVertically) const {
    if (text == nullptr) return;
    // Measuring pass: the advance of all lines together and the quads of each page.
    float total = 0.0f;
    uint32_t quads[FONT_PAGE_COUNT] = {};
    for (const char16_t* c = text; *c != 0; ++c) {
        if (*c == u' ') {
            total += kSpaceWidth * size;
        } else if (*c == u'|') {
            continue;
        } else if (const sTavik_GLYPH* glyph = FindGlyph(*c)) {
            total += Advance(*glyph, size);
            // Quads are counted per page because each page has its own material and so needs its
            // own list.
            ++quads[glyph->page];
        }
    }
    // One list per page, each filled through its own copy of the batch's writer.
    cTavik_QUAD_WRITER writers[FONT_PAGE_COUNT];
    bool usable[FONT_PAGE_COUNT] = {};
    for (int page = 0; page < FONT_PAGE_COUNT; ++page) {
        if (quads[page] == 0) continue;
        // Each quad needs four vertices and six indices.
        int32_t key = control->AllocQuads(pageMaterials[page], quads[page] * 4, quads[page] * 6);
        cTavik_QUAD_WRITER* writer = control->LockQuadList(key);
        if (writer == nullptr) continue;
        // The list is unlocked right after this copy is made, and the layout pass below writes
        // through the copies.
        writers[page].Copy(*writer);
        usable[page] = true;
        control->UnlockQuads();
    }
    float startX = rect.x;
    // Alignment 1 right-aligns using the summed advance of all lines, so every line of a
    // multi-line text shifts by the same amount; x 0, width 200 and total 50 give a startX of 149.
    if (alignment == 1) startX = rect.x + rect.width - 1.0f - total;
    // Alignment 2 centres; with the same numbers startX is (200 - 50) / 2 = 75.
    if (alignment == 2) startX = rect.x + (rect.width - total) / 2.0f;
    float x = startX;
    // Only the first line is centred vertically; later lines continue downward from it.
    float y = centreVertically ? rect.y + rect.height / 2.0f - size / 2.0f : rect.y;
    for (const char16_t* c = text; *c != 0; ++c) {
        if (*c == u' ') {
            x += kSpaceWidth * size;
        } else if (*c == u'|') {
            y += size;
            x = startX;
        } else if (const sTavik_GLYPH* glyph = FindGlyph(*c)) {
            float quadX = x + size * glyph->lead, quadWidth = size * glyph->width;
            // A glyph whose page got no list still advances x, so the text after it keeps its
            // place.
            if (usable[glyph->page])
                writers[glyph->page].AddQuad(quadX, y, quadWidth, size, glyph->u0, glyph->v0, glyph->u0 + glyph->du,
                                             glyph->v0 + glyph->dv, color);
            x = quadX + quadWidth + size * glyph->trail;
        }
    }
}
