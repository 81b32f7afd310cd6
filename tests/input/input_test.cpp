// The input module fed with SDL events pushed into the queue, as a user's keys and mouse would.
#include <SDL.h>
#include <gtest/gtest.h>

#include "foundation/app/input.h"

namespace {

double scriptedTime = 0.0;
double ScriptedClock() { return scriptedTime; }

void PushKey(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&event);
}

void PushButton(uint8_t button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

void PushMotion(int x, int y, int dx, int dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    SDL_PushEvent(&event);
}

void PushFocusChange(SDL_WindowEventID change) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = change;
    SDL_PushEvent(&event);
}

void PushWheel(int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        cOrlen_INPUT::SetClock(&ScriptedClock);
        scriptedTime = 100.0;
        CreateInput(nullptr, window);
        input = cOrlen_INPUT::GetInstance();
        ASSERT_NE(input, nullptr);
        input->OnActivate(true);
        input->Update();  // the mouse starts acquired and every state at rest
    }
    void TearDown() override {
        DestroyInput();
        cOrlen_INPUT::SetClock(nullptr);
    }
    // One poll; the queue is emptied as the window's pump would.
    void Poll() {
        input->Update();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // A full click of button 0 whose release happens at the given time, then a poll at rest.
    void ClickReleasedAt(double seconds) {
        PushButton(SDL_BUTTON_LEFT, true);
        Poll();
        scriptedTime = seconds;
        PushButton(SDL_BUTTON_LEFT, false);
        Poll();
        Poll();
    }

    cOrlen_INPUT* input = nullptr;
    platform::WindowHandle window = nullptr;
};

// The input module of an 800 x 600 window, whose mouse can be made exclusive.
class WindowInputTest : public InputTest {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("input", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        InputTest::SetUp();
    }
    void TearDown() override {
        InputTest::TearDown();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static constexpr int WIDTH = 800, HEIGHT = 600;
};

TEST_F(InputTest, HeldKeyCountsPollsThenReleasesOnce) {
    PushKey(SDL_SCANCODE_A, true);
    const int expected[] = {1, 2, 3};
    for (int value : expected) {
        Poll();
        EXPECT_EQ(cOrlen_INPUT::GetState(KEY_A), value);
    }
    EXPECT_FALSE(cOrlen_INPUT::WasKeyPressed(KEY_A));
    PushKey(SDL_SCANCODE_A, false);
    Poll();
    EXPECT_EQ(cOrlen_INPUT::GetState(KEY_A), -1);
    EXPECT_TRUE(cOrlen_INPUT::IsReleased(KEY_A));
    EXPECT_TRUE(cOrlen_INPUT::WasKeyReleased(KEY_A));
    Poll();
    EXPECT_EQ(cOrlen_INPUT::GetState(KEY_A), 0);
}

// A tap or a synthetic click: down and up both queued before one poll.
TEST_F(InputTest, PressShorterThanAPollReadsPressedThenReleased) {
    const struct {
        const char* name;
        void (*push)(bool down);
        int code;
        bool queued;  // keys go through the pressed and released queues
    } cases[] = {
        {"key", [](bool down) { PushKey(SDL_SCANCODE_SPACE, down); }, KEY_SPACE, true},
        {"mouse button", [](bool down) { PushButton(SDL_BUTTON_LEFT, down); }, MOUSE_BUTTON0, false},
        {"right button", [](bool down) { PushButton(SDL_BUTTON_RIGHT, down); }, MOUSE_BUTTON1, false},
    };
    for (const auto& entry : cases) {
        entry.push(true);
        entry.push(false);
        Poll();
        EXPECT_EQ(cOrlen_INPUT::GetState(entry.code), 1) << entry.name;
        EXPECT_EQ(cOrlen_INPUT::WasKeyPressed(entry.code), entry.queued) << entry.name;
        Poll();
        EXPECT_EQ(cOrlen_INPUT::GetState(entry.code), -1) << entry.name;
        EXPECT_EQ(cOrlen_INPUT::WasKeyReleased(entry.code), entry.queued) << entry.name;
        Poll();
        EXPECT_EQ(cOrlen_INPUT::GetState(entry.code), 0) << entry.name;
    }
}

TEST_F(InputTest, TwoTapsMakeADoubleClick) {
    PushButton(SDL_BUTTON_LEFT, true);
    PushButton(SDL_BUTTON_LEFT, false);
    Poll();
    scriptedTime = 200.0;
    Poll();  // released: the click is pending
    Poll();
    scriptedTime = 200.2;
    PushButton(SDL_BUTTON_LEFT, true);
    PushButton(SDL_BUTTON_LEFT, false);
    Poll();
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_DOUBLECLICK), 1);
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_BUTTON0), 1);
}

