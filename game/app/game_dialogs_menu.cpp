// The dialogs of the title screen: world choice, credits, help, high scores, options.
#include "foundation/app/input_codes.h"
#include "foundation/app/media_player.h"
#include "foundation/app/sound_manager.h"
#include "game/app/dialog_kit.h"
#include "game/app/game.h"
#include "game/app/game_gui.h"
#include "game/app/game_widgets.h"
#include "game/app/highscore_table.h"
#include "game/app/level_rules.h"
#include "game/app/utf16_text.h"
#include "graphics/gui/image.h"

namespace {

// Text for the back button on each title-screen dialog.
constexpr int TEXT_BACK = 32;
constexpr sRGBA ROLE_YELLOW = {255, 239, 32, 255};
constexpr sRGBA NAME_CYAN = {0, 255, 255, 255};
constexpr sRGBA HELP_WHITE = {255, 255, 255, 223};
constexpr int STYLE_LOGO = 2, STYLE_TITLE = 3, STYLE_HELP = 5;

// One credits row: a role caption on the left and the person's name on the same rect with
// alignment 1.
struct sCREDIT {
    int roleText;              // text number, or -1 for roleName
    const char16_t* roleName;  // fixed role titles
    const char16_t* person;
    float y;
};
// The 131-pixel gap between the third and fourth rows holds the picture added after the row with
// text 17.
constexpr sCREDIT CREDITS[] = {
    {15, nullptr, u"Mira Holtgreve", 132.6f},
    {16, nullptr, u"Jonas Feldkamp", 157.6f},
    {17, nullptr, u"Ada Brennecke", 182.6f},
    {-1, u"Senior Producer", u"Linnea Sundqvist", 313.6f},
    {-1, u"Development Director", u"Tomas Ekwall", 338.6f},
};

// A help picture: its place on the frame and four values passed to cTavik_IMAGE after the rect.
struct sPICTURE {
    cLomar_RECT rect;
    float u, v, width, height;
};
const sPICTURE HELP_PICTURES[] = {
    {{30, 60, 68, 81}, 0.0f, 0.0f, 0.265625f, 0.31640625f},
    {{30, 153, 57, 68}, 0.2890625f, 0.0f, 0.22265625f, 0.265625f},
    {{30, 238, 54, 68}, 0.51171875f, 0.0f, 0.2109375f, 0.265625f},
    {{30, 334, 69, 85}, 0.72265625f, 0.0f, 0.26953125f, 0.33203125f},
    {{473, 60, 209, 149}, 0.0078125f, 0.3515625f, 0.81640625f, 0.58203125f},
};
// BuildMenuDialog pairs entry i with text 20 + i for i from 0 to 4, so this array needs five
// rects.
const cLomar_RECT HELP_TEXT_RECTS[] = {
    {106, 70, 500, 25}, {106, 143, 500, 25}, {106, 248, 500, 25}, {106, 336, 500, 25}, {466, 219, 500, 25}};

// Images get full, opaque white colour bytes.
void AddImage(cGAME_FRAME* frame, const cLomar_RECT& rect, int style, float u, float v, float width, float height) {
    auto* image = new cTavik_IMAGE(rect, style, u, v, width, height);
    image->SetColorBytes(255, 255, 255, 255);
    frame->AddControl(image);
}

// Controllers 0 to 2 map to texts 33 to 35, and any other value shows text 0.
int ControllerText(int controller) { return controller >= 0 && controller <= 2 ? 33 + controller : 0; }

}  // namespace

