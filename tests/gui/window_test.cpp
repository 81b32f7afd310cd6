// The manager's event queue and the window update algorithm, driven by scripted mouse and keys.
#include "foundation/app/input_codes.h"
#include "foundation/app/sound_manager.h"
#include "graphics/gui/control.h"
#include "graphics/gui/font.h"
#include "graphics/gui/label.h"
#include "graphics/gui/text_button.h"
#include "graphics/gui/window.h"
#include "tests/app/wave_fixture.h"
#include "tests/gui/gui_fixture.h"

using namespace gui_test;

namespace {

// A window that can refuse to close and counts how often it was asked.
class cStubbornWindow : public cTavik_WINDOW {
public:
    using cTavik_WINDOW::cTavik_WINDOW;
    // Counts every CanClose call and answers with agree, so a test can see how often the manager
    // asks and decide when closing may go ahead.
    bool CanClose() override {
        ++asked;
        return agree;
    }
    bool agree = false;
    int asked = 0;
};

// A window that answers event 20 by posting 21 into its own queue; every event then goes up.
class cEchoWindow : public cTavik_WINDOW {
public:
    using cTavik_WINDOW::cTavik_WINDOW;
    // Posts 21 while handling 20, then passes every event to the base handler, so both events can
    // reach the manager.
    bool OnEvent(int id, intptr_t code, intptr_t param) override {
        if (id == 20) PostEvent(21, 0, 0);
        return cTavik_WINDOW::OnEvent(id, code, param);
    }
};

class WindowTest : public GuiTest {
protected:
    // A captioned dialog with a close button and a text button (id 50) at (20, 20, 60, 20).
    cTavik_WINDOW* Dialog(float x, float y, uint32_t extraFlags = 0) {
        // Control rectangles are window-local: with the dialog at (100, 100) the button covers
        // screen x 120..180 and y 120..140, which is why the tests click at (140, 130).
        auto* window =
            new cTavik_WINDOW({x, y, 200, 120}, WND_CAPTION | WND_CAPTION_TEXT | WND_CLOSE_BUTTON | extraFlags, 0);
        window->AddControl(new cTavik_TEXT_BUTTON({20, 20, 60, 20}, u"AB", 50, 0, 16));
        gui->AddWindow(window);
        return window;
    }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const sCommand& c : gui->commands) ids.push_back(c.id);
        return ids;
    }
};

