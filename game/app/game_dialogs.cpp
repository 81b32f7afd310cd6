// The dialogs of play: pause, in-game menu, game over, final score, end of the game, tally.
#include "foundation/app/input_codes.h"
#include "game/app/dialog_kit.h"
#include "game/app/game.h"
#include "game/app/game_gui.h"
#include "game/app/game_widgets.h"
#include "game/app/utf16_text.h"

namespace {

constexpr int TEXT_RESUME = 26, TEXT_MAIN_MENU = 25, TEXT_GAME_OVER = 39, TEXT_SCORE = 46, TEXT_OK = 50;
constexpr sRGBA SCORE_PINK = {255, 223, 255, 255};
constexpr sRGBA TALLY_GREEN = {128, 255, 128, 255};

}  // namespace

// Builds the given dialog's windows. Numbers not handled here pass to BuildMenuDialog, then
// BuildOnlineDialog, then BuildEntryDialog, and an unknown number there adds nothing.
void cGAME_GUI::BuildDialog(int dialog) {
    const cLomar_RECT screen = GetScreenRect();
    const float w = screen.width, h = screen.height;
    switch (dialog) {
    case DIALOG_PAUSE: {
        // A full-screen window goes in before the centred frame. Unlike the other cases here, the
        // pause dialog does not call ShowCursor.
        AddDialogWindow(new cTavik_WINDOW({0, 0, w, h}, WND_ROOT_LIKE, 0));
        cGAME_FRAME* frame = MakeCentredFrame(screen, 300, 120);
        AddLabel(frame, {20, 35, 260, 50}, GetText(27), 52, 2);
        AddDialogWindow(frame);
        break;
    }
    case DIALOG_GAME_MENU: {
        cGAME_FRAME* frame = MakeCentredFrame(screen, w - 20, 130);
        AddButton(frame, {10, 15, w - 60, 50}, GetText(TEXT_RESUME), CMD_RESUME, 2);
        AddButton(frame, {10, 63, w - 60, 50}, GetText(TEXT_MAIN_MENU), CMD_MAIN_MENU, 2);
        AddDialogWindow(frame);
        ShowCursor(true);
        break;
    }
    case DIALOG_GAME_OVER: {
        cGAME_FRAME* frame = MakeCentredFrame(screen, w - 20, 290);
        AddLabel(frame, {10, 15, w - 40, 50}, GetText(TEXT_GAME_OVER), 52, 2);
        // The score line starts empty and is kept in CTL_SCORE_LINE, the same slot the final-score
        // and tally dialogs fill.
        SetNamedSlot(CTL_SCORE_LINE, AddLabel(frame, {10, 75, w - 40, 50}, u"", 52, 2, SCORE_PINK), true);
        // The two 50-pixel buttons at 175 and 225 end at 275, 15 pixels above the bottom of the
        // 290-pixel frame.
        AddButton(frame, {10, 175, w - 40, 50}, GetText(TEXT_RESUME), CMD_RETRY, 2, KEY_RETURN);
        AddButton(frame, {10, 225, w - 40, 50}, GetText(TEXT_MAIN_MENU), CMD_MAIN_MENU, 2);
        AddDialogWindow(frame);
        ShowCursor(true);
        break;
    }
    case DIALOG_FINAL_SCORE:
        BuildFinalScoreDialog();
        break;
    case DIALOG_GAME_END: {
        // This frame is not centred. It is a strip along the bottom of the screen from h - 125 to
        // h - 5, which leaves a 5-pixel margin.
        auto* frame = new cGAME_FRAME({10, h - 125, w - 20, 120});
        AddLabel(frame, {15, 10, w - 50, 50}, GetText(TEXT_SCORE), 40, 0);
        // Same rect as the caption label before it, differing only in alignment, so caption and
        // score share one row. The score starts as "0" in CTL_SCORE.
        SetNamedSlot(CTL_SCORE, AddLabel(frame, {15, 10, w - 50, 50}, u"0", 40, 1), true);
        AddButton(frame, {15, 54, w - 50, 50}, GetText(TEXT_OK), CMD_TO_FINAL_SCORE, 2, KEY_RETURN);
        AddDialogWindow(frame);
        ShowCursor(true);
        break;
    }
    case DIALOG_LEVEL_COMPLETE:
        BuildTallyDialog();
        break;
    default:
        BuildMenuDialog(dialog);
        break;
    }
}

