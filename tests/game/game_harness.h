#pragma once
// Runs the whole game headless: SDL's offscreen window, the null render device (or llvmpipe for
// screenshots), a scripted engine clock and scripted keys, a scratch folder of its own with the
// built data set linked in, its own config.txt and registry, message boxes captured, sleeps
// recorded instead of slept. A script runs at the top of every frame's update.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "platform/system/message_capture.h"
#include "tests/game/scripted_world.h"

namespace game_test {

class cHARNESS_GAME;
// Called at the top of each frame's update with the frame number; false ends the run (the window
// closes as if by its close box).
using tSCRIPT = std::function<bool(cHARNESS_GAME& game, int frame)>;

class cHARNESS_GAME : public cGAME {
public:
    void Init() override;
    bool UpdateFrame(float interpolation, float frameTime) override;

    tSCRIPT script;
    int frame = 0;
    bool presentedBeforeFirstUpdate = false;
    uint32_t presentsAtInit = 0;
    static uint32_t PresentCount();
    // Keys of the next frame only: code -> state (1 pressed, -1 released, n held).
    std::map<int, int32_t> keys;
};

struct sRUN_OPTIONS {
    int width = 800, height = 600;
    cGAME::tWORLD_FACTORY world = nullptr;  // null: the scripted world of the test
    bool glDevice = false;                  // draw on llvmpipe (screenshots) instead of the null device
    std::string extraConfig;                // lines appended to config.txt
    double frameSeconds = 1.0 / 60.0;
    std::function<void(cHARNESS_GAME&)> configure;  // before the game starts
};

class GameHarness : public ::testing::Test {
public:
    // Posts a GUI command as a control would; it is handled in this frame's GUI update.
    static void Post(cGAME& game, int command, intptr_t code = 0);
    // The back buffer of the GL device as a PNG under the build folder's screenshot folder.
    static void SaveScreenshot(const std::string& name);

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the game until the script returns false or the program ends; the exit code.
    int Run(const tSCRIPT& script, const sRUN_OPTIONS& options = {});
    // The GUI's text of a named slot's label ("" when the slot is empty).
    static std::u16string SlotText(cGAME& game, int slot);
    static std::string FileText(const char* name);
    // Texts of the message boxes shown so far, one per line.
    std::string BoxTexts() const;

    sWORLD_SCRIPT world;
    std::vector<uint32_t> sleeps;  // milliseconds asked of the sleep seam
    std::unique_ptr<platform::cMessageCapture> boxes;
    std::string folder;
    std::string startFolder;
};

}  // namespace game_test
