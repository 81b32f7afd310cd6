/*
 * Checks how ResolveGameCommand turns the Exe text into a program, its arguments and a working
 * folder, and how IsBareFileName judges a name. The fixture fills a scratch launcher folder with
 * scripts, a plain file, a subfolder and a link back to the launcher. Each table row then shows
 * either a resolved command or the fallback to "game" with no arguments.
 */
#include "launcher/game_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/launcher/scratch_folder.h"

namespace {

// A launcher folder: the launcher itself, the game, another program, a plain file, a folder and
// a link to the launcher.
class LauncherGameCommand : public testing::Test {
protected:
    // Each script gets the execute bits but "data.txt" does not, so naming "data.txt" falls back
    // to the game.
    void SetUp() override {
        folder.Write("Orvik", "#!/bin/sh\n", true);
        folder.Write("game", "#!/bin/sh\n", true);
        folder.Write("other", "#!/bin/sh\n", true);
        folder.Write("my game", "#!/bin/sh\n", true);
        folder.Write("data.txt", "text");
        mkdir(folder.File("sub").c_str(), 0755);
        // The resolver must refuse this link to the launcher as well as the launcher itself.
        ASSERT_EQ(symlink(folder.File("Orvik").c_str(), folder.File("again").c_str()), 0);
    }

    sGAME_COMMAND Resolve(const std::string& exe) {
        return ResolveGameCommand(exe, folder.Path(), folder.File("Orvik"));
    }

    cSCRATCH_FOLDER folder;
};

struct sEXE_CASE {
    const char* exe;
    const char* program;  // file name in the launcher's folder
    std::vector<std::string> arguments;
};

// Words split on blanks. Double quotes group words and vanish, and an unclosed quote runs to the
// end. Before a double quote, 2n backslashes give n backslashes and the quote acts; 2n+1 give n
// and a literal quote, so three backslashes then a quote give a backslash and a quote. A path, a
// drive, or a missing, non-executable or launcher name gives the game with no arguments.
const sEXE_CASE EXE_CASES[] = {
    {"game", "game", {}},
    {"other", "other", {}},
    {"other -a b", "other", {"-a", "b"}},
    {"other   -a\t b  ", "other", {"-a", "b"}},
    {"other \"two words\" 'single q' back\\ slash", "other", {"two words", "'single", "q'", "back\\", "slash"}},
    {"other $HOME `id` ;rm -rf x", "other", {"$HOME", "`id`", ";rm", "-rf", "x"}},
    {"other \"unclosed  quote", "other", {"unclosed  quote"}},
    // Only blanks, double quotes and backslashes before a quote are special.
    {"game --server #2 --fast", "game", {"--server", "#2", "--fast"}},
    {"game -name O'Brien -x", "game", {"-name", "O'Brien", "-x"}},
    {"game -data a\\b c:\\dir\\", "game", {"-data", "a\\b", "c:\\dir\\"}},
    {"other x\"y z\"w \"\" end", "other", {"xy zw", "", "end"}},
    {"other a\\\"b \"c\\\\\" d", "other", {"a\"b", "c\\", "d"}},
    {"other \"a \\\"quoted\\\" word\"", "other", {"a \"quoted\" word"}},
    {"other \\\\\\\"x", "other", {"\\\"x"}},
    {"\"my game\" -x", "my game", {"-x"}},
    {"\"other\"-x", "other", {"-x"}},
    {"\"my game", "my game", {}},
    {"my game", "game", {}},
    {"", "game", {}},
    {"game.exe", "game", {}},
    {"missing -a", "game", {}},
    {"/bin/sh -c id", "game", {}},
    {"./other -a", "game", {}},
    {"../game", "game", {}},
    {"sub/other", "game", {}},
    {"C:\\games\\other.exe", "game", {}},
    {"C:other", "game", {}},
    {"..\\other", "game", {}},
    {".", "game", {}},
    {"..", "game", {}},
    {"sub", "game", {}},
    {"data.txt -a", "game", {}},
    {"Orvik", "game", {}},
    {"again -a", "game", {}},
};

TEST_F(LauncherGameCommand, FollowsTheBareNameRule) {
    for (const sEXE_CASE& c : EXE_CASES) {
        const sGAME_COMMAND command = Resolve(c.exe);
        EXPECT_EQ(command.program, folder.File(c.program)) << c.exe;
        EXPECT_EQ(command.arguments, c.arguments) << c.exe;
        EXPECT_EQ(command.folder, folder.Path()) << c.exe;
    }
}

// A name made only of dots counts as no name. "..game" merely starts with dots, so it is bare.
TEST(LauncherBareFileName, RejectsDrivesAndSeparators) {
    EXPECT_TRUE(IsBareFileName("game"));
    EXPECT_TRUE(IsBareFileName("game.exe"));
    EXPECT_TRUE(IsBareFileName("..game"));
    for (const char* name : {"", ".", "..", "a/b", "/a", "a\\b", "c:a", "C:\\a"})
        EXPECT_FALSE(IsBareFileName(name)) << name;
}

}  // namespace
