/*
 * Builds the portal settings in layers: the built-in host and name, then the settings file beside
 * the program, then environment variables. Each layer replaces a value only with non-empty text.
 * The address helpers put the host after a plain http scheme.
 */
#include "launcher/settings.h"

#include <cstdlib>

#include "launcher/ini_file.h"

namespace {

constexpr const char* DEFAULT_PORTAL_HOST = "games.orvik-portal.example";
constexpr const char* DEFAULT_PORTAL_NAME = "Orvik Games";

void Override(std::string& value, const std::string& replacement) {
    if (!replacement.empty()) value = replacement;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Address(const sLAUNCHER_SETTINGS& settings, const char* path) {
    return "http://" + settings.portalHost + path;
}

}  // namespace

sLAUNCHER_SETTINGS DefaultLauncherSettings() { return {DEFAULT_PORTAL_HOST, DEFAULT_PORTAL_NAME}; }

sLAUNCHER_SETTINGS LoadLauncherSettings(const std::string& folder) {
    sLAUNCHER_SETTINGS settings = DefaultLauncherSettings();
    const TIniFile file(folder + "/" + LAUNCHER_SETTINGS_FILE);
    Override(settings.portalHost, file.ReadString("Portal", "Host", ""));
    Override(settings.portalName, file.ReadString("Portal", "Name", ""));
    // The environment goes last, so it wins over the file; an unset variable and an empty one both
    // read as empty and change nothing.
    Override(settings.portalHost, Environment(PORTAL_HOST_VARIABLE));
    Override(settings.portalName, Environment(PORTAL_NAME_VARIABLE));
    return settings;
}

std::string ConfigFileAddress(const sLAUNCHER_SETTINGS& settings) { return Address(settings, "/games/lumgame.ini"); }
std::string DefaultPageAddress(const sLAUNCHER_SETTINGS& settings) { return Address(settings, "/games/pads.html"); }
std::string PlayPageAddress(const sLAUNCHER_SETTINGS& settings) { return Address(settings, "/games/play.html"); }
