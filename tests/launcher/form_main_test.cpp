/*
 * Drives TFormMain through FormCreate, Timer1Timer and FormClose, with one fake standing in for
 * all five of its services. The fake logs each request, and the logs are compared in order.
 * Creation downloads "lumgame.ini", navigates to Web or the default page, and starts a timer set
 * from Time. The timer stops itself and starts the game named by Exe. Closing stops the timer and
 * opens the play page. Further tests check which Web addresses are shown and how the launcher's
 * own settings come from defaults, a file and the environment.
 */
#include "launcher/form_main.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/launcher/case_name.h"
#include "tests/launcher/scratch_folder.h"

namespace {

// Every service of the form in one fake that logs what the form asks of it, in order.
class cFAKE_SERVICES : public cDOWNLOADER,
                       public cWEB_BROWSER,
                       public cONE_SHOT_TIMER,
                       public cPROGRAM_STARTER,
                       public cURI_OPENER {
public:
    // When set, the text is written to the target file; when empty, the download fails and any
    // earlier file is left as it was.
    std::optional<std::string> download;  // what the server sends; none: the download fails
    std::vector<std::string> log;

    bool DownloadFile(const std::string& url, const std::string& fileName) override {
        log.push_back("download " + url);
        if (download) WriteWholeFile(fileName, *download);
        return download.has_value();
    }
    void Navigate(const std::string& url) override { log.push_back("navigate " + url); }
    void Start(uint32_t intervalMs) override { log.push_back("timer " + std::to_string(intervalMs)); }
    void Stop() override { log.push_back("stop"); }
    bool Start(const sGAME_COMMAND& command) override {
        // Logs the program's base name; with no '/' in it, rfind yields npos and npos + 1 wraps to
        // 0, so the whole name is kept. The scratch folder is logged as "folder".
        std::string line = "start " + command.program.substr(command.program.rfind('/') + 1) + " in " +
                           (command.folder == folder ? "folder" : command.folder);
        for (const std::string& argument : command.arguments) line += " [" + argument + "]";
        log.push_back(line);
        return true;
    }
    bool Open(const std::string& uri) override {
        log.push_back("open " + uri);
        return true;
    }

    std::string folder;
};

// Host and name of the portal; the expected log lines below are built from this host.
const sLAUNCHER_SETTINGS SETTINGS{"portal.test", "Test Portal"};
const std::string CONFIG = "download http://portal.test/games/lumgame.ini";
const std::string DEFAULT_PAGE = "navigate http://portal.test/games/pads.html";
const std::string PLAY_PAGE = "open http://portal.test/games/play.html";

struct sSEQUENCE_CASE {
    const char* name;
    std::optional<std::string> earlierIni;  // "lumgame.ini" from an earlier start
    std::optional<std::string> download;
    std::vector<std::string> afterCreate;  // FormCreate's requests after the download
    std::vector<std::string> afterTimer;   // Timer1Timer's
};

// Time is in seconds and the timer in milliseconds, so 3 gives 3000. 2147483647 s is clamped to
// 4294967295 ms, the largest 32-bit value; 4294967 s gives 4294967000 ms, just under it. Time of 0
// or below starts no timer, while malformed values fall back to 10000. An Exe holding a path or
// naming the launcher falls back to "game".
const sSEQUENCE_CASE SEQUENCE_CASES[] = {
    {"downloaded file",
     std::nullopt,
     "[Init]\nWeb=https://pages.test/p.html\nTime=3\nExe=other -level \"two words\"\n",
     {"navigate https://pages.test/p.html", "timer 3000"},
     {"stop", "start other in folder [-level] [two words]"}},
    {"no network and no earlier file: defaults",
     std::nullopt,
     std::nullopt,
     {DEFAULT_PAGE, "timer 10000"},
     {"stop", "start game in folder"}},
    {"failed download keeps the earlier file",
     "[Init]\nTime=1\nExe=other old\n",
     std::nullopt,
     {DEFAULT_PAGE, "timer 1000"},
     {"stop", "start other in folder [old]"}},
    {"download replaces the earlier file",
     "[Init]\nTime=1\n",
     "[Init]\nTime=2\n",
     {DEFAULT_PAGE, "timer 2000"},
     {"stop", "start game in folder"}},
    {"empty section: defaults",
     std::nullopt,
     "[Other]\nTime=1\n",
     {DEFAULT_PAGE, "timer 10000"},
     {"stop", "start game in folder"}},
    {"Time 0 never starts the game",
     std::nullopt,
     "[Init]\nTime=0\nExe=other\n",
     {DEFAULT_PAGE},
     {"stop", "start other in folder"}},
    {"negative Time never starts the game",
     std::nullopt,
     "[Init]\nTime=-1\n",
     {DEFAULT_PAGE},
     {"stop", "start game in folder"}},
    {"hexadecimal Time",
     std::nullopt,
     "[Init]\nTime=$0A\n",
     {DEFAULT_PAGE, "timer 10000"},
     {"stop", "start game in folder"}},
    {"Time not an integer",
     std::nullopt,
     "[Init]\nTime=3s\n",
     {DEFAULT_PAGE, "timer 10000"},
     {"stop", "start game in folder"}},
    {"huge Time is clamped",
     std::nullopt,
     "[Init]\nTime=2147483647\n",
     {DEFAULT_PAGE, "timer 4294967295"},
     {"stop", "start game in folder"}},
    {"Time just below the clamp",
     std::nullopt,
     "[Init]\nTime=4294967\n",
     {DEFAULT_PAGE, "timer 4294967000"},
     {"stop", "start game in folder"}},
    {"Exe with a path starts the default",
     std::nullopt,
     "[Init]\nExe=/bin/sh -c id\n",
     {DEFAULT_PAGE, "timer 10000"},
     {"stop", "start game in folder"}},
    {"Exe naming the launcher starts the default",
     std::nullopt,
     "[Init]\nExe=Orvik\n",
     {DEFAULT_PAGE, "timer 10000"},
     {"stop", "start game in folder"}},
};

// Lets googletest print a case by its name instead of its raw bytes.
void PrintTo(const sSEQUENCE_CASE& c, std::ostream* os) { *os << c.name; }

class LauncherFormTest : public testing::Test {
protected:
    void SetUp() override {
        services.folder = folder.Path();
        // Executables for the launcher's own path, the default game and the other game the cases
        // name.
        folder.Write("Orvik", "#!/bin/sh\n", true);
        folder.Write("game", "#!/bin/sh\n", true);
        folder.Write("other", "#!/bin/sh\n", true);
    }

