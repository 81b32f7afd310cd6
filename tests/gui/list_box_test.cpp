// The list box (rows, scrolling, selection) and the file selector over a scratch tree.
#include <filesystem>
#include <string>

#include "graphics/gui/edit_box.h"
#include "graphics/gui/file_selector.h"
#include "graphics/gui/gui_text.h"
#include "graphics/gui/item_factory.h"
#include "graphics/gui/list_box.h"
#include "graphics/gui/scrollbar.h"
#include "graphics/gui/text_button.h"
#include "platform/system/directory.h"
#include "tests/gui/gui_fixture.h"

using namespace gui_test;

namespace {

// The parent window sits at (50,50), so a list added to it at (10,10) appears on screen at
// (60,60).
class ListBoxTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        parent = new cTavik_WINDOW({50, 50, 300, 260}, 0, 0);
        gui->AddWindow(parent);
    }
    // Item i gets the text "item i" and the key 100+i; the list reports its commands with id 77.
    cTavik_LIST_BOX* List(int items, float height = 200.0f) {
        auto* list = new cTavik_LIST_BOX({10, 10, 200, height}, 0, 77, nullptr);
        parent->AddPopup(list);
        for (int i = 0; i < items; ++i) {
            char16_t text[16];
            Utf16Format(text, 16, "item %d", i);
            list->AddItem(text, 100 + i, true);
        }
        return list;
    }
    cTavik_WINDOW* parent = nullptr;
};

// With the default metrics, a list 200 high holds 13 rows and its height becomes 199. A row height
// of 0 gives zero rows, and adding an item then leaves the slider at 0.
TEST_F(ListBoxTest, DefaultMetricsGiveThirteenRowsAndHeight199) {
    cTavik_LIST_BOX* list = List(0);
    EXPECT_EQ(list->GetRowCount(), 13);
    EXPECT_EQ(list->GetRect().height, 199.0f);
    sTavik_LIST_BOX_METRICS flat;
    flat.rowHeight = 0.0f;  // rows without height: no rows, no division
    auto* empty = new cTavik_LIST_BOX({0, 0, 100, 50}, 0, 1, &flat);
    parent->AddPopup(empty);
    EXPECT_EQ(empty->GetRowCount(), 0);
    empty->AddItem(u"x", 1, true);
    EXPECT_EQ(empty->GetSlider()->GetValue(), 0);
}

// Five items fit in 13 rows, so Down does not scroll. With 20 items, the first visible row can
// reach at most 20-13 = 7, so ten presses stop at 7 and row 12 shows item 19.
TEST_F(ListBoxTest, DownButtonScrollsUntilTheLastItemIsInTheLastRow) {
    cTavik_LIST_BOX* few = List(5);
    few->OnEvent(LIST_BOX_ID_DOWN, 0, 0);
    EXPECT_EQ(few->GetFirstVisible(), 0);
    parent->RemoveWindow(few);
    cTavik_LIST_BOX* list = List(20);
    for (int i = 0; i < 10; ++i) list->OnEvent(LIST_BOX_ID_DOWN, 0, 0);
    EXPECT_EQ(list->GetFirstVisible(), 7);
    EXPECT_EQ(list->GetSlider()->GetValue(), 7);
    EXPECT_EQ(std::u16string(list->GetRow(12)->GetButton()->GetText()), u"item 19");
    // Up scrolls back by exactly one row.
    list->OnEvent(LIST_BOX_ID_UP, 0, 0);
    EXPECT_EQ(list->GetFirstVisible(), 6);
    // Clearing also resets the scroll position and hides the row buttons.
    list->Clear();
    EXPECT_EQ(list->GetFirstVisible(), 0) << "a cleared list starts at the top";
    EXPECT_FALSE(list->GetRow(0)->GetButton()->IsShown());
}

// After four Down presses the first visible item is 4, so row 2 holds item 4+2 = 6; only that
// row's button is marked selected.
TEST_F(ListBoxTest, RowClickSelectsAndReportsTheKey) {
    cTavik_LIST_BOX* list = List(20);
    for (int i = 0; i < 4; ++i) list->OnEvent(LIST_BOX_ID_DOWN, 0, 0);
    list->OnEvent(LIST_BOX_ID_FIRST_ROW + 2, 0, 0);
    EXPECT_EQ(list->GetSelectedIndex(), 6);
    EXPECT_EQ(std::u16string(list->GetSelectedItem()), u"item 6");
    EXPECT_TRUE(list->GetRow(2)->GetButton()->HasFlags(CTRL_SELECTED));
    EXPECT_FALSE(list->GetRow(3)->GetButton()->HasFlags(CTRL_SELECTED));
    // The command carries the list id 77, the item key 106 (100+6) as code and -1 as param. It is
    // recorded only once a frame runs.
    Frame();  // the parent delivers its queue upward
    ASSERT_EQ(gui->commands.size(), 1u);
    EXPECT_EQ(gui->commands[0].id, 77);
    EXPECT_EQ(gui->commands[0].code, 106);
    EXPECT_EQ(gui->commands[0].param, -1);
    // SelectById looks up the index by key, so 103 gives index 3; an unknown key leaves the
    // selection as it was. GetItemId past the last item returns -1, and FindItem of an unknown key
    // returns null.
    list->SelectById(103);
    EXPECT_EQ(list->GetSelectedIndex(), 3);
    list->SelectById(999);
    EXPECT_EQ(list->GetSelectedIndex(), 3);
    EXPECT_EQ(list->GetItemId(19), 119);
    EXPECT_EQ(list->GetItemId(20), -1);
    EXPECT_EQ(list->FindItem(999), nullptr);
}

