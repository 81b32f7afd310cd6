// The main window's message queue: SDL events become window messages; posted messages and quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/system/window.h"

namespace {

// Every call that reaches the window procedure, in order. SetUp clears it, so each test starts
// with only the MESSAGE_CREATE sent during creation.
std::vector<platform::WindowMessage> dispatched;

// Records the call and returns 7, so a test can check that DispatchWindowMessage passes the
// procedure's result back to its caller.
intptr_t RecordingProcedure(platform::WindowHandle window, uint32_t message, intptr_t wParam, intptr_t lParam) {
    dispatched.push_back({window, message, wParam, lParam});
    return 7;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dispatched.clear();
        // Creating the window already sends MESSAGE_CREATE through this procedure. The -1 is
        // passed where RegisteredIconIsAccepted passes a registered icon number.
        window = platform::CreateMainWindow("Window test", -1, 10, 20, 160, 120, &RecordingProcedure);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // Drops the events queued during creation, so tests only see the events they push
        // themselves.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { platform::DestroyMainWindow(window); }

    // Queues a window event of the given kind, addressed to this window's id, in the same shape
    // SDL delivers from the system.
    void PushWindowEvent(uint8_t kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&event);
    }

    // SDL ends a poll at the events that were pending when it started, so a message pushed after
    // a poll may need a second one.
    platform::WindowMessage Next() {
        platform::WindowMessage message;
        bool found = false;
        for (int attempt = 0; attempt < 3 && !found; ++attempt) {
            found = platform::PeekWindowMessage(&message);
        }
        EXPECT_TRUE(found);
        return message;
    }

    platform::WindowHandle window = nullptr;
};

TEST_F(WindowTest, CreationSendsCreateAndMakesABorderlessGlWindow) {
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0].id, platform::MESSAGE_CREATE);
    const uint32_t flags = SDL_GetWindowFlags(window);
    EXPECT_NE(flags & SDL_WINDOW_OPENGL, 0u);
    EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Window test");
    // Only one main window can exist at a time. A second creation returns null while the first one
    // lives.
    EXPECT_EQ(platform::CreateMainWindow("Second", -1, 0, 0, 10, 10, &RecordingProcedure), nullptr);
}

TEST_F(WindowTest, SystemEventsBecomeMessages) {
    // The order of the rows matters, because each result depends on the active and minimized state
    // left by the rows before. A minimize while already inactive only gives MESSAGE_OTHER. A focus
    // loss right after a minimize does the same, since that minimize has already sent the
    // deactivation.
    const struct {
        uint8_t event;
        uint32_t id;
        intptr_t wParam;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, platform::MESSAGE_ACTIVATE, platform::ACTIVATE_ACTIVE},
        {SDL_WINDOWEVENT_FOCUS_LOST, platform::MESSAGE_ACTIVATE, platform::ACTIVATE_INACTIVE},
        {SDL_WINDOWEVENT_MINIMIZED, platform::MESSAGE_OTHER, 0},  // already inactive: one deactivation
        {SDL_WINDOWEVENT_FOCUS_GAINED, platform::MESSAGE_ACTIVATE, platform::ACTIVATE_ACTIVE},
        {SDL_WINDOWEVENT_MINIMIZED, platform::MESSAGE_ACTIVATE,
         platform::ACTIVATE_INACTIVE | platform::ACTIVATE_MINIMIZED},
        {SDL_WINDOWEVENT_FOCUS_LOST, platform::MESSAGE_OTHER, 0},
        {SDL_WINDOWEVENT_CLOSE, platform::MESSAGE_CLOSE, 0},
    };
    for (const auto& entry : cases) {
        PushWindowEvent(entry.event);
        const platform::WindowMessage message = Next();
        EXPECT_EQ(message.window, window);
        EXPECT_EQ(message.id, entry.id) << int(entry.event);
        EXPECT_EQ(message.wParam, entry.wParam) << int(entry.event);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(Next().id, platform::MESSAGE_CLOSE);  // the session ending closes like the button
    platform::WindowMessage message;
    // Both polls must find nothing, because one poll may stop before events that arrive late. The
    // queue is empty after the close.
    EXPECT_FALSE(platform::PeekWindowMessage(&message) || platform::PeekWindowMessage(&message));
}

TEST_F(WindowTest, PostedMessagesReachTheProcedure) {
    ASSERT_TRUE(platform::PostWindowMessage(window, platform::MESSAGE_CLOSE, 3, -4));
    const platform::WindowMessage message = Next();
    EXPECT_EQ(message.id, platform::MESSAGE_CLOSE);
    EXPECT_EQ(message.lParam, -4);
    // Dispatch hands the message to the procedure and returns its 7. The procedure's record
    // follows the creation record, so it is the second entry.
    EXPECT_EQ(platform::DispatchWindowMessage(message), 7);
    ASSERT_EQ(dispatched.size(), 2u);
    EXPECT_EQ(dispatched[1].wParam, 3);
}

TEST_F(WindowTest, QuitEndsTheWaitAndIsNeverDispatched) {
    platform::PostQuitMessage(5);
    platform::WindowMessage message;
    // GetWindowMessage returns 0 for a quit and carries the exit code in wParam. Dispatching a
    // quit returns 0 without calling the procedure, so the dispatch count stays at one.
    EXPECT_EQ(platform::GetWindowMessage(&message), 0);
    EXPECT_EQ(message.id, platform::MESSAGE_QUIT);
    EXPECT_EQ(message.wParam, 5);
    EXPECT_EQ(platform::DispatchWindowMessage(message), 0);
    EXPECT_EQ(dispatched.size(), 1u);
}

TEST_F(WindowTest, RegisteredIconIsAccepted) {
    // The fixture's window is destroyed first, because only one main window can exist.
    platform::DestroyMainWindow(window);
    const uint32_t pixels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00000000u};
    // Registers four 32-bit pixels in row order as a 2 by 2 image under number 101, which the
    // creation below uses as its icon.
    platform::RegisterIconImage(101, 2, 2, pixels);
    window = platform::CreateMainWindow("Icon", 101, 0, 0, 32, 32, &RecordingProcedure);
    EXPECT_NE(window, nullptr);
}

}  // namespace
