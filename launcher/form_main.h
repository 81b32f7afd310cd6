#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "launcher/form_services.h"
#include "launcher/ini_file.h"
#include "launcher/settings.h"

// Where the launcher runs from.
struct sLAUNCHER_LOCATION {
    std::string folder;        // the launcher's own folder, without a trailing '/'
    std::string launcherPath;  // the launcher's program file
};

// The launcher's window logic: configuration download, the page shown, the delayed start of the
// game and the portal's play page on close. The window itself is the browser service's.
class TFormMain {
public:
    static constexpr const char* CONFIG_FILE_NAME = "lumgame.ini";
    static constexpr const char* CONFIG_SECTION = "Init";
    static constexpr int32_t DEFAULT_TIME = 10;               // seconds before the game starts
    static constexpr uint32_t MAX_INTERVAL_MS = 0xFFFFFFFFu;  // the timer's largest interval

    TFormMain(sLAUNCHER_SETTINGS settings, sLAUNCHER_LOCATION location, sFORM_SERVICES services);

    const std::string& Caption() const { return settings.portalName; }

    // Before the window is shown: download "lumgame.ini", show the "Web" page, arm the timer.
    void FormCreate();
    // Once, when the timer fires: start the "Exe" program from the launcher's folder.
    void Timer1Timer();
    // When the window closes: open the play page in the default browser.
    void FormClose();

private:
    std::string PageAddress() const;

    sLAUNCHER_SETTINGS settings;
    sLAUNCHER_LOCATION location;
    sFORM_SERVICES services;
    std::unique_ptr<TIniFile> iniFile;  // "lumgame.ini" from FormCreate to FormClose
};

// Timer interval for a "Time" value in seconds: 0 for "never" (0 or below), else the value in
// milliseconds, clamped to the timer's range.
uint32_t TimerIntervalMs(int32_t timeSeconds);

// True for an address with the scheme http or https (any case) and something after it.
bool IsWebAddress(const std::string& url);
