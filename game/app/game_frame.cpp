// The game's work for one frame, in order: mouse trail, listener, the quit state's end screen,
// game over and level complete, tally and upload, caption, pause and menu keys, controls, the
// world, the in-game display, the camera, presenting, and whether the window holds the pointer.
#include <cmath>

#include "foundation/app/input.h"
#include "foundation/app/input_codes.h"
#include "foundation/app/sound_manager.h"
#include "foundation/base/vector3.h"
#include "game/app/end_screen.h"
#include "game/app/game.h"
#include "game/app/game_gui.h"
#include "game/app/game_world.h"
#include "game/app/utf16_text.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/particles_2d.h"

namespace {

constexpr float TRAIL_INTERVAL = 0.03f;  // seconds between trail sprites
constexpr float VISIBILITY_DISTANCE = 60.0f;
constexpr int TEXT_CAPTION_WORLD = 5;  // + world
constexpr int TEXT_BONUS_LEVEL = 11;
constexpr int TEXT_BONUS_SUBCAPTION = 12;
constexpr int TEXT_LEVEL = 38;
constexpr int TEXT_SCORE = 46;

}  // namespace

bool cGAME::UpdateFrame(float, float frameTime) {
    // The effects run before the state checks, so the mouse trail keeps moving in menus and
    // dialogs too.
    UpdateMouseTrail(frameTime);
    if (effects != nullptr) effects->Update(frameTime);
    UpdateListener();
    // In the quit state the end screen runs every frame. The quit is requested once the end screen
    // reports false, or at once when there is no end screen.
    if (IsState(STATE_QUIT)) {
        if (endScreen == nullptr || !endScreen->Update()) RequestQuit();
    }
    if (IsState(STATE_PLAY) || IsState(STATE_EDITOR)) {
        UpdatePlayState();
        // The caption and the pause and menu keys need the in-game layer, and they are held off
        // while the upload dialog is up.
        if (dialogId != DIALOG_ONLINE_TRANSFER && gameGui != nullptr && gameGui->GetLayer() == LAYER_HUD) {
            UpdateCaption(frameTime);
            HandlePauseAndMenuKeys();
        }
        // The editor shares the in-game layer, so its keys run beside the caption and menu key.
        if (IsState(STATE_EDITOR)) {
            UpdateEditorKeys();
        }
    }
    // A dialog freezes time: the world still updates, but with zero elapsed time and no controls.
    if (dialogOpen) frameTime = 0.0f;
    const bool playing = IsState(STATE_PLAY) && !dialogOpen;  // no controls reach the world behind a dialog
    // Outside the play state, or behind a dialog, the world gets default, empty controls.
    const sCONTROLS controls = playing ? ReadControls(settings.controller, frameTime, input) : sCONTROLS{};
    if (world != nullptr) {
        // Ray tests are reset before every world update.
        world->ResetRayTests();
        world->Update(frameTime, controls.flags, controls.turn);
    }
    // The in-game display is rewritten only in play; in the editor the bonus slots hold placed
    // counts instead.
    if (IsState(STATE_PLAY) && gameGui != nullptr && gameGui->GetLayer() == LAYER_HUD) ShowHud();
    UpdateCamera();
    if (engine != nullptr) engine->EnablePresent(true);
    // This is decided last, so pointer capture follows any dialog or layer change made earlier in
    // the same frame.
    if (cOrlen_INPUT* devices = cOrlen_INPUT::GetInstance()) devices->SetMouseExclusive(IsSteeringWithMouse());
    return true;
}

// The mouse turns the hero: the window holds the pointer, so turning goes on wherever the pointer
// is. Menus, dialogs (the GUI's cursor shows), the editor and the other controllers free it.
bool cGAME::IsSteeringWithMouse() const {
    // All conditions must hold, so any open dialog or a shown GUI cursor frees the pointer.
    return IsState(STATE_PLAY) && settings.controller == CONTROLLER_MOUSE && !dialogOpen && gameGui != nullptr &&
           !gameGui->IsCursorShown();
}

