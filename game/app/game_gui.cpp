/*
 * Builds and runs the game's GUI on top of the manager: loading image sets, styles, cursor and the
 * current language's text library, switching screen layers, and opening and closing dialogs.
 * Controls the game must rewrite are kept in named slots, each flagged by whether a dialog made
 * it. Closing a dialog clears only the flagged slots, while a layer change clears them all. Dialog
 * builders put their controls and windows in fixed arrays, which OpenDialog then hands to the
 * manager. The slot setters quietly ignore empty slots and controls of the wrong kind.
 */
#include "game/app/game_gui.h"

#include <cstdio>

#include "foundation/base/text_manager.h"
#include "game/app/game.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/texture.h"
#include "graphics/gui/label.h"
#include "graphics/gui/window.h"

namespace {

constexpr int DEFAULT_PATTERN_ALPHA = 1;
constexpr float IMAGE_SET_SIZE = 256.0f;  // texels of every image set
// Loaded in this order into the styles from FIRST_IMAGE_STYLE on, so "icons" becomes style 4 and
// "eastereggs" style 6, the numbers the layer builders use.
constexpr const char* IMAGE_SETS[] = {"fenwarde", "sc", "icons", "help", "eastereggs"};
constexpr int FIRST_IMAGE_STYLE = 2;
constexpr int LANGUAGE_COUNT = 6;
// The name text for each language index, read by ShowLanguageName.
constexpr int LANGUAGE_NAME_TEXTS[] = {71, 72, 73, 74, 78, 79, 75, 76, 77, 80};

}  // namespace

// The game is held by reference for the GUI's whole life.
cGAME_GUI::cGAME_GUI(cGAME& owner, int width, int height)
    : cTavik_GUI_MANAGER(static_cast<float>(width), static_cast<float>(height)), game(owner) {}

cGAME_GUI::~cGAME_GUI() {
    // The controls go with the root window in the manager's destructor; the slots only point at them.
    textLibrary.reset();
}

void cGAME_GUI::LoadResources() {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    for (int i = 0; i < 5 && engine != nullptr; ++i) {
        const int texture = engine->LoadTexture(IMAGE_SETS[i], TEXFLAG_SINGLE_LEVEL | TEXFLAG_CLAMP);
        // A texture that fails to load leaves material -1 on its style.
        const int material = texture >= 0 ? engine->CreateMaterialFromTexture(DEFAULT_PATTERN_ALPHA, texture) : -1;
        SetStyleMaterial(FIRST_IMAGE_STYLE + i, material, IMAGE_SET_SIZE, false);
    }
    LoadStyle(0, "gui\\gui_style_big.txt");
    LoadStyle(1, "gui\\gui_style_small.txt");
    SetStyleFrame(0, 35, 15, 75, 51, 51);
    // An out-of-range language is set to 0 before the library's file name is built from it.
    if (game.GetLanguage() < 0 || game.GetLanguage() >= LANGUAGE_COUNT) {
        game.SetLanguage(0);
    }
    LoadTextLibrary();
    SetClickSound(0, 0);
    if (engine != nullptr) {
        const int texture = engine->LoadTexture("mouse", TEXFLAG_SINGLE_LEVEL);
        const int material = texture >= 0 ? engine->CreateMaterialFromTexture(DEFAULT_PATTERN_ALPHA, texture) : -1;
        CreateCursor(material, -3.0f, -4.0f, 40.0f, 40.0f);
    }
}

void cGAME_GUI::LoadTextLibrary() {
    // The old library is freed before the new one opens; language 3, for example, opens
    // "text03.lib".
    textLibrary.reset();
    char name[32];
    std::snprintf(name, sizeof name, "text%02d.lib", game.GetLanguage());
    textLibrary = std::make_unique<cLomar_TEXT_MANAGER>(name);
    SetKeyboardLayout(game.GetLanguage());
}

const char16_t* cGAME_GUI::GetText(int number) {
    // Null until LoadTextLibrary has run.
    return textLibrary != nullptr ? textLibrary->GetText(number) : nullptr;
}

cTavik_CONTROL* cGAME_GUI::GetLayerControl(int slot) const {
    return slot >= 0 && slot < CTL_SLOT_COUNT ? named[slot] : nullptr;
}

cTavik_WINDOW* cGAME_GUI::GetListControl(int n) const { return n >= 0 && n < LIST_COUNT ? lists[n] : nullptr; }

void cGAME_GUI::SetSlotText(int slot, const char16_t* text) {
    // Only label controls take text or color. An empty slot, one out of range or another kind of
    // control is ignored, and null text becomes an empty string.
    if (auto* label = dynamic_cast<cTavik_LABEL*>(GetLayerControl(slot))) {
        label->SetText(text != nullptr ? text : u"");
    }
}

void cGAME_GUI::SetSlotCommand(int slot, int command) {
    // Any kind of control can take a command id.
    if (cTavik_CONTROL* control = GetLayerControl(slot)) {
        control->SetId(command);
    }
}

