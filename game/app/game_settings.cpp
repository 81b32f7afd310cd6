/*
 * Maps the four game keywords of the settings file onto sGAME_SETTINGS fields, reading each value
 * through the parser and falling back to a default when a check fails, and writes them back as
 * "Name value" lines. One keyword table pairs each code with its written name, so parsing through
 * FindKeyword and writing through GetKeywordName share the same list, which ends at KEYWORD_END.
 */
#include "game/app/game_settings.h"

#include <cmath>
#include <cstdio>

#include "foundation/base/file.h"
#include "foundation/base/keyword.h"
#include "foundation/base/parser.h"

namespace {

constexpr int32_t KEY_CONTROLLER = KeywordCode("cntl");
constexpr int32_t KEY_MUSIC = KeywordCode("musi");
constexpr int32_t KEY_SFX = KeywordCode("sfxx");
constexpr int32_t KEY_MOUSE_SPEED = KeywordCode("mosp");

constexpr sLomar_KEYWORD GAME_KEYWORDS[] = {
    {KEY_CONTROLLER, "Controller"},  {KEY_MUSIC, "Music"}, {KEY_SFX, "SFX"},
    {KEY_MOUSE_SPEED, "MouseSpeed"}, {KEYWORD_END, ""},
};

// Accepts 0..100 inclusive; -1 or 101 gives the fallback rather than a clamped value.
int ValidVolume(int volume, int fallback) { return volume >= 0 && volume <= 100 ? volume : fallback; }

bool WriteLine(cLomar_FILE& file, int32_t key, const char* format, double value) {
    char line[128];
    const char* name = GetKeywordName(key, GAME_KEYWORDS);
    // Mouse speed stays a double for its %f format; the other keys are cast to int to match %d.
    const int length = key == KEY_MOUSE_SPEED ? snprintf(line, sizeof line, format, name, value)
                                              : snprintf(line, sizeof line, format, name, static_cast<int>(value));
    // Fails on an encoding error or when the line would not fit in 127 characters, so a cut line
    // is never written.
    return length > 0 && length < static_cast<int>(sizeof line) && file.WriteLine(line);
}

}  // namespace

int ValidController(int controller) { return controller >= 0 && controller <= 2 ? controller : 0; }

bool ParseGameSetting(const char* word, cLomar_PARSER& parser, sGAME_SETTINGS& settings) {
    switch (FindKeyword(word, GAME_KEYWORDS)) {
    case KEY_CONTROLLER:
        settings.controller = ValidController(parser.GetInt());
        break;
    case KEY_MUSIC:
        settings.musicVolume = ValidVolume(parser.GetInt(), sGAME_SETTINGS::DEFAULT_MUSIC);
        break;
    case KEY_SFX:
        settings.soundVolume = ValidVolume(parser.GetInt(), sGAME_SETTINGS::DEFAULT_SFX);
        break;
    case KEY_MOUSE_SPEED: {
        const float speed = parser.GetFloat();
        // NaN, infinities, zero and negative speeds all give the default of 1.0.
        settings.mouseSpeed = std::isfinite(speed) && speed > 0.0f ? speed : sGAME_SETTINGS::DEFAULT_MOUSE_SPEED;
        break;
    }
    default:
        // An unknown word drops the rest of its line so parsing resumes at the next key.
        parser.SkipLine();
        break;
    }
    return true;
}

bool WriteGameSettings(cLomar_FILE& file, const sGAME_SETTINGS& settings) {
    // The int fields travel as double through WriteLine and are turned back into int there for %d.
    return WriteLine(file, KEY_CONTROLLER, "%s %d", settings.controller) &&
           WriteLine(file, KEY_MUSIC, "%s %d", settings.musicVolume) &&
           WriteLine(file, KEY_SFX, "%s %d", settings.soundVolume) &&
           WriteLine(file, KEY_MOUSE_SPEED, "%s %3.3f", settings.mouseSpeed);
}