// The manager queue holds 50 events; the 51st post returns false, and the second Frame shows that
// event is dropped, not deferred.
TEST_F(WindowTest, ManagerQueueDeliversFiftyInOrderAndDropsTheRest) {
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(gui->PostEvent(1000 + i, i, -i));
    EXPECT_FALSE(gui->PostEvent(2000, 0, 0));
    Frame();
    ASSERT_EQ(gui->commands.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(gui->commands[size_t(i)].id, 1000 + i);
    gui->commands.clear();
    Frame();
    EXPECT_TRUE(gui->commands.empty());
}

// The handler for 10 posts 11, and the handler for 31 posts 32. Whether a follow-up arrives in the
// same update depends on which queue entry it lands in, as the comments trace.
TEST_F(WindowTest, FollowUpPostedByAHandlerIntoAnEntryNotYetVisitedArrivesInTheSameUpdate) {
    gui->followUps = {{10, 11}, {31, 32}};
    gui->PostEvent(10, 0, 0);  // entry 0 is still held while its handler runs: 11 goes to entry 1
    Frame();
    EXPECT_EQ(Ids(), (std::vector<int>{10, 11}));

    gui->commands.clear();
    gui->PostEvent(30, 0, 0);
    gui->PostEvent(31, 0, 0);  // entry 0 was freed after 30: 32 goes there, behind the loop
    Frame();
    EXPECT_EQ(Ids(), (std::vector<int>{30, 31}));
    gui->commands.clear();
    Frame();
    EXPECT_EQ(Ids(), std::vector<int>{32});

    // A post made by a window's handler is delivered in the same update as the event that caused
    // it.
    auto* window = new cEchoWindow({300, 300, 100, 100}, 0, 0);
    gui->AddWindow(window);
    gui->commands.clear();
    window->PostEvent(20, 0, 0);
    Frame();
    EXPECT_EQ(Ids(), (std::vector<int>{20, 21}));
}

// Code and param are intptr_t, so a pointer stored in either comes back as the same address.
TEST_F(WindowTest, EventCodesCarryPointers) {
    static int marker;
    gui->PostEvent(7, reinterpret_cast<intptr_t>(&marker), reinterpret_cast<intptr_t>(&marker) + 1);
    Frame();
    ASSERT_EQ(gui->commands.size(), 1u);
    EXPECT_EQ(reinterpret_cast<int*>(gui->commands[0].code), &marker);
    EXPECT_EQ(gui->commands[0].param, reinterpret_cast<intptr_t>(&marker) + 1);
}

// Click presses and releases at one point and gives one event 50; a press that leaves the button
// before release gives none.
TEST_F(WindowTest, ButtonClicksOnReleaseOverItOnly) {
    Dialog(100, 100);
    Frame();
    Click(140, 130);
    EXPECT_EQ(Ids(), std::vector<int>{50});
    gui->commands.clear();
    SetMouse(140, 130, 1);
    Frame();
    SetMouse(300, 300, 2);  // slides off before the release
    Frame();
    SetMouse(300, 300, -1);
    Frame();
    EXPECT_TRUE(gui->commands.empty());
}

// The repeat button at local (20, 60) covers screen y 160..180; with act-on-press it raises 60 on
// every frame it is held down under the cursor, three times here.
TEST_F(WindowTest, ActOnPressRepeatsWhileHeldAndHotkeysGoToTheFirstControl) {
    cTavik_WINDOW* window = Dialog(100, 100);
    auto* repeat = new cTavik_TEXT_BUTTON({20, 60, 60, 20}, u"A", 60, 0, 16);
    repeat->SetFlags(CTRL_ACT_ON_PRESS, true);
    window->AddControl(repeat);
    Frame();
    for (int state = 1; state <= 3; ++state) {
        SetMouse(140, 170, state);
        Frame();
    }
    EXPECT_EQ(Ids(), (std::vector<int>{60, 60, 60}));
    SetMouse(0, 470, 0);
    Frame();
    gui->commands.clear();
    auto* first = new cTavik_TEXT_BUTTON({20, 90, 20, 10}, u"B", 70, 0, 16);
    auto* second = new cTavik_TEXT_BUTTON({50, 90, 20, 10}, u"B", 71, 0, 16);
    second->SetHotkey(KEY_F1, true);
    window->AddControl(second);
    // Both buttons use F1, but first is added last, and only first answers.
    first->SetHotkey(KEY_F1, true);
    window->AddControl(first);  // at the head: asked first
    PressKey(KEY_F1);
    Frame();
    EXPECT_TRUE(gui->commands.empty()) << "without act-on-press a hotkey fires on release";
    ReleaseKey(KEY_F1);
    Frame();
    EXPECT_EQ(Ids(), std::vector<int>{70});
    first->SetHotkey(KEY_F2, false);
    EXPECT_EQ(first->GetHotkey(), KEY_F1) << "the old key stays stored";
}

// Pressing the caption at (150, 13) and moving to (155, 10) shifts the window by (+5, -3) to (105,
// 7); the next move of -10 would put y at -3, so y is held at 0.
TEST_F(WindowTest, CaptionDragMovesTheWindowAndStopsAtTheTop) {
    cTavik_WINDOW* window = Dialog(100, 10);
    SetMouse(150, 13, 0);  // hovering first
    Frame();
    SetMouse(150, 13, 1);
    Frame();
    SetMouse(155, 10, 2);
    Frame();
    EXPECT_EQ(window->GetRect().x, 105.0f);
    EXPECT_EQ(window->GetRect().y, 7.0f);
    SetMouse(155, 0, 3);
    Frame();
    EXPECT_EQ(window->GetRect().y, 0.0f) << "dy -10 would leave the parent";
    SetMouse(155, 0, -1);
    Frame();
    EXPECT_EQ(gui->GetFocusControl(), nullptr);
}

// The later dialog is added in front. The click at (140, 130) is on back's button and left of
// front, which starts at x 250, so it raises back, makes it active and clicks its button in the
// same press.
TEST_F(WindowTest, ClickOnAnInactiveDialogBringsItToTheFrontAndItTakesTheClick) {
    cTavik_WINDOW* back = Dialog(100, 100);
    cTavik_WINDOW* front = Dialog(250, 150);
    Frame();
    EXPECT_EQ(gui->GetRootWindow()->GetChildren().front(), front);
    EXPECT_EQ(back->GetFlags() & WND_ACTIVE, 0u);
    Click(140, 130);  // on back's button, outside front
    EXPECT_EQ(gui->GetRootWindow()->GetChildren().front(), back);
    EXPECT_NE(back->GetFlags() & WND_ACTIVE, 0u);
    EXPECT_EQ(Ids(), std::vector<int>{50}) << "the brought window's button takes the press at once";
}

// The other dialog's button covers screen (30..90, 320..340) and the modal's covers (320..380,
// 120..140); only the click on the modal's button raises 50.
TEST_F(WindowTest, ModalWindowKeepsTheInput) {
    cTavik_WINDOW* other = Dialog(10, 300);
    cTavik_WINDOW* modal = Dialog(300, 100, WND_MODAL);
    EXPECT_EQ(gui->GetModalWindow(), modal);
    Frame();
    Click(50, 330);  // the other dialog's button
    EXPECT_TRUE(gui->commands.empty());
    EXPECT_EQ(gui->GetRootWindow()->GetChildren().front(), modal) << "nothing else comes to the front";
    EXPECT_EQ(other->GetFlags() & WND_ACTIVE, 0u);
    Click(340, 130);
    EXPECT_EQ(Ids(), std::vector<int>{50});
    EXPECT_TRUE(gui->RemoveWindow(modal));
    EXPECT_EQ(gui->GetModalWindow(), nullptr);
}

// While WND_CLOSING is set, each Frame asks CanClose once more. Once it agrees, the window leaves
// the root and a GUI_ID_CHILD_CLOSED command carries its address in code, which the test only
// compares as a number.
TEST_F(WindowTest, ClosingAsksCanCloseEveryFrameThenPostsTheChildClosed) {
    auto* window = new cStubbornWindow({50, 50, 100, 100}, WND_CAPTION | WND_CLOSE_BUTTON, 0);
    gui->AddWindow(window);
    Frame();
    // This evaluates to x 143 and y 53, on the caption of the window at (50, 50).
    Click(50 + 100 - 8 - 2 + 3, 53);  // the close button
    EXPECT_NE(window->GetFlags() & WND_CLOSING, 0u);
    const int asked = window->asked;
    EXPECT_GE(asked, 1);
    Frame();
    EXPECT_EQ(window->asked, asked + 1);
    window->agree = true;
    gui->commands.clear();
    Frame();
    EXPECT_TRUE(gui->GetRootWindow()->GetChildren().empty());
    ASSERT_EQ(Ids(), std::vector<int>{GUI_ID_CHILD_CLOSED});
    EXPECT_EQ(gui->commands[0].code, reinterpret_cast<intptr_t>(window));
}

// A window's own queue takes ten events per update, and the eleventh post returns false; this
// window is never added to the manager.
TEST_F(WindowTest, EleventhEventOfOneUpdateIsDropped) {
    cTavik_WINDOW window({0, 0, 10, 10}, 0, 0);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(window.PostEvent(500 + i, 0, 0));
    EXPECT_FALSE(window.PostEvent(600, 0, 0));
}

// The popup at (30, 40) and its label at (5, 6) put the label at (35, 46) in the dialog's batch,
// and the popup's own batch stays empty.
TEST_F(WindowTest, EmbeddedWindowDrawsIntoItsParentsBatchAtItsOffset) {
    cTavik_WINDOW* window = Dialog(100, 100);
    auto* popup = new cTavik_WINDOW({30, 40, 50, 50}, 0, 0);
    window->AddPopup(popup);
    auto* label = new cTavik_LABEL({5, 6, 40, 20}, 0, u"A", 20, GUI_ALIGN_LEFT);
    popup->AddControl(label);
    Frame();
    EXPECT_EQ(label->GetBatchRect().x, 35.0f);
    EXPECT_EQ(label->GetBatchRect().y, 46.0f);
    bool found = false;
    for (const sTavik_QUAD_BATCH_NODE* n = window->GetBatch().GetHead(); n != nullptr; n = n->next)
        found = found || (n->vertexCount == 4 && n->vertices[0].x == 35.0f + 2.0f - 0.5f);
    EXPECT_TRUE(found);
    EXPECT_EQ(popup->GetBatch().GetHead(), nullptr);
}

// The 12-pixel window is narrower than its two 8-pixel side pieces, so the quad read at offset 8
// of each 12-vertex row has zero width; after one Frame the rebuild flag is clear.
TEST_F(WindowTest, NarrowWindowGetsZeroMiddleQuadsAndRebuildsOnce) {
    auto* window = new cTavik_WINDOW({0, 0, 12, 60}, 0, 0);  // pieces 8 + 8 wider than 12
    gui->AddWindow(window);
    Frame();
    const sTavik_QUAD_BATCH_NODE* frame = window->GetBatch().GetHead();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->vertexCount, 36u);
    for (int row = 0; row < 3; ++row) {
        const sTavik_GUI_VERTEX* middle = frame->vertices + row * 12 + 8;
        EXPECT_EQ(middle[3].x - middle[0].x, 0.0f) << row;
    }
    EXPECT_EQ(window->GetFlags() & WND_REBUILD_FRAME, 0u);
}

