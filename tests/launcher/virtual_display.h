#pragma once
#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>

// A virtual X server (Xvfb) on a display number it picks itself, and the few things a window
// manager or a person would do with a window there.
class cVIRTUAL_DISPLAY {
public:
    static constexpr int WIDTH = 1024;  // pixels
    static constexpr int HEIGHT = 768;  // pixels

    // Starts Xvfb and connects to it; Ready() tells whether that worked. `logFile` takes its output.
    explicit cVIRTUAL_DISPLAY(const std::string& logFile);
    ~cVIRTUAL_DISPLAY();
    cVIRTUAL_DISPLAY(const cVIRTUAL_DISPLAY&) = delete;
    cVIRTUAL_DISPLAY& operator=(const cVIRTUAL_DISPLAY&) = delete;

    bool Ready() const { return display != nullptr; }
    const std::string& Name() const { return name; }  // ":N", for DISPLAY

    // The shown top-level window with this title, or 0 when there is none.
    Window FindWindow(const std::string& title) const;
    // How many top-level windows are shown.
    int ShownWindows() const;
    // Size and place of a window on the screen; false when it is gone.
    bool Geometry(Window window, int& x, int& y, int& width, int& height) const;
    // Colour 0xRRGGBB of a pixel of the window, or -1 when it cannot be read.
    long Pixel(Window window, int x, int y) const;
    // Writes what the window shows to a PNG file.
    bool SavePng(Window window, const std::string& path) const;
    // Asks the window to close, as a window manager does: WM_PROTOCOLS / WM_DELETE_WINDOW.
    void RequestClose(Window window) const;

private:
    pid_t server = -1;
    std::string name;
    Display* display = nullptr;
};
