#pragma once
#include "graphics/gui/label.h"

// A label that takes clicks: colour 8 hovered, 6 selected, 5 normal; pressed it shrinks by 6 %
// in colour 7.
class cTavik_TEXT_BUTTON : public cTavik_LABEL {
public:
    cTavik_TEXT_BUTTON(const cLomar_RECT& rect, const char16_t* text, int id, int style, float size);
    ~cTavik_TEXT_BUTTON() override = default;
    void Draw() override;

protected:
    // The rectangle, size and colour of the current state; false when the button draws nothing.
    bool StateLayout(cLomar_RECT& area, float& size, uint32_t& stateColor, bool withSelected) const;
};

// A text button over a three-piece bar (frames 13-15), without the selected state.
class cTavik_FRAMED_BUTTON : public cTavik_TEXT_BUTTON {
public:
    cTavik_FRAMED_BUTTON(const cLomar_RECT& rect, const char16_t* text, int id, int style, float size);
    ~cTavik_FRAMED_BUTTON() override = default;
    void Draw() override;
};