// The target is screen point (80, 82), 5 pixels into row 1. A frame at rest with the mouse already
// there runs before the click, so the press lands on a row the mouse is over. The result is index
// 1 and code 101.
TEST_F(ListBoxTest, ClickOnARowThroughTheMouse) {
    cTavik_LIST_BOX* list = List(3);
    Frame();
    // Row 1 at list y 3 + 14; the list at (10, 10) in the parent at (50, 50).
    SetMouse(50 + 10 + 20, 50 + 10 + 3 + 14 + 5, 0);
    Frame();
    Click(50 + 10 + 20, 50 + 10 + 3 + 14 + 5);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    ASSERT_EQ(gui->commands.size(), 1u);
    EXPECT_EQ(gui->commands[0].code, 101);
}

// Here y = 200+10+3+5 = 218 falls inside row 0 of the list in the modal window, and the command is
// reported with that list's id 78.
TEST_F(ListBoxTest, ListInAModalWindowTakesTheMouse) {
    // A modal dialog's embedded list box is part of the dialog: its rows take clicks.
    auto* modal = new cTavik_WINDOW({300, 200, 250, 220}, WND_MODAL, 0);
    gui->AddWindow(modal);
    auto* list = new cTavik_LIST_BOX({10, 10, 200, 200}, 0, 78, nullptr);
    modal->AddPopup(list);
    list->AddItem(u"only", 5, true);
    SetMouse(300 + 10 + 20, 200 + 10 + 3 + 5, 0);
    Frame();
    Click(300 + 10 + 20, 200 + 10 + 3 + 5);
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    ASSERT_EQ(gui->commands.size(), 1u);
    EXPECT_EQ(gui->commands[0].id, 78);
}

// SetUp builds a scratch tree and moves into it, so the start directory is tree. TearDown steps
// back up before the base teardown.
class FileSelectorTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        namespace fs = std::filesystem;
        // The old tree is removed first, so files left from an earlier run cannot change the
        // listings.
        fs::remove_all("tree");
        fs::create_directories("tree/levels/sub");
        for (const char* f : {"tree/levels/005.dat", "tree/levels/001.dat", "tree/levels/notes.txt", "tree/top.dat"})
            WriteText(f, "x");
        fs::current_path("tree");
    }
    void TearDown() override {
        std::filesystem::current_path("..");
        GuiTest::TearDown();
    }
    // The initial directory is given as "LEVELS", and the tests expect it to open the levels
    // folder. Every choice is reported with command id 4242, and only *.dat files are listed.
    cTavik_FILE_SELECTOR* Open(bool selectOnly, bool directories) {
        sTavik_FILE_SELECTOR_OPTIONS options;
        std::snprintf(options.initialDirectory, sizeof(options.initialDirectory), "LEVELS");
        std::snprintf(options.filter, sizeof(options.filter), "*.dat");
        Utf16Copy(options.caption, 512, u"Load map");
        options.controlHeight = 24.0f;
        options.gap = 3.0f;
        options.showDirectories = directories;
        auto* selector = new cTavik_FILE_SELECTOR({20, 20, 300, 300}, 0, 4242, selectOnly, &options);
        gui->AddWindow(selector);
        return selector;
    }
    std::string Cwd() const { return std::filesystem::current_path().string(); }
    // Walks the indices until GetItemId returns -1, which marks the end.
    std::vector<std::u16string> Items(cTavik_FILE_SELECTOR* s) {
        std::vector<std::u16string> items;
        for (int i = 0; s->GetListBox()->GetItemId(i) != -1; ++i)
            items.push_back(s->GetListBox()->FindItem(s->GetListBox()->GetItemId(i)));
        return items;
    }
    // Chooses through OK and returns the reported path ("" for none).
    std::string Chosen() {
        Frame();
        for (const sCommand& c : gui->commands)
            if (c.id == 4242) return reinterpret_cast<const char*>(c.code);
        return "";
    }
};

// Directories come first, shown with a leading backslash and including the parent entry, then only
// the *.dat files in sorted order; notes.txt is left out.
TEST_F(FileSelectorTest, ListsDirectoriesFirstThenMatchingFiles) {
    const std::string start = Cwd();
    cTavik_FILE_SELECTOR* selector = Open(true, true);
    EXPECT_EQ(Items(selector), (std::vector<std::u16string>{u"\\..", u"\\sub", u"001.dat", u"005.dat"}));
    EXPECT_EQ(Cwd(), start) << "listing never changes the current directory";
    // Sorted entries . .. 001.dat 005.dat notes.txt sub: the files only advance the numbering.
    EXPECT_EQ(selector->GetListBox()->GetItemId(0), 1);
    EXPECT_EQ(selector->GetListBox()->GetItemId(1), 5);
    EXPECT_EQ(selector->GetListBox()->GetItemId(2), 6);
}

