#pragma once
// The game's own look on top of the toolkit: a text button drawn as white text with state colours,
// a light-blue label, a bar of segments lit up to a value set by a click, and the plain modal frame
// of every dialog.
#include <cstdint>

#include "graphics/gui/label.h"
#include "graphics/gui/window.h"

class cGAME_BUTTON : public cTavik_LABEL {
public:
    static constexpr float TEXT_SIZE = 48.0f;
    // alignment 0 left, 1 right, 2 centre; the text is drawn vertically centred.
    cGAME_BUTTON(const cLomar_RECT& rect, const char16_t* text, int id, int alignment);
    void Draw() override;
};

class cGAME_LABEL : public cTavik_LABEL {
public:
    // Passive, vertically centred, light blue (80, 175, 255, 223).
    cGAME_LABEL(const cLomar_RECT& rect, const char16_t* text, float size, int alignment);
};

class cGAME_SLIDER : public cTavik_CONTROL {
public:
    static constexpr int SEGMENT_FRAME = 34;  // frame of the style that each segment shows

    // segments below 1 are taken as 1.
    cGAME_SLIDER(const cLomar_RECT& rect, int id, int segments);
    void Draw() override;
    // True when a release set the value (the window then raises the slider's command).
    bool OnMouse(intptr_t& code, intptr_t& param) override;
    // Clamped to 0..segments.
    void SetValue(int value);
    int GetValue() const { return value; }
    // The value a release at screen x gives: the segment under x counted from 1, clamped to 0..N.
    int ValueAt(float screenX) const;
    int GetSegments() const { return segments; }

private:
    int32_t segments;
    int32_t value = 0;
    int32_t quadList = -1;
};

class cGAME_FRAME : public cTavik_WINDOW {
public:
    static constexpr uint32_t FRAME_FLAGS = 0x801;  // modal, no caption, no close button
    explicit cGAME_FRAME(const cLomar_RECT& rect);
};