void cGAME::UpdateMouseTrail(float frameTime) {
    // The timer runs down and resets before the cursor check, even while nothing is drawn, so
    // trail sprites come at most once per 0.03 seconds. At about 60 frames a second that is every
    // second frame, because 0.03 - 0.0167 - 0.0167 < 0.
    mouseTrailTimer -= frameTime;
    if (mouseTrailTimer >= 0.0f) return;
    mouseTrailTimer = TRAIL_INTERVAL;
    if (gameGui == nullptr || !gameGui->IsCursorShown() || effects == nullptr) return;
    const int32_t dx = input(MOUSE_DX), dy = input(MOUSE_DY);
    // A still mouse leaves no sprite. A moving one starts a sprite at the pointer that moves at
    // ten times the mouse's motion.
    if (dx != 0 || dy != 0) {
        effects->Spawn(0, static_cast<float>(input(MOUSE_X)), static_cast<float>(input(MOUSE_Y)),
                       static_cast<float>(dx) * 10.0f, static_cast<float>(dy) * 10.0f, 2.0f, 22.0f);
    }
}

// Skipped without a camera.
void cGAME::UpdateListener() {
    cOrlen_SOUND_MANAGER* sounds = cOrlen_SOUND_MANAGER::GetInstance();
    cTavik_CAMERA* camera = engine != nullptr ? engine->GetCamera() : nullptr;
    if (sounds == nullptr || camera == nullptr) return;
    cLomar_VECTOR3 position, forward;
    camera->GetPosition(&position);
    camera->GetForward(&forward);
    // The listener stands at the camera and faces along the camera's heading.
    sounds->SetListener(position, forward.GetHeading());
}

// Game over, level complete, the tally and the upload.
void cGAME::UpdatePlayState() {
    // Both checks need no dialog, so each fires once. Either death dialog is recorded as
    // DIALOG_GAME_OVER, which stops this branch from running again and stops Escape from closing
    // it.
    if (world != nullptr && world->IsPlayerDead() && dialogId == DIALOG_NONE) {
        // A positive score leads to the final-score dialog; a score of zero leads to plain game
        // over.
        OpenGameDialog(score > 0 ? DIALOG_FINAL_SCORE : DIALOG_GAME_OVER, true);
        dialogId = DIALOG_GAME_OVER;
        tTEXT<128> line;
        // The line is the library's score text, a space and the number.
        FormatText(line.units, 128, "%s %d", gameGui != nullptr ? gameGui->GetText(TEXT_SCORE) : nullptr, score);
        if (gameGui != nullptr) gameGui->SetSlotText(CTL_SCORE_LINE, line.c_str());
        if (engine != nullptr) engine->Pause();
    } else if (world != nullptr && world->IsLevelComplete() && dialogId == DIALOG_NONE) {
        OpenGameDialog(DIALOG_LEVEL_COMPLETE, true);
        if (engine != nullptr) engine->Pause();
        // The engine is paused before the tally takes its snapshot of the level.
        BeginLevelTally();
    }
    if (dialogId == DIALOG_LEVEL_COMPLETE) {
        // The tally is fed the engine's frame time, not the frameTime argument that a dialog sets
        // to zero.
        UpdateLevelTally(engine != nullptr ? engine->GetFrameTime() : 0.0f);
    } else if (dialogId == DIALOG_ONLINE_TRANSFER) {
        UpdateOnlineUpload();
    }
}

void cGAME::UpdateCaption(float frameTime) {
    if (captionTimer > 0.0f) {
        captionTimer -= frameTime;
        // The alpha runs at 255 per 2 seconds and is clamped to 0..255. With 1.0 second left it is
        // 127, and anything above 2 seconds stays at 255.
        const float scaled = captionTimer * 255.0f / 2.0f;
        const int alpha = scaled < 0.0f ? 0 : (scaled > 255.0f ? 255 : static_cast<int>(scaled));
        gameGui->SetSlotColor(CTL_CAPTION, 255, 255, 255, alpha);
        gameGui->SetSlotColor(CTL_SUBCAPTION, 255, 255, 255, alpha);
        tTEXT<128> caption;
        // Bonus levels show the bonus text with level minus 19, plus a fixed subcaption. Other
        // levels show their world's name where a world starts, else the level text with the level
        // counted from 1.
        if (level >= FIRST_BONUS_LEVEL) {
            FormatText(caption.units, 128, "%s %d", gameGui->GetText(TEXT_BONUS_LEVEL), level - 19);
            gameGui->SetSlotText(CTL_SUBCAPTION, gameGui->GetText(TEXT_BONUS_SUBCAPTION));
        } else {
            const int world = WorldStartingAt(level);
            if (world >= 0) {
                CopyText(caption.units, 128, gameGui->GetText(TEXT_CAPTION_WORLD + world));
            } else {
                FormatText(caption.units, 128, "%s %d", gameGui->GetText(TEXT_LEVEL), level + 1);
            }
            gameGui->SetSlotText(CTL_SUBCAPTION, u"");
        }
        gameGui->SetSlotText(CTL_CAPTION, caption.c_str());
    } else if (captionTimer != CAPTION_REMOVED) {
        gameGui->RemoveLayerControl(CTL_CAPTION);
        captionTimer = CAPTION_REMOVED;
    }
}