// Numbers not handled here go to BuildOnlineDialog, which adds its own windows, so the shared
// AddDialogWindow at the end is skipped.
void cGAME_GUI::BuildMenuDialog(int dialog) {
    const cLomar_RECT screen = GetScreenRect();
    cGAME_FRAME* frame = nullptr;
    switch (dialog) {
    case DIALOG_LEVEL_SELECT: {
        frame = MakeCentredFrame(screen, 640, 490);
        AddLabel(frame, {20, 10, 600, 44}, GetText(4), 52, 2);
        const cHIGHSCORE_TABLE* table = game.GetHighScoreTable();
        for (int world = 0; world < WORLD_COUNT; ++world) {
            // Buttons are 45 pixels apart from 73, with 20 extra before world 6. World 5 lands at
            // 298 and world 6 at 363, ending at 407, above the back button at 425.
            const float y = 73.0f + 45.0f * static_cast<float>(world) + (world == 6 ? 20.0f : 0.0f);
            cGAME_BUTTON* button = AddButton(frame, {20, y, 600, 44}, GetText(5 + world), CMD_WORLD_1 + world, 2);
            // The button is hidden, not removed, when the table is missing or the world's flag is
            // zero.
            button->Show(table != nullptr && table->GetFlag(world) != 0);  // any non-zero flag unlocks
        }
        AddButton(frame, {20, 425, 600, 44}, GetText(TEXT_BACK), CMD_BACK, 2, KEY_ESCAPE);
        break;
    }
    case DIALOG_CREDITS:
        frame = MakeCentredFrame(screen, 640, 480);
        AddLabel(frame, {20, 10, 600, 50}, GetText(14), 52, 2);
        AddImage(frame, {40, 75, 192, 57.6f}, STYLE_LOGO, 0, 0, 1.0f, 0.3f);
        for (const sCREDIT& credit : CREDITS) {
            const cLomar_RECT rect{40, credit.y, 560, 40};
            AddLabel(frame, rect, credit.roleText >= 0 ? GetText(credit.roleText) : credit.roleName, 27, 0,
                     ROLE_YELLOW);
            AddLabel(frame, rect, credit.person, 27, 1, NAME_CYAN);
            if (credit.roleText == 17) {
                // Starts at 234.6, 12 pixels below the end of the 40-high row at 182.6. Its
                // 79-pixel height ends at 313.6, where the next row begins.
                AddImage(frame, {40, 234.6f, 155, 79}, STYLE_TITLE, 0, 0.845703125f, 0.302734375f, 0.154296875f);
            }
        }
        AddButton(frame, {20, 415, 590, 50}, GetText(TEXT_BACK), CMD_BACK, 2, KEY_ESCAPE);
        break;
    case DIALOG_HELP:
        frame = MakeCentredFrame(screen, 740, 510);
        AddLabel(frame, {20, 10, 700, 50}, GetText(13), 52, 2);
        for (const sPICTURE& picture : HELP_PICTURES) {
            AddImage(frame, picture.rect, STYLE_HELP, picture.u, picture.v, picture.width, picture.height);
        }
        for (int i = 0; i < 5; ++i) {
            AddLabel(frame, HELP_TEXT_RECTS[i], GetText(20 + i), 19, 0, HELP_WHITE);
        }
        AddButton(frame, {20, 445, 690, 50}, GetText(TEXT_BACK), CMD_BACK, 2, KEY_ESCAPE);
        break;
    case DIALOG_HIGHSCORES:
        frame = BuildHighScoreFrame();
        break;
    case DIALOG_OPTIONS:
        frame = BuildOptionsFrame();
        break;
    default:
        BuildOnlineDialog(dialog);
        return;
    }
    AddDialogWindow(frame);
}

