// Level flow: the tally, the next level with unlocks and the end of the game, restarts; and the
// online upload's hooks.
#include "foundation/app/application.h"
#include "foundation/app/sound_manager.h"
#include "game/app/game.h"
#include "game/app/game_gui.h"
#include "game/app/game_world.h"
#include "game/app/highscore_table.h"
#include "game/app/utf16_text.h"
#include "graphics/engine/engine.h"

namespace {
constexpr const char* SCORE_FILE = "score.dat";
constexpr int FULL_VOLUME = 127;
}  // namespace

// Copies the finished level's number, score, lives, time left and each bonus kind's total and
// collected count into one result for the tally. Score takes the tally's new score right after
// Begin, before any tally step runs. Without a world nothing starts.
void cGAME::BeginLevelTally() {
    if (world == nullptr) return;
    sLEVEL_RESULT result;
    result.level = level;
    result.score = score;
    result.lives = world->GetPlayerLives();
    result.timeLeft = world->GetTimeLeft();
    for (int i = 0; i < BONUS_KIND_COUNT; ++i) {
        result.totals[i] = world->GetBonusTotal(i);
        result.collected[i] = world->GetBonusCollected(i);
    }
    tally.Begin(result, records, *this);
    score = tally.GetNewScore();
}

void cGAME::UpdateLevelTally(float seconds) { tally.Update(seconds, *this); }

void cGAME::ShowTallyText(int slot, const char16_t* text) {
    if (gameGui != nullptr) gameGui->SetSlotText(slot, text);
}

// Plays without position at full volume 127.
void cGAME::PlayTallySound(int sound) {
    if (cOrlen_SOUND_MANAGER* sounds = cOrlen_SOUND_MANAGER::GetInstance()) sounds->Play2D(sound, FULL_VOLUME, 0);
}

void cGAME::GivePlayerLife() {
    if (world != nullptr) world->SetPlayerLives(world->GetPlayerLives() + 1);
}

// A custom level played from the editor goes back to the editor instead of on to the next level:
// it unlocks no world and leaves the high-score table alone.
void cGAME::NextLevel() {
    // The dialog closes and the layer drops to none first. SetLayer ignores a request for the
    // layer already shown, so passing through none makes the later in-game or end layer rebuild
    // from scratch.
    OpenGameDialog(DIALOG_NONE, false);
    if (gameGui != nullptr) gameGui->SetLayer(LAYER_NONE);
    if (customLevel) {
        customLevel = false;
        RequestState(STATE_EDITOR, true);
        if (engine != nullptr) engine->Resume();
        return;
    }
    // Levels count from 0. Reaching a level where a world starts sets that world's flag in the
    // high-score table. The table is saved after every finished level, whether or not it unlocked
    // anything.
    ++level;
    const int unlocked = WorldStartingAt(level);
    if (unlocked >= 0 && highScores != nullptr) highScores->SetFlag(unlocked, 1);
    if (highScores != nullptr) highScores->Save(SCORE_FILE);
    // On the end level each life left is worth LIVES_BONUS_POINTS, added to both the score and the
    // total record. The score slot then reads as the old score, plus lives times the bonus, equals
    // the new score.
    if (IsGameEndLevel(level)) {
        if (gameGui != nullptr) gameGui->SetLayer(LAYER_END);
        OpenGameDialog(DIALOG_GAME_END, false);
        const int lives = tally.GetLives();
        const int oldScore = score;
        score += lives * LIVES_BONUS_POINTS;
        records[STAT_RECORD_TOTAL].values[sSTAT_RECORD::LEVEL_POINTS] += lives * LIVES_BONUS_POINTS;
        tTEXT<96> line;
        FormatText(line.units, 96, "%d+%dx%d=%d", oldScore, lives, LIVES_BONUS_POINTS, score);
        if (gameGui != nullptr) gameGui->SetSlotText(CTL_SCORE, line.c_str());
    } else if (gameGui != nullptr) {
        gameGui->SetLayer(LAYER_HUD);
    }
    // The world starts the new level even after the end level, and it keeps the lives the tally
    // counted.
    if (world != nullptr) {
        world->StartLevel(level, TimeLimitSeconds(level));
        world->SetPlayerLives(tally.GetLives());
    }
    // Restarts the caption fade for the new level.
    captionTimer = CAPTION_SECONDS;
    if (engine != nullptr) engine->Resume();
}

void cGAME::RestartLevel() {
    // Unlike StartLevelAgain called alone, a restart also wipes the stat records and the score.
    ClearStatRecords();
    score = 0;
    StartLevelAgain();
}

// The current level from its start: dialog closed, a fresh in-game display, 5 lives.
void cGAME::StartLevelAgain() {
    OpenGameDialog(DIALOG_NONE, false);
    if (gameGui != nullptr) {
        gameGui->SetLayer(LAYER_NONE);
        gameGui->SetLayer(LAYER_HUD);
    }
    if (world != nullptr) {
        // A custom level reloads from its file; other levels restart by number with their time
        // limit. Score and records are left as they are here.
        if (customLevel) {
            world->StartLevelFile(levelFileName, 3000);
        } else {
            world->StartLevel(level, TimeLimitSeconds(level));
        }
    }
    captionTimer = CAPTION_SECONDS;
    if (engine != nullptr) engine->Resume();
}

void cGAME::StartOnlineUpload() {
    // Sets the game's dialog state directly instead of through OpenGameDialog. The GUI calls this
    // while it opens the transfer dialog.
    dialogOpen = true;
    dialogId = DIALOG_ONLINE_TRANSFER;
    online.Start();
}

void cGAME::CancelOnlineUpload() {
    // Only the dialog id goes back to none; the GUI's command decides which dialog follows, if
    // any.
    online.Cancel();
    dialogId = DIALOG_NONE;
}

void cGAME::UpdateOnlineUpload() {
    // Skipped without a GUI, since the transfer writes its progress into it.
    if (gameGui != nullptr) online.Update(*gameGui, records, GetLanguage());
}
