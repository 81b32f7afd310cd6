// The title screen and the in-game display.
#include "game/app/game.h"
#include "game/app/game_gui.h"
#include "game/app/game_widgets.h"
#include "graphics/gui/image.h"
#include "graphics/gui/label.h"

namespace {

// Short enough to end left of the maker's logo at the smallest screen width (640).
constexpr const char16_t* TITLE_NOTICE = u"Brambleroo \u00A9 2026 Fenwarde - Burrowbyte Studio";
constexpr const char16_t* VERSION_LABEL = u"Version 1.03i";

// A region of an image set in texture coordinates: its origin u, v, and its width and height as
// fractions.
struct sUV {
    float u, v, width, height;
};
// One icon per bonus kind, indexed like CTL_BONUS_COUNT + i.
constexpr sUV ICON_UV[3] = {{0.0f, 0.51953125f, 0.484375f, 0.44921875f},
                            {0.4296875f, 0.0f, 0.47265625f, 0.4453125f},
                            {0.484375f, 0.49609375f, 0.48828125f, 0.45703125f}};
// The egg pictures replace the icons on levels above 19.
constexpr sUV EGG_UV[3] = {{0.0f, 0.0f, 0.5f, 0.5f}, {0.0f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.0f, 0.5f, 0.5f}};
// These match FIRST_IMAGE_STYLE plus each set's position in the image-set list.
constexpr int STYLE_LOGO = 2, STYLE_TITLE = 3, STYLE_ICONS = 4, STYLE_EGGS = 6;

cTavik_IMAGE* MakeImage(const cLomar_RECT& rect, int style, const sUV& uv, int alpha) {
    // Allocated here; every caller hands the result to AddControl.
    auto* image = new cTavik_IMAGE(rect, style, uv.u, uv.v, uv.width, uv.height);
    image->SetColorBytes(255, 255, 255, alpha);
    return image;
}

cTavik_LABEL* MakeLabel(const cLomar_RECT& rect, int style, const char16_t* text, float size) {
    return new cTavik_LABEL(rect, style, text, size, 0);
}

}  // namespace

void cGAME_GUI::BuildTitleLayer() {
    const cLomar_RECT screen = GetScreenRect();
    // s scales the title art to the screen width against 800 pixels. At 640 wide s is 0.8, so each
    // banner half is 320 wide.
    const float w = screen.width, h = screen.height, s = w / 800.0f;
    cTavik_LABEL* notice = MakeLabel({3, h - 18, w, 18}, 1, TITLE_NOTICE, 18);
    notice->SetColorBytes(255, 255, 255, 160);
    notice->SetAlignment(0, true);
    AddControl(notice);
    struct sMENU_ENTRY {
        int text, command;
    };
    const sMENU_ENTRY entries[] = {{1, CMD_QUIT},    {14, CMD_CREDITS},   {13, CMD_HELP},
                                   {2, CMD_OPTIONS}, {3, CMD_HIGHSCORES}, {0, CMD_START}};
    // Buttons stack upwards from h - 70, with Quit lowest, then a 70-pixel step and 40 between the
    // rest. At h = 600, Quit sits at 530, Credits at 460 and Start at 300.
    float y = h - 70;
    for (const sMENU_ENTRY& entry : entries) {
        // Title buttons get no named slot, since nothing rewrites them.
        AddControl(new cGAME_BUTTON({20, y, 400, 40}, GetText(entry.text), entry.command, 0));
        y -= entry.command == CMD_QUIT ? 70 : 40;
    }
    ShowCursor(true);
    AddControl(MakeImage({w - 202, h - 57.6f, 192, 57.6f}, STYLE_LOGO, {0, 0, 1.0f, 0.3f}, 255));
    AddControl(MakeImage({0, 0, 400 * s, 44 * s}, STYLE_TITLE, {0, 0, 0.78125f, 0.0859375f}, 255));
    AddControl(MakeImage({400 * s, 0, 400 * s, 44 * s}, STYLE_TITLE, {0, 0.091796875f, 0.78125f, 0.0859375f}, 255));
    AddControl(MakeImage({10, 50, 512 * s, 200 * s}, STYLE_TITLE, {0, 0.173828125f, 1.0f, 0.390625f}, 239));
    // Right-aligned just under the banner, whose bottom is at 44 * s.
    cTavik_LABEL* version = MakeLabel({w - 200, 44 * s, 195, 14}, 1, VERSION_LABEL, 18);
    version->SetColorBytes(255, 255, 255, 208);
    version->SetAlignment(1, false);
    AddControl(version);
}

void cGAME_GUI::BuildHudLayer() {
    const cLomar_RECT screen = GetScreenRect();
    const float w = screen.width, h = screen.height;
    // Every in-game label goes into a named slot marked as not from a dialog, so closing a dialog
    // keeps it and SetLayer clears it. ShowHud and UpdateCaption replace the placeholder texts.
    auto hudLabel = [this](int slot, const cLomar_RECT& rect, const char16_t* text, float size, int alignment) {
        cTavik_LABEL* label = MakeLabel(rect, 0, text, size);
        label->SetAlignment(alignment, true);
        SetNamedSlot(slot, label, false);
        return label;
    };
    AddControl(hudLabel(CTL_TIME, {0, 5, w, 40}, u"00:00", 42, 2));
    const bool eggs = game.GetLevelNumber() > 19;
    for (int i = 0; i < 3; ++i) {
        // Bonus rows run 60 pixels apart down the right edge, at 5, 65 and 125.
        const float y = 60.0f * static_cast<float>(i);
        AddControl(
            MakeImage({w - 65, y + 5, 60, 60}, eggs ? STYLE_EGGS : STYLE_ICONS, eggs ? EGG_UV[i] : ICON_UV[i], 255));
        AddControl(hudLabel(CTL_BONUS_COUNT + i, {w - 160, y + 8, 100, 60}, u"0", 42, 1));
    }
    cTavik_LABEL* lives = hudLabel(CTL_LIVES, {50, 12, 60, 80}, u"3", 42, 2);
    AddControl(MakeImage({5, 5, 66, 79.8f}, STYLE_ICONS, {0, 0, 0.4296875f, 0.51953125f}, 255));
    AddControl(lives);
    // The caption label spans the whole screen, and the subcaption starts 52 pixels lower.
    AddControl(hudLabel(CTL_CAPTION, {0, 0, w, h}, u"Level", 62, 2));
    AddControl(hudLabel(CTL_SUBCAPTION, {0, 52, w, h}, u"  ", 34, 2));
    AddControl(hudLabel(CTL_LEVEL, {10, h - 40, 300, 40}, u"Level2000", 42, 0));
    AddControl(hudLabel(CTL_SCORE, {w - 300, h - 40, 290, 40}, u"22222222", 42, 1));
    // Hiding the cursor lets IsSteeringWithMouse capture the pointer and stops the mouse trail.
    ShowCursor(false);
}
