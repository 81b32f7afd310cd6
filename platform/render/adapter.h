#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/device.h"
#include "platform/render/types.h"

// The adapter: the stand-in for the Direct3D 8 object. It lists display modes, answers format and
// capability questions and creates the device.
//
// Display modes: every mode of the desktop's display is listed twice, once as Format::R5G6B5 and
// once as Format::X8R8G8B8, so configurations of 16 and 32 bits per pixel both find it. A full
// screen device keeps the desktop's own mode and scales its back buffer to fit (aspect kept).
namespace render {

class Adapter {
public:
    Adapter(const Adapter&) = delete;
    Adapter& operator=(const Adapter&) = delete;
    virtual ~Adapter() = default;
    void Release() { delete this; }

    uint32_t GetAdapterCount() const { return 1; }
    uint32_t GetAdapterModeCount(uint32_t adapter) const;  // 0 for a bad adapter
    Result EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode* displayMode) const;
    Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode* displayMode) const;  // the desktop's
    Result GetDeviceCaps(uint32_t adapter, DeviceType type, Caps* caps) const;
    // kOk when a resource of `format` with `usage` can be made while the display runs in
    // `adapterFormat` (R5G6B5 or X8R8G8B8); kErrNotAvailable otherwise.
    Result CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                             ResourceType resourceType, Format format) const;
    // focusWindow: the SDL_Window* made with SDL_WINDOW_OPENGL (GL adapter; ignored by the null
    // adapter). kErrNotAvailable when the device cannot be made; the parameters' zero sizes are
    // filled in with the window's client size.
    virtual Result CreateDevice(uint32_t adapter, DeviceType type, void* focusWindow, uint32_t behaviorFlags,
                                PresentParameters* parameters, Device** device) = 0;

protected:
    Adapter() = default;
    bool ValidAdapter(uint32_t adapter, DeviceType type) const { return adapter == 0 && type == DeviceType::Hal; }
    std::vector<DisplayMode> modes_;  // already doubled into both formats
    DisplayMode desktop_{};
    Caps caps_{};
};

// The capabilities both devices report: every stage operation this layer emulates, every alpha
// and depth comparison, vs.1.1, 8 stages and lights, 16 streams, 96 shader constants.
Caps StandardCaps();

// Both formats for every mode, in the order given.
std::vector<DisplayMode> DoubleModes(const std::vector<DisplayMode>& modes);

// The Direct3DCreate8 stand-in: null unless sdkVersion is kSdkVersion. Returns the GL adapter,
// or the null adapter while null rendering is on (tests of the engine and game turn it on).
Adapter* CreateAdapter(uint32_t sdkVersion);
void SetNullRendering(bool on);

}  // namespace render
