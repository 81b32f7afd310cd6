/*
 * Draws text onto a Canvas through FreeType. Open starts a FreeType library and loads a face from
 * a file, and SetPixelSize picks the size. Render turns one character into an 8-bit coverage
 * bitmap with its offsets and pen advance, at whatever size was last set. TextWidth and DrawText
 * walk a UTF-32 string glyph by glyph through Render, skipping characters the face cannot render,
 * and DrawText blends each bitmap into the canvas. DecodeUtf8 supplies that UTF-32 text from
 * UTF-8.
 */
#include "tools/art2d/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace art2d {

// Owns the FreeType library handle; each FontFace has its own.
struct FontFace::Library {
    FT_Library handle = nullptr;
    ~Library() {
        if (handle) {
            FT_Done_FreeType(handle);
        }
    }
};

namespace {

FT_Face AsFace(void* face) { return static_cast<FT_Face>(face); }

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, std::string& error) {
    // If FT_New_Face fails, the unique_ptr frees the library on return, so neither error path
    // leaves a handle open.
    auto library = std::make_unique<Library>();
    if (FT_Init_FreeType(&library->handle) != 0) {
        error = "FreeType cannot start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library->handle, path.c_str(), 0, &face) != 0) {
        error = path + ": not a readable font";
        return nullptr;
    }
    return std::unique_ptr<FontFace>(new FontFace(std::move(library), face));
}

FontFace::FontFace(std::unique_ptr<Library> library, void* face) : library(std::move(library)), face(face) {}

// The face is released in the destructor body, before the library member is destroyed, since a
// face belongs to its library and has to go first.
FontFace::~FontFace() { FT_Done_Face(AsFace(face)); }

bool FontFace::SetPixelSize(int pixels) {
    // Sizes of zero or less are refused before FreeType is asked. A width of 0 tells FreeType to
    // use the height for both dimensions.
    return pixels > 0 && FT_Set_Pixel_Sizes(AsFace(face), 0, static_cast<FT_UInt>(pixels)) == 0;
}

// FreeType uses glyph index 0 for a character the face lacks.
bool FontFace::HasGlyph(char32_t character) const { return FT_Get_Char_Index(AsFace(face), character) != 0; }

bool FontFace::Render(char32_t character, GlyphImage& glyph) const {
    FT_Face f = AsFace(face);
    const FT_UInt index = FT_Get_Char_Index(f, character);
    // Loads with light hinting, then renders an 8-bit greyscale bitmap into f->glyph. The next
    // Render replaces that bitmap, which is why the pixels are copied out below.
    if (index == 0 || FT_Load_Glyph(f, index, FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return false;
    }
    const FT_Bitmap& bitmap = f->glyph->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = f->glyph->bitmap_left;
    glyph.top = f->glyph->bitmap_top;
    // advance.x is in 1/64 pixel, so 640 gives 10 pixels.
    glyph.advance = static_cast<float>(f->glyph->advance.x) / 64.0f;
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height), 0);
    for (int y = 0; y < glyph.height; ++y) {
        // Rows are stepped by pitch, which can be wider than width, so the copy goes row by row
        // into a tightly packed buffer.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            glyph.coverage[static_cast<size_t>(y) * static_cast<size_t>(glyph.width) + static_cast<size_t>(x)] = row[x];
        }
    }
    return true;
}

float FontFace::TextWidth(std::u32string_view text) const {
    float width = 0;
    GlyphImage glyph;
    for (char32_t c : text) {
        // Each glyph is fully rendered just to read its advance; characters without a glyph add
        // nothing.
        if (Render(c, glyph)) {
            width += glyph.advance;
        }
    }
    return width;
}

float FontFace::DrawText(Canvas& canvas, float x, float y, std::u32string_view text, const Rgba& colour) const {
    GlyphImage glyph;
    for (char32_t c : text) {
        if (!Render(c, glyph)) {
            continue;
        }
        // The pen is rounded per glyph while x keeps its fraction. top is subtracted because
        // bitmap_top counts upwards from the baseline while canvas rows go down: a baseline at y
        // 40 with top 30 starts the bitmap at row 10.
        const int left = static_cast<int>(std::lround(x)) + glyph.left;
        const int top = static_cast<int>(std::lround(y)) - glyph.top;
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                canvas.Blend(left + column, top + row, colour, static_cast<float>(glyph.At(column, row)) / 255.0f);
            }
        }
        // Returning the advanced pen lets a caller continue the line with another call.
        x += glyph.advance;
    }
    return x;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the count of continuation bytes: 110xxxxx means one, 1110xxxx two,
        // 11110xxx three. A stray continuation byte or any other lead gives -1.
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 6 ? 1 : (byte >> 4) == 14 ? 2 : (byte >> 3) == 30 ? 3 : -1;
        // A sequence that would run past the end of the text is replaced.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            result.push_back(0xFFFD);
            ++i;
            continue;
        }
        // 0x3F >> extra keeps the lead's payload bits: 0x1F, 0x0F or 0x07. For example, bytes C3
        // A9 give (0xC3 & 0x1F) << 6 | 0x29, which is 0xE9.
        char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        result.push_back(valid ? code : 0xFFFD);
        // After a bad continuation byte only the lead is consumed, so the next byte is read again
        // as a possible lead.
        i += valid ? static_cast<size_t>(extra) + 1 : 1;
    }
    return result;
}

}  // namespace art2d
