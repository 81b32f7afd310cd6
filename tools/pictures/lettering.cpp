/*
 * Draws a line of text into a canvas through a full-size coverage mask, outlines it by spreading
 * that mask, and checks where the visible ink landed. Letter decodes the UTF-8, sets the face's
 * size, places the text by alignment and renders it into the mask. It then walks a window around
 * the text row by row, first blending the outline colour and then the fill. InkBounds gathers each
 * pixel whose coverage reaches INK, and a lettering whose bounds leave its area is appended to
 * `misfits` as a message instead of failing the call.
 */
#include "tools/pictures/lettering.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pictures {

namespace {

// At half coverage or more a pixel counts as ink, so faint antialiased fringes still blend in but
// never trip the area check.
constexpr float INK = 0.5f;  // coverage from which a pixel shows the lettering

// The bounds of the pixels that show, as they grow.
struct InkBounds {
    // Starts empty: right = -1 means no pixel was added. Add keeps right and bottom exclusive, so
    // Add(5, 7) alone gives 5..6 x 7..8.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    void Add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
    // Empty bounds fit any area; otherwise all four edges must lie within the box.
    bool Inside(const art2d::Box& area) const {
        return right < 0 ||
               (static_cast<float>(left) >= area.x && static_cast<float>(top) >= area.y &&
                static_cast<float>(right) <= area.x + area.w && static_cast<float>(bottom) <= area.y + area.h);
    }
};

}  // namespace

float Letter(art2d::Canvas& canvas, art2d::FontFace& face, int size, float x, float baseline, std::string_view text,
             int alignment, const art2d::Paint& fill, const art2d::Rgba& outlineColour, float outline,
             const art2d::Box& area, std::vector<std::string>& misfits) {
    const std::u32string letters = art2d::DecodeUtf8(text);
    face.SetPixelSize(size);
    const float width = face.TextWidth(letters);
    // Alignment 2 centres, 1 right-aligns and any other value left-aligns; a width of 100 centred
    // at x = 162 starts at 112.
    const float left = alignment == 2 ? x - width / 2 : alignment == 1 ? x - width : x;
    // The mask has the canvas's size so glyphs and outline samples share coordinates; only its
    // alpha is read.
    art2d::Canvas mask(canvas.Width(), canvas.Height());
    face.DrawText(mask, left, baseline, letters, {1, 1, 1, 1});
    // The outline radius in whole pixels: 1.5 gives 2, searched as a 5 x 5 square.
    const int reach = static_cast<int>(std::ceil(outline));
    // Slack for glyph overhang sideways, and two ems above to one em below the baseline, all
    // clamped to the canvas.
    const int x0 = std::max(0, static_cast<int>(left) - reach - 2);
    const int x1 = std::min(canvas.Width(), static_cast<int>(left + width) + reach + 4);
    const int y0 = std::max(0, static_cast<int>(baseline) - 2 * size - reach);
    const int y1 = std::min(canvas.Height(), static_cast<int>(baseline) + size + reach);
    InkBounds ink;
    for (int y = y0; y < y1; ++y) {
        // Each pixel takes the strongest mask alpha within outline + 0.5, faded by min(1, outline
        // + 1 - d): full at d <= outline, 0.5 at the rim.
        for (int px = x0; px < x1 && outline > 0; ++px) {
            float cover = 0;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
                    if (d <= outline + 0.5f && mask.Contains(px + dx, y + dy)) {
                        cover = std::max(cover, mask.At(px + dx, y + dy).a * std::min(1.0f, outline + 0.5f - d + 0.5f));
                    }
                }
            }
            // The outline pass for a row finishes before that row's fill pass, and each pass
            // touches only its own row, so the letters always lie over their outline.
            canvas.Blend(px, y, outlineColour, cover);
            if (cover >= INK) ink.Add(px, y);
        }
        for (int px = x0; px < x1; ++px) {
            const float cover = mask.At(px, y).a;
            if (cover > 0) {
                // The fill is sampled at pixel centres, so gradients line up with the pixels they
                // colour.
                canvas.Blend(px, y, fill(static_cast<float>(px) + 0.5f, static_cast<float>(y) + 0.5f), cover);
            }
            if (cover >= INK) ink.Add(px, y);
        }
    }
    // Letters beyond the canvas are not drawn, but they still leave the area.
    if (ink.right >= 0 && left - outline < 0) ink.left = static_cast<int>(std::floor(left - outline));
    // The right edge too is taken from the unclipped text plus outline, so text running off the
    // canvas still fails the check.
    if (ink.right >= 0 && left + width + outline > static_cast<float>(canvas.Width())) {
        ink.right = static_cast<int>(std::ceil(left + width + outline));
    }
    if (!ink.Inside(area)) {
        auto span = [](float from, float to) {
            return std::to_string(static_cast<int>(from)) + ".." + std::to_string(static_cast<int>(to));
        };
        misfits.push_back("\"" + std::string(text) + "\" inks " + span(ink.left, ink.right) + " x " +
                          span(ink.top, ink.bottom) + ", outside its area " + span(area.x, area.x + area.w) + " x " +
                          span(area.y, area.y + area.h));
    }
    // The advance width at `size`, outline excluded.
    return width;
}

}  // namespace pictures
