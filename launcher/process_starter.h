#pragma once
#include "launcher/form_services.h"

// Starts programs through GLib's spawn: an argument vector, no shell, not waited for (a
// grandchild, so nothing is left to reap).
class cSPAWN_STARTER : public cPROGRAM_STARTER {
public:
    // Also makes the command's folder the launcher's current directory.
    bool Start(const sGAME_COMMAND& command) override;
};

// Opens addresses with "xdg-open", found on PATH, which hands them to the desktop's default
// web browser.
class cXDG_URI_OPENER : public cURI_OPENER {
public:
    bool Open(const std::string& uri) override;
};
