// The dialogs that take typed entries (high-score name, online user name and password), their
// commands, and the level editor's panel with its element list and file selector.
#include <cstring>

#include "foundation/app/input_codes.h"
#include "game/app/dialog_kit.h"
#include "game/app/game.h"
#include "game/app/game_gui.h"
#include "game/app/game_widgets.h"
#include "game/app/online_upload.h"
#include "game/app/utf16_text.h"
#include "graphics/gui/drag_area.h"
#include "graphics/gui/edit_box.h"
#include "graphics/gui/file_selector.h"
#include "graphics/gui/list_box.h"
#include "graphics/gui/text_button.h"

namespace {

// This is also the capacity of each entry box. PasswordFromText and the name copy in
// HandleEntryCommand rely on the same limit.
constexpr int ENTRY_LENGTH = 12;  // characters of a name or password
// Filter values passed to SetFilter. The password box turns FILTER_BLANK off and FILTER_MASKED on,
// while the other boxes turn on only FILTER_DIGITS_LETTERS_NO_BLANK.
constexpr uint32_t FILTER_DIGITS_LETTERS_NO_BLANK = 17;
constexpr uint32_t FILTER_MASKED = 49;
constexpr uint32_t FILTER_BLANK = 2;
constexpr uint32_t EDITOR_WINDOW_FLAGS = 0x18;
constexpr int EDITOR_STYLE = 1;

// An edit box that wipes its text when it is deleted: the password dialog's.
class cSECRET_EDIT_BOX : public cTavik_EDIT_BOX {
public:
    using cTavik_EDIT_BOX::cTavik_EDIT_BOX;
    // Runs before the base destructor, so the text buffer still exists. All textCapacity units are
    // zeroed, not only the typed ones.
    ~cSECRET_EDIT_BOX() override {
        if (text != nullptr) explicit_bzero(text, sizeof(char16_t) * static_cast<size_t>(textCapacity));
    }
};

// Every entry box takes the same place: y 70, 50 high, and the frame width less 40. The dialogs
// put their first button at y 155 below it.
cTavik_EDIT_BOX* MakeEntryBox(cGAME_FRAME* frame, float width, bool secret) {
    const cLomar_RECT rect{10, 70, width - 40, 50};
    cTavik_EDIT_BOX* box = secret ? new cSECRET_EDIT_BOX(rect, -1, 0, 52, ENTRY_LENGTH)
                                  : new cTavik_EDIT_BOX(rect, -1, 0, 52, ENTRY_LENGTH);
    box->SetAlignment(2, false);
    if (secret) {
        box->SetFilter(FILTER_BLANK, false);
        box->SetFilter(FILTER_MASKED, true);
    } else {
        box->SetFilter(FILTER_DIGITS_LETTERS_NO_BLANK, true);
    }
    // The frame takes the box as a control, and the caller keeps the pointer to store in a named
    // slot or to prefill.
    frame->AddControl(box);
    return box;
}

// The password as ASCII: false for an empty text, one longer than 12 characters or one with a
// character outside ASCII.
bool PasswordFromText(const char16_t* text, char out[cONLINE_UPLOAD::NAME_SIZE]) {
    // Counting stops at 13, one past the limit, so any longer text reads as 13 and is rejected.
    // For example, a 15-character password gives 13 > 12 and returns false.
    const int length = TextLength(text, ENTRY_LENGTH + 1);
    if (length == 0 || length > ENTRY_LENGTH) return false;
    for (int i = 0; i < length; ++i) {
        // A unit above 0x7F stops the copy and leaves the bytes already written in out. The caller
        // zeroes the whole buffer afterwards.
        if (text[i] > 0x7F) return false;
        out[i] = static_cast<char>(text[i]);
    }
    out[length] = 0;
    return true;
}

}  // namespace

