// What each application state does when it is entered and left.
#include "foundation/app/media_player.h"
#include "game/app/end_screen.h"
#include "game/app/game.h"
#include "game/app/game_gui.h"
#include "game/app/game_world.h"
#include "game/app/utf16_text.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/particles_2d.h"

namespace {
constexpr int CUSTOM_LEVEL_SECONDS = 3000;
constexpr uint32_t FADE_STEP_MS = 10;
}  // namespace

// Each case only forwards to its Enter method; states not listed need no entry work.
void cGAME::EnterState(int state) {
    switch (state) {
    case STATE_START:
        // START does nothing itself and passes straight on to the main menu.
        RequestState(STATE_MAIN_MENU, false);
        break;
    case STATE_MAIN_MENU:
    case STATE_HIGHSCORES:
        EnterMenu(state);
        break;
    case STATE_PLAY:
        EnterPlay();
        break;
    case STATE_QUIT:
        EnterQuit();
        break;
    case STATE_EDITOR:
        EnterEditor();
        break;
    default:
        break;
    }
}

// Only leaving QUIT has work, and the fade blocks the caller until the music reaches 0.
void cGAME::LeaveState(int state) {
    if (state == STATE_QUIT) {
        FadeOutMusic();
    }
}

// Shared by the main menu and high-score states: shows the title level and resets the run (level,
// score, custom flag, stat records), then for high scores also opens that dialog. A null subsystem
// pointer is skipped.
void cGAME::EnterMenu(int state) {
    if (engine != nullptr) engine->Resume();
    if (gameGui != nullptr) gameGui->SetLayer(LAYER_TITLE);
    if (world != nullptr) world->ShowTitleLevel(TITLE_LEVEL);
    dialogId = DIALOG_NONE;
    dialogOpen = false;
    level = 0;
    score = 0;
    customLevel = false;
    ClearStatRecords();
    if (state == STATE_HIGHSCORES && gameGui != nullptr) gameGui->OpenDialog(DIALOG_HIGHSCORES);
}

void cGAME::EnterPlay() {
    ClearStatRecords();
    dialogId = DIALOG_NONE;
    dialogOpen = false;
    // A custom level ignores this number and gets the fixed 3000-second limit instead of
    // TimeLimitSeconds.
    level = chosenStartLevel;
    if (gameGui != nullptr) gameGui->SetLayer(LAYER_HUD);
    if (world != nullptr) {
        if (customLevel) {
            world->StartLevelFile(levelFileName, CUSTOM_LEVEL_SECONDS);
        } else {
            world->StartLevel(level, TimeLimitSeconds(level));
        }
    }
    captionTimer = CAPTION_SECONDS;
}

// The farewell pictures run in this state; the per-frame update ends the program after them.
void cGAME::EnterQuit() {
    if (gameGui != nullptr) {
        gameGui->SetLayer(LAYER_NONE);
        gameGui->ShowCursor(false);
    }
    if (effects != nullptr) effects->KillAll();
    ReleaseWorld();
    if (engine != nullptr) {
        engine->ClearBillboards();
        engine->Resume();
        // The end screen is made only when an engine exists, after the world and all effects are
        // gone.
        endScreen = std::make_unique<cEND_SCREEN>(input);
    }
}

void cGAME::EnterEditor() {
    // Without both a GUI and a world the editor state does nothing.
    if (gameGui == nullptr || world == nullptr) return;
    gameGui->SetLayer(LAYER_HUD);
    gameGui->OpenDialog(DIALOG_EDITOR);
    world->StartEditor(levelFileName);
    captionTimer = 1.0f;
    ShowLevelFileName();
    gameGui->FillElementList(world->GetElementTypeNames());
    // The world keeps a plain function pointer and this as context; the captureless lambda casts
    // the context back and forwards each pick to SelectEditorElement, so this cGAME must outlive
    // the world's use of it.
    world->SetElementPicked([](void* game, int type) { static_cast<cGAME*>(game)->SelectEditorElement(type); }, this);
}

// From the music's volume down to 0, one step per 10 ms.
void cGAME::FadeOutMusic() {
    cOrlen_MEDIA_PLAYER* music = cOrlen_MEDIA_PLAYER::GetInstance();
    if (music == nullptr) return;
    // Counts down from the current volume to 0 inclusive; from 100 that is 101 steps, about 1010
    // ms of sleeping.
    for (int volume = music->GetVolume(); volume >= 0; --volume) {
        music->SetVolume(volume);
        sleep(FADE_STEP_MS);
    }
}
