#pragma once
#include <string_view>

#include "tools/art2d/canvas.h"
#include "tools/art2d/font_face.h"
#include "tools/art2d/shapes.h"
#include "tools/skin/atlas.h"

namespace skin {

// Draws GUI pieces the way the toolkit lays them out, so the skin can be judged in a picture:
// window frames row by row, boxes, bars, single frames and text (straight from the TrueType face,
// a line of text `size` pixels high with its baseline at 0.8 of it).
class Mockup {
public:
    Mockup(art2d::Canvas& canvas, const Atlas& atlas, art2d::FontFace& face);

    void Piece(int frame, const art2d::Box& area, const art2d::Rgba& tint);
    // A window frame: the caption row or the top row, the body filling down to the bottom row.
    void Window(const art2d::Box& area, bool caption, bool active);
    void BoxFrame(const art2d::Box& area);
    void Bar(const art2d::Box& area);
    // alignment 0 left, 1 right, 2 centre; the text is centred vertically in the area.
    void Text(const art2d::Box& area, std::u32string_view text, float size, const art2d::Rgba& colour, int alignment);

private:
    float Width(int frame) const;
    float Height(int frame) const;
    void Row(float y, float height, const int (&frames)[3], float width, float x, const art2d::Rgba& tint);

    art2d::Canvas& canvas;
    const Atlas& atlas;
    art2d::FontFace& face;
};

}  // namespace skin
