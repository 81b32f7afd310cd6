#pragma once
#include "graphics/gui/control.h"

// A textured quad of the style's material over the control's rectangle; (u, v) to (u + du, v + dv).
// Selected or pressed it shrinks by 10 % of its size on each side; pressed it is darkened.
class cTavik_IMAGE : public cTavik_CONTROL {
public:
    cTavik_IMAGE(const cLomar_RECT& rect, int style, float u, float v, float du, float dv);
    void Draw() override;
    void SetColor(uint32_t argb);
    void SetColorBytes(int r, int g, int b, int a);
    uint32_t GetColor() const { return color; }

protected:
    int32_t listKey = -1;
    uint32_t color = 0xFFFFFFFF;
    float u0, v0, u1, v1;
};

// An image that takes clicks, coloured by state with the style's colours 3 pressed, 2 hovered,
// 6 selected, 0 normal (or its own colour when set).
class cTavik_IMAGE_BUTTON : public cTavik_IMAGE {
public:
    cTavik_IMAGE_BUTTON(const cLomar_RECT& rect, int id, int style, float u, float v, float du, float dv);
    void Draw() override;
    // The colour of the normal state instead of the style's colour 0.
    void SetOwnColor(uint32_t argb, bool on);

private:
    uint32_t ownColor = 0xFFFFFFFF;
    bool useOwnColor = false;
};
