#pragma once

// Float rectangle: top-left corner and size, in pixels for the GUI.
class cLomar_RECT {
public:
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    cLomar_RECT() = default;
    cLomar_RECT(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    cLomar_RECT(const cLomar_RECT&) = default;
    cLomar_RECT& operator=(const cLomar_RECT&) = default;

    // Inclusive pixel convention: x <= px <= x + width - 1 and y <= py <= y + height - 1, so a
    // rectangle of width or height below 1 contains no point.
    bool IsInside(float px, float py) const;

    void Offset(float dx, float dy);
    void SetPosition(float newX, float newY);
    void SetSize(float newWidth, float newHeight);
    void Set(float newX, float newY, float newWidth, float newHeight);
    // Moves every edge inward by |dx| horizontally and |dy| vertically.
    void Deflate(float dx, float dy);
    // Centres the rectangle in an area of w x h whose top-left corner is the origin.
    void CenterInSize(float w, float h);
    // CenterInSize with r's width and height; r's position is not used.
    void CenterIn(const cLomar_RECT& r);
};
