#pragma once
#include "foundation/app/application.h"

// A small program on the application framework: a window that pulses in colour, music, a beep on
// the space bar, a noise burst panned to the cursor on a left click; Escape or closing the window
// ends it and rewrites "config.txt" with the two volume keys "Music" and "SFX".
class cDEMO_APPLICATION : public cOrlen_APPLICATION {
public:
    static constexpr int ICON_ID = 1;
    static constexpr int SOUND_BEEP = 1;  // slots of "sfx.txt"
    static constexpr int SOUND_NOISE = 2;

    cDEMO_APPLICATION();
    // Ends the main loop after this many seconds; 0 runs until the window closes.
    void SetRunSeconds(double seconds) { runSeconds = seconds; }

    void Run() override;
    void Render(int) override {}
    const char* GetCaption() override { return "Demo"; }
    int GetIconId() override { return ICON_ID; }
    bool SaveConfig(cLomar_FILE* file) override;
    bool ParseConfigKey(const char* word, cLomar_PARSER* parser) override;

private:
    void StartSounds();
    void HandleInput();

    int musicVolume = 60;  // 0..100
    int soundVolume = 75;  // 0..100
    double runSeconds = 0;
};
