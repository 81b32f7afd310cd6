// Device creation with the full-screen mode choice, the default render states and device loss.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/base/errors.h"
#include "graphics/engine/engine.h"
#include "platform/render/adapter.h"
#include "platform/render/device.h"

using namespace render;

namespace {

// Among the modes with the right size and format, ChooseDisplayMode keeps the one whose refresh
// rate is closest to this value.
constexpr uint32_t kPreferredRefresh = 85;  // Hz

// Any depth other than 16 or 32 gives Unknown. ChooseDisplayMode then matches no mode, and
// CreateDevice falls back to a window.
Format ModeFormatForDepth(int bitsPerPixel) {
    if (bitsPerPixel == 16) return Format::R5G6B5;
    if (bitsPerPixel == 32) return Format::X8R8G8B8;
    return Format::Unknown;
}

// The adapter's modes, at most DISPLAY_MODE_LIST_SIZE; the count is read as a 16-bit signed number.
std::vector<DisplayMode> ListModes(const Adapter& adapter) {
    // If the count reads as negative, the list is empty. If it exceeds the list size, it is cut to
    // that size.
    int count = int16_t(adapter.GetAdapterModeCount(0));
    if (count < 0) count = 0;
    if (count > DISPLAY_MODE_LIST_SIZE) count = DISPLAY_MODE_LIST_SIZE;
    std::vector<DisplayMode> modes;
    for (int i = 0; i < count; ++i) {
        DisplayMode mode{};
        // A mode that fails to enumerate is skipped, so the list can be shorter than the count.
        if (Succeeded(adapter.EnumAdapterModes(0, uint32_t(i), &mode))) modes.push_back(mode);
    }
    return modes;
}

void FillFullscreenParameters(PresentParameters* p, const DisplayMode& mode, int width, int height, bool vsync) {
    // Zeroing the whole block first leaves every field not set below at zero.
    std::memset(p, 0, sizeof(*p));
    p->backBufferWidth = uint32_t(width);
    p->backBufferHeight = uint32_t(height);
    p->backBufferFormat = mode.format;
    p->backBufferCount = 1;
    p->swapEffect = SwapEffect::Flip;
    p->windowed = false;
    p->enableAutoDepthStencil = true;
    p->autoDepthStencilFormat = Format::D16;
    p->fullScreenRefreshRate = mode.refreshRate;
    // CreateDevice later checks this interval against the hardware caps and may change it.
    p->presentationInterval = vsync ? present::IntervalDefault : present::IntervalImmediate;
}

// Width and height stay 0 from the memset, and the back buffer takes the desktop's format.
void FillWindowedParameters(PresentParameters* p, Format desktopFormat) {
    std::memset(p, 0, sizeof(*p));
    p->backBufferFormat = desktopFormat;
    p->windowed = true;
    p->swapEffect = SwapEffect::Discard;
    p->enableAutoDepthStencil = true;
    p->autoDepthStencilFormat = Format::D16;
}

}  // namespace

// Returns the index of the chosen mode, or -1 if none fits. For matching modes at 60, 85 and 100
// Hz: 60 is taken first (25 away), then 85 replaces it (0 away). 100 is 15 away, which is not
// within 0, so 85 stays.
int ChooseDisplayMode(const DisplayMode* modes, int count, int width, int height, int bitsPerPixel) {
    Format wanted = ModeFormatForDepth(bitsPerPixel);
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
        const DisplayMode& mode = modes[i];
        // The comparison uses <=, so on a tie the later matching mode wins.
        bool candidate = chosen < 0 || std::abs(int(mode.refreshRate) - int(kPreferredRefresh)) <=
                                           std::abs(int(modes[chosen].refreshRate) - int(kPreferredRefresh));
        if (candidate && wanted != Format::Unknown && int(mode.width) == width && int(mode.height) == height &&
            mode.format == wanted)
            chosen = i;
    }
    return chosen;
}

