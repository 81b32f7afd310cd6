#pragma once
// The layer between the framework's application and the game: a fixed-step main loop with
// application states switched at the top of a pass, one per-frame update, delivery of GUI
// events, a frames-per-second count and a ring of the last 200 frame times. It opens the data
// package and the sound list before the game starts, creates the GUI, and after the loop writes
// "config.txt" and shuts down in order.
#include <cstdint>

#include "foundation/app/application.h"
#include "game/app/fixed_step_clock.h"

class cTavik_GUI_MANAGER;

class cGAME_APPLICATION : public cOrlen_APPLICATION {
public:
    static constexpr int APPLICATION_FLAGS = APP_GRAPHICS | APP_SOUND | APP_INPUT | APP_FULLSCREEN | APP_MEDIA;

    cGAME_APPLICATION();
    virtual ~cGAME_APPLICATION();

    void Run() override;
    void Render(int pass) override;

    virtual void OnRender(int) {}
    virtual void Init() {}
    virtual void Shutdown() {}
    // false ends the loop.
    virtual bool UpdateFrame(float, float) { return true; }
    virtual bool FixedUpdate() { return true; }
    virtual void EnterState(int) {}
    virtual void LeaveState(int) {}
    // The data package's name into buffer (size bytes); false for none.
    virtual bool GetPackageName(char*, int) { return false; }
    virtual cTavik_GUI_MANAGER* CreateGUI(int width, int height);

    // The switch happens at the top of the next pass; force leaves and enters an unchanged state.
    void RequestState(int state, bool force);
    bool IsState(int state) const { return currentState == state; }
    int GetState() const { return currentState; }
    void ToggleGUI() { guiEnabled = !guiEnabled; }
    void SetFixedStep(double seconds) { schedule.SetStep(seconds); }
    void GetFrameTimeRange(float* minimum, float* maximum) const { frameTimes.GetRange(minimum, maximum); }
    cTavik_GUI_MANAGER* GetGUI() const { return gui; }

    void OpenDataFiles();
    void CloseDataFiles();

protected:
    // One pass of the loop after the message pump; false ends the loop.
    bool RunPass();

private:
    void SwitchStateIfRequested();
    void CountFrame();

    cTavik_GUI_MANAGER* gui = nullptr;
    int requestedState = 0;
    int currentState = 0;
    bool forceReenter = false;
    cFIXED_STEP_CLOCK schedule;
    double secondStart = 0.0;  // seconds of the monotonic clock when the current second began
    float framesThisSecond = 0.0f;
    float framesPerSecond = 0.0f;
    uint32_t engineStatistics[4] = {};  // triangles, vertices, objects, material changes
    double lastTickDuration = 0.0;      // seconds
    cFRAME_TIME_RING frameTimes;
    bool packageOpened = false;
    bool guiEnabled = true;
};
