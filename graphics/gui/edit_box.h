#pragma once
#include "graphics/gui/label.h"

// Edit-box filter bits.
constexpr uint32_t EDIT_LETTERS_DIGITS = 0x01;  // input codes 0..35 are typed
constexpr uint32_t EDIT_OTHER_KEYS = 0x02;      // the key map's other keys too (with 0x01)
constexpr uint32_t EDIT_ALWAYS_SHIFT = 0x08;
constexpr uint32_t EDIT_NO_SPACE = 0x10;
constexpr uint32_t EDIT_PASSWORD = 0x20;  // shown as one '*' per character

// A text entry box in a nine-piece box with a caret. The first edit box of an active window takes
// the keys typed in each frame (through the GUI manager's key map); it needs no focus.
class cTavik_EDIT_BOX : public cTavik_LABEL {
public:
    cTavik_EDIT_BOX(const cLomar_RECT& rect, int id, int style, float size, uint32_t maximumLength);

    void Draw() override;
    bool OnHotkey(intptr_t& code, intptr_t& param) override;

    bool AppendChar(char16_t character);  // false at the maximum length
    void RemoveChar();
    void SetFilter(uint32_t bits, bool on);
    uint32_t GetFilter() const { return filter; }

private:
    int ShiftState() const;
    bool TypeKey(int key, int shift);

    uint32_t maximumLength;  // characters
    uint32_t filter = EDIT_LETTERS_DIGITS;
};
