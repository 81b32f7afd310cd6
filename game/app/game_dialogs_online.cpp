// The online dialogs: information and transfer; and the entry dialogs' dispatch.
#include "game/app/dialog_kit.h"
#include "game/app/game.h"
#include "game/app/game_gui.h"
#include "game/app/game_widgets.h"

namespace {

// The first three row captions are the info texts 67 to 69. The rest are texts 5 to 11, the same
// numbers the world-choice buttons use for worlds 0 to 6.
constexpr int ROW_CAPTIONS[10] = {67, 68, 69, 5, 6, 7, 8, 9, 10, 11};

// Rows are 30 apart, with 16 extra pixels after row 2: rows 0 to 2 sit at 63, 93 and 123, row 3 at
// 169 and row 9 at 349.
float ResultRowY(int row) {
    return row <= 2 ? 63.0f + 30.0f * static_cast<float>(row) : 79.0f + 30.0f * static_cast<float>(row);
}

}  // namespace

// DIALOG_EDITOR goes to BuildEditorPanel, and every other number goes to BuildEntryDialog.
void cGAME_GUI::BuildOnlineDialog(int dialog) {
    const cLomar_RECT screen = GetScreenRect();
    const float w = screen.width;
    if (dialog == DIALOG_ONLINE_TRANSFER) {
        cGAME_FRAME* frame = MakeCentredFrame(screen, 640, 510);
        SetNamedSlot(CTL_STATUS, AddLabel(frame, {20, 10, 600, 50}, GetText(62), 30, 0), true);
        AddLabel(frame, {20, 20, 600, 50}, GetText(61), 30, 1);
        for (int row = 0; row < 10; ++row) {
            const cLomar_RECT rect{20, ResultRowY(row), 600, 50};
            // The value label goes in before its caption on the same rect, filling slots
            // CTL_RESULT_ROW to CTL_RESULT_ROW + 9.
            SetNamedSlot(CTL_RESULT_ROW + row, AddLabel(frame, rect, u"", 30, 1, WHITE), true);
            AddLabel(frame, rect, GetText(ROW_CAPTIONS[row]), 36, 0);
        }
        AddButton(frame, {20, 395, 600, 50}, GetText(51), CMD_WEBSITE, 2);
        SetNamedSlot(CTL_TRANSFER_BUTTON, AddButton(frame, {20, 445, 600, 50}, GetText(29), CMD_TRANSFER_CANCEL, 2),
                     true);
        AddDialogWindow(frame);
        ShowCursor(true);
    } else if (dialog == DIALOG_ONLINE_INFO) {
        cGAME_FRAME* frame = MakeCentredFrame(screen, w - 60, 330);
        // The status and the three values start as "...". The info rows use the same texts as the
        // transfer dialog's first three rows.
        SetNamedSlot(CTL_STATUS, AddLabel(frame, {15, 10, w - 90, 50}, u"...", 40, 2), true);
        for (int row = 0; row < 3; ++row) {
            const cLomar_RECT rect{15, 60.0f + 40.0f * static_cast<float>(row), w - 90, 50};
            AddLabel(frame, rect, GetText(67 + row), 40, 0);
            SetNamedSlot(CTL_INFO_VALUE + row, AddLabel(frame, rect, u"...", 40, 1, WHITE), true);
        }
        AddButton(frame, {15, 205, w - 90, 50}, GetText(51), CMD_WEBSITE, 2);
        SetNamedSlot(CTL_INFO_CANCEL, AddButton(frame, {15, 255, w - 90, 50}, GetText(29), CMD_ONLINE_CANCEL, 2), true);
        AddDialogWindow(frame);
        ShowCursor(true);
    } else if (dialog == DIALOG_EDITOR) {
        BuildEditorPanel();
    } else {
        BuildEntryDialog(dialog);
    }
}
