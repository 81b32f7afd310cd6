/*
 * Runs the real starters against throwaway scripts. cSPAWN_STARTER launches a recorder script,
 * cXDG_URI_OPENER finds a fake xdg-open on PATH, and cGLIB_TIMER is driven by a GLib main loop.
 * The scripts run on their own, so the tests poll the files the scripts write. Tests that change
 * the working directory or PATH put them back afterwards.
 */
#include "launcher/process_starter.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "launcher/glib_timer.h"
#include "tests/launcher/scratch_folder.h"

namespace {

// Waits up to five seconds for a file to have contents.
std::string WaitForFile(const std::string& path) {
    // 100 tries, 50 ms apart, make up the five seconds.
    for (int i = 0; i < 100; ++i) {
        std::string text = ReadWholeFile(path);
        // The closing "end" line shows the script finished writing, so a half-written file is not
        // accepted.
        if (!text.empty() && text.ends_with("end\n")) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // After the wait, whatever the file holds goes into the failure message.
    return ReadWholeFile(path);
}

// A script that writes its working directory and arguments, one a line, to "ran.txt".
constexpr const char* RECORDER = "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; echo end; } > ran.txt\n";

TEST(LauncherSpawnStarter, StartsInTheFolderWithTheArgumentsAsGiven) {
    cSCRATCH_FOLDER folder;
    folder.Write("game", RECORDER, true);
    const std::string before = std::filesystem::current_path();
    cSPAWN_STARTER starter;
    // A blank and shell characters must arrive unchanged, each in a single argument.
    EXPECT_TRUE(starter.Start({folder.File("game"), {"-a", "two words", "$HOME;id"}, folder.Path()}));
    EXPECT_EQ(WaitForFile(folder.File("ran.txt")), folder.Path() + "\n-a\ntwo words\n$HOME;id\nend\n");
    // The starter leaves this process in the game's folder, hence the restore below.
    EXPECT_EQ(std::filesystem::current_path(), folder.Path());
    std::filesystem::current_path(before);
}

TEST(LauncherSpawnStarter, MissingProgramFails) {
    cSCRATCH_FOLDER folder;
    const std::string before = std::filesystem::current_path();
    cSPAWN_STARTER starter;
    EXPECT_FALSE(starter.Start({folder.File("game"), {}, folder.Path()}));
    std::filesystem::current_path(before);
}

TEST(LauncherXdgUriOpener, HandsTheAddressToXdgOpenOnThePath) {
    cSCRATCH_FOLDER folder;
    folder.Write("xdg-open", "#!/bin/sh\n{ echo \"$1\"; echo end; } > \"" + folder.File("opened.txt") + "\"\n", true);
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (folder.Path() + ":" + path).c_str(), 1);
    cXDG_URI_OPENER opener;
    const bool opened = opener.Open("http://portal.test/games/play.html?a=1&b=2");
    // PATH is restored before any check, so a failure does not leave it changed.
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(opened);
    EXPECT_EQ(WaitForFile(folder.File("opened.txt")), "http://portal.test/games/play.html?a=1&b=2\nend\n");
}

TEST(LauncherGlibTimer, FiresOnceAfterItsInterval) {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    int fired = 0;
    cGLIB_TIMER timer([&] {
        ++fired;
        g_main_loop_quit(loop);
    });
    const auto start = std::chrono::steady_clock::now();
    timer.Start(100);
    g_main_loop_run(loop);
    // The first run ends at the first firing, which comes at least 100 ms after Start.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    // Nothing more comes: run the loop a while longer.
    g_timeout_add(
        300,
        [](gpointer l) {
            g_main_loop_quit(static_cast<GMainLoop*>(l));
            return G_SOURCE_REMOVE;
        },
        loop);
    // A repeating timer would fire again during this 300 ms run and raise fired.
    g_main_loop_run(loop);
    EXPECT_EQ(fired, 1);
    g_main_loop_unref(loop);
}

TEST(LauncherGlibTimer, StoppedTimerDoesNotFire) {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    int fired = 0;
    cGLIB_TIMER timer([&] { ++fired; });
    timer.Start(50);
    timer.Stop();
    // A second Stop on a stopped timer must do no harm.
    timer.Stop();
    g_timeout_add(
        200,
        [](gpointer l) {
            g_main_loop_quit(static_cast<GMainLoop*>(l));
            return G_SOURCE_REMOVE;
        },
        loop);
    g_main_loop_run(loop);
    EXPECT_EQ(fired, 0);
    g_main_loop_unref(loop);
}

}  // namespace
