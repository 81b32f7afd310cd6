#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/art2d/canvas.h"

namespace art2d {

// One rendered character: an 8-bit coverage bitmap and where it sits against the pen.
struct GlyphImage {
    int width = 0;                  // pixels
    int height = 0;                 // pixels
    int left = 0;                   // pen to the bitmap's left edge, pixels
    int top = 0;                    // baseline to the bitmap's top edge, pixels upwards
    float advance = 0;              // pen movement, pixels
    std::vector<uint8_t> coverage;  // width x height, row 0 at the top

    uint8_t At(int x, int y) const {
        return coverage[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// A TrueType face through FreeType at one pixel size.
class FontFace {
public:
    // Null with `error` when the file cannot be opened as a font.
    static std::unique_ptr<FontFace> Open(const std::string& path, std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The em size in pixels; false when FreeType refuses it.
    bool SetPixelSize(int pixels);
    bool HasGlyph(char32_t character) const;
    // False when the face has no glyph for the character or cannot render it.
    bool Render(char32_t character, GlyphImage& glyph) const;

    // Width of a one-line text in pixels (advances, kerning left out).
    float TextWidth(std::u32string_view text) const;
    // Paints the text with its baseline at y, starting at pen x; returns the pen's end.
    float DrawText(Canvas& canvas, float x, float y, std::u32string_view text, const Rgba& colour) const;

private:
    struct Library;
    FontFace(std::unique_ptr<Library> library, void* face);

    std::unique_ptr<Library> library;
    void* face;  // FT_Face, owned
};

// UTF-8 to UTF-32; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace art2d
