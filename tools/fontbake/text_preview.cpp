/*
 * Draws text with a baked font onto a canvas, laid out as the GUI does, and builds a preview sheet
 * of sample lines at several sizes.
 */
#include "tools/fontbake/text_preview.h"

#include "tools/art2d/png_file.h"
#include "tools/art2d/textured_quad.h"

namespace fontbake {

namespace {

// Linear search that returns the first glyph of that character, or null.
const BakedGlyph* FindGlyph(const BakedFont& font, char32_t c) {
    for (const BakedGlyph& g : font.glyphs) {
        if (g.character == c) {
            return &g;
        }
    }
    return nullptr;
}

}  // namespace

void DrawBakedText(art2d::Canvas& canvas, const BakedFont& font, float x, float y, float size, std::u32string_view text,
                   const art2d::Rgba& colour) {
    for (char32_t c : text) {
        // A space needs no glyph; it only moves the pen.
        if (c == U' ') {
            x += 0.3f * size;
            continue;
        }
        const BakedGlyph* g = FindGlyph(font, c);
        // A character the font lacks is skipped without moving the pen.
        if (!g) {
            continue;
        }
        const art2d::Box quad{x + size * g->lead, y, size * g->width, size};
        art2d::DrawTexturedQuad(canvas, quad, font.page, {g->u0, g->v0, g->u1, g->v1}, colour);
        // The next pen is the quad's right edge plus trail, so x advances by size times (lead +
        // width + trail).
        x = quad.x + quad.w + size * g->trail;
    }
}

art2d::Canvas MakeSampleSheet(const BakedFont& font, const float* sizes, int sizeCount) {
    static const char32_t* const lines[] = {
        U"Level complete! Bonus 1250 – Time 2:45",
        U"Schöne Grüße: Äpfel, Öl, Übermut, Straße",
        U"Élan, garçon, cœur, « déjà », Œuvre",
        U"¿Año? ¡Señor! Niño – Perché è così… 100 €",
    };
    float height = 8;
    for (int i = 0; i < sizeCount; ++i) {
        // Each line takes 1.1 times its size; for sizes 18, 16, 15 and 12 this gives 8 + 67.1,
        // truncated to 75, plus 8, so the sheet is 83 pixels tall.
        height += sizes[i] * 1.1f;
    }
    art2d::Canvas sheet(1024, static_cast<int>(height) + 8);
    float y = 8;
    for (int i = 0; i < sizeCount; ++i) {
        // Lines cycle through the four samples, so a fifth size repeats the first line.
        DrawBakedText(sheet, font, 8, y, sizes[i], lines[i % 4], art2d::Rgba::Bytes(255, 240, 214));
        y += sizes[i] * 1.1f;
    }
    return art2d::OverBackdrop(sheet);
}

}  // namespace fontbake
