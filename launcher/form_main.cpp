/*
 * Runs the launcher's window sequence over the injected services. FormCreate downloads the
 * configuration into the launcher's folder, opens it, shows its page and arms the timer;
 * Timer1Timer starts the game; FormClose opens the play page and drops the file. iniFile is set
 * only in FormCreate, so PageAddress needs FormCreate to have run.
 */
#include "launcher/form_main.h"

#include <algorithm>
#include <string_view>

TFormMain::TFormMain(sLAUNCHER_SETTINGS settings, sLAUNCHER_LOCATION location, sFORM_SERVICES services)
    : settings(std::move(settings)), location(std::move(location)), services(services) {}

void TFormMain::FormCreate() {
    const std::string path = location.folder + "/" + CONFIG_FILE_NAME;
    // The result decides nothing: a failed download keeps the file of an earlier start, and
    // without one the defaults apply.
    services.downloader.DownloadFile(ConfigFileAddress(settings), path);
    iniFile = std::make_unique<TIniFile>(path);
    services.browser.Navigate(PageAddress());
    // A missing or unreadable "Time" gives 10 seconds, that is 10000 ms; 0 or a negative value
    // leaves the timer unarmed, so the game is never started.
    const uint32_t interval = TimerIntervalMs(iniFile->ReadInteger(CONFIG_SECTION, "Time", DEFAULT_TIME));
    if (interval > 0) services.timer.Start(interval);
}

void TFormMain::Timer1Timer() {
    services.timer.Stop();
    if (!iniFile) return;
    const std::string exe = iniFile->ReadString(CONFIG_SECTION, "Exe", DEFAULT_GAME_PROGRAM);
    // A failed start is silent: the launcher stays as it is.
    services.starter.Start(ResolveGameCommand(exe, location.folder, location.launcherPath));
}

void TFormMain::FormClose() {
    services.timer.Stop();
    services.opener.Open(PlayPageAddress(settings));
    iniFile.reset();
}

std::string TFormMain::PageAddress() const {
    std::string web = iniFile->ReadString(CONFIG_SECTION, "Web", DefaultPageAddress(settings));
    return IsWebAddress(web) ? web : DefaultPageAddress(settings);
}

uint32_t TimerIntervalMs(int32_t timeSeconds) {
    if (timeSeconds <= 0) return 0;
    // Multiplying in 64 bits keeps large values from wrapping: 5000000 seconds is 5000000000 ms,
    // above the 32-bit range, and clamps to 4294967295.
    return uint32_t(std::min<int64_t>(int64_t(timeSeconds) * 1000, TFormMain::MAX_INTERVAL_MS));
}

bool IsWebAddress(const std::string& url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (url.size() <= scheme.size()) continue;
        if (std::equal(scheme.begin(), scheme.end(), url.begin(),
                       [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? char(b - 'A' + 'a') : b); }))
            return true;
    }
    return false;
}
