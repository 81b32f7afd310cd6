#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/adapter.h"
#include "platform/render/device.h"

// The recording null device: the same interface, no GL. Buffers and textures live in CPU memory,
// every draw is recorded with the state it used; the engine's and game's tests run on it.
namespace render {

class NullDevice final : public Device {
public:
    struct DrawRecord {
        DrawCall call;                      // user pointers are redirected into the copies below
        DeviceState state;                  // resource pointers are valid while the resources live
        std::vector<uint8_t> userVertices;  // copy of a user-pointer draw's vertices
        std::vector<uint8_t> userIndices;   // copy of a user-pointer draw's indices
        bool intoBackBuffer = true;
    };
    struct ClearRecord {
        uint32_t flags;
        Color color;
        float z;
    };

    NullDevice(const Caps& caps, const DisplayMode& desktop, const PresentParameters& parameters);

    // The draws and clears of the current frame: the first draw or clear after a Present starts
    // new lists, so after a frame they hold that frame's records.
    const std::vector<DrawRecord>& draws() const { return draws_; }
    const std::vector<ClearRecord>& clears() const { return clears_; }
    uint32_t presentCount() const { return presents_; }
    // Simulates the window being minimised (lost device) and restored.
    void SetMinimized(bool minimized) { minimized_ = minimized; }

protected:
    Result DoClear(uint32_t rectCount, const Rect* rects, uint32_t flags, Color color, float z) override;
    Result DoPresent() override;
    Result DoDraw(const DrawCall& call) override;
    bool DoReset(PresentParameters*) override { return true; }
    bool IsWindowMinimized() const override { return minimized_; }
    void OnVertexShaderCreated(uint32_t) override {}
    void OnVertexShaderDeleted(uint32_t) override {}
    void OnRenderTargetChanged() override {}
    void OnCopyRects(Surface*, Surface*) override {}

private:
    void StartFrameRecords();

    std::vector<DrawRecord> draws_;
    std::vector<ClearRecord> clears_;
    uint32_t presents_ = 0;
    bool minimized_ = false;
    bool presented_ = false;
};

// An adapter whose modes, desktop mode and capabilities a test sets; it creates NullDevices.
class NullAdapter final : public Adapter {
public:
    NullAdapter();  // desktop 1024x768 X8R8G8B8 60 Hz; modes 640x480, 800x600, 1024x768 at 60 Hz
    // The modes as the adapter lists them (not doubled: tests give exact lists).
    void SetModes(std::vector<DisplayMode> modes) { modes_ = std::move(modes); }
    void SetDesktopMode(const DisplayMode& mode) { desktop_ = mode; }
    void SetCaps(const Caps& caps) { caps_ = caps; }
    // The device CreateDevice made last (owned by the caller).
    NullDevice* lastDevice() const { return lastDevice_; }

    Result CreateDevice(uint32_t adapter, DeviceType type, void* focusWindow, uint32_t behaviorFlags,
                        PresentParameters* parameters, Device** device) override;

private:
    NullDevice* lastDevice_ = nullptr;
};

}  // namespace render
