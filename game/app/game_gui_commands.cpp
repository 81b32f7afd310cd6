// The game GUI's command handler: screens, options, name and online entries; every id it does
// not handle goes on to the game unchanged.
#include <cstring>

#include "foundation/app/media_player.h"
#include "foundation/app/sound_manager.h"
#include "game/app/game.h"
#include "game/app/game_gui.h"
#include "game/app/game_widgets.h"
#include "game/app/utf16_text.h"

namespace {

constexpr int LANGUAGE_COUNT = 6;
constexpr int FULL_VOLUME = 127;

}  // namespace

// The three handlers are tried in turn, and the first one that returns true ends the call.
// Otherwise code reaches the game as a pointer and param as an int.
void cGAME_GUI::OnCommand(int id, intptr_t code, intptr_t param) {
    if (HandleScreenCommand(id) || HandleOptionsCommand(id) || HandleEntryCommand(id)) {
        return;
    }
    game.OnCommand(id, reinterpret_cast<void*>(code), static_cast<int>(param));
}

bool cGAME_GUI::HandleScreenCommand(int id) {
    switch (id) {
    case CMD_QUIT:
        game.RequestState(STATE_QUIT, false);
        break;
    case CMD_START:
        // The state is requested before the level-select dialog is built.
        game.RequestState(STATE_LEVEL_SELECT, false);
        OpenDialog(DIALOG_LEVEL_SELECT);
        break;
    case CMD_HELP:
        OpenDialog(DIALOG_HELP);
        break;
    case CMD_CREDITS:
        OpenDialog(DIALOG_CREDITS);
        break;
    case CMD_EDITOR:
        game.RequestState(STATE_EDITOR, false);
        break;
    case CMD_HIGHSCORES:
        OpenDialog(DIALOG_HIGHSCORES);
        break;
    case CMD_RESUME:
        // Goes through the game's CloseDialog rather than this GUI's.
        game.CloseDialog();
        break;
    case CMD_MAIN_MENU:
    case CMD_TRANSFER_DONE:
        game.ReturnToMainMenu();
        break;
    case CMD_RETRY:
        game.RestartLevel();
        break;
    case CMD_NEXT_LEVEL:
        game.NextLevel();
        break;
    case CMD_CLOSE:
    case CMD_BACK:
        // The flag is cleared, so only the first close after a language switch clears the layer
        // and asks for the main menu again.
        if (languageChanged) {
            SetLayer(LAYER_NONE);
            game.RequestState(STATE_MAIN_MENU, true);
            languageChanged = false;
        }
        OpenDialog(DIALOG_NONE);
        break;
    case CMD_TO_FINAL_SCORE:
    case CMD_NAME_BACK:
        OpenDialog(DIALOG_FINAL_SCORE);
        break;
    case CMD_ONLINE:
    case CMD_PASSWORD_BACK:
        OpenDialog(DIALOG_ONLINE_USER);
        break;
    case CMD_ENTER_NAME:
        OpenDialog(DIALOG_NAME_ENTRY);
        break;
    case CMD_ONLINE_CANCEL:
        // Cancel alone leaves the shown dialog in place, while the transfer's cancel also goes
        // back to the final score.
        game.CancelOnlineUpload();
        break;
    case CMD_TRANSFER_CANCEL:
        game.CancelOnlineUpload();
        OpenDialog(DIALOG_FINAL_SCORE);
        break;
    case CMD_WEBSITE:
        if (game.GetWebAddress()[0] != 0) game.OpenDocument(game.GetWebAddress());
        break;
    case CMD_EDITOR_SAVE_AS:
        OpenLevelFileSelector(true);
        break;
    case CMD_EDITOR_LOAD:
        OpenLevelFileSelector(false);
        break;
    default:
        return false;
    }
    return true;
}

bool cGAME_GUI::HandleOptionsCommand(int id) {
    cOrlen_MEDIA_PLAYER* music = cOrlen_MEDIA_PLAYER::GetInstance();
    cOrlen_SOUND_MANAGER* sounds = cOrlen_SOUND_MANAGER::GetInstance();
    switch (id) {
    // Four command ids all open the same options dialog.
    case CMD_OPTIONS:
    case CMD_OPTIONS_ALIAS_A:
    case CMD_OPTIONS_ALIAS_B:
    case CMD_OPTIONS_ALIAS_C:
        OpenDialog(DIALOG_OPTIONS);
        break;
    case CMD_CONTROLLER: {
        // Controllers cycle 0, 1, 2, 0. The button shows text 33 plus the new controller, so going
        // from 2 to 0 shows text 33.
        const int controller = game.GetController() + 1 > 2 ? 0 : game.GetController() + 1;
        game.SetController(controller);
        SetSlotText(CTL_CONTROLLER, GetText(33 + controller));
        break;
    }
    case CMD_LANGUAGE:
        SwitchLanguage();
        break;
    case CMD_MUSIC_VOLUME:
        if (auto* slider = dynamic_cast<cGAME_SLIDER*>(GetLayerControl(CTL_MUSIC_SLIDER))) {
            // The slider value times five is the volume, so 20 gives 100.
            currentMusicVolume = slider->GetValue() * 5;
            if (music != nullptr) music->SetVolume(currentMusicVolume);
        }
        break;
    case CMD_SFX_VOLUME:
        if (auto* slider = dynamic_cast<cGAME_SLIDER*>(GetLayerControl(CTL_SFX_SLIDER))) {
            currentSoundVolume = slider->GetValue() * 5;
            if (sounds != nullptr) {
                sounds->SetVolume(currentSoundVolume);
                // A test sound plays at the new volume after every move.
                sounds->Play2D(SOUND_VOLUME_TEST, FULL_VOLUME, 0);
            }
        }
        break;
    case CMD_RESTORE_VOLUMES:
        // Both volumes go back to those given to SetOptionsVolumes, and the options dialog is
        // rebuilt.
        currentMusicVolume = savedMusicVolume;
        currentSoundVolume = savedSoundVolume;
        if (music != nullptr) music->SetVolume(currentMusicVolume);
        if (sounds != nullptr) sounds->SetVolume(currentSoundVolume);
        OpenDialog(DIALOG_OPTIONS);
        break;
    default:
        return false;
    }
    return true;
}

// The language button shows the new language's name from the library still loaded, then the new
// library replaces it; closing the options rebuilds the screen in the new language.
void cGAME_GUI::SwitchLanguage() {
    // Languages cycle 0..5, with 5 wrapping to 0.
    const int language = game.GetLanguage() + 1 >= LANGUAGE_COUNT ? 0 : game.GetLanguage() + 1;
    game.SetLanguage(language);
    ShowLanguageName();
    LoadTextLibrary();
    languageChanged = true;
}
