#pragma once
#include "graphics/gui/control.h"

// Text alignments of labels and fonts.
constexpr int GUI_ALIGN_LEFT = 0;
constexpr int GUI_ALIGN_RIGHT = 1;
constexpr int GUI_ALIGN_CENTRE = 2;

// A passive line (or '|'-separated lines) of text in the style's font.
class cTavik_LABEL : public cTavik_CONTROL {
public:
    cTavik_LABEL(const cLomar_RECT& rect, int id, int style, float size);
    cTavik_LABEL(const cLomar_RECT& rect, int style, const char16_t* text, float size, int alignment);
    ~cTavik_LABEL() override;

    void Draw() override;

    void SetText(const char16_t* text);               // null frees the text
    const char16_t* GetText() const { return text; }  // null for none
    void SetTextSize(float size);
    float GetTextSize() const { return textSize; }
    void SetColor(uint32_t argb);
    void SetColorBytes(int r, int g, int b, int a);
    uint32_t GetColor() const { return color; }
    void SetAlignment(int value, bool centreVertically);

protected:
    int32_t alignment = GUI_ALIGN_LEFT;
    char16_t* text = nullptr;  // owned
    int32_t textCapacity = 0;  // characters, terminator included
    float textSize;
    uint32_t color = 0xFFFFFFFF;
    bool verticalCentre = false;
};
