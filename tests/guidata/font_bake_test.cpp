/*
 * Checks the font baking tool end to end: a text source is parsed into a FontSource, a TrueType
 * face is opened from a fixed system path, glyphs are baked onto one page canvas, and the
 * formatted description is read back with the engine's lexer. Bake chains these steps and reports
 * each failure through EXPECT, so a failed step still returns a BakedFont for later assertions to
 * catch. CoverageInside turns a glyph's texture coordinates into a pixel rectangle and sums its
 * alpha; the page tests use that sum to see that each area holds a shape.
 */
#include "tools/fontbake/font_description.h"
#include "tools/fontbake/font_source.h"
#include "tools/fontbake/glyph_page.h"

#include "foundation/base/parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

// Every test that bakes needs this font installed at this path.
const char* const DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// It uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void function; only the
// source's first font is baked.
fontbake::BakedFont Bake(const std::string& sourceText) {
    fontbake::FontSource source;
    std::string error;
    EXPECT_TRUE(fontbake::ParseFontSource(sourceText, source, error)) << error;
    auto face = art2d::FontFace::Open(DEJAVU_BOLD, error);
    EXPECT_TRUE(face) << error;
    fontbake::BakedFont baked;
    EXPECT_TRUE(face && fontbake::BakeFont(*face, source.fonts.at(0), source, baked, error)) << error;
    return baked;
}

// Coordinates are rounded to pixels, e.g. u0 0.25 on a 512-wide page gives column 128; the sum
// covers [x0, x1) by [y0, y1).
float CoverageInside(const art2d::Canvas& page, const fontbake::BakedGlyph& g) {
    float sum = 0;
    const int x0 = static_cast<int>(std::lround(g.u0 * static_cast<float>(page.Width())));
    const int x1 = static_cast<int>(std::lround(g.u1 * static_cast<float>(page.Width())));
    const int y0 = static_cast<int>(std::lround(g.v0 * static_cast<float>(page.Height())));
    const int y1 = static_cast<int>(std::lround(g.v1 * static_cast<float>(page.Height())));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) sum += page.At(x, y).a;
    }
    return sum;
}

// Ranges are inclusive and may mix hex and decimal. Each bad source is refused: a reversed range,
// the code 0x10000, the keyword glyphs, size 0, extra font numbers and a missing font line.
TEST(FontBake, SourceParsesRangesAndRefusesBadLines) {
    fontbake::FontSource source;
    std::string error;
    ASSERT_TRUE(fontbake::ParseFontSource("font f a.ttf 20 64 64\nchars 0x41-0x43 65 0x20AC\n", source, error));
    EXPECT_EQ(source.characters, (std::vector<char32_t>{0x41, 0x42, 0x43, 0x20AC}));
    for (const char* bad :
         {"font f a.ttf 0 64 64\nchars 65\n", "font f a.ttf 20 64 64\nchars 67-65\n",
          "font f a.ttf 20 64 64\nchars 0x10000\n", "font f a.ttf 20 64 64\nglyphs 65\n",
          "font f a.ttf 20 64 64 9\nchars 65\n", "font f a.ttf 20 64 64 2 1\nchars 65\n", "chars 65\n"}) {
        fontbake::FontSource refused;
        EXPECT_FALSE(fontbake::ParseFontSource(bad, refused, error)) << bad;
    }
}

// The description goes through the engine's lexer the way the GUI's font reader reads it:
// keywords, integers and plain decimals only.
TEST(FontBake, DescriptionReadsBackThroughTheLexer) {
    // The six characters 65-70 plus two single codes make 8 glyphs; CharRange holds the lowest and
    // highest codes, 65 and 0x20AC.
    const fontbake::BakedFont baked = Bake("font f x 40 256 256\nchars 65-70 0xE4 0x20AC\n");
    ASSERT_EQ(baked.glyphs.size(), 8u);
    std::ofstream("font_test.txt") << fontbake::FormatFontDescription(baked);

    cLomar_PARSER lexer("font_test.txt");
    char word[200];
    int number = 0, first = 0, last = 0;
    ASSERT_TRUE(lexer.ReadWord(word, sizeof word));
    EXPECT_STREQ(word, "Number");
    ASSERT_TRUE(lexer.ReadInt(number));
    EXPECT_EQ(number, 8);
    ASSERT_TRUE(lexer.ReadWord(word, sizeof word) && lexer.ReadInt(first) && lexer.ReadInt(last));
    EXPECT_STREQ(word, "CharRange");
    EXPECT_EQ(first, 65);
    EXPECT_EQ(last, 0x20AC);
    for (const fontbake::BakedGlyph& g : baked.glyphs) {
        int page = -1, character = 0;
        float values[7];
        ASSERT_TRUE(lexer.ReadWord(word, sizeof word) && lexer.ReadInt(page) && lexer.ReadInt(character));
        EXPECT_STREQ(word, "Char");
        EXPECT_EQ(page, 0);
        EXPECT_EQ(character, static_cast<int>(g.character));
        // Each Char line carries seven decimals in the order of expected below, matched to within
        // 1e-6.
        for (float& v : values) ASSERT_TRUE(lexer.ReadFloat(v)) << character;
        const float expected[7] = {g.u0, g.v0, g.u1, g.v1, g.lead, g.width, g.trail};
        for (int i = 0; i < 7; ++i) EXPECT_NEAR(values[i], expected[i], 1e-6) << character << " value " << i;
    }
}