void cGAME_GUI::SetSlotColor(int slot, int r, int g, int b, int a) {
    if (auto* label = dynamic_cast<cTavik_LABEL*>(GetLayerControl(slot))) {
        label->SetColorBytes(r, g, b, a);
    }
}

void cGAME_GUI::RemoveLayerControl(int slot) {
    if (cTavik_CONTROL* control = GetLayerControl(slot)) {
        RemoveControl(control);
        // The slot is nulled so that later writes to it do nothing.
        named[slot] = nullptr;
    }
}

void cGAME_GUI::SetNamedSlot(int slot, cTavik_CONTROL* control, bool fromDialog) {
    // Slots out of range are ignored. fromDialog decides whether CloseDialog clears the slot.
    if (slot >= 0 && slot < CTL_SLOT_COUNT) {
        named[slot] = control;
        namedFromDialog[slot] = fromDialog;
    }
}

void cGAME_GUI::SetList(int n, cTavik_WINDOW* list) {
    if (n >= 0 && n < LIST_COUNT) lists[n] = list;
}

void cGAME_GUI::ClearNamedSlots() {
    for (int i = 0; i < CTL_SLOT_COUNT; ++i) {
        named[i] = nullptr;
        namedFromDialog[i] = false;
    }
    lists[0] = lists[1] = nullptr;
}

void cGAME_GUI::SetLayer(int newLayer) {
    // Asking for the layer already shown does nothing, so callers rebuild the current layer by
    // setting LAYER_NONE first.
    if (newLayer == layer) {
        return;
    }
    layer = newLayer;
    // The dialog closes and every named slot and list is cleared along with the manager's reset,
    // so none keeps a control of the layer being left. The end layer only shows the cursor, and
    // LAYER_NONE builds nothing.
    OpenDialog(DIALOG_NONE);
    Reset();
    ClearNamedSlots();
    if (layer == LAYER_TITLE) {
        BuildTitleLayer();
    } else if (layer == LAYER_HUD) {
        BuildHudLayer();
    } else if (layer == LAYER_END) {
        ShowCursor(true);
    }
}

void cGAME_GUI::ShowLanguageName() {
    const int language = game.GetLanguage();
    // Any language outside the table's ten entries shows text 71.
    const int text = language >= 0 && language < 10 ? LANGUAGE_NAME_TEXTS[language] : 71;
    SetSlotText(CTL_LANGUAGE, GetText(text));
}

void cGAME_GUI::AddDialogWindow(cTavik_WINDOW* window) {
    // The item takes the first free slot. When all slots are full it is deleted, so the caller
    // must not use it afterwards.
    for (cTavik_WINDOW*& slot : dialogWindows) {
        if (slot == nullptr) {
            slot = window;
            return;
        }
    }
    delete window;
}

void cGAME_GUI::AddDialogControl(cTavik_CONTROL* control) {
    for (cTavik_CONTROL*& slot : dialogControls) {
        if (slot == nullptr) {
            slot = control;
            return;
        }
    }
    delete control;
}

void cGAME_GUI::SetOptionsVolumes(int music, int sound) {
    // The saved values are what CMD_RESTORE_VOLUMES goes back to.
    savedMusicVolume = currentMusicVolume = music;
    savedSoundVolume = currentSoundVolume = sound;
}

// The open dialog's controls and windows go; the named slots it filled are cleared with them, so
// nothing writes into a deleted control.
void cGAME_GUI::CloseDialog() {
    for (cTavik_CONTROL*& control : dialogControls) {
        if (control != nullptr) RemoveControl(control);
        // Every entry is nulled, so the next dialog fills the arrays from the first slot.
        control = nullptr;
    }
    for (cTavik_WINDOW*& window : dialogWindows) {
        if (window != nullptr) RemoveWindow(window);
        window = nullptr;
    }
    for (int i = 0; i < CTL_SLOT_COUNT; ++i) {
        if (namedFromDialog[i]) {
            named[i] = nullptr;
            namedFromDialog[i] = false;
        }
    }
    openDialog = DIALOG_NONE;
}

void cGAME_GUI::OpenDialog(int dialog) {
    CloseDialog();
    // Ids outside DIALOG_PAUSE..DIALOG_ONLINE_TRANSFER leave no dialog open.
    if (dialog < DIALOG_PAUSE || dialog > DIALOG_ONLINE_TRANSFER) {
        return;
    }
    openDialog = dialog;
    // The builder fills the control and window arrays first; only then is each entry added to the
    // manager, controls before windows.
    BuildDialog(dialog);
    for (cTavik_CONTROL* control : dialogControls) {
        if (control != nullptr) AddControl(control);
    }
    for (cTavik_WINDOW* window : dialogWindows) {
        if (window != nullptr) AddWindow(window);
    }
    if (dialog == DIALOG_ONLINE_TRANSFER) {
        // The transfer dialog starts the upload itself once it is built.
        game.StartOnlineUpload();
    }
}