TEST_F(InputTest, TapsWhileDeactivatedAreNotReported) {
    input->OnActivate(false);
    PushKey(SDL_SCANCODE_C, true);
    PushKey(SDL_SCANCODE_C, false);
    Poll();
    input->OnActivate(true);
    Poll();
    EXPECT_EQ(cOrlen_INPUT::GetState(KEY_C), 0);
    EXPECT_EQ(cOrlen_INPUT::GetPressedKey(), -1);
}

TEST_F(InputTest, KeysArePositional) {
    const struct {
        SDL_Scancode scancode;
        int code;
    } cases[] = {
        {SDL_SCANCODE_0, KEY_0},
        {SDL_SCANCODE_9, KEY_9},
        {SDL_SCANCODE_Z, KEY_Z},
        {SDL_SCANCODE_F12, KEY_F12},
        {SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
        {SDL_SCANCODE_RCTRL, KEY_RCONTROL},
        {SDL_SCANCODE_RALT, KEY_RALT},
        {SDL_SCANCODE_KP_PLUS, KEY_PLUS},
        {SDL_SCANCODE_KP_PLUS, KEY_ADD},
        {SDL_SCANCODE_KP_DIVIDE, KEY_DIVIDE},
        {SDL_SCANCODE_UP, KEY_UP},
        {SDL_SCANCODE_DELETE, KEY_DELETE},
        {SDL_SCANCODE_APPLICATION, KEY_APPS},
        {SDL_SCANCODE_KP_0, KEY_NUMPAD0},
        {SDL_SCANCODE_KP_9, KEY_NUMPAD9},
        {SDL_SCANCODE_GRAVE, KEY_GRAVE},
    };
    for (const auto& entry : cases) {
        PushKey(entry.scancode, true);
        Poll();
        EXPECT_EQ(cOrlen_INPUT::GetState(entry.code), 1) << SDL_GetScancodeName(entry.scancode);
        PushKey(entry.scancode, false);
        Poll();
        Poll();
    }
}

TEST_F(InputTest, PressedQueueHoldsFiveKeysInCodeOrder) {
    const SDL_Scancode keys[] = {SDL_SCANCODE_G, SDL_SCANCODE_3, SDL_SCANCODE_F, SDL_SCANCODE_1,
                                 SDL_SCANCODE_E, SDL_SCANCODE_2, SDL_SCANCODE_D};
    for (SDL_Scancode key : keys) {
        PushKey(key, true);
    }
    Poll();
    const int queued[] = {KEY_1, KEY_2, KEY_3, KEY_D, KEY_E};
    for (int code : queued) {
        EXPECT_TRUE(cOrlen_INPUT::WasKeyPressed(code)) << code;
    }
    EXPECT_FALSE(cOrlen_INPUT::WasKeyPressed(KEY_F));
    EXPECT_FALSE(cOrlen_INPUT::WasKeyPressed(KEY_G));
    EXPECT_EQ(cOrlen_INPUT::GetState(KEY_F), 1);
    EXPECT_EQ(cOrlen_INPUT::GetState(KEY_G), 1);
    EXPECT_EQ(cOrlen_INPUT::GetPressedKey(), KEY_1);
    cOrlen_INPUT::ConsumePressedKey(KEY_1);
    EXPECT_EQ(cOrlen_INPUT::GetPressedKey(), KEY_2);
    Poll();
    EXPECT_EQ(cOrlen_INPUT::GetPressedKey(), -1);  // every poll starts with empty queues
}

TEST_F(InputTest, DeactivatedKeyboardReadsNothing) {
    PushKey(SDL_SCANCODE_B, true);
    Poll();
    ASSERT_EQ(cOrlen_INPUT::GetState(KEY_B), 1);
    input->OnActivate(false);
    Poll();
    EXPECT_EQ(cOrlen_INPUT::GetState(KEY_B), 0);
    EXPECT_EQ(cOrlen_INPUT::GetPressedKey(), -1);
    EXPECT_FALSE(cOrlen_INPUT::WasKeyReleased(KEY_B));
    input->OnActivate(true);
    Poll();
    EXPECT_EQ(cOrlen_INPUT::GetState(KEY_B), 1);  // still held: it counts again from 1
}

TEST_F(InputTest, DoubleClickNeedsTheSecondPressWithinTheInterval) {
    const struct {
        double gap;  // seconds from the first release to the second press
        int motionX, motionY;
        int expected;
    } cases[] = {
        {0.25, 0, 0, 1}, {0.35, 0, 0, 0}, {0.25, 0, 1, 0}, {0.25, 1, 0, 1}, {0.25, 2, 0, 0},
    };
    for (const auto& entry : cases) {
        ClickReleasedAt(200.0);
        if (entry.motionX != 0 || entry.motionY != 0) {
            PushMotion(10, 10, entry.motionX, entry.motionY);
            Poll();
        }
        scriptedTime = 200.0 + entry.gap;
        PushButton(SDL_BUTTON_LEFT, true);
        Poll();
        EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_DOUBLECLICK), entry.expected)
            << entry.gap << " s, motion " << entry.motionX << "," << entry.motionY;
        PushButton(SDL_BUTTON_LEFT, false);
        Poll();
        Poll();
    }
}