// Rows are 32 pixels apart from 65, with colours alternating between even and odd rows. With no
// table, only the caption and buttons are added.
cGAME_FRAME* cGAME_GUI::BuildHighScoreFrame() {
    cGAME_FRAME* frame = MakeCentredFrame(GetScreenRect(), 640, 480);
    AddLabel(frame, {20, 10, 600, 50}, GetText(3), 52, 2);
    const cHIGHSCORE_TABLE* table = game.GetHighScoreTable();
    for (int i = 0; i < cHIGHSCORE_TABLE::ENTRY_COUNT && table != nullptr; ++i) {
        const float y = 65.0f + 32.0f * static_cast<float>(i);
        const sRGBA colour = i % 2 == 0 ? sRGBA{95, 255, 255, 255} : sRGBA{255, 223, 255, 255};
        tTEXT<16> number;
        FormatText(number.units, 16, "%i", i + 1);
        AddLabel(frame, {20, y, 30, 50}, number.c_str(), 40, 1, colour);  // right: "10" stays clear of the name
        char16_t name[cHIGHSCORE_TABLE::NAME_UNITS + 1];
        table->GetName(i, name);
        // Name and score share one rect from x 60. The score uses alignment 1, the same as the row
        // number.
        AddLabel(frame, {60, y, 560, 50}, name, 40, 0, colour);
        tTEXT<16> score;
        FormatText(score.units, 16, "%d", table->GetScore(i));
        AddLabel(frame, {60, y, 560, 50}, score.c_str(), 40, 1, colour);
    }
    // The website and back buttons sit side by side, each 300 wide.
    AddButton(frame, {20, 420, 300, 50}, GetText(51), CMD_WEBSITE, 0);
    AddButton(frame, {320, 420, 300, 50}, GetText(TEXT_BACK), CMD_BACK, 1, KEY_ESCAPE);
    return frame;
}

// Reads the current volumes, using 0 when a player or manager instance is missing. It records them
// with SetOptionsVolumes and shows them on the sliders.
cGAME_FRAME* cGAME_GUI::BuildOptionsFrame() {
    cGAME_FRAME* frame = MakeCentredFrame(GetScreenRect(), 600, 420);
    AddLabel(frame, {20, 10, 560, 50}, GetText(30), 52, 2);
    AddLabel(frame, {20, 75, 560, 50}, GetText(36), 52, 0);
    AddLabel(frame, {20, 125, 560, 50}, GetText(37), 52, 0);
    const cOrlen_MEDIA_PLAYER* music = cOrlen_MEDIA_PLAYER::GetInstance();
    const cOrlen_SOUND_MANAGER* sounds = cOrlen_SOUND_MANAGER::GetInstance();
    const int musicVolume = music != nullptr ? music->GetVolume() : 0;
    const int soundVolume = sounds != nullptr ? sounds->GetVolume() : 0;
    SetOptionsVolumes(musicVolume, soundVolume);
    auto* musicSlider = new cGAME_SLIDER({275, 80, 300, 40}, CMD_MUSIC_VOLUME, 20);
    // Slider values are volume / 5 with the remainder dropped, so a volume of 73 shows as 14.
    musicSlider->SetValue(musicVolume / 5);
    frame->AddControl(musicSlider);
    SetNamedSlot(CTL_MUSIC_SLIDER, musicSlider, true);
    auto* soundSlider = new cGAME_SLIDER({275, 130, 300, 40}, CMD_SFX_VOLUME, 20);
    soundSlider->SetValue(soundVolume / 5);
    frame->AddControl(soundSlider);
    SetNamedSlot(CTL_SFX_SLIDER, soundSlider, true);
    // Rows 50 apart, as high as their texts: the controller and language rows stay clear of the sounds row.
    AddLabel(frame, {20, 175, 560, 50}, GetText(31), 52, 0);
    SetNamedSlot(CTL_CONTROLLER,
                 AddButton(frame, {20, 175, 560, 50}, GetText(ControllerText(game.GetController())), CMD_CONTROLLER, 1),
                 true);
    AddLabel(frame, {20, 225, 560, 50}, GetText(70), 52, 0);
    // The language button starts with text 71. ShowLanguageName runs only after the button is in
    // CTL_LANGUAGE.
    SetNamedSlot(CTL_LANGUAGE, AddButton(frame, {20, 225, 560, 50}, GetText(71), CMD_LANGUAGE, 1), true);
    ShowLanguageName();
    AddButton(frame, {20, 350, 560, 50}, GetText(28), CMD_BACK, 2, KEY_ESCAPE);
    // Cleared on every build, so a language change counts only from this opening of the dialog.
    languageChanged = false;
    return frame;
}