TEST_F(WindowTest, FocusWindowIsUpdatedTwice) {
    // A press that goes on over a text button raises a click per update for act-on-press: the
    // focus window's extra update shows as a second event in one frame.
    cTavik_WINDOW* window = Dialog(100, 100);
    auto* repeat = new cTavik_TEXT_BUTTON({20, 60, 60, 20}, u"A", 60, 0, 16);
    repeat->SetFlags(CTRL_ACT_ON_PRESS, true);
    window->AddControl(repeat);
    Frame();
    // Focus is set in the button's window before the press, so that window gets the extra update.
    gui->SetFocus(repeat, window, true);
    SetMouse(140, 170, 1);
    Frame();
    EXPECT_EQ(Ids(), (std::vector<int>{60, 60}));
}

// The press starts on the dialog body, away from any button, yet the release over the button still
// raises its click.
TEST_F(WindowTest, APressThatSlidesOntoAButtonClicksOnRelease) {
    Dialog(100, 100);
    Frame();
    SetMouse(110, 160, 1);  // down on the dialog's body
    Frame();
    SetMouse(140, 130, 2);  // slides onto the button, still held
    Frame();
    SetMouse(140, 130, -1);
    Frame();
    EXPECT_EQ(Ids(), std::vector<int>{50});
}

