/*
 * Builds the SDL-backed adapter from the modes the video driver lists for display 0, and computes
 * the letterboxed rectangle in which a back buffer is shown. CreateGlAdapter gathers the modes and
 * the desktop mode, and GlAdapter keeps them with the standard caps. CreateDevice checks its
 * arguments and passes the SDL window to GlDevice::Create.
 */
#include "platform/render/gl_adapter.h"

#include <SDL.h>

#include <algorithm>

#include "platform/render/gl_device.h"

namespace render {

namespace {

DisplayMode ModeOf(const SDL_DisplayMode& m) {
    // A negative refresh rate is clamped to 0, and every listed mode reports X8R8G8B8.
    return {uint32_t(m.w), uint32_t(m.h), uint32_t(std::max(m.refresh_rate, 0)), Format::X8R8G8B8};
}

class GlAdapter final : public Adapter {
public:
    GlAdapter(std::vector<DisplayMode> modes, const DisplayMode& desktop) {
        modes_ = DoubleModes(modes);
        desktop_ = desktop;
        caps_ = StandardCaps();
    }

    Result CreateDevice(uint32_t adapter, DeviceType type, void* focusWindow, uint32_t, PresentParameters* parameters,
                        Device** device) override {
        if (!ValidAdapter(adapter, type) || parameters == nullptr || device == nullptr || focusWindow == nullptr)
            return kErrInvalidCall;
        GlDevice* gl = GlDevice::Create(static_cast<SDL_Window*>(focusWindow), caps_, desktop_, parameters);
        if (gl == nullptr) return kErrNotAvailable;
        *device = gl;
        return kOk;
    }
};

}  // namespace

Adapter* CreateGlAdapter() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    SDL_DisplayMode current{};
    if (SDL_GetDesktopDisplayMode(0, &current) != 0) return nullptr;
    std::vector<DisplayMode> modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, i, &m) == 0) modes.push_back(ModeOf(m));
    }
    if (modes.empty()) modes.push_back(ModeOf(current));
    DisplayMode desktop = ModeOf(current);
    // Only the desktop mode reflects the real depth: 16 bits per pixel maps to R5G6B5, anything
    // else to X8R8G8B8.
    desktop.format = SDL_BITSPERPIXEL(current.format) == 16 ? Format::R5G6B5 : Format::X8R8G8B8;
    return new GlAdapter(std::move(modes), desktop);
}

Rect FitBackBuffer(int windowWidth, int windowHeight, int bbWidth, int bbHeight) {
    if (bbWidth <= 0 || bbHeight <= 0) return {0, 0, windowWidth, windowHeight};
    // Fits width first, then height if that overflows. For example, 640x480 in a 1920x1080 window
    // first gives 1920x1440, too tall, so it becomes 1440x1080 at x 240: {240, 0, 1680, 1080}. The
    // 64-bit products avoid overflow.
    int w = windowWidth, h = int(int64_t(windowWidth) * bbHeight / bbWidth);
    if (h > windowHeight) {
        h = windowHeight;
        w = int(int64_t(windowHeight) * bbWidth / bbHeight);
    }
    const int x = (windowWidth - w) / 2, y = (windowHeight - h) / 2;
    return {x, y, x + w, y + h};
}

}  // namespace render
