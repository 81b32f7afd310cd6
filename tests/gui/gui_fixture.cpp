/*
 * Writes a small style, define header, font and skin texture into the working directory, and
 * drives a recording GUI manager with input written straight into the input-state table and key
 * queues. WriteFixtureFiles reaches the engine through cTavik_ENGINE::Get, so GuiTest::SetUp
 * creates the engine before writing the files, and creates the GUI only after them, since
 * LoadResources reads style.txt. Frame runs one Update and then empties the key queues. Click
 * spreads one press over three frames with button states 1, -1 and 0. TearDown deletes the GUI
 * before the engine and then clears the input.
 */
#include "tests/gui/gui_fixture.h"

#include <cstring>
#include <fstream>

#include "foundation/app/input.h"
#include "foundation/app/input_state.h"
#include "foundation/base/bitmap.h"
#include "platform/render/adapter.h"
#include "tests/engine/engine_fixture.h"

namespace gui_test {

namespace {

// A flat rectangle of the skin, in texels, and the ARGB value stored in each of its pixels.
struct sRegion {
    int x, y, w, h;
    uint32_t argb;
};

// Frames of the fixture skin: name, number, texel rectangle.
struct sFrameDef {
    const char* name;
    int number, x, y, w, h;
};
// Each entry becomes both a "#define NAME number" line in the header and a "Frame NAME x y w h"
// line in the style, so the style reader can resolve the frame name to its slot number.
const sFrameDef kFrames[] = {
    {"CAPTION_LEFT", 0, 24, 0, 8, 8},   {"CAPTION_RIGHT", 1, 40, 0, 8, 8},
    {"CAPTION_MIDDLE", 2, 32, 0, 8, 8}, {"TOP_LEFT", 3, 0, 0, 8, 8},
    {"TOP_RIGHT", 4, 16, 0, 8, 8},      {"BOTTOM_LEFT", 5, 0, 16, 8, 8},
    {"BOTTOM_RIGHT", 6, 16, 16, 8, 8},  {"TOP", 7, 8, 0, 8, 8},
    {"BOTTOM", 8, 8, 16, 8, 8},         {"LEFT", 9, 0, 8, 8, 8},
    {"RIGHT", 10, 16, 8, 8, 8},         {"BODY", 11, 8, 8, 8, 8},
    {"CLOSE", 12, 48, 0, 8, 8},         {"BAR_LEFT", 13, 24, 24, 4, 8},
    {"BAR_MIDDLE", 14, 28, 24, 8, 8},   {"BAR_RIGHT", 15, 36, 24, 4, 8},
    {"TRACK_TOP", 17, 24, 32, 8, 4},    {"TRACK_MIDDLE", 18, 24, 36, 8, 4},
    {"TRACK_BOTTOM", 19, 24, 40, 8, 4}, {"BOX_TL", 20, 0, 24, 4, 4},
    {"BOX_T", 21, 4, 24, 8, 4},         {"BOX_TR", 22, 12, 24, 4, 4},
    {"BOX_L", 23, 0, 28, 4, 8},         {"BOX_BL", 24, 0, 36, 4, 4},
    {"BOX_B", 25, 4, 36, 8, 4},         {"BOX_BR", 26, 12, 36, 4, 4},
    {"BOX_R", 27, 12, 28, 4, 8},        {"BOX_C", 28, 4, 28, 8, 8},
    {"THUMB_TOP", 30, 32, 32, 8, 4},    {"THUMB_MIDDLE", 31, 32, 36, 8, 4},
    {"THUMB_BOTTOM", 32, 32, 40, 8, 4}, {"CARET", 33, 48, 24, 2, 12},
};

// Each frame rectangle in kFrames lies inside one region, so it samples a single colour. For
// example, CAPTION_LEFT at (24,0,8,8) falls inside the caption region (24,0,24,8) and reads
// kCaptionTexel, and CARET at (48,24,2,12) matches the caret region exactly.
void WriteSkin() {
    const sRegion regions[] = {
        {0, 0, 24, 24, kFrameTexel}, {24, 0, 24, 8, kCaptionTexel}, {48, 0, 8, 8, 0xFFE0E0E0},
        {0, 24, 24, 24, kBoxTexel},  {24, 24, 24, 24, kBoxTexel},   {48, 24, 2, 12, kCaretTexel},
    };
    cLomar_BITMAP bitmap(64, 64, BITMAP_FORMAT_ARGB);
    // Zeroing every texel first leaves the area outside the regions at a known value.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) std::memset(bitmap.GetPixel(x, y), 0, 4);
    for (const sRegion& r : regions)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) std::memcpy(bitmap.GetPixel(x, y), &r.argb, 4);
    ASSERT_TRUE(bitmap.SaveTGA("maps/skin.tga"));
}

}  // namespace

