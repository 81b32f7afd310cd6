#pragma once
// What the game's flow writes into the shown screen: texts of the text library by number and the
// named control slots. A slot that holds no control is skipped.
#include <cstdint>

class iGAME_VIEW {
public:
    virtual ~iGAME_VIEW() = default;
    // Text number n of the current language; null when the library has none.
    virtual const char16_t* GetText(int number) = 0;
    virtual void SetSlotText(int slot, const char16_t* text) = 0;
    // A button's command id.
    virtual void SetSlotCommand(int slot, int command) = 0;
};
