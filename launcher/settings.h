#pragma once
#include <string>

// The launcher's own settings: which portal it belongs to.
struct sLAUNCHER_SETTINGS {
    std::string portalHost;  // web server name, optionally with ":port"
    std::string portalName;  // the window caption
};

// The built-in values.
sLAUNCHER_SETTINGS DefaultLauncherSettings();

// Name of the optional settings file beside the program: section "Portal", keys "Host", "Name".
inline constexpr const char* LAUNCHER_SETTINGS_FILE = "orvik.ini";
// Environment variables that override the file and the built-in values.
inline constexpr const char* PORTAL_HOST_VARIABLE = "ORVIK_PORTAL_HOST";
inline constexpr const char* PORTAL_NAME_VARIABLE = "ORVIK_PORTAL_NAME";

// The built-in values, overridden by the settings file in `folder`, then by the environment.
// Empty values never override.
sLAUNCHER_SETTINGS LoadLauncherSettings(const std::string& folder);

// Addresses on the portal host.
std::string ConfigFileAddress(const sLAUNCHER_SETTINGS& settings);   // the launcher's "lumgame.ini"
std::string DefaultPageAddress(const sLAUNCHER_SETTINGS& settings);  // page shown when "Web" is unusable
std::string PlayPageAddress(const sLAUNCHER_SETTINGS& settings);     // opened in the default browser on close
