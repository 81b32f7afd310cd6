/*
 * The tests make the game's GUI files with the tools' own code: fonts from data/gui/fonts.txt and
 * the skin from data/gui/skin.txt go into the working folder in SetUp before each test. They then
 * load these files through the engine and a GUI manager subclass, the way the game does. One test
 * runs with null rendering and checks the two styles' fonts, materials, colours, frame coordinates
 * and the manager's draw order. The other opens a hidden OpenGL window and builds a dialog and two
 * windows. It renders one frame, reads the back buffer into a PNG and checks one pixel of the
 * dialog body. The fixture's message capture collects message boxes, and both tests expect none.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "graphics/engine/engine.h"
#include "graphics/gui/edit_box.h"
#include "graphics/gui/font.h"
#include "graphics/gui/gui_manager.h"
#include "graphics/gui/label.h"
#include "graphics/gui/list_box.h"
#include "graphics/gui/text_button.h"
#include "graphics/gui/window.h"
#include "platform/render/adapter.h"
#include "platform/render/gl_device.h"
#include "platform/system/message_capture.h"
#include "tools/art2d/png_file.h"
#include "tools/fontbake/font_output.h"
#include "tools/skin/style_output.h"

namespace {

namespace fs = std::filesystem;

std::string ReadSource(const std::string& relative) {
    std::ifstream input(std::string(std::getenv("TEST_SOURCE_DIR")) + "/" + relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
}

// The data step's GUI files, made by the tools' own code into the scratch folder.
void WriteGuiData() {
    // The folders exist before the stage writes under ".". "maps" is also the texture directory
    // the engine is given later.
    fs::create_directories("gui");
    fs::create_directories("maps");
    std::string error;
    fontbake::FontSource fonts;
    ASSERT_TRUE(fontbake::ParseFontSource(ReadSource("data/gui/fonts.txt"), fonts, error)) << error;
    for (const fontbake::FontSpec& font : fonts.fonts) {
        // Each baked font is discarded; only the files BakeToStage writes are used.
        fontbake::BakedFont baked;
        ASSERT_TRUE(fontbake::BakeToStage(font, fonts, "/usr/share/fonts/truetype/dejavu", ".", baked, error)) << error;
    }
    skin::SkinSource source;
    ASSERT_TRUE(skin::ParseSkinSource(ReadSource("data/gui/skin.txt"), source, error)) << error;
    // The atlases are filled as outputs only and are not checked here.
    skin::Atlas big(0), small(0);
    ASSERT_TRUE(skin::WriteSkinToStage(source, ".", big, small, error)) << error;
}

// The game's two styles, as its GUI loads them.
class GameStyles : public cTavik_GUI_MANAGER {
public:
    GameStyles(float width, float height) : cTavik_GUI_MANAGER(width, height) {}
    void LoadResources() override {
        // These are the backslash paths the game loads its styles from, relative to the working
        // folder.
        LoadStyle(0, "gui\\gui_style_big.txt");
        LoadStyle(1, "gui\\gui_style_small.txt");
    }
};

class RealSkin : public testing::Test {
protected:
    // The files are regenerated for each test, so neither test depends on the other having run
    // first.
    void SetUp() override { WriteGuiData(); }
    platform::cMessageCapture boxes;
};

TEST_F(RealSkin, StylesAndFontsLoadThroughTheToolkit) {
    // Null rendering is set before the engine is created without a window.
    render::SetNullRendering(true);
    cTavik_ENGINE* engine = cTavik_ENGINE::Create(nullptr, nullptr, true, 640, 480, 16, false);
    ASSERT_NE(engine, nullptr);
    engine->SetTextureDirectory("maps");
    auto* gui = new GameStyles(640, 480);
    gui->LoadResources();
    // The ternary keeps front() from being called on an empty list.
    EXPECT_TRUE(boxes.GetBoxes().empty()) << (boxes.GetBoxes().empty() ? "" : boxes.GetBoxes().front().text);

    for (int style = 0; style < 2; ++style) {
        const sTavik_GUI_STYLE* s = gui->GetStyle(style);
        ASSERT_NE(s->font, nullptr) << style;
        EXPECT_NE(s->material, -1) << style;
        EXPECT_EQ(s->materialSize, 256.0f);
        EXPECT_EQ(s->font->GetPageCount(), 1);
        // Accented letters, the euro sign, ligatures and the ellipsis must be in both baked fonts.
        for (char16_t c : std::u16string(u"Aé€ßÑœ…"))
            EXPECT_NE(s->font->FindGlyph(c), nullptr) << style << " " << int(c);
        EXPECT_GT(s->font->GetTextWidth(u"Hello|World", 40.0f), 40.0f);
        EXPECT_LT(s->font->GetTextWidth(u"Hello|World", 40.0f), 140.0f);
    }
    const sTavik_GUI_STYLE* big = gui->GetStyle(0);
    const sTavik_GUI_STYLE* small = gui->GetStyle(1);
    EXPECT_EQ(big->colors[5], 0xFFFFF0D6u);
    EXPECT_EQ(small->colors[13], 0xFFFFF6E6u);
    EXPECT_EQ(small->captionHeight, 20.0f);
    // A positive u or v span shows the frame was read from the style file. Here 34 is
    // GUI_FRAME_SLIDER_SEGMENT and 12 is GUI_FRAME_CLOSE, as the header test fixes them.
    EXPECT_GT(big->frames[3].u1, big->frames[3].u0);        // window corner
    EXPECT_GT(big->frames[34].v1, big->frames[34].v0);      // slider segment
    EXPECT_GT(small->frames[12].u1, small->frames[12].u0);  // close button
    // Two style materials in front, the two font pages behind them.
    const int32_t* order = cTavik_GUI_MANAGER::GetDrawOrder();
    EXPECT_EQ(order[0], small->material);
    EXPECT_EQ(order[1], big->material);
    EXPECT_EQ(order[2], big->font->GetPageMaterial(0));
    EXPECT_EQ(order[3], small->font->GetPageMaterial(0));
    // The GUI is deleted before the engine it was created under.
    delete gui;
    delete engine;
}

// A style 0 dialog and a style 1 window with a list, drawn by the toolkit with the real skin on
// llvmpipe; the picture "real_skin_gallery.png" is for a person to look at.
TEST_F(RealSkin, GalleryRendersOnLlvmpipe) {
    constexpr int W = 800, H = 600;
    // Real rendering is switched on here and switched back off at the end, so later tests in the
    // process run headless again.
    render::SetNullRendering(false);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The window stays hidden; the frame is only read back and never shown.
    SDL_Window* window = SDL_CreateWindow("gallery", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    cTavik_ENGINE* engine = cTavik_ENGINE::Create(window, nullptr, false, W, H, 0, false);
    ASSERT_NE(engine, nullptr);
    engine->SetTextureDirectory("maps");
    engine->SetClearColor(0xFF4E7A46);
    auto* gui = new GameStyles(W, H);
    gui->LoadResources();

    auto* dialog = new cTavik_WINDOW(cLomar_RECT(100, 40, 600, 300), 0x801, 0);
    auto* title = new cTavik_LABEL(cLomar_RECT(20, 10, 560, 50), 0, u"Options", 52, 2);
    title->SetColorBytes(80, 175, 255, 223);
    dialog->AddControl(title);
    auto* language = new cTavik_LABEL(cLomar_RECT(20, 75, 560, 50), 0, u"Sprache", 52, 0);
    language->SetColorBytes(80, 175, 255, 223);
    dialog->AddControl(language);
    // This label shares the rectangle of "Sprache", as a label and its value share a row on the
    // game's screens.
    dialog->AddControl(new cTavik_LABEL(cLomar_RECT(20, 75, 560, 50), 0, u"Français", 48, 1));
    auto* entry = new cTavik_EDIT_BOX(cLomar_RECT(20, 140, 560, 50), -1, 0, 52, 12);
    entry->SetAlignment(2, false);
    for (char16_t c : std::u16string(u"HOPPEL")) entry->AppendChar(c);
    dialog->AddControl(entry);
    dialog->AddControl(new cTavik_LABEL(cLomar_RECT(20, 230, 560, 50), 0, u"Zurück", 48, 2));
    gui->AddWindow(dialog);

    auto* tools = new cTavik_WINDOW(cLomar_RECT(20, 360, 230, 220), 0x18, 1);
    gui->AddWindow(tools);
    tools->SetCaption(u"Elements", 2);
    sTavik_LIST_BOX_METRICS metrics{18, 18, 18, 2, 16, 17, 3, 3};
    // The client rectangle is taken after the window is added and captioned, and the list fills
    // it.
    cLomar_RECT client = tools->GetClientRect();
    auto* list = new cTavik_LIST_BOX(client, 1, 100, &metrics);
    tools->AddPopup(list);
    const char16_t* names[] = {u"Carrot", u"Clover", u"Coin", u"Beetle",     u"Wasp",       u"Fox", u"Spring",
                               u"Lift",   u"Raft",   u"Goal", u"Save point", u"Extra life", u"Fir", u"Oak"};
    // The ids equal the array indices, so SelectById(2) selects "Coin".
    for (int i = 0; i < 14; ++i) list->AddItem(names[i], i, true);
    list->SelectById(2);

    auto* options = new cTavik_WINDOW(cLomar_RECT(280, 380, 200, 150), 0x58, 1);
    gui->AddWindow(options);
    options->SetCaption(u"Options", 2);
    options->AddControl(new cTavik_FRAMED_BUTTON(cLomar_RECT(8, 30, 184, 24), u"Load", 7, 1, 16));
    options->AddControl(new cTavik_TEXT_BUTTON(cLomar_RECT(8, 60, 184, 20), u"Save as", 8, 1, 18));
    auto* name = new cTavik_EDIT_BOX(cLomar_RECT(8, 100, 184, 24), -1, 1, 16, 40);
    for (char16_t c : std::u16string(u"levels\\005.dat")) name->AppendChar(c);
    options->AddControl(name);

    // The frame runs Update, BeginFrame, RenderScene, then the GUI's Render. The back buffer is
    // read after the GUI draws and before EndFrame.
    gui->Update();
    engine->BeginFrame();
    engine->RenderScene();
    gui->Render();
    const std::vector<uint32_t> pixels = static_cast<render::GlDevice*>(engine->GetDevice())->ReadBackBuffer();
    engine->EndFrame();
    EXPECT_TRUE(boxes.GetBoxes().empty()) << (boxes.GetBoxes().empty() ? "" : boxes.GetBoxes().front().text);

    art2d::Canvas picture(W, H);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const uint32_t c = pixels[static_cast<size_t>(y) * W + static_cast<size_t>(x)];
            // Red is taken from bits 16–23, green from bits 8–15 and blue from bits 0–7. Alpha is
            // forced to 255 so the PNG is opaque.
            picture.Set(x, y, art2d::Rgba::Bytes((c >> 16) & 255, (c >> 8) & 255, c & 255, 255));
        }
    }
    std::string error;
    EXPECT_TRUE(art2d::WritePng("real_skin_gallery.png", picture, error)) << error;
    std::printf("gallery written to %s\n", fs::absolute("real_skin_gallery.png").c_str());
    // The dialog's body is the skin's dark warm wood, not the backdrop.
    const uint32_t body = pixels[static_cast<size_t>(40 + 250) * W + 110 + 300];
    // The pixel sits 310 right of and 250 below the dialog's corner at (100, 40). Read in the same
    // byte order, the clear colour 0xFF4E7A46 has green above red, so a backdrop pixel fails r >
    // g.
    const int r = (body >> 16) & 255, g = (body >> 8) & 255, b = body & 255;
    EXPECT_TRUE(r > g && g > b && r < 110) << std::hex << body;

    // The order is GUI, engine, window, then SDL itself.
    delete gui;
    delete engine;
    SDL_DestroyWindow(window);
    SDL_Quit();
    render::SetNullRendering(true);
}

}  // namespace