bool cTavik_ENGINE::CreateDevice(bool windowed, int bitsPerPixel, bool vsync) {
    adapter = CreateAdapter(kSdkVersion);
    if (adapter == nullptr) return false;
    // This stays false when a window was asked for or no mode matched, and either case leads to
    // the windowed set-up below.
    bool fullscreen = false;
    if (!windowed) {
        std::vector<DisplayMode> modes = ListModes(*adapter);
        int chosen = ChooseDisplayMode(modes.data(), int(modes.size()), width, height, bitsPerPixel);
        if (chosen >= 0) {
            FillFullscreenParameters(&presentParameters, modes[chosen], width, height, vsync);
            displayFormat = modes[chosen].format;
            Caps halCaps{};
            adapter->GetDeviceCaps(0, DeviceType::Hal, &halCaps);
            // If the HAL caps lack the requested interval bit, the default interval is used
            // instead.
            if ((halCaps.presentationIntervals & presentParameters.presentationInterval) == 0) {
                DebugOutput(__FILE__, __LINE__, "CreateDevice: Presentation Interval is not supported");
                presentParameters.presentationInterval = present::IntervalDefault;
            }
            fullscreen = true;
        }
    }
    if (!fullscreen) {
        DisplayMode desktop{};
        if (Failed(adapter->GetAdapterDisplayMode(0, &desktop))) return false;
        FillWindowedParameters(&presentParameters, desktop.format);
        displayFormat = desktop.format;
    }
    // Each creation attempt gets a fresh copy of the stored parameters, so the second attempt
    // starts from the same values as the first.
    PresentParameters parameters = presentParameters;
    if (Failed(
            adapter->CreateDevice(0, DeviceType::Hal, window, create::MixedVertexProcessing, &parameters, &device))) {
        parameters = presentParameters;
        // Software vertex processing is tried only after mixed processing fails. If both fail,
        // FatalError is raised.
        if (Failed(adapter->CreateDevice(0, DeviceType::Hal, window, create::SoftwareVertexProcessing, &parameters,
                                         &device)))
            FatalError(__FILE__, __LINE__, "Failed to create D3D Device");
    }
    // Clears to colour 0 and depth 1 and presents once, before any frame is drawn.
    device->Clear(0, nullptr, clear::Target | clear::ZBuffer, 0, 1.0f, 0);
    device->Present(nullptr, nullptr, nullptr, nullptr);
    device->GetDeviceCaps(&caps);
    deviceLost = false;
    struct Probe {
        Format format;
        uint32_t capability;
    };
    static const Probe kBumpFormats[] = {{Format::V8U8, texopcaps::BumpEnvMap},
                                         {Format::L6V5U5, texopcaps::BumpEnvMapLuminance},
                                         {Format::X8L8V8U8, texopcaps::BumpEnvMapLuminance}};
    // The probes run in table order, and the first format that has the texture-op capability and
    // passes the format check wins. If none passes, bumpMapFormat keeps its earlier value.
    for (const Probe& probe : kBumpFormats) {
        if ((caps.textureOpCaps & probe.capability) != 0 &&
            Succeeded(adapter->CheckDeviceFormat(caps.adapterOrdinal, caps.deviceType, displayFormat, 0,
                                                 ResourceType::Texture, probe.format))) {
            bumpMapFormat = probe.format;
            break;
        }
    }
    return true;
}

// Releases the device before the adapter that created it. It returns true even when both were
// already null.
bool cTavik_ENGINE::ReleaseDevice() {
    if (device != nullptr) device->Release();
    device = nullptr;
    if (adapter != nullptr) adapter->Release();
    adapter = nullptr;
    return true;
}

void cTavik_ENGINE::SetDefaultRenderStates() {
    struct StateValue {
        RenderState state;
        uint32_t value;
    };
    static const StateValue kDefaults[] = {
        {RenderState::Lighting, 0},
        {RenderState::ZEnable, zbuffer::True},
        {RenderState::SpecularEnable, 1},
        {RenderState::DitherEnable, 1},
        {RenderState::ColorVertex, 1},
        {RenderState::NormalizeNormals, 1},
        {RenderState::Ambient, 0},
        {RenderState::SoftwareVertexProcessing, 0},
        {RenderState::Clipping, 1},
        {RenderState::BlendOp, blendop::Add},
        {RenderState::SrcBlend, blend::SrcAlpha},
        {RenderState::DestBlend, blend::InvSrcAlpha},
        {RenderState::AlphaBlendEnable, 0},
    };
    for (const StateValue& s : kDefaults) device->SetRenderState(s.state, s.value);
    // This mirrors the Lighting entry above, which turns lighting off.
    lightingOn = false;
    // Mip, magnification and minification filters are set to linear on texture stages 0 to 3.
    for (uint32_t stage = 0; stage < 4; ++stage) {
        device->SetTextureStageState(stage, StageState::MipFilter, texf::Linear);
        device->SetTextureStageState(stage, StageState::MagFilter, texf::Linear);
        device->SetTextureStageState(stage, StageState::MinFilter, texf::Linear);
    }
    device->SetRenderState(RenderState::FogEnable, 1);
    device->SetRenderState(RenderState::FogColor, fogColor);
    device->SetRenderState(RenderState::FogVertexMode, fog::Linear);
    // SetRenderState takes a 32-bit word, so the float fog distances go through FloatBits.
    device->SetRenderState(RenderState::FogStart, FloatBits(fogStart));
    device->SetRenderState(RenderState::FogEnd, FloatBits(fogEnd));
    device->SetRenderState(RenderState::RangeFogEnable, 1);
    Material material{};
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {1, 1, 1, 1};
    device->SetMaterial(&material);
    // -1 marks that no engine material is current after the plain white material is set.
    currentMaterial = -1;
}

// A lost device only raises the flag. When the device can be reset, it is reset from a copy of the
// stored parameters. If the reset fails, the flag keeps its value and the check repeats on the
// next BeginFrame.
void cTavik_ENGINE::HandleDeviceLost() {
    if (device == nullptr) return;
    Result answer = device->TestCooperativeLevel();
    if (answer == kErrDeviceLost) {
        deviceLost = true;
    } else if (answer == kErrDeviceNotReset) {
        PresentParameters parameters = presentParameters;
        if (Succeeded(device->Reset(&parameters))) {
            // The default states are applied again after a successful Reset, before drawing
            // resumes.
            SetDefaultRenderStates();
            deviceLost = false;
        }
    }
}
