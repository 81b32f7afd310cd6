// A gallery of every widget kind drawn on llvmpipe into "gui_gallery.png" in the test's scratch
// folder, for a person to look at: a captioned dialog with a close button, a label, text, framed
// and image buttons, a slider, a panel, an edit box with its caret and a list box; a file selector
// over a scratch folder; the cursor. It uses the game's generated GUI data from the data package
// when the data step has built it, otherwise the fixture style.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "foundation/base/bitmap.h"
#include "foundation/base/file.h"
#include "foundation/base/package.h"
#include "graphics/engine/render_pattern.h"
#include "graphics/gui/edit_box.h"
#include "graphics/gui/file_selector.h"
#include "graphics/gui/gui_text.h"
#include "graphics/gui/image.h"
#include "graphics/gui/label.h"
#include "graphics/gui/list_box.h"
#include "graphics/gui/panel.h"
#include "graphics/gui/scrollbar.h"
#include "graphics/gui/text_button.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/gl_engine_fixture.h"
#include "tests/gui/gui_fixture.h"

using namespace gui_test;
namespace fs = std::filesystem;

namespace {

// One size is shared by the GL fixture, the GUI manager and the PNG, so the read-back pixels map
// one-to-one onto the image.
constexpr int kGalleryWidth = 640, kGalleryHeight = 480;

// Opens the data package of the build this test belongs to; false when it has none with GUI data.
bool OpenBuildPackage() {
    // The run folder is found three levels above the scratch folder's parent. The package is
    // opened with the current folder switched there so its relative name resolves, then the folder
    // is switched back so the gallery's files still land in scratch.
    const fs::path scratch = fs::current_path();
    const fs::path run = scratch.parent_path().parent_path().parent_path() / "run";
    if (!fs::exists(run / "vardle.vrd")) return false;
    fs::current_path(run);
    OpenPackage("vardle.vrd");
    fs::current_path(scratch);
    // Both the small style and the define file are needed. A package that lacks either is closed
    // again, so the fixture style is used instead.
    if (FileExists("gui\\gui_style_small.txt") && FileExists("Tavik_Public.hpp")) return true;
    ClosePackage();
    return false;
}

// A white arrow with a dark outline, transparent around it.
void WriteArrow(const char* path) {
    cLomar_BITMAP bitmap(32, 32, BITMAP_FORMAT_ARGB);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // A pixel is inside while x ≤ 2y/3, y < 24 and x < 16; for example, row 21 fills x 0
            // to 14. Outline pixels sit on the left edge, the diagonal and row 23, and everything
            // else stays fully transparent for the alpha material.
            const bool inside = x <= y * 2 / 3 && y < 24 && x < 16;
            const bool edge = inside && (x == 0 || x == y * 2 / 3 || y == 23);
            const uint32_t argb = !inside ? 0x00000000 : (edge ? 0xFF202020 : 0xFFFFFFFF);
            std::memcpy(bitmap.GetPixel(x, y), &argb, 4);
        }
    }
    // On failure this ASSERT only leaves WriteArrow; the test carries on without a saved cursor
    // image.
    ASSERT_TRUE(bitmap.SaveTGA(path));
}

class GuiGalleryTest : public engine_test::GlEngineTest {
protected:
    // Assigned in the constructor, so the size is in place before GlEngineTest::SetUp runs.
    GuiGalleryTest() {
        width = kGalleryWidth;
        height = kGalleryHeight;
    }
    void SetUp() override {
        // The engine comes first, then the fixture files and input. The GUI is created before the
        // package is opened, and the styles are loaded last so they can read from the package.
        GlEngineTest::SetUp();
        WriteFixtureFiles();
        ResetInput();
        gui = new cRecordingGui(float(kGalleryWidth), float(kGalleryHeight));
        generated = OpenBuildPackage();
        if (generated) {
            gui->LoadStyle(0, "gui\\gui_style_big.txt");
            gui->LoadStyle(1, "gui\\gui_style_small.txt");
        } else {
            // Without generated data, both style slots load the same fixture style.
            gui->LoadStyle(0, "style.txt");
            gui->LoadStyle(1, "style.txt");
        }
    }
    void TearDown() override {
        // Shutdown runs in reverse: the GUI is deleted while the package and engine still exist.
        delete gui;
        ClosePackage();
        ResetInput();
        GlEngineTest::TearDown();
    }

    cRecordingGui* gui = nullptr;
    bool generated = false;
};

