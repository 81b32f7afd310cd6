#include "tools/pictures/lettering.h"

#include <algorithm>
#include <cmath>

namespace pictures {

float Letter(art2d::Canvas& canvas, art2d::FontFace& face, int size, float x, float baseline, std::u32string_view text,
             int alignment, const art2d::Paint& fill, const art2d::Rgba& outlineColour, float outline) {
    face.SetPixelSize(size);
    const float width = face.TextWidth(text);
    const float left = alignment == 2 ? x - width / 2 : alignment == 1 ? x - width : x;
    art2d::Canvas mask(canvas.Width(), canvas.Height());
    face.DrawText(mask, left, baseline, text, {1, 1, 1, 1});
    const int reach = static_cast<int>(std::ceil(outline));
    const int x0 = std::max(0, static_cast<int>(left) - reach - 2);
    const int x1 = std::min(canvas.Width(), static_cast<int>(left + width) + reach + 4);
    const int y0 = std::max(0, static_cast<int>(baseline) - 2 * size - reach);
    const int y1 = std::min(canvas.Height(), static_cast<int>(baseline) + size + reach);
    for (int y = y0; y < y1; ++y) {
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
            canvas.Blend(px, y, outlineColour, cover);
        }
        for (int px = x0; px < x1; ++px) {
            const float cover = mask.At(px, y).a;
            if (cover > 0) {
                canvas.Blend(px, y, fill(static_cast<float>(px) + 0.5f, static_cast<float>(y) + 0.5f), cover);
            }
        }
    }
    return width;
}

}  // namespace pictures