TEST_F(InputTest, MouseButtonsWheelMotionAndCursor) {
    PushButton(SDL_BUTTON_RIGHT, true);
    PushButton(SDL_BUTTON_MIDDLE, true);
    PushWheel(-2);
    PushMotion(120, 45, 3, -2);
    input->SetMouseSpeed(1.5f);
    Poll();
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_BUTTON0), 0);
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_BUTTON1), 1);
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_BUTTON2), 1);
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_WHEEL), -2);
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_DX), 4);   // 3 x 1.5, truncated
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_DY), -3);  // -2 x 1.5
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_X), 120);
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_Y), 45);
    PushButton(SDL_BUTTON_RIGHT, false);
    Poll();
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_BUTTON1), -1);
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_BUTTON2), 2);
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_WHEEL), 0);  // motion and wheel are per poll
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_DX), 0);
}

TEST_F(InputTest, MouseWithoutAWindowStaysShared) {
    input->SetMouseExclusive(true);
    EXPECT_FALSE(input->IsMouseExclusive());
    PushMotion(10, 10, 7, 0);
    Poll();
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_DX), 7) << "acquired again after the refused change";
}

// Held by the window, the pointer stays at the edge its position reached while the motion SDL
// reports goes on.
TEST_F(WindowInputTest, ExclusiveMouseKeepsTurningAtTheWindowEdge) {
    input->SetMouseExclusive(true);
    ASSERT_TRUE(input->IsMouseExclusive());
    for (int poll = 0; poll < 3; ++poll) {
        PushMotion(WIDTH - 1, 300, 40, poll - 1);
        Poll();
        EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_DX), 40) << poll;
        EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_DY), poll - 1) << poll;
        EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_X), WIDTH - 1) << poll;
        EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_Y), 300) << poll;
    }
    input->SetMouseExclusive(false);
    EXPECT_FALSE(input->IsMouseExclusive());
    PushMotion(WIDTH - 1, 300, 0, -5);
    Poll();
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_DY), -5) << "a shared mouse reads on";
}

// Exclusive is the foreground window's: what the mouse does while another window has the focus
// does not turn the hero once the game is back.
TEST_F(WindowInputTest, ExclusiveMouseForgetsWhatHappenedWithoutTheFocus) {
    input->SetMouseExclusive(true);
    PushFocusChange(SDL_WINDOWEVENT_FOCUS_LOST);
    input->OnActivate(false);
    PushMotion(WIDTH - 1, 300, 300, 0);
    PushButton(SDL_BUTTON_LEFT, true);
    PushButton(SDL_BUTTON_LEFT, false);
    PushFocusChange(SDL_WINDOWEVENT_FOCUS_GAINED);
    input->OnActivate(true);
    Poll();
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_DX), 0);
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_BUTTON0), 0);
    PushMotion(WIDTH - 1, 300, 40, 0);
    Poll();
    EXPECT_EQ(cOrlen_INPUT::GetState(MOUSE_DX), 40) << "acquired again on activation";
    EXPECT_TRUE(input->IsMouseExclusive());
}

}  // namespace
