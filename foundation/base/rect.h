#pragma once

// Float rectangle: top-left corner and size, in pixels for the GUI.
class cLomar_RECT {
public:
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    cLomar_RECT() = default;
    cLomar_RECT(float x, float y, float width, float height)
        : x(x), y(y), width(width), height(height) {}
    cLomar_RECT(const cLomar_RECT&) = default;
    cLomar_RECT& operator=(const cLomar_RECT&) = default;

    // Inclusive pixel convention: x <= px <= x + width - 1 and y <= py <= y + height - 1, so a
    // rectangle of width or height below 1 contains no point.
    bool IsInside(float px, float py) const;
};
