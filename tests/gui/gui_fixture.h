#pragma once
// Shared set-up of the GUI tests: an engine on the recording null device, a small style and font
// of our own written into the scratch folder, a GUI manager that records its commands, and
// scripted input written straight into the input-state table and key queues.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "graphics/engine/engine.h"
#include "graphics/gui/gui_manager.h"
#include "platform/system/message_capture.h"

namespace gui_test {

struct sCommand {
    int id;
    intptr_t code, param;
};

// A GUI manager whose commands are recorded; LoadResources reads the fixture style into style 0.
// A command listed in followUps is answered by posting its follow-up id (code and param 0).
class cRecordingGui : public cTavik_GUI_MANAGER {
public:
    cRecordingGui(float width, float height) : cTavik_GUI_MANAGER(width, height) {}
    void OnCommand(int id, intptr_t code, intptr_t param) override;
    void LoadResources() override;
    std::vector<sCommand> commands;
    std::map<int, int> followUps;
};

// Fixture files: "Tavik_Public.hpp", "maps/skin.tga" (64 x 64, each frame a flat colour),
// "style.txt" (style 0 on the skin, the fixture font at size 20), "fix.txt" and "maps/fix00.tga"
// (a font with glyphs 'A'..'C' on one white page).
void WriteFixtureFiles();
void WriteText(const std::string& path, const std::string& text);
// Colours of the skin texture's frame areas (ARGB).
constexpr uint32_t kFrameTexel = 0xFF3060A0;    // window frame pieces
constexpr uint32_t kCaptionTexel = 0xFF20A040;  // caption row
constexpr uint32_t kBoxTexel = 0xFFC08020;      // box and bar pieces
constexpr uint32_t kCaretTexel = 0xFFFF0000;

// Scripted input.
void ResetInput();
void SetMouse(int x, int y, int leftState);  // leftState: input state of button 0
void SetState(int code, int value);
void PressKey(int key);    // into the pressed-this-poll queue
void ReleaseKey(int key);  // into the released-this-poll queue

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // One frame of the GUI: Update with the scripted input, then the key queues are emptied.
    void Frame();
    // A press and a release of the left button at (x, y), one frame each, then a frame at rest.
    void Click(int x, int y);

    platform::cMessageCapture messages;
    cTavik_ENGINE* engine = nullptr;
    cRecordingGui* gui = nullptr;
};

}  // namespace gui_test
