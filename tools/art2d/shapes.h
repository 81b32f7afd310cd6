#pragma once
#include <functional>
#include <vector>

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
// A closed polygon (points x0, y0, x1, y1, ...), any winding; exact distance to its edges.
Distance Polygon(std::vector<float> points);
// An ellipse turned by `angle` radians (clockwise on screen) about its centre.
Distance TurnedEllipse(float cx, float cy, float rx, float ry, float angle);
Distance Union(const Distance& a, const Distance& b);
// Where both shapes are.
Distance Intersect(const Distance& a, const Distance& b);
// The shape grown outwards by `amount` pixels (shrunk for a negative amount).
Distance Grow(const Distance& shape, float amount);

Paint Solid(const Rgba& colour);
Paint VerticalGradient(float y0, float y1, const Rgba& top, const Rgba& bottom);
// From `inner` at (cx, cy) to `outer` at `radius` and beyond.
Paint RadialGradient(float cx, float cy, float radius, const Rgba& inner, const Rgba& outer);

// Paints the shape over the area, anti-aliased over one pixel of its edge.
void Fill(Canvas& canvas, const Box& area, const Distance& shape, const Paint& paint);
// A soft shade around the shape fading out over `blur` pixels (also under the shape).
void Shadow(Canvas& canvas, const Box& area, const Distance& shape, float blur, const Rgba& colour);

}  // namespace art2d
