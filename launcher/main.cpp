// Orvik: the portal launcher. Shows the portal's page, starts the game after the configured
// delay and opens the portal's play page when its window closes.
#include <curl/curl.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>

#include "launcher/curl_downloader.h"
#include "launcher/form_main.h"
#include "launcher/glib_timer.h"
#include "launcher/launcher_window.h"
#include "launcher/process_starter.h"

namespace {

// The program file from /proc and its folder; empty when the link cannot be read.
sLAUNCHER_LOCATION OwnLocation() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return {};
    const std::string program(path, size_t(length));
    return {program.substr(0, program.rfind('/')), program};
}

}  // namespace

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "Orvik: cannot open the display\n");
        return 1;
    }
    const sLAUNCHER_LOCATION location = OwnLocation();
    if (location.launcherPath.empty()) {
        std::fprintf(stderr, "Orvik: cannot find the program's own folder\n");
        return 1;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const sLAUNCHER_SETTINGS settings = LoadLauncherSettings(location.folder);

    TFormMain* form = nullptr;
    cGLIB_TIMER timer1([&] { form->Timer1Timer(); });
    cLAUNCHER_WINDOW window(settings.portalName, [&] { form->FormClose(); });
    cCURL_DOWNLOADER downloader;
    cSPAWN_STARTER starter;
    cXDG_URI_OPENER opener;
    TFormMain formMain(settings, location, {downloader, window, timer1, starter, opener});
    form = &formMain;

    formMain.FormCreate();
    window.Show();
    gtk_main();
    curl_global_cleanup();
    return 0;
}
