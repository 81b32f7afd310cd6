/*
 * Float rectangle operations that set or test x, y, width and height directly; negative sizes are
 * not clamped.
 */
#include "foundation/base/rect.h"

#include <cmath>

bool cLomar_RECT::IsInside(float px, float py) const {
    // Example: x 10 and width 5 accept px from 10 to 14.
    return px >= x && px <= x + width - 1.0f && py >= y && py <= y + height - 1.0f;
}

void cLomar_RECT::Offset(float dx, float dy) {
    x += dx;
    y += dy;
}

void cLomar_RECT::SetPosition(float newX, float newY) {
    x = newX;
    y = newY;
}

void cLomar_RECT::SetSize(float newWidth, float newHeight) {
    width = newWidth;
    height = newHeight;
}

void cLomar_RECT::Set(float newX, float newY, float newWidth, float newHeight) {
    SetPosition(newX, newY);
    SetSize(newWidth, newHeight);
}

// The absolute values keep the move inward for either sign: dx -3 gives x + 3 and width - 6.
// Deflating by more than half the size leaves a negative width.
void cLomar_RECT::Deflate(float dx, float dy) {
    x += std::fabs(dx);
    y += std::fabs(dy);
    width -= std::fabs(2.0f * dx);
    height -= std::fabs(2.0f * dy);
}

void cLomar_RECT::CenterInSize(float w, float h) {
    x = (w - width) / 2.0f;
    y = (h - height) / 2.0f;
}

void cLomar_RECT::CenterIn(const cLomar_RECT& r) { CenterInSize(r.width, r.height); }