    TFormMain Form() {
        // The fake fills all five service slots; the second argument gives the folder and the
        // launcher's own path.
        return TFormMain(SETTINGS, {folder.Path(), folder.File("Orvik")},
                         {services, services, services, services, services});
    }

    cSCRATCH_FOLDER folder;
    cFAKE_SERVICES services;
};

class LauncherFormSequence : public LauncherFormTest, public testing::WithParamInterface<sSEQUENCE_CASE> {};

TEST_P(LauncherFormSequence, CreateTimerClose) {
    const sSEQUENCE_CASE& c = GetParam();
    if (c.earlierIni) folder.Write("lumgame.ini", *c.earlierIni);
    services.download = c.download;
    TFormMain form = Form();
    EXPECT_EQ(form.Caption(), "Test Portal");

    form.FormCreate();
    // The configuration download is always the first request, whatever follows.
    std::vector<std::string> expected{CONFIG};
    expected.insert(expected.end(), c.afterCreate.begin(), c.afterCreate.end());
    EXPECT_EQ(services.log, expected);

    services.log.clear();
    // The tests fire the timer by calling it directly, so even cases that started no timer log a
    // game start here.
    form.Timer1Timer();
    EXPECT_EQ(services.log, c.afterTimer);

    services.log.clear();
    form.FormClose();
    // Closing always stops the timer and opens the play page, and nothing else.
    EXPECT_EQ(services.log, (std::vector<std::string>{"stop", PLAY_PAGE}));
}

// sCASE_NAME turns each case's name into a test name, e.g. "downloaded file" into
// "downloaded_file".
INSTANTIATE_TEST_SUITE_P(Cases, LauncherFormSequence, testing::ValuesIn(SEQUENCE_CASES), sCASE_NAME());

TEST_F(LauncherFormTest, ClosingBeforeTheTimerStartsNothing) {
    services.download = "[Init]\nTime=5\n";
    TFormMain form = Form();
    form.FormCreate();
    services.log.clear();
    form.FormClose();
    // The timer was started but never fired, so the close starts no game.
    EXPECT_EQ(services.log, (std::vector<std::string>{"stop", PLAY_PAGE}));
}

TEST_F(LauncherFormTest, ExeIsReadWhenTheTimerFires) {
    services.download = "[Init]\nTime=1\nExe=game\n";
    TFormMain form = Form();
    form.FormCreate();
    // The file is rewritten after creation, so the start that follows shows Exe is read only when
    // the timer fires.
    folder.Write("lumgame.ini", "[Init]\nExe=other now\n");
    services.log.clear();
    form.Timer1Timer();
    EXPECT_EQ(services.log, (std::vector<std::string>{"stop", "start other in folder [now]"}));
}

struct sWEB_CASE {
    const char* web;
    bool shown;  // else the default page
};

// Only http and https addresses with a host are shown, and the scheme's case does not matter.
// Surrounding quotes are stripped; every other case expects the default page.
const sWEB_CASE WEB_CASES[] = {
    {"http://pages.test/a.html", true},
    {"HTTPS://pages.test/a.html", true},
    {"\"http://pages.test/q?a=1&b=2\"", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"data:text/html,hi", false},
    {"ftp://pages.test/a", false},
    {"about:blank", false},
    {"http://", false},
    {"pages.test/a.html", false},
    {"", false},
};

TEST_F(LauncherFormTest, WebMustBeAnHttpAddress) {
    for (const sWEB_CASE& c : WEB_CASES) {
        services.download = std::string("[Init]\nWeb=") + c.web + "\n";
        services.log.clear();
        TFormMain form = Form();
        form.FormCreate();
        // Entry 0 is the download and entry 1 the page request.
        ASSERT_GE(services.log.size(), 2u);
        std::string web = c.web;
        // The expected address is the quoted text without its quotes.
        if (web.starts_with('"')) web = web.substr(1, web.size() - 2);
        EXPECT_EQ(services.log[1], c.shown ? "navigate " + web : DEFAULT_PAGE) << c.web;
    }
}

TEST(LauncherSettings, DefaultsFileThenEnvironment) {
    cSCRATCH_FOLDER folder;
    // Cleared first so variables from the test's environment cannot override the file.
    unsetenv(PORTAL_HOST_VARIABLE);
    unsetenv(PORTAL_NAME_VARIABLE);
    const sLAUNCHER_SETTINGS defaults = DefaultLauncherSettings();
    EXPECT_FALSE(defaults.portalHost.empty());
    EXPECT_FALSE(defaults.portalName.empty());

    sLAUNCHER_SETTINGS settings = LoadLauncherSettings(folder.Path());
    EXPECT_EQ(settings.portalHost, defaults.portalHost);
    EXPECT_EQ(settings.portalName, defaults.portalName);

    // Lower-case section and key names are still read. An empty Name keeps the default instead of
    // clearing it.
    folder.Write(LAUNCHER_SETTINGS_FILE, "[portal]\nhost=127.0.0.1:8080\nName=\n");
    settings = LoadLauncherSettings(folder.Path());
    EXPECT_EQ(settings.portalHost, "127.0.0.1:8080");
    EXPECT_EQ(settings.portalName, defaults.portalName);

    setenv(PORTAL_HOST_VARIABLE, "127.0.0.1:9", 1);
    setenv(PORTAL_NAME_VARIABLE, "Env Portal", 1);
    // Environment variables take precedence over the file.
    settings = LoadLauncherSettings(folder.Path());
    // Unset before the checks, so no failure can leave them set for later tests.
    unsetenv(PORTAL_HOST_VARIABLE);
    unsetenv(PORTAL_NAME_VARIABLE);
    EXPECT_EQ(settings.portalHost, "127.0.0.1:9");
    EXPECT_EQ(settings.portalName, "Env Portal");
    EXPECT_EQ(ConfigFileAddress(settings), "http://127.0.0.1:9/games/lumgame.ini");
    EXPECT_EQ(DefaultPageAddress(settings), "http://127.0.0.1:9/games/pads.html");
    EXPECT_EQ(PlayPageAddress(settings), "http://127.0.0.1:9/games/play.html");
}

}  // namespace