// Each glyph's area is one cell high, lies on the page, overlaps no other, holds its shape (white,
// with a dark rim), and lead + width + trail is the character's advance; bilinear sampling at an
// area's edge reads no neighbour because the border texels are clear.
TEST(FontBake, GlyphAreasAreSeparateCellsWithTheirAdvance) {
    const fontbake::BakedFont baked = Bake("font f x 56 512 512 2\nchars 33-126 0xC4 0xE9 0x20AC\n");
    // Each area is one cell high, 56 / 512 = 0.109375 of the page.
    const float cell = 56.0f / 512.0f;
    for (size_t i = 0; i < baked.glyphs.size(); ++i) {
        const fontbake::BakedGlyph& g = baked.glyphs[i];
        EXPECT_NEAR(g.v1 - g.v0, cell, 1e-6);
        EXPECT_TRUE(g.u0 >= 0 && g.u1 <= 1 && g.v0 >= 0 && g.v1 <= 1);
        EXPECT_GT(CoverageInside(baked.page, g), 10.0f) << static_cast<int>(g.character);
        // The leftmost and rightmost columns of each area must be clear over all 56 rows; right is
        // u1 * 512 rounded, minus one.
        const int left = static_cast<int>(std::lround(g.u0 * 512));
        const int right = static_cast<int>(std::lround(g.u1 * 512)) - 1;
        const int top = static_cast<int>(std::lround(g.v0 * 512));
        for (int y = top; y < top + 56; ++y) {
            EXPECT_EQ(baked.page.At(left, y).a, 0.0f);
            EXPECT_EQ(baked.page.At(right, y).a, 0.0f);
        }
        for (size_t j = i + 1; j < baked.glyphs.size(); ++j) {
            const fontbake::BakedGlyph& o = baked.glyphs[j];
            // Two areas overlap only if both their spans overlap strictly, so areas that merely
            // touch still pass.
            EXPECT_FALSE(g.u0 < o.u1 && o.u0 < g.u1 && g.v0 < o.v1 && o.v0 < g.v1)
                << static_cast<int>(g.character) << " overlaps " << static_cast<int>(o.character);
        }
    }
    // Across the page, near-opaque white texels count as fill and fairly opaque near-black ones as
    // rim; each count must exceed 5000.
    int white = 0, rim = 0;
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            const art2d::Rgba& t = baked.page.At(x, y);
            white += t.a > 0.99f && t.r > 0.99f ? 1 : 0;
            rim += t.a > 0.3f && t.r < 0.05f ? 1 : 0;
        }
    }
    EXPECT_GT(white, 5000);
    EXPECT_GT(rim, 5000);
    // DejaVu Sans Bold's advances: "M" 0.995 em, "i" 0.343 em; a 56-pixel cell holds a 46-pixel em.
    for (const fontbake::BakedGlyph& g : baked.glyphs) {
        // The sum is in cell units and is scaled by 56 / 46 to ems, so an 'M' whose parts sum to
        // 0.817 gives 0.995.
        const float advance = (g.lead + g.width + g.trail) * 56.0f / 46.0f;
        if (g.character == U'M') {
            EXPECT_NEAR(advance, 0.995f, 0.01f);
        }
        if (g.character == U'i') {
            EXPECT_NEAR(advance, 0.343f, 0.01f);
        }
    }
}

TEST(FontBake, PageTooSmallOrMissingGlyphIsRefused) {
    fontbake::FontSource source;
    std::string error;
    auto face = art2d::FontFace::Open(DEJAVU_BOLD, error);
    ASSERT_TRUE(face);
    fontbake::BakedFont baked;
    // 94 glyphs of 56 pixels are expected not to fit a 128 by 64 page; below, U+E000 is expected
    // to be absent from the face.
    ASSERT_TRUE(fontbake::ParseFontSource("font f x 56 128 64\nchars 33-126\n", source, error));
    EXPECT_FALSE(fontbake::BakeFont(*face, source.fonts[0], source, baked, error));
    EXPECT_NE(error.find("page is too small"), std::string::npos) << error;
    fontbake::FontSource missing;
    ASSERT_TRUE(fontbake::ParseFontSource("font f x 20 128 128\nchars 0xE000\n", missing, error));
    EXPECT_FALSE(fontbake::BakeFont(*face, missing.fonts[0], missing, baked, error));
    EXPECT_NE(error.find("no glyph U+E000"), std::string::npos) << error;
}

}  // namespace
