#pragma once
// Shared pieces of the scripted whole-game runs: the GUI, its texts and controls.
#include <string>

#include "game/app/game_gui.h"
#include "graphics/gui/window.h"
#include "tests/game/game_harness.h"

namespace game_test {

inline cGAME_GUI& Gui(cGAME& game) { return *game.GetGameGUI(); }
inline std::u16string Text(cGAME& game, int number) {
    const char16_t* text = Gui(game).GetText(number);
    return text != nullptr ? text : u"";
}
inline std::u16string U(const std::string& text) { return std::u16string(text.begin(), text.end()); }
inline std::u16string TextNumber(cGAME& game, int number, int value) {
    return Text(game, number) + u" " + U(std::to_string(value));
}

// The control with this command id in the root window or in one of its windows (a dialog's frame).
inline cTavik_CONTROL* DialogButton(cGAME& game, int command) {
    for (cTavik_CONTROL* control : Gui(game).GetRootWindow()->GetControls()) {
        if (control->GetId() == command) return control;
    }
    for (cTavik_WINDOW* window : Gui(game).GetRootWindow()->GetChildren()) {
        for (cTavik_CONTROL* control : window->GetControls()) {
            if (control->GetId() == command) return control;
        }
    }
    return nullptr;
}

// Plays from world 0: the state PLAY is entered at frame 2; body runs from then on.
inline void PlayWorld0(cHARNESS_GAME& game, int frame) {
    if (frame == 1) GameHarness::Post(game, CMD_WORLD_1);
}

}  // namespace game_test
