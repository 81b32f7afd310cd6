/*
 * Answers mode, capability and format queries from the modes_, desktop_ and caps_ members that a
 * concrete adapter fills in. It also builds the shared capability set and the doubled mode list
 * for those adapters, and picks the null or GL adapter at creation. Every query accepts only
 * adapter 0, and device-type queries accept only Hal.
 */
#include "platform/render/adapter.h"

#include "platform/render/gl_adapter.h"
#include "platform/render/null_device.h"
#include "platform/render/texture_format.h"

namespace render {

namespace {

// CreateAdapter reads this flag, so SetNullRendering has to be called before the adapter is
// created to take effect.
bool g_nullRendering = false;

bool IsDisplayFormat(Format format) { return format == Format::R5G6B5 || format == Format::X8R8G8B8; }

}  // namespace

// Any adapter other than 0 reports zero modes rather than an error.
uint32_t Adapter::GetAdapterModeCount(uint32_t adapter) const { return adapter == 0 ? uint32_t(modes_.size()) : 0; }

Result Adapter::EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode* displayMode) const {
    // mode must be below GetAdapterModeCount(0). Modes follow the doubled order, so for one
    // desktop mode, index 0 is its R5G6B5 entry and index 1 its X8R8G8B8 entry.
    if (adapter != 0 || mode >= modes_.size() || displayMode == nullptr) return kErrInvalidCall;
    *displayMode = modes_[mode];
    return kOk;
}

Result Adapter::GetAdapterDisplayMode(uint32_t adapter, DisplayMode* displayMode) const {
    if (adapter != 0 || displayMode == nullptr) return kErrInvalidCall;
    *displayMode = desktop_;
    return kOk;
}

Result Adapter::GetDeviceCaps(uint32_t adapter, DeviceType type, Caps* caps) const {
    if (!ValidAdapter(adapter, type) || caps == nullptr) return kErrInvalidCall;
    *caps = caps_;
    return kOk;
}

Result Adapter::CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                                  ResourceType resourceType, Format format) const {
    if (!ValidAdapter(adapter, type)) return kErrInvalidCall;
    if (!IsDisplayFormat(adapterFormat)) return kErrNotAvailable;
    // Depth-stencil usage is judged on the format alone and comes before the resource-type test,
    // so it passes for any resource type.
    if ((usage & usage::DepthStencil) != 0) return IsDepthFormat(format) ? kOk : kErrNotAvailable;
    // Any other usage needs a texture or a surface; a vertex buffer with plain usage, for example,
    // gives kErrNotAvailable.
    if (resourceType != ResourceType::Texture && resourceType != ResourceType::Surface) return kErrNotAvailable;
    if ((usage & usage::RenderTarget) != 0) return IsRenderTargetFormat(format) ? kOk : kErrNotAvailable;
    return IsTextureFormat(format) ? kOk : kErrNotAvailable;
}

Caps StandardCaps() {
    Caps c{};
    c.deviceType = DeviceType::Hal;
    c.adapterOrdinal = 0;
    c.presentationIntervals = present::IntervalOne | present::IntervalImmediate;
    // Every stage operation the fragment programs compute; PreModulate only passes its colour on.
    c.textureOpCaps = ((texopcaps::Lerp << 1) - 1) & ~texopcaps::PreModulate;
    // 0xFF sets all eight cmpcaps bits, Never through Always.
    c.alphaCmpCaps = c.zCmpCaps = 0xFF;
    c.maxTextureWidth = c.maxTextureHeight = 4096;
    c.maxTextureBlendStages = c.maxSimultaneousTextures = kMaxTextureStages;
    c.maxActiveLights = kMaxActiveLights;
    c.maxVertexBlendMatrices = 0;
    c.maxVertexBlendMatrixIndex = 0;
    c.maxPrimitiveCount = 0xFFFFFF;
    c.maxVertexIndex = 0xFFFFFF;
    c.maxStreams = kMaxStreams;
    c.vertexShaderVersion = VertexShaderVersion(1, 1);
    c.maxVertexShaderConst = kMaxShaderConstants;
    return c;
}

// Each input mode yields two adjacent entries, R5G6B5 before X8R8G8B8, so n modes give 2n.
std::vector<DisplayMode> DoubleModes(const std::vector<DisplayMode>& modes) {
    std::vector<DisplayMode> out;
    for (const DisplayMode& m : modes) {
        out.push_back({m.width, m.height, m.refreshRate, Format::R5G6B5});
        out.push_back({m.width, m.height, m.refreshRate, Format::X8R8G8B8});
    }
    return out;
}

Adapter* CreateAdapter(uint32_t sdkVersion) {
    // Any other SDK number returns null without creating anything.
    if (sdkVersion != kSdkVersion) return nullptr;
    if (g_nullRendering) return new NullAdapter();
    return CreateGlAdapter();
}

void SetNullRendering(bool on) { g_nullRendering = on; }

}  // namespace render
