/*
 * Allocates dialog frames, labels and buttons with new and attaches each control to its frame
 * through AddControl. Every helper returns the new pointer so the caller can adjust the control
 * further.
 */
#include "game/app/dialog_kit.h"

#include "game/app/game_widgets.h"

cGAME_FRAME* MakeCentredFrame(const cLomar_RECT& screen, float width, float height) {
    cLomar_RECT rect{0, 0, width, height};
    // The rect starts at the origin with the requested size, and CenterInSize places it using only
    // the screen's width and height, not its origin.
    rect.CenterInSize(screen.width, screen.height);
    return new cGAME_FRAME(rect);
}

cGAME_LABEL* AddLabel(cGAME_FRAME* frame, const cLomar_RECT& rect, const char16_t* text, float size, int alignment) {
    auto* label = new cGAME_LABEL(rect, text, size, alignment);
    frame->AddControl(label);
    return label;
}

cGAME_LABEL* AddLabel(cGAME_FRAME* frame, const cLomar_RECT& rect, const char16_t* text, float size, int alignment,
                      sRGBA colour) {
    // Builds the plain label first, then applies the colour's components in r, g, b, a order.
    cGAME_LABEL* label = AddLabel(frame, rect, text, size, alignment);
    label->SetColorBytes(colour.r, colour.g, colour.b, colour.a);
    return label;
}

cGAME_BUTTON* AddButton(cGAME_FRAME* frame, const cLomar_RECT& rect, const char16_t* text, int command, int alignment,
                        int hotkey) {
    auto* button = new cGAME_BUTTON(rect, text, command, alignment);
    // A button given HOTKEY_NONE gets no SetHotkey call.
    if (hotkey != HOTKEY_NONE) {
        button->SetHotkey(hotkey, true);
    }
    frame->AddControl(button);
    return button;
}