// Builds one of the three typed-entry dialogs. Any other number returns before a window is added.
void cGAME_GUI::BuildEntryDialog(int dialog) {
    const cLomar_RECT screen = GetScreenRect();
    const float w = screen.width;
    cGAME_FRAME* frame = nullptr;
    if (dialog == DIALOG_NAME_ENTRY) {
        frame = MakeCentredFrame(screen, w - 20, 300);
        AddLabel(frame, {10, 15, w - 40, 50}, GetText(52), 52, 2);
        SetNamedSlot(CTL_EDIT, MakeEntryBox(frame, w, false), true);
        AddButton(frame, {10, 155, w - 40, 50}, GetText(28), CMD_NAME_OK, 2);
        AddButton(frame, {10, 235, w - 40, 50}, GetText(57), CMD_NAME_BACK, 2);
    } else if (dialog == DIALOG_ONLINE_USER) {
        frame = MakeCentredFrame(screen, w - 20, 350);
        AddLabel(frame, {10, 15, w - 40, 50}, GetText(54), 52, 2);
        cTavik_EDIT_BOX* box = MakeEntryBox(frame, w, false);
        tTEXT<cONLINE_UPLOAD::NAME_SIZE> name;
        // Prefills the box with the stored online user name, widened from at most 12 bytes.
        WidenText(name.units, cONLINE_UPLOAD::NAME_SIZE, game.GetOnlineUserName(), ENTRY_LENGTH);
        box->SetText(name.c_str());
        SetNamedSlot(CTL_EDIT, box, true);
        AddButton(frame, {10, 155, w - 40, 50}, GetText(28), CMD_USER_OK, 2, KEY_RETURN);
        AddButton(frame, {10, 205, w - 40, 50}, GetText(56), CMD_WEBSITE, 2);
        AddButton(frame, {10, 285, w - 40, 50}, GetText(57), CMD_NAME_BACK, 2);
    } else if (dialog == DIALOG_ONLINE_PASSWORD) {
        frame = MakeCentredFrame(screen, w - 20, 300);
        AddLabel(frame, {10, 15, w - 40, 50}, GetText(53), 52, 2);
        SetNamedSlot(CTL_EDIT, MakeEntryBox(frame, w, true), true);
        AddButton(frame, {10, 155, w - 40, 50}, GetText(28), CMD_PASSWORD_OK, 2, KEY_RETURN);
        AddButton(frame, {10, 235, w - 40, 50}, GetText(57), CMD_PASSWORD_BACK, 2);
    } else {
        return;
    }
    AddDialogWindow(frame);
    ShowCursor(true);
}

// Returns false for commands it does not own, so the caller can dispatch them elsewhere. An owned
// command with no box or empty text is consumed with no effect.
bool cGAME_GUI::HandleEntryCommand(int id) {
    if (id != CMD_USER_OK && id != CMD_PASSWORD_OK && id != CMD_NAME_OK) return false;
    auto* box = dynamic_cast<cTavik_EDIT_BOX*>(GetLayerControl(CTL_EDIT));
    const char16_t* text = box != nullptr ? box->GetText() : nullptr;
    if (text == nullptr || text[0] == 0) return true;
    if (id == CMD_USER_OK) {
        // Once the user name is accepted, the password dialog follows, and an accepted password
        // leads on to the transfer dialog.
        game.SetOnlineUserName(text);
        OpenDialog(DIALOG_ONLINE_PASSWORD);
    } else if (id == CMD_PASSWORD_OK) {
        char password[cONLINE_UPLOAD::NAME_SIZE] = {};
        // SetOnlinePassword runs only if the text converts, and the transfer dialog opens only
        // when both succeed.
        const bool valid = PasswordFromText(text, password) && game.SetOnlinePassword(password);
        // The local copy is zeroed whether or not it was accepted.
        explicit_bzero(password, sizeof password);
        if (valid) OpenDialog(DIALOG_ONLINE_TRANSFER);
    } else {
        tTEXT<ENTRY_LENGTH + 1> name;
        // At most 12 units of the name are copied and terminated before submission.
        CopyText(name.units, ENTRY_LENGTH + 1, text, ENTRY_LENGTH);
        game.SubmitHighScore(name.c_str(), false);
    }
    return true;
}

