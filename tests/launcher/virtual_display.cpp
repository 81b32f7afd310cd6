/*
 * Runs a private Xvfb server for window tests and inspects it through Xlib. The constructor spawns
 * Xvfb with its output sent to a log file, reads the display number it reports through a pipe, and
 * opens a connection. The query methods walk the shown children of the root window, read sizes and
 * pixels, save a window as a PNG through cairo, or ask a window to close. The destructor closes
 * the connection before terminating and reaping the server.
 */
#include "tests/launcher/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

// Passed to posix_spawnp so Xvfb inherits this process's environment.
extern char** environ;

namespace {

constexpr int START_TIMEOUT_MS = 10000;

// Reads the display number that Xvfb writes to `fd` once it accepts connections.
std::string ReadDisplayNumber(int fd) {
    // Reads one byte at a time until a newline, end of file, or ten seconds with no byte. An empty
    // result means no display.
    std::string number;
    pollfd entry{fd, POLLIN, 0};
    char c;
    while (poll(&entry, 1, START_TIMEOUT_MS) > 0 && read(fd, &c, 1) == 1 && c != '\n') number += c;
    return number;
}

// Starts Xvfb with "-displayfd": the server itself picks a free display number.
pid_t StartServer(const std::string& logFile, std::string& number) {
    // The write end has no close-on-exec flag, so Xvfb inherits it, and -displayfd tells Xvfb its
    // number.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const std::string writeFd = std::to_string(pipeFds[1]);
    const std::string screen =
        std::to_string(cVIRTUAL_DISPLAY::WIDTH) + "x" + std::to_string(cVIRTUAL_DISPLAY::HEIGHT) + "x24";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // Standard output is appended to the log, and standard error is duplicated onto it.
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const char* argv[] = {"Xvfb",         "-displayfd", writeFd.c_str(), "-screen", "0",
                          screen.c_str(), "-nolisten",  "tcp",           nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end. Otherwise a server that dies without writing would leave
    // the read waiting out the timeout instead of seeing end of file.
    close(pipeFds[1]);
    if (pid > 0) number = ReadDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    return pid;
}

std::string WindowTitle(Display* display, Window window) {
    char* title = nullptr;
    if (!XFetchName(display, window, &title) || !title) return "";
    std::string text = title;
    XFree(title);
    return text;
}

bool IsShown(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// XQueryTree lists the root's children from the bottom to the top of the stacking order.
std::vector<Window> ShownTopLevelWindows(Display* display) {
    std::vector<Window> shown;
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return shown;
    for (unsigned i = 0; i < count; ++i)
        if (IsShown(display, children[i])) shown.push_back(children[i]);
    if (children) XFree(children);
    return shown;
}

// Xlib's default handler ends the process on an error. This handler ignores errors instead, for
// every display in the process.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }  // windows may vanish while we look

}  // namespace

cVIRTUAL_DISPLAY::cVIRTUAL_DISPLAY(const std::string& logFile) {
    std::string number;
    server = StartServer(logFile, number);
    // If Xvfb did not start or reported no number, no display name is set and no connection is
    // opened.
    if (server <= 0 || number.empty()) return;
    name = ":" + number;
    display = XOpenDisplay(name.c_str());
    XSetErrorHandler(IgnoreErrors);
}

cVIRTUAL_DISPLAY::~cVIRTUAL_DISPLAY() {
    if (display) XCloseDisplay(display);
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
}

Window cVIRTUAL_DISPLAY::FindWindow(const std::string& title) const {
    for (Window window : ShownTopLevelWindows(display))
        if (WindowTitle(display, window) == title) return window;
    return 0;
}

int cVIRTUAL_DISPLAY::ShownWindows() const { return int(ShownTopLevelWindows(display).size()); }

bool cVIRTUAL_DISPLAY::Geometry(Window window, int& x, int& y, int& width, int& height) const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    x = attributes.x;
    y = attributes.y;
    width = attributes.width;
    height = attributes.height;
    return true;
}

// The mask keeps the low 24 bits, so a read pixel is never negative and -1 can signal failure.
long cVIRTUAL_DISPLAY::Pixel(Window window, int x, int y) const {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return -1;
    const long pixel = long(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
}

bool cVIRTUAL_DISPLAY::SavePng(Window window, const std::string& path) const {
    int x, y, width, height;
    if (!Geometry(window, x, y, width, height)) return false;
    // Only the size from Geometry is used; the image is taken from the window's own origin.
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            reinterpret_cast<uint32_t*>(pixels + row * stride)[column] =
                uint32_t(XGetPixel(image, column, row) & 0xFFFFFF);
    // Cairo must be told the data was written directly before it writes the PNG.
    cairo_surface_mark_dirty(surface);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    XDestroyImage(image);
    return written;
}

// Sends the WM_DELETE_WINDOW message a window manager would send. With no event mask it goes to
// the client that created the window, and the flush sends it at once.
void cVIRTUAL_DISPLAY::RequestClose(Window window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}