void AddDialog(cTavik_GUI_MANAGER* gui) {
    auto* dialog = new cTavik_WINDOW({24, 24, 360, 420}, WND_CAPTION | WND_CAPTION_TEXT | WND_CLOSE_BUTTON, 1);
    gui->AddWindow(dialog);
    dialog->SetCaption(u"Gallery", GUI_ALIGN_CENTRE);
    const cLomar_RECT c = dialog->GetClientRect();
    // Controls are placed inside the client rect with an 8-pixel margin on each side.
    const float x = c.x + 8, w = c.width - 16;
    dialog->AddControl(
        new cTavik_LABEL({x, c.y + 6, w, 20}, 1, u"Label: \u00c9t\u00e9, Stra\u00dfe, 123!", 16, GUI_ALIGN_LEFT));
    dialog->AddControl(new cTavik_TEXT_BUTTON({x, c.y + 32, w / 2 - 4, 24}, u"Text button", 20, 1, 16));
    auto* hovered = new cTavik_TEXT_BUTTON({x + w / 2 + 4, c.y + 32, w / 2 - 4, 24}, u"Selected", 21, 1, 16);
    hovered->SetFlags(CTRL_SELECTED, true);
    dialog->AddControl(hovered);
    dialog->AddControl(new cTavik_FRAMED_BUTTON({x, c.y + 64, w - 40, 28}, u"Framed button", 22, 1, 16));
    // The image button samples the close-button frame from style 1, so its look depends on which
    // style was loaded.
    const sTavik_GUI_FRAME& close = gui->GetStyle(1)->frames[GUI_FRAME_CLOSE];
    dialog->AddControl(new cTavik_IMAGE_BUTTON({x + w - 30, c.y + 64, 28, 28}, 23, 1, close.u0, close.v0,
                                               close.u1 - close.u0, close.v1 - close.v0));
    dialog->AddControl(new cTavik_PANEL({x, c.y + 100, w - 40, 70}, 1));
    dialog->AddControl(
        new cTavik_LABEL({x + 10, c.y + 110, w - 60, 50}, 1, u"A panel with|two lines of text", 16, GUI_ALIGN_LEFT));
    auto* slider = new cTavik_SCROLLBAR({x + w - 26, c.y + 100, 22, 130}, 24, 1, 22, false);
    slider->SetRange(40, 10);
    // Twelve steps move the slider's position away from its start so the thumb shows a set value.
    for (int i = 0; i < 12; ++i) slider->StepDown();
    dialog->AddControl(slider);
    auto* edit = new cTavik_EDIT_BOX({x, c.y + 180, w - 40, 30}, 25, 1, 16, 20);
    edit->SetText(u"Player One");
    dialog->AddControl(edit);
    auto* list = new cTavik_LIST_BOX({x, c.y + 220, w, 140}, 1, 26, nullptr);
    // Added as a popup of the dialog rather than as a control; item 2 ("Snow") is selected.
    dialog->AddPopup(list);
    const char16_t* names[] = {u"Meadow", u"Forest", u"Snow", u"Autumn", u"Canyon", u"Easter", u"Bonus", u"Sky"};
    for (int i = 0; i < 8; ++i) list->AddItem(names[i], i, true);
    list->SelectById(2);
}

void AddFileSelector(cTavik_GUI_MANAGER* gui) {
    // The folder is rebuilt on every run, so the selector always lists the same content. The *.dat
    // filter hides readme.txt, and showDirectories lists "bonus".
    fs::remove_all("gallery_levels");
    fs::create_directories("gallery_levels/bonus");
    for (const char* name : {"001.dat", "002.dat", "003.dat", "010.dat", "readme.txt"})
        WriteText(std::string("gallery_levels/") + name, "level");
    sTavik_FILE_SELECTOR_OPTIONS options;
    // snprintf truncates the folder name and filter to their buffers and always ends them with a
    // terminator.
    std::snprintf(options.initialDirectory, sizeof(options.initialDirectory), "gallery_levels");
    std::snprintf(options.filter, sizeof(options.filter), "*.dat");
    Utf16Copy(options.caption, FILE_SELECTOR_PATH_LENGTH, u"Load map");
    options.controlHeight = 24.0f;
    options.gap = 3.0f;
    options.showDirectories = true;
    gui->AddWindow(new cTavik_FILE_SELECTOR({404, 40, 220, 300}, 1, 27, false, &options));
}

TEST_F(GuiGalleryTest, EveryWidgetToPng) {
    AddDialog(gui);
    AddFileSelector(gui);
    WriteArrow("maps/gallery_cursor.tga");
    engine_test::sNAMES cursor("gallery_cursor");
    gui->CreateCursor(engine->CreateDefaultMaterial(DEFAULT_PATTERN_ALPHA, cursor.names), 0, 0, 32, 32);
    SetMouse(120, 120, 0);  // hovering the framed button
    // Three GUI updates run before the single rendered frame.
    for (int frame = 0; frame < 3; ++frame) gui->Update();
    engine->SetClearColor(0xFF2A3F5A);
    engine->BeginFrame();
    engine->RenderScene();
    gui->Render();
    // The pixels are read after the GUI has rendered and before EndFrame finishes the frame.
    std::vector<uint32_t> pixels = Pixels();
    engine->EndFrame();
    engine_test::WritePng("gui_gallery.png", kGalleryWidth, kGalleryHeight, pixels);
    std::printf("gallery (%s data) written to %s\n", generated ? "generated" : "fixture",
                fs::absolute("gui_gallery.png").c_str());
    // Any message box raised while building or drawing fails the test.
    for (const platform::sMessageBox& box : boxes.GetBoxes()) ADD_FAILURE() << box.text;
    int distinct = 0;
    // Counts neighbouring pixels that differ; a single-colour frame gives 0, so more than 2000
    // changes means widgets were drawn.
    for (size_t i = 1; i < pixels.size(); ++i) distinct += pixels[i] != pixels[i - 1] ? 1 : 0;
    EXPECT_GT(distinct, 2000) << "the gallery shows something";
}

}  // namespace