// A list event with the key of item 1 copies "005.dat" into the edit box. OK then reports the path
// relative to the start with a backslash, and the window is gone after the next frame.
TEST_F(FileSelectorTest, EditModeCopiesTheItemAndReportsAPathTheFileLayerOpens) {
    const std::string start = Cwd();
    cTavik_FILE_SELECTOR* selector = Open(false, false);
    selector->OnEvent(FILE_SELECTOR_ID_LIST, selector->GetListBox()->GetItemId(1), -1);
    EXPECT_EQ(std::u16string(selector->GetEditBox()->GetText()), u"005.dat");
    selector->OnEvent(FILE_SELECTOR_ID_OK, 0, 0);
    EXPECT_EQ(Chosen(), "levels\\005.dat");
    Frame();
    EXPECT_TRUE(gui->GetRootWindow()->GetChildren().empty()) << "closed after the choice";
    EXPECT_EQ(Cwd(), start);
}

// In select-only mode a list event does not change the list box selection, and OK with nothing
// chosen reports nothing and leaves the window open.
TEST_F(FileSelectorTest, SelectOnlyOkWithoutSelectionAndCancel) {
    cTavik_FILE_SELECTOR* selector = Open(true, false);
    selector->OnEvent(FILE_SELECTOR_ID_LIST, selector->GetListBox()->GetItemId(0), -1);
    EXPECT_EQ(selector->GetListBox()->GetSelectedIndex(), -1) << "the list box keeps its own selection";
    selector->OnEvent(FILE_SELECTOR_ID_OK, 0, 0);
    EXPECT_EQ(Chosen(), "");
    EXPECT_FALSE(gui->GetRootWindow()->GetChildren().empty());
    selector->OnEvent(FILE_SELECTOR_ID_CANCEL, 0, 0);
    Frame();
    EXPECT_TRUE(gui->GetRootWindow()->GetChildren().empty());
    EXPECT_EQ(gui->commands.size(), 1u) << "only the child-closed event";
}

// The sub directory lists only its parent entry. Two steps up return to the start; a third goes
// above it, where Choose reports nothing.
TEST_F(FileSelectorTest, EnteringDirectoriesAndPathsOutsideTheStart) {
    const std::string start = Cwd();
    cTavik_FILE_SELECTOR* selector = Open(true, true);
    selector->Enter("\\sub");
    EXPECT_EQ(Items(selector), (std::vector<std::u16string>{u"\\.."}));
    selector->Enter("\\..");
    selector->Enter("\\..");
    EXPECT_EQ(std::string(selector->GetCurrentDirectory()), start);
    selector->Enter("\\..");  // above the start: listed, but nothing there can be chosen
    selector->Choose("anything.dat");
    EXPECT_EQ(Chosen(), "");
    EXPECT_EQ(Cwd(), start);
    // A 600-character name does not fit the path, so entering it leaves the second selector in
    // start + "/levels".
    std::string longName(600, 'a');
    selector = Open(true, true);
    selector->Enter(("\\" + longName).c_str());
    EXPECT_EQ(std::string(selector->GetCurrentDirectory()), start + "/levels") << "a path that does not fit is refused";
}

// Neither Reset nor deleting the manager with a selector open leaves the process in a directory
// the selector entered. A new manager is made at the end so that TearDown has one to delete.
TEST_F(FileSelectorTest, ResetDeletesAnOpenSelectorAndTheDirectoryStays) {
    const std::string start = Cwd();
    Open(false, true)->Enter("\\sub");
    gui->Reset();
    EXPECT_EQ(Cwd(), start);
    Open(false, true);
    delete gui;
    gui = nullptr;
    EXPECT_EQ(Cwd(), start);
    gui = new cRecordingGui(640, 480);
}

// The path is the directory relative to start, joined to the file with a backslash. It fails for a
// directory above the start, for a file name containing "..\\", and for a result longer than out
// (40 characters into 32 bytes).
TEST(SelectorPath, RelativeToTheStartAndBounded) {
    char out[32];
    EXPECT_TRUE(MakeSelectorPath("/a/b", "/a/b/levels", "005.dat", out, sizeof(out)));
    EXPECT_STREQ(out, "levels\\005.dat");
    EXPECT_FALSE(MakeSelectorPath("/a/b", "/a", "x.dat", out, sizeof(out)));
    EXPECT_FALSE(MakeSelectorPath("/a/b", "/a/b", "..\\x.dat", out, sizeof(out)));
    EXPECT_FALSE(MakeSelectorPath("/a/b", "/a/b", std::string(40, 'x').c_str(), out, sizeof(out)));
}

}  // namespace
