/*
 * Runs the demo on the application framework. The constructor requests graphics, sound, input and
 * media and names config.txt. ParseConfigKey and SaveConfig read and write the two volumes. Run
 * starts the effects and music, polls input on each pass while the window is active, and writes
 * the config back once the message loop ends. StartSounds reads the volumes only once, so a volume
 * changed after it runs does not reach the players.
 */
#include "tools/demo/demo_application.h"

#include <cstdio>

#include "foundation/app/input.h"
#include "foundation/app/media_player.h"
#include "foundation/app/sound_manager.h"
#include "foundation/base/file.h"
#include "foundation/base/keyword.h"
#include "foundation/base/parser.h"
#include "foundation/base/timer.h"
#include "platform/system/clock.h"

namespace {

constexpr int32_t KEY_MUSIC = KeywordCode("musi");
constexpr int32_t KEY_SFX = KeywordCode("sfxx");

// The KEYWORD_END entry closes the table.
constexpr sLomar_KEYWORD DEMO_KEYWORDS[] = {{KEY_MUSIC, "Music"}, {KEY_SFX, "SFX"}, {KEYWORD_END, ""}};

constexpr uint32_t FRAME_PAUSE_MS = 10;  // keeps the loop from spinning a core

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

cDEMO_APPLICATION::cDEMO_APPLICATION()
    : cOrlen_APPLICATION(APP_GRAPHICS | APP_SOUND | APP_INPUT | APP_MEDIA, "config.txt") {}

bool cDEMO_APPLICATION::ParseConfigKey(const char* word, cLomar_PARSER* parser) {
    // Both volumes are clamped to 0..100 whatever the file holds.
    switch (FindKeyword(word, DEMO_KEYWORDS)) {
    case KEY_MUSIC:
        musicVolume = Clamp(parser->GetInt(), 0, 100);
        break;
    case KEY_SFX:
        soundVolume = Clamp(parser->GetInt(), 0, 100);
        break;
    default:
        break;
    }
    // Unknown keys are skipped without reading their value, and true is returned for every key.
    return true;
}

bool cDEMO_APPLICATION::SaveConfig(cLomar_FILE* file) {
    char line[64];
    snprintf(line, sizeof(line), "%s %d", GetKeywordName(KEY_MUSIC, DEMO_KEYWORDS), musicVolume);
    if (!file->WriteLine(line)) {
        return false;
    }
    snprintf(line, sizeof(line), "%s %d", GetKeywordName(KEY_SFX, DEMO_KEYWORDS), soundVolume);
    return file->WriteLine(line);
}

void cDEMO_APPLICATION::StartSounds() {
    if (cOrlen_SOUND_MANAGER* sounds = cOrlen_SOUND_MANAGER::GetInstance()) {
        sounds->LoadSoundList("sfx.txt");
        sounds->SetVolume(soundVolume);
        sounds->Play2D(SOUND_BEEP, 127, 0);
    }
    if (cOrlen_MEDIA_PLAYER* music = cOrlen_MEDIA_PLAYER::GetInstance()) {
        music->SetVolume(musicVolume);
        music->Play("music.wav", true);
    }
}

void cDEMO_APPLICATION::HandleInput() {
    cOrlen_SOUND_MANAGER* sounds = cOrlen_SOUND_MANAGER::GetInstance();
    if (cOrlen_INPUT::IsPressed(KEY_ESCAPE)) {
        RequestClose();
    }
    if (sounds != nullptr && cOrlen_INPUT::IsPressed(KEY_SPACE)) {
        sounds->Play2D(SOUND_BEEP, 127, 0);
    }
    if (sounds != nullptr && cOrlen_INPUT::IsPressed(MOUSE_BUTTON0)) {
        const int x = Clamp(cOrlen_INPUT::GetState(MOUSE_X), 0, GetWidth());
        // The click's x becomes a pan from -127 at the left edge to 127 at the right. On a
        // 640-pixel window, x 320 gives 320 * 254 / 640 - 127 = 0.
        sounds->Play2D(SOUND_NOISE, 127, x * 254 / (GetWidth() > 0 ? GetWidth() : 1) - 127);
    }
}

void cDEMO_APPLICATION::Run() {
    StartSounds();
    const cLomar_TIMER timer;
    while (PumpMessages()) {
        if (IsActive()) {
            HandleInput();
        }
        // With runSeconds 0 the timer never ends the loop.
        if (runSeconds > 0 && timer.HasElapsed(runSeconds)) {
            RequestClose();
        }
        platform::SleepMs(FRAME_PAUSE_MS);
    }
    WriteConfig("config.txt");
}