void cGAME::HandlePauseAndMenuKeys() {
    // P works outside the editor: it pauses when no dialog is open and closes only the pause
    // dialog.
    if (input(KEY_P) < 0 && !IsState(STATE_EDITOR)) {
        if (!dialogOpen) {
            Pause();
        } else if (dialogId == DIALOG_PAUSE) {
            CloseDialog();
        }
    }
    // Escape opens the game menu and pauses the engine, or it closes any open dialog except game
    // over and level complete.
    if (input(KEY_ESCAPE) < 0) {
        if (!dialogOpen) {
            OpenGameDialog(DIALOG_GAME_MENU, true);
            if (engine != nullptr) engine->Pause();
        } else if (dialogId != DIALOG_GAME_OVER && dialogId != DIALOG_LEVEL_COMPLETE) {
            CloseDialog();
        }
    }
}

void cGAME::UpdateEditorKeys() {
    if (world == nullptr || gameGui == nullptr) return;
    world->HandleEditorKeys();
    // Ctrl+S saves to levelFileName: the S reading must be negative, as the other key tests here
    // use, while left Control reads positive.
    if (input(KEY_S) < 0 && input(KEY_LCONTROL) > 0) {
        world->SaveLevelFile(levelFileName);
    }
    // In the editor the bonus slots show how many of each kind are placed, recounted from zero
    // every frame.
    int counts[BONUS_KIND_COUNT] = {};
    world->CountBonuses(counts);
    for (int k = 0; k < BONUS_KIND_COUNT; ++k) {
        tTEXT<16> text;
        FormatText(text.units, 16, "%d", counts[k]);
        gameGui->SetSlotText(CTL_BONUS_COUNT + k, text.c_str());
    }
}

void cGAME::ShowHud() {
    tTEXT<64> text;
    if (world != nullptr) {
        for (int k = 0; k < BONUS_KIND_COUNT; ++k) {
            FormatText(text.units, 64, "%d", world->GetBonusCollected(k));
            gameGui->SetSlotText(CTL_BONUS_COUNT + k, text.c_str());
        }
        FormatText(text.units, 64, "%d", world->GetPlayerLives());
        gameGui->SetSlotText(CTL_LIVES, text.c_str());
        const int seconds = world->GetTimeLeft();
        // Time left is shown as minutes and two-digit seconds, so 125 reads "2:05".
        FormatText(text.units, 64, "%d:%02d", seconds / 60, seconds % 60);
        gameGui->SetSlotText(CTL_TIME, text.c_str());
    }
    // The level slot is rewritten only until the caption is removed. Levels 0..18 read as 1..19,
    // and later levels leave it blank.
    if (captionTimer != CAPTION_REMOVED) {
        if (level <= 18) {
            FormatText(text.units, 64, "%s %d", gameGui->GetText(TEXT_LEVEL), level + 1);
            gameGui->SetSlotText(CTL_LEVEL, text.c_str());
        } else {
            gameGui->SetSlotText(CTL_LEVEL, u"");
        }
    }
    FormatText(text.units, 64, "%d", score);
    gameGui->SetSlotText(CTL_SCORE, text.c_str());
}

// Skipped without a camera.
void cGAME::UpdateCamera() {
    cTavik_CAMERA* camera = engine != nullptr ? engine->GetCamera() : nullptr;
    if (camera == nullptr) return;
    camera->Update();
    // Visibility is updated only with a level loaded, after the camera has moved this frame, out
    // to VISIBILITY_DISTANCE.
    if (world != nullptr && world->HasLevel()) {
        world->UpdateVisibility(camera, VISIBILITY_DISTANCE, IsState(STATE_EDITOR));
    }
}
