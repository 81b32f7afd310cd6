// The real launcher on a virtual X server against a local portal: download, page, game start,
// close and play page; then once more with the portal down.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "tests/launcher/http_test_server.h"
#include "tests/launcher/scratch_folder.h"
#include "tests/launcher/virtual_display.h"

// The test's own environment, copied into the launcher's environment by Start.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using CLOCK = std::chrono::steady_clock;

// The same colour as the #20a040 background of the page the first test serves; pixel checks
// compare against it.
constexpr long PAGE_COLOUR = 0x20A040;  // background of the page from "Web"
constexpr const char* SCREENSHOT = "launcher_screenshot.png";

// Records its working directory and arguments, one a line, for every start.
constexpr const char* FAKE_GAME = "#!/bin/sh\n{ echo run; pwd; for a in \"$@\"; do echo \"$a\"; done; } >> ran.txt\n";

// Checks the condition first, so a condition that already holds returns at once. Otherwise it
// re-checks every 50 ms and returns false once the limit has passed.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto until = CLOCK::now() + limit;
    while (!condition()) {
        if (CLOCK::now() > until) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// A launcher copied into a folder of its own, with the fake game and a stand-in for xdg-open
// that records the address it gets.
class cLAUNCHER_RUN {
public:
    // Copies the launcher program into a scratch folder next to orvik.ini, which names the portal,
    // and next to the executable fake game. It also writes a bin/xdg-open that appends its first
    // argument to opened.txt; Start puts bin first on PATH so this script is the one found.
    cLAUNCHER_RUN(const std::string& portalHost, const std::string& portalName) : name(portalName) {
        std::filesystem::copy_file(ORVIK_PROGRAM, folder.File("Orvik"));
        folder.Write("orvik.ini", "[Portal]\nHost=" + portalHost + "\nName=" + portalName + "\n");
        folder.Write("game", FAKE_GAME, true);
        std::filesystem::create_directory(folder.File("bin"));
        folder.Write("bin/xdg-open", "#!/bin/sh\necho \"$1\" >> \"" + folder.File("opened.txt") + "\"\n", true);
    }

    ~cLAUNCHER_RUN() {
        // With WNOHANG, waitpid returns 0 only while the child still runs. A launcher left running
        // is killed and reaped; one that already ended is just reaped.
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    bool Start(const std::string& display) {
        // DISPLAY points at the virtual server, and the XDG folders keep the launcher's cache and
        // data inside the scratch folder.
        std::vector<std::string> variables{
            "DISPLAY=" + display,
            "PATH=" + folder.File("bin") + ":" + getenv("PATH"),
            "XDG_CACHE_HOME=" + folder.File("cache"),
            "XDG_DATA_HOME=" + folder.File("data"),
            "NO_AT_BRIDGE=1",
            "LSAN_OPTIONS=print_suppressions=0:suppressions=" LAUNCHER_LEAK_SUPPRESSIONS};
        // The parent's DISPLAY and PATH are skipped so the entries above are the only ones; every
        // other variable is passed on.
        for (char** variable = environ; *variable; ++variable)
            if (!std::string_view(*variable).starts_with("DISPLAY=") &&
                !std::string_view(*variable).starts_with("PATH="))
                variables.emplace_back(*variable);
        std::vector<char*> envp;
        // envp points into variables, which must stay alive and unchanged until posix_spawn has
        // returned; the trailing null ends the list.
        for (std::string& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);
        const std::string program = folder.File("Orvik");
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        // The output stays in the test's working directory, for a look after a failure.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stdout goes to the log file, truncated on each start.
        posix_spawn_file_actions_addopen(&actions, 1, LogFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Stderr is duplicated onto that same log.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // posix_spawn returns 0 on success and fills pid, which the destructor and WaitForExit
        // rely on.
        const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        return started;
    }

    std::string LogFile() const {
        // For "Local Portal" this gives "orvik_Local_Portal.log", made absolute against the test's
        // working directory.
        std::string file = "orvik " + name + ".log";
        std::replace(file.begin(), file.end(), ' ', '_');
        return std::filesystem::absolute(file);
    }

    // Waits for the program to end; its exit status, or -1 when it did not end in time.
    int WaitForExit(std::chrono::milliseconds limit) {
        int status = 0;
        // Keeps polling without blocking until waitpid reports this child.
        if (!WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit)) return -1;
        // Cleared so the destructor does not try to kill a child already reaped.
        pid = -1;
        // A normal exit gives its code; death by a signal gives 128 plus the signal number, e.g.
        // 137 for SIGKILL.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    int GameRuns() const {
        const std::string text = folder.Read("ran.txt");
        int runs = 0;
        // The fake game writes "run" as the first line of each start, so counting "run\n" gives
        // the number of starts; each search resumes one past the last hit.
        for (size_t at = text.find("run\n"); at != std::string::npos; at = text.find("run\n", at + 1)) ++runs;
        return runs;
    }

    cSCRATCH_FOLDER folder;
    std::string name;
    pid_t pid = -1;
};

class LauncherEndToEnd : public testing::Test {
protected:
    // Without a ready virtual display nothing can run, and the display server's log is printed to
    // show why.
    void SetUp() override { ASSERT_TRUE(display.Ready()) << ReadWholeFile("xvfb.log"); }

    Window WaitForWindow(const std::string& title) {
        Window window = 0;
        // WaitFor's result is ignored; the window stays 0 when none appears in 20 s, and callers
        // assert on that.
        WaitFor([&] { return (window = display.FindWindow(title)) != 0; }, 20s);
        return window;
    }

    cVIRTUAL_DISPLAY display{std::filesystem::absolute("xvfb.log")};
};

TEST_F(LauncherEndToEnd, ShowsThePageStartsTheGameAndOpensThePlayPage) {
    cHTTP_TEST_SERVER portal;
    const std::string web = portal.Url("/games/pads.html?from=ini");
    // Uses CRLF line endings and a quoted argument; the Exe line is expected to reach the game as
    // "-level" and "two words".
    const std::string ini = "[Init]\r\nWeb=" + web + "\r\nTime=1\r\nExe=game -level \"two words\"\r\n";
    portal.Answer("/games/lumgame.ini", cHTTP_TEST_SERVER::Page(ini));
    // The page also tries what the browser must refuse: a new window and a page outside http.
    const std::string page =
        "<html><body style='margin:0;padding:24px;background:#20a040;font-family:sans-serif'>"
        "<h1>Local portal page</h1><p>Served on 127.0.0.1 for the launcher's test.</p>"
        "<script>window.open('/games/popup.html');setTimeout(function(){location.href='about:blank';},300);</script>"
        "</body></html>";
    portal.Answer("/games/pads.html?from=ini", cHTTP_TEST_SERVER::Page(page, "text/html"));
    // The plain page address gets its own answer, so a request to it would show the launcher fell
    // back to the default page.
    portal.Answer("/games/pads.html", cHTTP_TEST_SERVER::Page("<html><body>default</body></html>", "text/html"));
    portal.Answer("/games/play.html", cHTTP_TEST_SERVER::Page("<html><body>play</body></html>", "text/html"));

    cLAUNCHER_RUN run(portal.Host(), "Local Portal");
    ASSERT_TRUE(run.Start(display.Name()));
    const Window window = WaitForWindow("Local Portal");
    ASSERT_NE(window, 0u) << "no launcher window";

    EXPECT_EQ(portal.Requests("/games/lumgame.ini"), 1);
    // The saved file is the served text byte for byte, CRLFs included.
    EXPECT_EQ(run.folder.Read("lumgame.ini"), ini);
    int x, y, width, height;
    ASSERT_TRUE(display.Geometry(window, x, y, width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // The 640 x 480 window is expected to be centred on the virtual screen.
    EXPECT_EQ(x, (cVIRTUAL_DISPLAY::WIDTH - 640) / 2);
    EXPECT_EQ(y, (cVIRTUAL_DISPLAY::HEIGHT - 480) / 2);

    // Point (600, 400) lies inside the window, away from the page's heading and text, where only
    // the background shows.
    EXPECT_TRUE(WaitFor([&] { return display.Pixel(window, 600, 400) == PAGE_COLOUR; }, 20s)) << "page not shown";
    EXPECT_GE(portal.Requests("/games/pads.html?from=ini"), 1);
    EXPECT_EQ(portal.Requests("/games/pads.html"), 0);
    EXPECT_TRUE(display.SavePng(window, SCREENSHOT));

    ASSERT_TRUE(WaitFor([&] { return run.GameRuns() > 0; }, 10s)) << "game not started";
    // The fake game logs its working directory, which must be the run's folder, then one argument
    // per line.
    EXPECT_EQ(run.folder.Read("ran.txt"), "run\n" + run.folder.Path() + "\n-level\ntwo words\n");
    std::this_thread::sleep_for(1s);  // the page's script has had its go
    EXPECT_EQ(display.Pixel(window, 600, 400), PAGE_COLOUR) << "left the page";
    // The page's window.open never reached the server, only the launcher's window is shown, and
    // xdg-open has not run yet.
    EXPECT_EQ(portal.Requests("/games/popup.html"), 0);
    EXPECT_EQ(display.ShownWindows(), 1);
    EXPECT_EQ(run.folder.Read("opened.txt"), "");

    display.RequestClose(window);
    // Closing the window ends the launcher with status 0 within 10 s.
    EXPECT_EQ(run.WaitForExit(10s), 0);
    EXPECT_TRUE(WaitFor([&] { return !run.folder.Read("opened.txt").empty(); }, 5s));
    EXPECT_EQ(run.folder.Read("opened.txt"), portal.Url("/games/play.html") + "\n");
    EXPECT_EQ(run.GameRuns(), 1);
}

TEST_F(LauncherEndToEnd, PortalDownWithoutEarlierFileUsesTheDefaults) {
    // An address with no listener, so the download fails and the launcher runs on its defaults.
    const std::string host = "127.0.0.1:" + std::to_string(cHTTP_TEST_SERVER::UnusedPort());
    cLAUNCHER_RUN run(host, "Portal Down");
    const auto start = CLOCK::now();
    ASSERT_TRUE(run.Start(display.Name()));
    const Window window = WaitForWindow("Portal Down");
    ASSERT_NE(window, 0u) << "no launcher window";
    EXPECT_FALSE(std::filesystem::exists(run.folder.File("lumgame.ini")));

    // The default "Time" of 10 seconds, then the default program without arguments.
    ASSERT_TRUE(WaitFor([&] { return run.GameRuns() > 0; }, 20s)) << "game not started";
    // The 10 s default, with 500 ms of slack for timing.
    EXPECT_GE(CLOCK::now() - start, 9500ms);
    EXPECT_EQ(run.folder.Read("ran.txt"), "run\n" + run.folder.Path() + "\n");

    display.RequestClose(window);
    EXPECT_EQ(run.WaitForExit(10s), 0);
    EXPECT_TRUE(WaitFor([&] { return !run.folder.Read("opened.txt").empty(); }, 5s));
    // The play page is built from the configured host, even with the portal unreachable.
    EXPECT_EQ(run.folder.Read("opened.txt"), "http://" + host + "/games/play.html\n");
    EXPECT_EQ(run.GameRuns(), 1);
}

}  // namespace