// Rows below the online button depend on the level, and the main-menu button always stays at 345.
// Level 20 gives retry at 215. Level 18 gives the name button at 215 and no retry. Level 23 gives
// neither button.
void cGAME_GUI::BuildFinalScoreDialog() {
    const cLomar_RECT screen = GetScreenRect();
    const float w = screen.width;
    const int level = game.GetLevelNumber();
    cGAME_FRAME* frame = MakeCentredFrame(screen, w - 20, 410);
    AddLabel(frame, {10, 15, w - 40, 50}, GetText(TEXT_GAME_OVER), 52, 2);
    tTEXT<128> line;
    // The score caption and the score go into one line, formatted into a 128-unit buffer.
    FormatText(line.units, 128, "%s %d", GetText(TEXT_SCORE), game.GetScore());
    SetNamedSlot(CTL_SCORE_LINE, AddLabel(frame, {10, 85, w - 40, 50}, line.c_str(), 52, 2), true);
    AddButton(frame, {10, 170, w - 40, 45}, GetText(58), CMD_ONLINE, 2);
    float y = 215;
    if (level < 19) {
        // Added for every level below 19 but shown only for a high score. y moves by 45 even when
        // the button is hidden, so retry never takes its place.
        AddButton(frame, {10, y, w - 40, 45}, GetText(59), CMD_ENTER_NAME, 2)->Show(game.IsHighScore());
        y += 45;
    }
    if (level != 18 && level != 23) {
        AddButton(frame, {10, y, w - 40, 45}, GetText(TEXT_RESUME), CMD_RETRY, 2);
    }
    AddButton(frame, {10, 345, w - 40, 45}, GetText(TEXT_MAIN_MENU), CMD_MAIN_MENU, 2);
    AddDialogWindow(frame);
    ShowCursor(true);
}

// Each tally row has a caption on the left and a value label on the same rect. The rows are three
// counted kinds 63 pixels apart, then time, level points and score. Values start as placeholders
// held in named slots.
void cGAME_GUI::BuildTallyDialog() {
    const cLomar_RECT screen = GetScreenRect();
    const float w = screen.width;
    // Levels above 19 take their three kind captions from texts 47 to 49 instead of 41 to 43.
    const bool bonusLevel = game.GetLevelNumber() > 19;
    cGAME_FRAME* frame = MakeCentredFrame(screen, w - 40, 500);
    AddLabel(frame, {25, 15, w - 90, 50}, GetText(40), 52, 2, TALLY_GREEN);
    auto row = [&](float y) { return cLomar_RECT{25, y, w - 90, 38}; };
    const float kindY[3] = {80, 143, 206};
    for (int k = 0; k < 3; ++k) {
        AddLabel(frame, row(kindY[k]), GetText((bonusLevel ? 47 : 41) + k), 40, 0);
        // Slots are CTL_TALLY_COUNT + k and CTL_TALLY_POINTS + k, so each base needs the next two
        // slot numbers free.
        SetNamedSlot(CTL_TALLY_COUNT + k, AddLabel(frame, row(kindY[k]), u"0/0", 40, 1, WHITE), true);
        // The points line sits 27 pixels under its count, in size 27, inside the 63-pixel row
        // step.
        SetNamedSlot(CTL_TALLY_POINTS + k, AddLabel(frame, row(kindY[k] + 27), u"", 27, 1), true);
    }
    AddLabel(frame, row(269), GetText(44), 40, 0);
    SetNamedSlot(CTL_TALLY_TIME, AddLabel(frame, row(269), u"0:00", 40, 1, WHITE), true);
    SetNamedSlot(CTL_TALLY_TIME_POINTS, AddLabel(frame, row(296), u"", 27, 1), true);
    AddLabel(frame, row(341), GetText(45), 40, 0);
    SetNamedSlot(CTL_TALLY_LEVEL_POINTS, AddLabel(frame, row(341), u"0", 40, 1, WHITE), true);
    AddLabel(frame, row(396), GetText(TEXT_SCORE), 52, 0);
    SetNamedSlot(CTL_SCORE_LINE, AddLabel(frame, row(396), u"0", 52, 1, WHITE), true);
    AddButton(frame, row(441), GetText(TEXT_OK), CMD_NEXT_LEVEL, 2, KEY_RETURN);
    AddDialogWindow(frame);
    ShowCursor(true);
}