// The file is opened in binary mode, so it gets the text byte for byte, and an existing file is
// truncated; the temporary stream closes at the end of the statement.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void WriteFixtureFiles() {
    engine_test::UseEmptyTextureDirectory(cTavik_ENGINE::Get());
    std::string defines =
        "// fixture names\n#define COLOR_IMAGE 0\n#define COLOR_HOVER 2\n#define COLOR_PRESSED 3\n"
        "#define COLOR_TEXT 5\n#define COLOR_SELECTED 6\n#define COLOR_TEXT_PRESSED 7\n"
        "#define COLOR_TEXT_HOVER 8\n#define COLOR_CAPTION 13\n";
    // The texel size 64 matches the 64x64 skin; style_test expects materialSize 64 and textSize 20
    // from these lines.
    std::string style = "// fixture style\nMaterial \"skin\" 64\nFont \"fix.txt\" 20\n";
    for (const sFrameDef& f : kFrames) {
        defines += "#define " + std::string(f.name) + " " + std::to_string(f.number) + "\n";
        // The values are texel x, y, w, h; CARET (48,24,2,12) becomes u0 48/64 and v1 (24+12)/64.
        style += "Frame " + std::string(f.name) + " " + std::to_string(f.x) + " " + std::to_string(f.y) + " " +
                 std::to_string(f.w) + " " + std::to_string(f.h) + "\n";
    }
    // The values are red, green, blue, alpha: "255 200 0 255" comes back as 0xFFFFC800. From
    // Caption and ClientBorder, style_test reads captionHeight 8, closeRightMargin 2 and
    // borderBottom 8.
    style +=
        "Color COLOR_IMAGE 255 255 255 255\nColor COLOR_HOVER 255 255 128 255\nColor COLOR_PRESSED 128 128 128 255\n"
        "Color COLOR_TEXT 255 255 255 255\nColor COLOR_SELECTED 255 255 0 255\n"
        "Color COLOR_TEXT_PRESSED 0 255 255 255\nColor COLOR_TEXT_HOVER 255 200 0 255\n"
        "Color COLOR_CAPTION 255 255 255 255\nCaption 8 6 2 0\nClientBorder 8 8 0 8\n";
    WriteText("Tavik_Public.hpp", defines);
    WriteText("style.txt", style);
    WriteText("fix.txt",
              "Number 3\nCharRange 65 67\n"
              "Char 0 65 0.0 0.0 0.25 0.5 0.1 0.5 0.1\n"
              "Char 0 66 0.25 0.0 0.5 0.5 0.0 0.6 0.0\n");
    // The font page is plain white, so lit glyph pixels read 0xFFFFFFFF in pixels_test.
    engine_test::WriteTga("maps/fix00.tga", 16, 16, 0xFFFFFFFF);
    WriteSkin();
}

// Every command is kept in arrival order; an id with an entry in followUps also posts that
// follow-up with code and param 0.
void cRecordingGui::OnCommand(int id, intptr_t code, intptr_t param) {
    commands.push_back({id, code, param});
    const auto followUp = followUps.find(id);
    if (followUp != followUps.end()) PostEvent(followUp->second, 0, 0);
}

void cRecordingGui::LoadResources() { LoadStyle(0, "style.txt"); }

// Clears every button and axis state and both key queues, so nothing carries over between tests.
void ResetInput() {
    int32_t* states = InputStateTable();
    for (int i = 0; i < INPUT_CODE_COUNT; ++i) states[i] = 0;
    ClearKeyQueues();
}

// There is no range check here: code must lie in 0..INPUT_CODE_COUNT-1.
void SetState(int code, int value) { InputStateTable()[code] = value; }

void SetMouse(int x, int y, int leftState) {
    SetState(MOUSE_X, x);
    SetState(MOUSE_Y, y);
    SetState(MOUSE_BUTTON0, leftState);
}

void PressKey(int key) { cOrlen_INPUT::PushPressedKey(key); }
void ReleaseKey(int key) { cOrlen_INPUT::PushReleasedKey(key); }

void GuiTest::SetUp() {
    render::SetNullRendering(true);
    // The 640x480 size matches the GUI created below.
    engine = cTavik_ENGINE::Create(nullptr, nullptr, true, 640, 480, 16, false);
    ASSERT_NE(engine, nullptr);
    WriteFixtureFiles();
    ResetInput();
    gui = new cRecordingGui(640.0f, 480.0f);
    gui->LoadResources();
}

void GuiTest::TearDown() {
    delete gui;  // before the engine
    delete engine;
    ResetInput();
}

void GuiTest::Frame() {
    gui->Update();
    // Emptying the queues after Update means a key pushed before this frame reaches only this one
    // update.
    ClearKeyQueues();
}

void GuiTest::Click(int x, int y) {
    SetMouse(x, y, 1);
    Frame();
    SetMouse(x, y, -1);
    Frame();
    SetMouse(x, y, 0);
    Frame();
}

}  // namespace gui_test
