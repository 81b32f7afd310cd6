#include "tools/fontbake/glyph_page.h"

#include <algorithm>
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

constexpr float OUTLINE_ALPHA = 0.7f;  // opacity of the dark rim at full coverage

// Coverage of the glyph bitmap at (x, y), 0 outside it.
float CoverageAt(const art2d::GlyphImage& glyph, int x, int y) {
    if (x < 0 || y < 0 || x >= glyph.width || y >= glyph.height) {
        return 0.0f;
    }
    return static_cast<float>(glyph.At(x, y)) / 255.0f;
}

// Strongest coverage within `radius` texels of (x, y), fading over the last texel.
float RimAt(const art2d::GlyphImage& glyph, int x, int y, int radius) {
    float rim = 0.0f;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const float weight = std::clamp(
                static_cast<float>(radius) + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)), 0.0f,
                1.0f);
            rim = std::max(rim, weight * CoverageAt(glyph, x + dx, y + dy));
        }
    }
    return rim;
}

// Writes the glyph into its slot: white with coverage alpha over a dark rim `outline` texels wide
// (none for 0). Rows that fall outside the cell are counted.
void CopyGlyph(const art2d::GlyphImage& glyph, int slotX, int slotY, int cell, int baseline, int outline,
               BakedFont& baked) {
    const int top = baseline - glyph.top;  // cell row of the bitmap's first row
    baked.clippedRows += std::max(0, -top) + std::max(0, top + glyph.height - cell);
    for (int row = 0; row < cell; ++row) {
        for (int column = 0; column < glyph.width + 2 * outline; ++column) {
            const int x = column - outline;
            const int y = row - top;
            const float fill = CoverageAt(glyph, x, y);
            const float rim = outline > 0 ? RimAt(glyph, x, y, outline) * OUTLINE_ALPHA : 0.0f;
            const float alpha = fill + rim * (1.0f - fill);
            if (alpha > 0.0f) {
                const float white = fill / alpha;
                baked.page.Set(slotX + PAD + column, slotY + row, {white, white, white, alpha});
            }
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
        const int slotWidth = glyph.width + 2 * (font.outline + PAD);
        int slotX = 0;
        int slotY = 0;
        if (!packer.Place(slotWidth, slotX, slotY)) {
            error = font.name + ": the page is too small from " + CodeName(c) + " on";
            return false;
        }
        CopyGlyph(glyph, slotX, slotY, font.cell, baseline, font.outline, baked);
        BakedGlyph out;
        out.character = c;
        out.u0 = static_cast<float>(slotX) / static_cast<float>(font.pageWidth);
        out.v0 = static_cast<float>(slotY) / static_cast<float>(font.pageHeight);
        out.u1 = static_cast<float>(slotX + slotWidth) / static_cast<float>(font.pageWidth);
        out.v1 = static_cast<float>(slotY + font.cell) / static_cast<float>(font.pageHeight);
        out.lead = static_cast<float>(glyph.left - font.outline - PAD) / cell;
        out.width = static_cast<float>(slotWidth) / cell;
        out.trail = (glyph.advance - static_cast<float>(glyph.left + glyph.width + font.outline + PAD)) / cell;
        baked.glyphs.push_back(out);
    }
    return true;
}

}  // namespace fontbake
