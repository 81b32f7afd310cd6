#include "tools/fontbake/glyph_page.h"

#include <cmath>
#include <cstdio>

namespace fontbake {

namespace {

constexpr int PAD = 1;      // transparent texels left and right of each glyph
constexpr int ROW_GAP = 2;  // transparent texels between two rows of cells

// Shelf packing of glyph slots into rows one cell high.
struct Packer {
    int pageWidth;
    int pageHeight;
    int cell;
    int x = 1;
    int y = 1;

    // Top-left corner of a slot of that width; false when the page is full.
    bool Place(int width, int& slotX, int& slotY) {
        if (x + width + 1 > pageWidth) {
            x = 1;
            y += cell + ROW_GAP;
        }
        if (width + 2 > pageWidth || y + cell + 1 > pageHeight) {
            return false;
        }
        slotX = x;
        slotY = y;
        x += width + 1;
        return true;
    }
};

// Copies the bitmap into its slot as white with coverage alpha; counts rows outside the cell.
void CopyGlyph(const art2d::GlyphImage& glyph, int slotX, int slotY, int cell, int baseline, BakedFont& baked) {
    for (int row = 0; row < glyph.height; ++row) {
        const int cellRow = baseline - glyph.top + row;
        if (cellRow < 0 || cellRow >= cell) {
            ++baked.clippedRows;
            continue;
        }
        for (int column = 0; column < glyph.width; ++column) {
            const float alpha = static_cast<float>(glyph.At(column, row)) / 255.0f;
            baked.page.Set(slotX + PAD + column, slotY + cellRow, {1.0f, 1.0f, 1.0f, alpha});
        }
    }
}

std::string CodeName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

}  // namespace

bool BakeFont(art2d::FontFace& face, const FontSpec& font, const FontSource& source, BakedFont& baked,
              std::string& error) {
    const float lineEm = source.ascent + source.descent;
    const int em = static_cast<int>(std::lround(static_cast<float>(font.cell) / lineEm));
    const int baseline = static_cast<int>(std::lround(static_cast<float>(font.cell) * source.ascent / lineEm));
    if (!face.SetPixelSize(em)) {
        error = font.name + ": cannot set the size " + std::to_string(em);
        return false;
    }
    baked = BakedFont{};
    baked.page = art2d::Canvas(font.pageWidth, font.pageHeight);
    Packer packer{font.pageWidth, font.pageHeight, font.cell};
    const float cell = static_cast<float>(font.cell);
    for (char32_t c : source.characters) {
        art2d::GlyphImage glyph;
        if (!face.Render(c, glyph)) {
            error = font.name + ": " + font.file + " has no glyph " + CodeName(c);
            return false;
        }
        const int slotWidth = glyph.width + 2 * PAD;
        int slotX = 0;
        int slotY = 0;
        if (!packer.Place(slotWidth, slotX, slotY)) {
            error = font.name + ": the page is too small from " + CodeName(c) + " on";
            return false;
        }
        CopyGlyph(glyph, slotX, slotY, font.cell, baseline, baked);
        BakedGlyph out;
        out.character = c;
        out.u0 = static_cast<float>(slotX) / static_cast<float>(font.pageWidth);
        out.v0 = static_cast<float>(slotY) / static_cast<float>(font.pageHeight);
        out.u1 = static_cast<float>(slotX + slotWidth) / static_cast<float>(font.pageWidth);
        out.v1 = static_cast<float>(slotY + font.cell) / static_cast<float>(font.pageHeight);
        out.lead = static_cast<float>(glyph.left - PAD) / cell;
        out.width = static_cast<float>(slotWidth) / cell;
        out.trail = (glyph.advance - static_cast<float>(glyph.left + glyph.width + PAD)) / cell;
        baked.glyphs.push_back(out);
    }
    return true;
}

}  // namespace fontbake
