#pragma once
// The farewell: two full-screen pictures, "endscreen1" then "endscreen2". After a one-second
// lead-in each slides up from below while it fades in (0.3 s), stays for 160 s or until a key or
// mouse button, then slides up and out while it fades (0.5 s). Escape ends after the current one.
// Drawn through the engine's screen-quad queue; the owner calls Update once per frame.
#include <cstdint>

#include "game/app/controls.h"

class cEND_SCREEN {
public:
    static constexpr float COME_IN = 0.3f;  // seconds
    static constexpr float STAY_END = 160.3f;
    static constexpr float GO_END = 160.8f;
    static constexpr float LEAD_IN = 1.0f;

    // Loads both pictures (single level, clamped) as solid materials. input reads key and button
    // states (cOrlen_INPUT::GetState in the game).
    explicit cEND_SCREEN(tINPUT_READER input);
    // One frame: true while the end screen runs, false once it is over.
    bool Update();
    // The lead-in step that Update runs first: true while it runs.
    bool UpdateFade();
    // Deletes both materials (the textures stay in the engine).
    void Release();

    int GetPicture() const { return picture; }
    float GetTime() const { return time; }
    // Where and how the current picture was queued last (for tests and screenshots).
    float GetLastY() const { return lastY; }
    uint32_t GetLastColor() const { return lastColor; }

private:
    void ReadInput();

    float time = 0.0f;
    float leadIn = 0.0f;
    int picture = 0;
    int materials[2] = {-1, -1};
    bool skip = false;
    bool abort = false;
    tINPUT_READER input;
    float lastY = 0.0f;
    uint32_t lastColor = 0;
};
