/*
 * Clips line segments to an axis-aligned rectangle in the Cohen-Sutherland manner. Out-codes
 * classify each end point, and ClipLine repeatedly moves an outside end onto the edge its code
 * names, through EdgeCrossing. It stops when both ends are inside or share an outside side.
 */
#include "foundation/base/clip.h"

uint8_t ClipOutCode(float x, float y, float xmin, float xmax, float ymin, float ymax) {
    uint8_t code = 0;
    // else-if: a point cannot be both left and right, so a code holds at most one horizontal and
    // one vertical bit.
    if (x < xmin)
        code |= CLIP_LEFT;
    else if (x > xmax)
        code |= CLIP_RIGHT;
    if (y < ymin)
        code |= CLIP_BOTTOM;
    else if (y > ymax)
        code |= CLIP_TOP;
    return code;
}

namespace {

struct ClipPoint {
    float x;
    float y;
};

// Where the segment (x0, y0)-(x1, y1) meets the edge named by the first set bit of code.
// False when the segment runs parallel to that edge.
bool EdgeCrossing(float x0, float y0, float x1, float y1, uint8_t code, float xmin, float xmax, float ymin, float ymax,
                  ClipPoint& crossing) {
    // When both kinds of bit are set, left or right is handled first.
    if (code & (CLIP_LEFT | CLIP_RIGHT)) {
        const float edge = (code & CLIP_LEFT) ? xmin : xmax;
        const float dx = x1 - x0;
        if (dx == 0.0f) return false;
        // For (-2, 0)-(2, 4) with xmin -1: y = 0 + 4 * 1 / 4 = 1, giving (-1, 1).
        crossing = {edge, y0 + (y1 - y0) * (edge - x0) / dx};
    } else {
        const float edge = (code & CLIP_BOTTOM) ? ymin : ymax;
        const float dy = y1 - y0;
        if (dy == 0.0f) return false;
        crossing = {x0 + (x1 - x0) * (edge - y0) / dy, edge};
    }
    return true;
}

}  // namespace

bool ClipLine(float& x0, float& y0, float& x1, float& y1, float xmin, float xmax, float ymin, float ymax) {
    uint8_t code0 = ClipOutCode(x0, y0, xmin, xmax, ymin, ymax);
    uint8_t code1 = ClipOutCode(x1, y1, xmin, xmax, ymin, ymax);
    while (code0 != 0 || code1 != 0) {
        // Both ends are beyond the same edge, so no part can be visible.
        if (code0 & code1) return false;
        // The first end is moved while it is outside; the second end is moved only after that.
        const bool moveFirst = code0 != 0;
        ClipPoint crossing;
        if (!EdgeCrossing(x0, y0, x1, y1, moveFirst ? code0 : code1, xmin, xmax, ymin, ymax, crossing)) return false;
        if (moveFirst) {
            x0 = crossing.x;
            y0 = crossing.y;
            code0 = ClipOutCode(x0, y0, xmin, xmax, ymin, ymax);
        } else {
            x1 = crossing.x;
            y1 = crossing.y;
            code1 = ClipOutCode(x1, y1, xmin, xmax, ymin, ymax);
        }
    }
    return true;
}
