#pragma once
#include <functional>

#include "tools/art2d/canvas.h"

namespace art2d {

// An axis-aligned area in pixels; (x, y) is its top-left corner.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;

    Box Inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

// Signed distance in pixels to a shape's edge: negative inside, positive outside.
using Distance = std::function<float(float x, float y)>;
// Colour of a shape at a point.
using Paint = std::function<Rgba(float x, float y)>;

Distance RoundedBox(const Box& box, float radius);
Distance Circle(float cx, float cy, float radius);
Distance Ellipse(float cx, float cy, float rx, float ry);  // approximate away from the edge
Distance Capsule(float x0, float y0, float x1, float y1, float radius);
// The band of `width` pixels just inside the shape's edge.
Distance Ring(const Distance& shape, float width);

Paint Solid(const Rgba& colour);
Paint VerticalGradient(float y0, float y1, const Rgba& top, const Rgba& bottom);

// Paints the shape over the area, anti-aliased over one pixel of its edge.
void Fill(Canvas& canvas, const Box& area, const Distance& shape, const Paint& paint);
// A soft shade around the shape fading out over `blur` pixels (also under the shape).
void Shadow(Canvas& canvas, const Box& area, const Distance& shape, float blur, const Rgba& colour);

}  // namespace art2d
