#pragma once
// The game's GUI: its resources (two styles, five image sets, the cursor), the text library of the
// current language, the three screen layers (title, in-game display, end), the seventeen dialogs
// and the command handler. It keeps the controls the game rewrites while they are shown in named
// slots; a slot holds its control only while the layer or dialog that made it is shown.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/game_ids.h"
#include "game/app/game_view.h"
#include "graphics/gui/gui_manager.h"

class cGAME;
class cGAME_FRAME;
class cLomar_TEXT_MANAGER;
class cTavik_CONTROL;
class cTavik_WINDOW;

class cGAME_GUI : public cTavik_GUI_MANAGER, public iGAME_VIEW {
public:
    static constexpr int DIALOG_CONTROL_SLOTS = 50;
    static constexpr int DIALOG_WINDOW_SLOTS = 10;
    static constexpr int LIST_COUNT = 2;

    cGAME_GUI(cGAME& game, int width, int height);
    ~cGAME_GUI() override;

    void LoadResources() override;
    void OnCommand(int id, intptr_t code, intptr_t param) override;

    // The library "text%02d.lib" of the framework's language, and its keyboard layout.
    void LoadTextLibrary();
    const char16_t* GetText(int number) override;
    void SetSlotText(int slot, const char16_t* text) override;
    void SetSlotCommand(int slot, int command) override;
    void SetSlotColor(int slot, int r, int g, int b, int a);

    // Slot 0..52; null for an empty slot or one out of range.
    cTavik_CONTROL* GetLayerControl(int slot) const;
    // List 0 (the editor's element list) or 1 (the editor's options window); null otherwise.
    cTavik_WINDOW* GetListControl(int n) const;
    // Removes and deletes the slot's control from the root window; the slot becomes null.
    void RemoveLayerControl(int slot);
    void SetLayer(int layer);
    int GetLayer() const { return layer; }
    // Closes the open dialog, then builds dialog 1..17 (0 and other ids only close).
    void OpenDialog(int dialog);
    int GetOpenDialog() const { return openDialog; }
    void ShowLanguageName();

    // The game operations the screens call.
    bool IsLanguageChanged() const { return languageChanged; }

    // Used by the dialog and layer builders.
    void SetNamedSlot(int slot, cTavik_CONTROL* control, bool fromDialog);
    void SetList(int n, cTavik_WINDOW* list);
    void AddDialogWindow(cTavik_WINDOW* window);
    void AddDialogControl(cTavik_CONTROL* control);
    void SetOptionsVolumes(int music, int sound);
    // The editor's element list: one item per name, its key the name's index.
    void FillElementList(const std::vector<std::string>& names);
    void SelectListItem(int id);

private:
    void CloseDialog();
    void BuildTitleLayer();
    void BuildHudLayer();
    void BuildDialog(int dialog);
    void BuildFinalScoreDialog();
    void BuildTallyDialog();
    void BuildMenuDialog(int dialog);
    cGAME_FRAME* BuildHighScoreFrame();
    cGAME_FRAME* BuildOptionsFrame();
    void BuildOnlineDialog(int dialog);
    void BuildEntryDialog(int dialog);
    void BuildEditorPanel();
    void ClearNamedSlots();
    // Command handlers.
    bool HandleScreenCommand(int id);
    bool HandleOptionsCommand(int id);
    bool HandleEntryCommand(int id);
    void SwitchLanguage();
    void OpenLevelFileSelector(bool saving);

    cGAME& game;
    cTavik_CONTROL* dialogControls[DIALOG_CONTROL_SLOTS] = {};
    cTavik_WINDOW* dialogWindows[DIALOG_WINDOW_SLOTS] = {};
    int32_t savedMusicVolume = 0, savedSoundVolume = 0;
    int32_t currentMusicVolume = 0, currentSoundVolume = 0;
    bool languageChanged = false;
    cTavik_CONTROL* named[CTL_SLOT_COUNT] = {};
    bool namedFromDialog[CTL_SLOT_COUNT] = {};
    cTavik_WINDOW* lists[LIST_COUNT] = {};
    int32_t layer = LAYER_NONE;
    int32_t openDialog = DIALOG_NONE;
    std::unique_ptr<cLomar_TEXT_MANAGER> textLibrary;
};
