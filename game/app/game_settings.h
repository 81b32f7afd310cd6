#pragma once
// The game's keys in "config.txt": Controller, Music, SFX, MouseSpeed. Values out of range take
// their defaults, so a hand-edited file cannot give a volume of 500 or a mouse speed of NaN.
class cLomar_FILE;
class cLomar_PARSER;

struct sGAME_SETTINGS {
    static constexpr int DEFAULT_MUSIC = 60;
    static constexpr int DEFAULT_SFX = 75;
    static constexpr float DEFAULT_MOUSE_SPEED = 1.0f;

    int controller = 0;                      // 0 keyboard, 1 joystick, 2 mouse
    int musicVolume = DEFAULT_MUSIC;         // 0..100
    int soundVolume = DEFAULT_SFX;           // 0..100
    float mouseSpeed = DEFAULT_MOUSE_SPEED;  // finite, above 0
};

// Reads the value of a game key into settings; any other word skips the rest of its line.
// Always true.
bool ParseGameSetting(const char* word, cLomar_PARSER& parser, sGAME_SETTINGS& settings);
// The four lines; stops at the first failed write. The result of the last write.
bool WriteGameSettings(cLomar_FILE& file, const sGAME_SETTINGS& settings);
// A controller outside 0..2 becomes 0.
int ValidController(int controller);
