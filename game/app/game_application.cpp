/*
 * Drives the application. Run opens the data files, calls Init, creates the GUI, then loops: it
 * switches state when asked and pumps messages, running one pass each time, until either step
 * fails. It then writes the config, leaves the current state, shuts down and closes the files.
 * Each pass advances the fixed-step schedule, which may call FixedUpdate several times, then calls
 * UpdateFrame with the interpolation and updates the GUI. RequestState only sets requestedState
 * and forceReenter, which the loop then acts on.
 */
#include "game/app/game_application.h"

#include "foundation/app/sound_manager.h"
#include "foundation/base/package.h"
#include "foundation/base/timer.h"
#include "graphics/engine/engine.h"
#include "graphics/gui/gui_manager.h"

namespace {

constexpr int PACKAGE_NAME_SIZE = 1000;

// The GUI of an application that supplies none: loads nothing, handles no command.
class cDEFAULT_GUI : public cTavik_GUI_MANAGER {
public:
    cDEFAULT_GUI(int width, int height) : cTavik_GUI_MANAGER(static_cast<float>(width), static_cast<float>(height)) {}
    void LoadResources() override {}
};

}  // namespace

cGAME_APPLICATION::cGAME_APPLICATION() : cOrlen_APPLICATION(APPLICATION_FLAGS, "config.txt") {}

cGAME_APPLICATION::~cGAME_APPLICATION() = default;

cTavik_GUI_MANAGER* cGAME_APPLICATION::CreateGUI(int width, int height) { return new cDEFAULT_GUI(width, height); }

void cGAME_APPLICATION::RequestState(int state, bool force) {
    requestedState = state;
    forceReenter = force;
}

void cGAME_APPLICATION::Render(int pass) {
    // No GUI is drawn in pass 0. The application's OnRender runs on every pass, after the GUI.
    if (pass != 0 && guiEnabled && gui != nullptr) {
        gui->Render();
    }
    OnRender(pass);
}

void cGAME_APPLICATION::OpenDataFiles() {
    char name[PACKAGE_NAME_SIZE] = {};
    // A package is opened, and later closed, only when a name is supplied; the sound list loads
    // either way.
    packageOpened = GetPackageName(name, PACKAGE_NAME_SIZE);
    if (packageOpened) {
        OpenPackage(name);
    }
    if (cOrlen_SOUND_MANAGER* sounds = cOrlen_SOUND_MANAGER::GetInstance()) {
        sounds->LoadSoundList("sfx.txt");
    }
}

void cGAME_APPLICATION::CloseDataFiles() {
    // Run calls this after Shutdown, so the GUI is deleted last.
    delete gui;
    gui = nullptr;
    if (packageOpened) {
        ClosePackage();
        packageOpened = false;
    }
}

void cGAME_APPLICATION::Run() {
    OpenDataFiles();
    // The first loop iteration leaves state 0 and enters state 1, unless Init requests another
    // state.
    requestedState = 1;
    currentState = 0;
    Init();
    gui = CreateGUI(GetWidth(), GetHeight());
    if (gui != nullptr) {
        gui->LoadResources();
    }
    // The schedule and the frame counter are reset only after Init and GUI loading have finished.
    schedule.Reset();
    secondStart = cLomar_TIMER::GetTime();
    while (true) {
        SwitchStateIfRequested();
        if (!PumpMessages() || !RunPass()) {
            break;
        }
    }
    WriteConfig("config.txt");
    LeaveState(currentState);
    Shutdown();
    CloseDataFiles();
}

void cGAME_APPLICATION::SwitchStateIfRequested() {
    // Without a forced re-entry, a request for the current state does nothing. Otherwise the old
    // state is left, the schedule reset and the new state entered, so its first tick is one step
    // away.
    if (requestedState == currentState && !forceReenter) {
        return;
    }
    forceReenter = false;
    LeaveState(currentState);
    currentState = requestedState;
    schedule.Reset();
    EnterState(currentState);
}

bool cGAME_APPLICATION::RunPass() {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    const float frameTime = engine != nullptr ? engine->GetAnimationStep() : 0.0f;
    bool running = true;
    // An inactive application skips statistics, ticks, the update and the GUI, but still records
    // the frame time and keeps running.
    if (IsActive()) {
        if (engine != nullptr) {
            engineStatistics[0] = engine->GetTriangleCount();
            engineStatistics[1] = engine->GetVertexCount();
            engineStatistics[2] = engine->GetObjectCount();
            engineStatistics[3] = engine->GetMaterialChangeCount();
        }
        CountFrame();
        // Each due tick is timed, but lastTickDuration keeps only the last tick of the frame.
        // FixedUpdate's result is ignored.
        schedule.Advance(frameTime, [this] {
            const cLomar_TIMER tickTimer;
            FixedUpdate();
            lastTickDuration = tickTimer.GetElapsed();
        });
        running = UpdateFrame(static_cast<float>(schedule.GetInterpolation()), frameTime);
        // The GUI updates only while the frame update keeps running; a false from either ends the
        // loop.
        if (running && gui != nullptr && guiEnabled) {
            running = gui->Update();
        }
    }
    frameTimes.Record(frameTime);
    return running;
}

void cGAME_APPLICATION::CountFrame() {
    const double now = cLomar_TIMER::GetTime();
    // Once a second or more has passed, the frames counted so far become framesPerSecond, and the
    // current frame counts toward the new second.
    if (now - secondStart >= 1.0) {
        secondStart = now;
        framesPerSecond = framesThisSecond;
        framesThisSecond = 0.0f;
    }
    framesThisSecond += 1.0f;
}
