/*
 * Builds shapes as signed-distance closures that capture their parameters by value, and
 * combinators that wrap other Distances. Paint makers return colour-at-a-point closures. Fill and
 * Shadow evaluate a Distance once per pixel centre inside a clipped area and turn it into a blend
 * weight for Canvas::Blend.
 */
#include "tools/art2d/shapes.h"

#include <algorithm>
#include <cmath>

namespace art2d {

Distance RoundedBox(const Box& box, float radius) {
    // The radius is capped at half the shorter side, so an oversized radius gives a circle or
    // stadium rather than negative half-extents.
    const float r = std::min({radius, box.w / 2, box.h / 2});
    const float cx = box.x + box.w / 2;
    const float cy = box.y + box.h / 2;
    const float hx = box.w / 2 - r;
    const float hy = box.h / 2 - r;
    return [=](float x, float y) {
        const float qx = std::fabs(x - cx) - hx;
        const float qy = std::fabs(y - cy) - hy;
        // qx and qy are how far the point lies past the inner rectangle. Outside points take their
        // distance to that rectangle, and inside points take the shallower depth; subtracting r
        // rounds the corners. For a box at 0, 0 of size 10 by 10 with r 2, the point (12, 5) gives
        // qx 4 and qy -3, so the result is 4 + 0 - 2 = 2.
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

Distance Circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Distance Ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        const float nx = (x - cx) / rx;
        const float ny = (y - cy) / ry;
        const float k = std::hypot(nx, ny);
        // Distance scaled by the local radius: exact on the axes, close elsewhere.
        const float gradient = std::hypot(nx / rx, ny / ry);
        // On an axis the result is exact: with rx 4 at relative (8, 0), k is 2 and the gradient is
        // 0.5, giving (2 - 1) * 2 / 0.5 = 4. At the centre the gradient is zero, so the shorter
        // radius is used as the depth.
        return gradient > 0.0f ? (k - 1.0f) * k / gradient : -std::min(rx, ry);
    };
}

Distance Capsule(float x0, float y0, float x1, float y1, float radius) {
    return [=](float x, float y) {
        const float dx = x1 - x0;
        const float dy = y1 - y0;
        const float length2 = dx * dx + dy * dy;
        // t is the point's projection onto the segment, clamped to its ends. A zero-length segment
        // turns the capsule into a circle around (x0, y0).
        float t = length2 > 0.0f ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - radius;
    };
}

Distance Ring(const Distance& shape, float width) {
    return [=](float x, float y) {
        const float d = shape(x, y);
        // Points deeper than `width` inside count as outside. For example, width 3 and d = -5 give
        // max(-5, 2) = 2.
        return std::max(d, -d - width);
    };
}

Distance Polygon(std::vector<float> points) {
    return [points = std::move(points)](float x, float y) {
        const size_t n = points.size() / 2;
        float nearest = 1e30f;
        bool inside = false;
        // j trails i, so each pass handles the edge from the previous vertex, beginning with the
        // closing edge from the last vertex.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = points[2 * i], yi = points[2 * i + 1];
            const float xj = points[2 * j], yj = points[2 * j + 1];
            const float ex = xj - xi, ey = yj - yi;
            const float length2 = ex * ex + ey * ey;
            const float t = length2 > 0.0f ? std::clamp(((x - xi) * ex + (y - yi) * ey) / length2, 0.0f, 1.0f) : 0.0f;
            nearest = std::min(nearest, std::hypot(x - (xi + t * ex), y - (yi + t * ey)));
            // Even-odd test: a ray to the right flips `inside` at each edge that straddles y. The
            // straddle check also keeps ey non-zero for the division.
            if ((yi > y) != (yj > y) && x < xi + (y - yi) * ex / ey) {
                inside = !inside;
            }
        }
        return inside ? -nearest : nearest;
    };
}

Distance TurnedEllipse(float cx, float cy, float rx, float ry, float angle) {
    const Distance ellipse = Ellipse(0, 0, rx, ry);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return [=](float x, float y) {
        const float dx = x - cx;
        const float dy = y - cy;
        // Rotates the offset by -angle into the unturned ellipse's frame.
        return ellipse(c * dx + s * dy, -s * dx + c * dy);
    };
}

Distance Union(const Distance& a, const Distance& b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Distance Intersect(const Distance& a, const Distance& b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Distance Grow(const Distance& shape, float amount) {
    return [=](float x, float y) { return shape(x, y) - amount; };
}

Paint Solid(const Rgba& colour) {
    return [=](float, float) { return colour; };
}

Paint VerticalGradient(float y0, float y1, const Rgba& top, const Rgba& bottom) {
    return [=](float, float y) {
        const float t = y1 > y0 ? std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
        return Mix(top, bottom, t);
    };
}

Paint RadialGradient(float cx, float cy, float radius, const Rgba& inner, const Rgba& outer) {
    return [=](float x, float y) {
        return Mix(inner, outer, std::clamp(std::hypot(x - cx, y - cy) / radius, 0.0f, 1.0f));
    };
}

namespace {

// Calls visit(x, y, px, py) for each pixel of the area clipped to the canvas, with the pixel's
// centre (px, py).
template <typename Visit>
void ForEachPixel(const Canvas& canvas, const Box& area, Visit visit) {
    // The area is widened to whole pixels and clipped to the canvas. For example, x 2.3 with w 4
    // visits columns 2 to 6.
    const int x0 = std::max(0, static_cast<int>(std::floor(area.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(area.y)));
    const int x1 = std::min(canvas.Width(), static_cast<int>(std::ceil(area.x + area.w)));
    const int y1 = std::min(canvas.Height(), static_cast<int>(std::ceil(area.y + area.h)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            visit(x, y, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        }
    }
}

}  // namespace

void Fill(Canvas& canvas, const Box& area, const Distance& shape, const Paint& paint) {
    ForEachPixel(canvas, area, [&](int x, int y, float px, float py) {
        // Coverage runs from 1 at half a pixel inside the edge to 0 at half a pixel outside, and
        // is 0.5 on the edge itself.
        const float coverage = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
        if (coverage > 0.0f) {
            canvas.Blend(x, y, paint(px, py), coverage);
        }
    });
}

void Shadow(Canvas& canvas, const Box& area, const Distance& shape, float blur, const Rgba& colour) {
    ForEachPixel(canvas, area, [&](int x, int y, float px, float py) {
        // Full strength at or inside the shape, fading to zero at `blur` pixels out. Squaring
        // eases the fade: halfway out, t = 0.5 gives 0.25.
        const float t = std::clamp(1.0f - shape(px, py) / blur, 0.0f, 1.0f);
        canvas.Blend(x, y, colour, t * t);
    });
}

}  // namespace art2d
