#pragma once
#include <cstdint>
#include <string>

#include "launcher/game_command.h"

// What the launcher's form uses of the outside world, one small interface per service, so the
// form's sequence runs in tests without a display, a network or child processes.

class cDOWNLOADER {
public:
    virtual ~cDOWNLOADER() = default;
    // Fetches `url` into `fileName`; true only when the whole file arrived and replaced it.
    // Blocks until done. A failure leaves an existing `fileName` untouched.
    virtual bool DownloadFile(const std::string& url, const std::string& fileName) = 0;
};

class cWEB_BROWSER {
public:
    virtual ~cWEB_BROWSER() = default;
    virtual void Navigate(const std::string& url) = 0;
};

// One-shot timer on the launcher's main loop; fires the form's Timer1Timer.
class cONE_SHOT_TIMER {
public:
    virtual ~cONE_SHOT_TIMER() = default;
    virtual void Start(uint32_t intervalMs) = 0;  // (re)arms the timer
    virtual void Stop() = 0;                      // disarms it; harmless when not armed
};

class cPROGRAM_STARTER {
public:
    virtual ~cPROGRAM_STARTER() = default;
    // Starts the program without waiting for it; false when it could not be started.
    virtual bool Start(const sGAME_COMMAND& command) = 0;
};

class cURI_OPENER {
public:
    virtual ~cURI_OPENER() = default;
    // Opens `uri` in the user's default web browser without waiting for it.
    virtual bool Open(const std::string& uri) = 0;
};

struct sFORM_SERVICES {
    cDOWNLOADER& downloader;
    cWEB_BROWSER& browser;
    cONE_SHOT_TIMER& timer;
    cPROGRAM_STARTER& starter;
    cURI_OPENER& opener;
};
