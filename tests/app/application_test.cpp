// The application framework on SDL's offscreen driver: configuration file, messages, frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/app/application.h"
#include "foundation/app/engine_service.h"
#include "foundation/app/input.h"
#include "foundation/app/media_player.h"
#include "foundation/app/sound_manager.h"
#include "foundation/base/file.h"
#include "foundation/base/parser.h"
#include "platform/system/message_capture.h"

namespace {

// Binary mode writes the text byte for byte, so "\r\n" and "\n" line endings reach the file
// unchanged.
void WriteText(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

// Reads back the exact bytes for comparisons such as the configuration round trip.
std::string ReadText(const char* name) {
    std::ifstream file(name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Records every call the framework makes of the engine.
class cRecordingEngine : public cOrlen_ENGINE_SERVICE {
public:
    // Records the size it was asked for and fails only when no window is passed.
    bool Create(platform::WindowHandle window, platform::InstanceHandle, bool, int width, int height, int,
                bool) override {
        calls.push_back("Create " + std::to_string(width) + "x" + std::to_string(height));
        return window != nullptr;
    }
    void Release() override { calls.push_back("Release"); }
    void EnableFog(bool enable) override { calls.push_back(enable ? "Fog 1" : "Fog 0"); }
    void BeginFrame() override { calls.push_back("BeginFrame"); }
    void RenderScene() override { calls.push_back("RenderScene"); }
    void EndFrame() override { calls.push_back("EndFrame"); }
    void Pause() override { calls.push_back("Pause"); }
    void Resume() override { calls.push_back("Resume"); }
    bool IsPaused() override { return false; }
    float GetFrameTime() override { return 0.0f; }
    float GetAnimationStep() override { return 0.0f; }

    std::vector<std::string> calls;
};

// An application whose main loop is the test's body; it keeps one key of its own, "Controller".
class cTestApplication : public cOrlen_APPLICATION {
public:
    // The base constructor reads "config.txt", so the file must exist before an application is
    // built; MissingConfigurationIsFatal shows what happens when it does not.
    explicit cTestApplication(int flagWord) : cOrlen_APPLICATION(flagWord, "config.txt") {}

    // The body stands in for the main loop. Once it returns, Execute goes on to release the
    // engine, as the recorded call lists show.
    void Run() override {
        if (body) {
            body(*this);
        }
    }
    // Render passes go into the engine's call list so their order against the engine's own calls
    // can be checked.
    void Render(int pass) override { engine->calls.push_back("Render " + std::to_string(pass)); }
    // Receives the words the framework does not handle itself: in the round-trip test, only "Foo"
    // arrives here besides "Controller".
    bool ParseConfigKey(const char* word, cLomar_PARSER* parser) override {
        if (strcmp(word, "Controller") == 0) {
            controller = parser->GetInt();
        } else {
            otherWords.push_back(word);
        }
        return true;
    }
    // failSave makes the application's part of the write fail, so a test can check that the old
    // file survives.
    bool SaveConfig(cLomar_FILE* file) override {
        return !failSave && file->WriteLine(("Controller " + std::to_string(controller)).c_str());
    }

    std::function<void(cTestApplication&)> body;
    // Set by the fixture's Execute; stays null in tests that build an application directly.
    cRecordingEngine* engine = nullptr;
    int controller = 0;
    bool failSave = false;
    std::vector<std::string> otherWords;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // LC_ALL and LC_MESSAGES take precedence over LANG, so they are removed to let LANG alone
        // set the locale the framework sees.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", "fr_FR.UTF-8", 1);
        // Each test starts from a 320 x 200 configuration with CRLF endings;
        // FrameRunsTheEngineAroundBothRenderPasses expects "Create 320x200" from it.
        WriteText("config.txt", "Resolution 320 200\r\n");
        RegisterEngineService(&engine);
    }
    // The fixture's engine is destroyed with the fixture, so the registration is cleared before
    // that.
    void TearDown() override { RegisterEngineService(nullptr); }

    // Runs Execute with the body as the main loop.
    int Execute(int flags, std::function<void(cTestApplication&)> body) {
        cTestApplication application(flags);
        application.engine = &engine;
        application.body = std::move(body);
        return application.Execute(nullptr, nullptr, nullptr, 0);
    }

    size_t CountCalls(const std::string& call) const {
        return static_cast<size_t>(std::count(engine.calls.begin(), engine.calls.end(), call));
    }

    cRecordingEngine engine;
};

// Reading and then writing must give exactly the bytes below. Every line ends in CRLF, and
// Fullscreen and UseFog are written although the input lacks them. Language 13 comes out as
// Language 2, Foo is dropped, and the application's Controller line comes last.
TEST_F(ApplicationTest, ConfigurationRoundTripsToExactBytes) {
    WriteText("config.txt", "Resolution 800 600\nBitdepth 32\nLanguage 13\nController 3\nFoo 3\n");
    std::vector<std::string> otherWords;
    int width = 0, height = 0;
    const int result = Execute(0, [&](cTestApplication& application) {
        SDL_GetWindowSize(application.GetWindow(), &width, &height);
        otherWords = application.otherWords;
        EXPECT_TRUE(application.WriteConfig("config.txt"));
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(otherWords, std::vector<std::string>{"Foo"});
    EXPECT_EQ(ReadText("config.txt"),
              "Resolution 800 600\r\nBitdepth 32\r\nFullscreen 0\r\nLanguage 2\r\nUseFog 1\r\nController 3\r\n");
    // No temporary file may remain after a successful write.
    EXPECT_FALSE(FileExists("config.txt.tmp"));
}

// With SaveConfig failing, WriteConfig must return false, keep config.txt byte for byte and remove
// its temporary file.
TEST_F(ApplicationTest, FailedWriteLeavesTheOldConfigurationWhole) {
    const std::string original = "Resolution 800 600\nController 3\n";
    WriteText("config.txt", original);
    cTestApplication application(0);
    application.ReadConfig();
    application.failSave = true;
    EXPECT_FALSE(application.WriteConfig("config.txt"));
    EXPECT_EQ(ReadText("config.txt"), original);
    EXPECT_FALSE(FileExists("config.txt.tmp"));
}

// Each row builds a fresh application from its text. Values that are out of range or incomplete
// fall back to defaults. A resolution that is zero, negative or missing its height gives 640 x
// 480, bit depth 7 gives 16, and languages 20 and -1 give 13. The 4464 expected for 70000 is 70000
// − 65536, the value's low 16 bits. Fullscreen 5 counts as on.
TEST_F(ApplicationTest, ConfigurationValuesAndTheirFallbacks) {
    const struct {
        const char* text;
        int width, height, bitDepth, language;
        bool fullscreen;
    } cases[] = {
        {"Resolution 1024 768\nLanguage 13", 1024, 768, 16, 13, false},
        {"Resolution 70000 480", 4464, 480, 16, 13, false},
        {"Resolution 0 0", 640, 480, 16, 13, false},
        {"Resolution 1024", 640, 480, 16, 13, false},
        {"Resolution -5 480", 640, 480, 16, 13, false},
        {"Bitdepth 32\nFullscreen 5", 640, 480, 32, 13, true},
        {"Bitdepth 7", 640, 480, 16, 13, false},
        {"Language 4", 640, 480, 16, 4, false},
        {"Language 20", 640, 480, 16, 13, false},
        {"Language -1", 640, 480, 16, 13, false},
        {"Resolution 800 600\n=Bitdepth 32;Language 4", 800, 600, 32, 4, false},  // punctuation before a word
    };
    for (const auto& entry : cases) {
        WriteText("config.txt", entry.text);
        cTestApplication application(0);
        application.ReadConfig();
        EXPECT_EQ(application.GetWidth(), entry.width) << entry.text;
        EXPECT_EQ(application.GetHeight(), entry.height) << entry.text;
        EXPECT_EQ(application.GetBitDepth(), entry.bitDepth) << entry.text;
        EXPECT_EQ(application.GetLanguage(), entry.language) << entry.text;
        EXPECT_EQ(application.IsFullscreen(), entry.fullscreen) << entry.text;
    }
}

// With no Fullscreen line in the file, the flag word passed to the constructor decides.
TEST_F(ApplicationTest, FullscreenDefaultsToItsFlagBit) {
    EXPECT_TRUE(cTestApplication(APP_FULLSCREEN).IsFullscreen());
    EXPECT_FALSE(cTestApplication(APP_GRAPHICS).IsFullscreen());
}

TEST_F(ApplicationTest, MissingConfigurationIsFatal) {
    // While capture is alive, the fatal error leaves the constructor as a thrown sProgramExit and
    // its message box is recorded, so the test can check the text and caption.
    platform::cMessageCapture capture;
    remove("config.txt");
    EXPECT_THROW(cTestApplication application(0), platform::sProgramExit);
    ASSERT_EQ(capture.GetBoxes().size(), 1u);
    EXPECT_NE(capture.GetBoxes()[0].text.find("Config file not found (config.txt)"), std::string::npos);
    EXPECT_EQ(capture.GetBoxes()[0].caption, "FATAL ERROR");
}

// One graphics pass runs the engine's frame around both render passes, and fog is set once after
// Create. Release comes after the body returns.
TEST_F(ApplicationTest, FrameRunsTheEngineAroundBothRenderPasses) {
    Execute(APP_GRAPHICS, [](cTestApplication& application) { EXPECT_TRUE(application.PumpMessages()); });
    const std::vector<std::string> expected = {"Create 320x200", "Fog 1",    "BeginFrame", "Render 0",
                                               "RenderScene",    "Render 1", "EndFrame",   "Release"};
    std::vector<std::string> calls = engine.calls;
    std::erase(calls, "Resume");  // the window manager may activate the new window
    EXPECT_EQ(calls, expected);
}

// The input, sound and media singletons exist during Run only when their flag bits are set, and
// all are gone once Execute returns. Only the all-flags run includes APP_GRAPHICS, so the engine
// is created and released exactly once across both runs.
TEST_F(ApplicationTest, FlagBitsChooseTheSubsystemsThatLiveDuringRun) {
    const int all = APP_GRAPHICS | APP_SOUND | APP_INPUT | APP_MEDIA;
    for (int flags : {0, all}) {
        Execute(flags, [&](cTestApplication& application) {
            EXPECT_EQ(cOrlen_INPUT::GetInstance() != nullptr, flags != 0);
            EXPECT_EQ(cOrlen_SOUND_MANAGER::GetInstance() != nullptr, flags != 0);
            EXPECT_EQ(cOrlen_MEDIA_PLAYER::GetInstance() != nullptr, flags != 0);
            EXPECT_TRUE(application.PumpMessages());
        });
        EXPECT_EQ(cOrlen_INPUT::GetInstance(), nullptr);
        EXPECT_EQ(cOrlen_SOUND_MANAGER::GetInstance(), nullptr);
        EXPECT_EQ(cOrlen_MEDIA_PLAYER::GetInstance(), nullptr);
    }
    EXPECT_EQ(CountCalls("Create 320x200"), 1u);
    EXPECT_EQ(CountCalls("Release"), 1u);
}

// Handling MESSAGE_CLOSE returns 1 without destroying the window; the request then makes every
// later pass return false.
TEST_F(ApplicationTest, CloseKeepsTheWindowAndEndsTheNextPass) {
    Execute(APP_GRAPHICS, [](cTestApplication& application) {
        EXPECT_TRUE(application.PumpMessages());
        EXPECT_EQ(application.HandleMessage(application.GetWindow(), platform::MESSAGE_CLOSE, 0, 0), 1);
        EXPECT_NE(SDL_GetWindowID(application.GetWindow()), 0u);
        EXPECT_FALSE(application.PumpMessages());
        EXPECT_FALSE(application.PumpMessages());  // close requested stays set
    });
}

// A raw SDL close event passes through the event translation as MESSAGE_CLOSE and sets the close
// request.
TEST_F(ApplicationTest, WindowCloseEventRequestsClose) {
    Execute(0, [](cTestApplication& application) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        event.window.windowID = SDL_GetWindowID(application.GetWindow());
        SDL_PushEvent(&event);
        EXPECT_FALSE(application.PumpMessages());
        EXPECT_TRUE(application.IsCloseRequested());
    });
}

// Deactivates the window, then runs one pass while another thread posts `message` after a delay.
// Gives the seconds the pass took and its result.
std::pair<double, bool> PassWhileInactive(cTestApplication& application, uint32_t message, intptr_t wParam) {
    // The deactivation is posted before the pass so the pass itself sees it. A duration of at
    // least 0.1 s then shows that the pass waited for the delayed message.
    platform::PostWindowMessage(application.GetWindow(), platform::MESSAGE_ACTIVATE, platform::ACTIVATE_INACTIVE, 0);
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        if (message == platform::MESSAGE_QUIT) {
            platform::PostQuitMessage(0);
        } else {
            platform::PostWindowMessage(application.GetWindow(), message, wParam, 0);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    const bool result = application.PumpMessages();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    // The poster captures locals by reference, so it is joined before they go out of scope.
    poster.join();
    return {seconds.count(), result};
}

// The first pass draws once. The inactive pass then waits, pauses the engine once and, on the
// close, returns false without drawing.
TEST_F(ApplicationTest, InactiveWindowWaitsForMessagesAndDrawsNothing) {
    Execute(APP_GRAPHICS, [&](cTestApplication& application) {
        ASSERT_TRUE(application.PumpMessages());
        const auto [seconds, result] = PassWhileInactive(application, platform::MESSAGE_CLOSE, 0);
        EXPECT_GE(seconds, 0.1);
        EXPECT_FALSE(result);
        EXPECT_FALSE(application.IsActive());
    });
    EXPECT_EQ(CountCalls("Render 0"), 1u);
    EXPECT_EQ(CountCalls("Pause"), 1u);
}

// An activation arriving during the wait resumes the engine, and the pass returns true. The single
// Render 0 shows that the same pass then drew its frame.
TEST_F(ApplicationTest, ActivationWhileWaitingResumesDrawing) {
    Execute(APP_GRAPHICS, [&](cTestApplication& application) {
        const auto [seconds, result] =
            PassWhileInactive(application, platform::MESSAGE_ACTIVATE, platform::ACTIVATE_ACTIVE);
        EXPECT_GE(seconds, 0.1);
        EXPECT_TRUE(result);
        EXPECT_TRUE(application.IsActive());
    });
    EXPECT_EQ(CountCalls("Render 0"), 1u);
    EXPECT_GE(CountCalls("Resume"), 1u);
}

// MESSAGE_QUIT ends the pass without setting the close request. Nothing is drawn, since the only
// pass starts inactive.
TEST_F(ApplicationTest, QuitWhileInactiveEndsTheProgram) {
    Execute(APP_GRAPHICS, [&](cTestApplication& application) {
        const auto [seconds, result] = PassWhileInactive(application, platform::MESSAGE_QUIT, 0);
        EXPECT_FALSE(result);
        EXPECT_FALSE(application.IsCloseRequested());
    });
    EXPECT_EQ(CountCalls("Render 0"), 0u);
}

// With a close already requested, the inactive pass must return at once. The safety thread posts
// after 500 ms so that a pass which does block still ends, and the 0.4 s limit tells the two cases
// apart.
TEST_F(ApplicationTest, CloseRequestedWhileInactiveDoesNotWait) {
    Execute(0, [](cTestApplication& application) {
        application.HandleMessage(application.GetWindow(), platform::MESSAGE_ACTIVATE, platform::ACTIVATE_INACTIVE, 0);
        application.RequestClose();
        std::thread safety([&] {  // ends the wait should the pass block after all
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            platform::PostWindowMessage(application.GetWindow(), platform::MESSAGE_OTHER, 0, 0);
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(application.PumpMessages());
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        EXPECT_LT(seconds.count(), 0.4);
        safety.join();
    });
}

// An activation flagged as minimised keeps the application inactive; a plain activation makes it
// active.
TEST_F(ApplicationTest, MinimisedActivationLeavesTheWindowInactive) {
    Execute(0, [](cTestApplication& application) {
        application.HandleMessage(application.GetWindow(), platform::MESSAGE_ACTIVATE,
                                  platform::ACTIVATE_ACTIVE | platform::ACTIVATE_MINIMIZED, 0);
        EXPECT_FALSE(application.IsActive());
        application.HandleMessage(application.GetWindow(), platform::MESSAGE_ACTIVATE, platform::ACTIVATE_ACTIVE, 0);
        EXPECT_TRUE(application.IsActive());
    });
}

// A minimise reaches SDL as a focus loss and a minimise; the keyboard must still read after the
// window comes back.
TEST_F(ApplicationTest, KeyboardReadsAgainAfterMinimiseAndRestore) {
    // The events are pushed in the order SDL reports a minimise and restore. The translation drops
    // the second deactivation, so a key pushed after FOCUS_GAINED must show as pressed.
    Execute(APP_INPUT, [](cTestApplication& application) {
        const auto pushWindowEvent = [&](uint8_t kind) {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = kind;
            event.window.windowID = SDL_GetWindowID(application.GetWindow());
            SDL_PushEvent(&event);
        };
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        ASSERT_TRUE(application.PumpMessages());
        ASSERT_TRUE(application.IsActive());
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_A;
        SDL_PushEvent(&key);
        ASSERT_TRUE(application.PumpMessages());
        EXPECT_EQ(cOrlen_INPUT::GetState(KEY_A), 1);
    });
}

// With no engine registered, a graphics run still completes a pass and returns 0, and the
// fixture's engine records nothing.
TEST_F(ApplicationTest, WithoutAnEngineTheGraphicsStepsAreSkipped) {
    RegisterEngineService(nullptr);
    const int result =
        Execute(APP_GRAPHICS, [](cTestApplication& application) { EXPECT_TRUE(application.PumpMessages()); });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(engine.calls.empty());
}

}  // namespace