// With CTRL_DOUBLE_CLICK, the first click raises a click, the second press with MOUSE_DOUBLECLICK
// set raises a double click at once, and its release raises a plain click again.
TEST_F(WindowTest, DoubleClickRaisesCodeTwoOnTheSecondPress) {
    cTavik_WINDOW* window = Dialog(100, 100);
    window->FindControl(50)->SetFlags(CTRL_DOUBLE_CLICK, true);
    SetMouse(140, 130, 0);
    Frame();
    Click(140, 130);
    SetMouse(140, 130, 1);
    SetState(MOUSE_DOUBLECLICK, 1);
    Frame();
    SetState(MOUSE_DOUBLECLICK, 0);
    SetMouse(140, 130, -1);
    Frame();
    ASSERT_EQ(gui->commands.size(), 3u);
    const intptr_t codes[3] = {GUI_EVENT_CLICK, GUI_EVENT_DOUBLE_CLICK, GUI_EVENT_CLICK};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gui->commands[size_t(i)].code, codes[i]) << i;
}

// SetFocus with false releases focus only when the named control holds it. Deleting the focused
// control clears the focus control, but the focus window stays until that window is removed.
TEST_F(WindowTest, FocusIsGivenUpOnlyByItsHolder) {
    cTavik_WINDOW* window = Dialog(100, 100);
    cTavik_CONTROL* a = window->FindControl(50);
    cTavik_CONTROL* close = window->FindControl(GUI_ID_CLOSE);
    gui->SetFocus(a, window, true);
    gui->SetFocus(close, window, false);  // does not hold it: nothing changes
    EXPECT_EQ(gui->GetFocusControl(), a);
    EXPECT_TRUE(a->HasFlags(CTRL_FOCUS));
    gui->SetFocus(close, window, true);
    EXPECT_FALSE(a->HasFlags(CTRL_FOCUS));
    window->DeleteControl(close);
    EXPECT_EQ(gui->GetFocusControl(), nullptr);
    EXPECT_EQ(gui->GetFocusWindow(), window) << "the window stays until it goes";
    gui->RemoveWindow(window);
    EXPECT_EQ(gui->GetFocusWindow(), nullptr);
}

