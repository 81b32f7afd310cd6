#pragma once
// Building blocks of the dialogs: a frame centred on the screen and the labels and buttons placed
// in it (rectangles relative to the frame).
#include <cstdint>

#include "foundation/base/rect.h"

class cGAME_BUTTON;
class cGAME_FRAME;
class cGAME_LABEL;

constexpr int HOTKEY_NONE = -1;

struct sRGBA {
    int r, g, b, a;
};
constexpr sRGBA WHITE = {255, 255, 255, 255};

// A frame of width x height centred in the screen (a wide frame may start left of the screen).
cGAME_FRAME* MakeCentredFrame(const cLomar_RECT& screen, float width, float height);
cGAME_LABEL* AddLabel(cGAME_FRAME* frame, const cLomar_RECT& rect, const char16_t* text, float size, int alignment);
cGAME_LABEL* AddLabel(cGAME_FRAME* frame, const cLomar_RECT& rect, const char16_t* text, float size, int alignment,
                      sRGBA colour);
// hotkey: an input code (KEY_RETURN, KEY_ESCAPE) or HOTKEY_NONE.
cGAME_BUTTON* AddButton(cGAME_FRAME* frame, const cLomar_RECT& rect, const char16_t* text, int command, int alignment,
                        int hotkey = HOTKEY_NONE);