// Lays out the editor: an element list window, a full-screen click area, an options window with
// four buttons and a file-name label at the bottom. It then hides the layer's score, time and
// level displays.
void cGAME_GUI::BuildEditorPanel() {
    const cLomar_RECT screen = GetScreenRect();
    const float w = screen.width, h = screen.height;
    auto* elements = new cTavik_WINDOW({0, 20, 230, 350}, EDITOR_WINDOW_FLAGS, EDITOR_STYLE);
    AddWindow(elements);
    const sTavik_LIST_BOX_METRICS metrics{18, 18, 18, 2, 16, 17, 3, 3};
    auto* list = new cTavik_LIST_BOX(elements->GetClientRect(), EDITOR_STYLE, CMD_EDITOR_ELEMENT, &metrics);
    elements->AddPopup(list);
    // List slot 0 is the one FillElementList and SelectListItem look up. Slot 1 later holds the
    // options window.
    SetList(0, list);
    elements->SetCaption(u"Elements", 0);
    // Covers the whole screen and sends CMD_EDITOR_MOUSE, which cGAME::OnCommand passes on to the
    // world's HandleEditorMouse.
    AddDialogControl(new cTavik_CLICK_AREA({0, 0, w, h}, CMD_EDITOR_MOUSE, true, true));

    // The buttons stack down from the top of the client area, below the caption bar that drags the
    // window and shows its caption.
    auto* options = new cTavik_WINDOW({w - 90, 0, 90, 150}, EDITOR_WINDOW_FLAGS, EDITOR_STYLE);
    const cLomar_RECT client = options->GetClientRect();
    struct sEDITOR_BUTTON {
        const char16_t* text;
        int command;
        float step;  // pixels below the previous button
    };
    const sEDITOR_BUTTON buttons[] = {{u"Load", CMD_EDITOR_LOAD, 0},
                                      {u"Save as", CMD_EDITOR_SAVE_AS, 22},
                                      {u"Save", CMD_EDITOR_SAVE, 22},
                                      {u"Play!", CMD_EDITOR_PLAY, 27}};
    // With a client top of c, the buttons land at c, c + 22, c + 44 and c + 71. Each is 20 high,
    // so the gaps are 2, 2 and 7 pixels.
    float y = client.y;
    for (const sEDITOR_BUTTON& button : buttons) {
        y += button.step;
        options->AddControl(
            new cTavik_TEXT_BUTTON({client.x, y, client.width, 20}, button.text, button.command, EDITOR_STYLE, 18));
    }
    SetList(1, options);
    AddWindow(options);
    options->SetCaption(u"Options", 0);  // the caption label exists once the window is added

    auto* fileName = new cTavik_LABEL({2, h - 16, 300, 16}, EDITOR_STYLE, u"..", 18, 0);
    AddControl(fileName);
    // CTL_FILE_NAME holds the label that shows the level file name.
    SetNamedSlot(CTL_FILE_NAME, fileName, false);
    for (int slot : {CTL_TIME, CTL_LEVEL, CTL_SUBCAPTION, CTL_SCORE, CTL_LIVES}) {
        // Slots with no control in the layer are skipped.
        if (cTavik_CONTROL* control = GetLayerControl(slot)) control->Show(false);
    }
}

// Each name is widened to at most 300 units and gets its vector index as item id, the id
// SelectListItem selects by.
void cGAME_GUI::FillElementList(const std::vector<std::string>& names) {
    auto* list = dynamic_cast<cTavik_LIST_BOX*>(GetListControl(0));
    if (list == nullptr) return;
    for (size_t i = 0; i < names.size(); ++i) {
        tTEXT<301> name;
        WidenText(name.units, 301, names[i].c_str(), 300);
        list->AddItem(name.c_str(), static_cast<int>(i), true);
    }
}

void cGAME_GUI::SelectListItem(int id) {
    // Does nothing when list slot 0 holds no list box.
    if (auto* list = dynamic_cast<cTavik_LIST_BOX*>(GetListControl(0))) list->SelectById(id);
}

// Opens a 200 by 203 file selector centred on the screen, starting in "levels" and filtered to
// "*.dat". The choice comes back as CMD_EDITOR_SAVE_FILE or CMD_EDITOR_LOAD_FILE.
void cGAME_GUI::OpenLevelFileSelector(bool saving) {
    const cLomar_RECT screen = GetScreenRect();
    cLomar_RECT rect{0, 0, 200, 203};
    rect.CenterInSize(screen.width, screen.height);
    // Static, so the address stored in options stays valid after this function returns.
    static const sTavik_LIST_BOX_METRICS metrics{14, 14, 14, 2, 15, 16, 3, 3};
    // Zero-initialised, so the strncpy calls below, which stop one byte short of each buffer,
    // leave both strings terminated.
    sTavik_FILE_SELECTOR_OPTIONS options{};
    options.metrics = &metrics;
    std::strncpy(options.initialDirectory, "levels", sizeof options.initialDirectory - 1);
    std::strncpy(options.filter, "*.dat", sizeof options.filter - 1);
    CopyText(options.caption, 512, saving ? u"Save map" : u"Load map");
    options.controlHeight = 24.0f;
    options.gap = 3.0f;
    AddWindow(new cTavik_FILE_SELECTOR(rect, EDITOR_STYLE, saving ? CMD_EDITOR_SAVE_FILE : CMD_EDITOR_LOAD_FILE,
                                       !saving, &options));
}