// The sample is loaded with one voice, so Play2D returns a negative value only while the GUI's
// click is still sounding; only a fresh press with a shown cursor and the click set on index 0
// plays it.
TEST_F(WindowTest, ClickSoundPlaysOnThePressOfAShownCursorOnly) {
    wave_fixture::WriteFile("click.wav", wave_fixture::ToneWave(22050));
    CreateSoundManager(nullptr, 4, 4);
    cOrlen_SOUND_MANAGER* sound = cOrlen_SOUND_MANAGER::GetInstance();
    gui->CreateCursor(-1, 0, 0, 16, 16);
    const struct {
        const char* what;
        int index, buttonState;
        bool shown, plays;
    } cases[] = {
        {"press", 0, 1, true, true},
        {"held", 0, 2, true, false},
        {"no index 1", 1, 1, true, false},
        {"hidden cursor", 0, 1, false, false},
    };
    for (const auto& c : cases) {
        // One voice: a play fails while the GUI's click sounds. Loading again stops earlier voices.
        ASSERT_TRUE(sound->LoadSample(1, "click.wav", 1, 0.0f, false));
        // Index 0 is cleared before the case's index is set, so the case using index 1 leaves
        // index 0 silent.
        gui->SetClickSound(0, -1);
        gui->SetClickSound(c.index, 1);
        gui->ShowCursor(c.shown);
        SetMouse(5, 5, c.buttonState);
        Frame();
        EXPECT_EQ(sound->Play2D(1, 127, 0) < 0, c.plays) << c.what;
    }
    DestroySoundManager();
}

// The first group is not drawn, so no vertex buffer is created; a small group using the font
// page's material then adds exactly one buffer.
TEST_F(WindowTest, GroupBeyondSixteenBitIndicesIsNotDrawn) {
    auto* window = new cTavik_WINDOW({0, 0, 100, 100}, WND_ROOT_LIKE, 0);
    gui->AddWindow(window);
    window->AddQuads(gui->GetStyle(0)->material, 65540, 6);
    const uint32_t buffers = engine->vertexBufferCount;
    gui->Render();
    EXPECT_EQ(engine->vertexBufferCount, buffers);
    window->AddQuads(gui->GetFont(0)->GetPageMaterial(0), 4, 6);
    gui->Render();
    EXPECT_EQ(engine->vertexBufferCount, buffers + 1) << "the other group is drawn";
}

}  // namespace
