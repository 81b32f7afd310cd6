/*
 * Implements the device's argument checking and state tracking. Each setter validates its input,
 * writes the shared state_ block and calls Touch, while the drawing work goes to the DoClear,
 * DoPresent and DoReset hooks and to OnRenderTargetChanged. Bound textures, buffers and target
 * surfaces are held through Rebind with AddRef and Release, and UnbindAll drops every one of them
 * before a reset and at destruction. Loss follows the window: Present and TestCooperativeLevel set
 * lost_ while the window is minimized, and only a successful Reset clears it.
 */
#include "platform/render/device.h"

#include <algorithm>

#include "platform/render/state_validation.h"
#include "platform/render/texture_format.h"

namespace render {

namespace {

// GetAvailableTextureMem subtracts live texture bytes from this fixed figure, not from any
// measured amount.
constexpr uint64_t kTextureMemory = 256ull << 20;  // reported as the device's texture memory

// Replaces a held reference.
template <typename T>
void Rebind(T** slot, T* value) {
    // AddRef comes before Release, so rebinding the object already held never drops its last
    // reference in between.
    if (value != nullptr) value->AddRef();
    if (*slot != nullptr) (*slot)->Release();
    *slot = value;
}

// Filled into a slot that LightEnable meets without any light ever set: a white directional light
// along +z.
Light DefaultLight() {
    Light l{};
    l.type = LightType::Directional;
    l.diffuse = {1, 1, 1, 0};
    l.direction = {0, 0, 1};
    return l;
}

}  // namespace

Device::Device(const Caps& caps, const DisplayMode& desktop, const PresentParameters& parameters)
    : caps_(caps), desktop_(desktop), present_(parameters) {
    // The back buffer is the first target, so its size seeds the default state.
    targetWidth_ = present_.backBufferWidth;
    targetHeight_ = present_.backBufferHeight;
    SetDefaultState(&state_, targetWidth_, targetHeight_);
    // ZEnable is overridden to follow enableAutoDepthStencil; MakeAutoDepth then creates that
    // buffer and binds it as the depth target.
    state_.renderStates[uint32_t(RenderState::ZEnable)] = present_.enableAutoDepthStencil ? 1 : 0;
    MakeAutoDepth();
}

Device::~Device() {
    UnbindAll();
    // Each resource still in liveResources_ is detached, after every binding has been released.
    for (Resource* r : liveResources_) r->DetachDevice();
}

void Device::SetBackBufferSize(uint32_t width, uint32_t height) {
    present_.backBufferWidth = width;
    present_.backBufferHeight = height;
    // The target size and viewport follow only while the back buffer is the target (renderTarget_
    // null). A texture target keeps its own size, and a later SetRenderTarget with a null colour
    // picks up the new size from present_.
    if (renderTarget_ == nullptr) {
        targetWidth_ = width;
        targetHeight_ = height;
        state_.viewport = {0, 0, width, height, 0.0f, 1.0f};
        Touch();
    }
}

// Leaves every binding slot null, autoDepth_ included, releasing each reference held.
void Device::UnbindAll() {
    for (Texture*& t : state_.textures) Rebind<Texture>(&t, nullptr);
    for (StreamSource& s : state_.streams) Rebind<VertexBuffer>(&s.buffer, nullptr);
    Rebind<IndexBuffer>(&state_.indices, nullptr);
    Rebind<Surface>(&renderTarget_, nullptr);
    Rebind<Surface>(&depthTarget_, nullptr);
    Rebind<Surface>(&autoDepth_, nullptr);
}

void Device::MakeAutoDepth() {
    // Drops any previous automatic buffer before a new one may be made.
    Rebind<Surface>(&autoDepth_, nullptr);
    if (present_.enableAutoDepthStencil) {
        autoDepth_ = new Surface(this, Surface::Kind::DepthBuffer);  // the device's own reference
        // Binding it as depthTarget_ adds a second reference, so the buffer lives until both
        // autoDepth_ and depthTarget_ let go.
        Rebind(&depthTarget_, autoDepth_);
    }
}

// A texture's level byte counts are taken back out of textureBytes_, the figure
// GetAvailableTextureMem reads.
void Device::OnResourceDestroyed(Resource* resource) {
    if (auto* texture = dynamic_cast<Texture*>(resource)) {
        for (uint32_t i = 0; i < texture->GetLevelCount(); ++i) textureBytes_ -= texture->level(i).bytes.size();
    }
    liveResources_.erase(resource);
}

void Device::OnTextureLock(Texture*, uint32_t) {}

// ---- Frame ----

Result Device::Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, Color color, float z, uint32_t) {
    // flags must be a non-empty mix of Target, ZBuffer and Stencil; 0 or 8, for example, gives
    // kErrInvalidCall.
    if (flags == 0 || (flags & ~(clear::Target | clear::ZBuffer | clear::Stencil)) != 0) return kErrInvalidCall;
    if ((flags & (clear::ZBuffer | clear::Stencil)) != 0 && depthTarget_ == nullptr) return kErrInvalidCall;
    // No rects: the whole viewport, whatever the count; rects but a count of 0: nothing.
    if (rects == nullptr)
        rectCount = 0;
    else if (rectCount == 0)
        return kOk;
    // A lost device still reports argument errors, but otherwise accepts the call and draws
    // nothing.
    if (lost_) return kOk;
    // Depth is clamped into 0..1, so z = 1.5 clears to 1.
    return DoClear(rectCount, rects, flags, color, std::clamp(z, 0.0f, 1.0f));
}

Result Device::BeginScene() {
    // BeginScene and EndScene must alternate: a second BeginScene or a stray EndScene fails. Reset
    // also ends any open scene.
    if (inScene_) return kErrInvalidCall;
    inScene_ = true;
    return kOk;
}

Result Device::EndScene() {
    if (!inScene_) return kErrInvalidCall;
    inScene_ = false;
    return kOk;
}

Result Device::Present(const Rect*, const Rect*, void*, const void*) {
    // Once lost, every Present fails with kErrDeviceLost until Reset succeeds, even after the
    // window is restored.
    if (lost_ || IsWindowMinimized()) {
        lost_ = true;
        return kErrDeviceLost;
    }
    return DoPresent();
}

Result Device::TestCooperativeLevel() {
    // While minimized, the device is lost and cannot be reset yet; once restored but still lost,
    // it reports kErrDeviceNotReset, telling the caller that Reset may now succeed.
    if (IsWindowMinimized()) {
        lost_ = true;
        return kErrDeviceLost;
    }
    return lost_ ? kErrDeviceNotReset : kOk;
}

Result Device::Reset(PresentParameters* parameters) {
    // A minimized window refuses the reset before any state is touched.
    if (parameters == nullptr || !IsRenderTargetFormat(parameters->backBufferFormat)) return kErrInvalidCall;
    if (IsWindowMinimized()) return kErrDeviceLost;
    // Bindings are released before DoReset, so even a failed reset leaves everything unbound,
    // while present_ keeps the old parameters.
    UnbindAll();
    // DoReset works on a copy and may fill in values; they are kept, and written back to the
    // caller, only on success.
    PresentParameters next = *parameters;
    if (!DoReset(&next)) return kErrNotAvailable;
    present_ = next;
    *parameters = next;
    targetWidth_ = present_.backBufferWidth;
    targetHeight_ = present_.backBufferHeight;
    // state_ returns to its defaults for the new back-buffer size, and the automatic depth buffer
    // is rebuilt from the new parameters.
    SetDefaultState(&state_, targetWidth_, targetHeight_);
    state_.renderStates[uint32_t(RenderState::ZEnable)] = present_.enableAutoDepthStencil ? 1 : 0;
    MakeAutoDepth();
    Touch();
    inScene_ = false;
    lost_ = false;
    OnRenderTargetChanged();
    return kOk;
}

uint32_t Device::GetAvailableTextureMem() const {
    // min keeps the subtraction from wrapping: 300 MiB of textures against the 256 MiB figure
    // gives 0.
    return uint32_t(kTextureMemory - std::min<uint64_t>(textureBytes_, kTextureMemory));
}

bool Device::ShowCursor(bool show) {
    // Returns the previous setting so the caller can restore it.
    const bool previous = cursorShown_;
    cursorShown_ = show;
    return previous;
}

Result Device::GetDisplayMode(DisplayMode* mode) const {
    if (mode == nullptr) return kErrInvalidCall;
    // Windowed, this is the desktop mode; full screen, it is the back buffer's size, refresh rate
    // and format.
    if (present_.windowed)
        *mode = desktop_;
    else
        *mode = {present_.backBufferWidth, present_.backBufferHeight, present_.fullScreenRefreshRate,
                 present_.backBufferFormat};
    return kOk;
}

Result Device::GetDeviceCaps(Caps* caps) const {
    if (caps == nullptr) return kErrInvalidCall;
    *caps = caps_;
    return kOk;
}

// ---- Targets ----

Result Device::SetRenderTarget(Surface* color, Surface* depth) {
    // A null colour target means the back buffer, and then the automatic depth buffer is used
    // whatever depth was passed, even if it is null.
    if (color == nullptr) depth = autoDepth_;
    if (depth != nullptr && (depth->device() != this || depth->kind() != Surface::Kind::DepthBuffer))
        return kErrInvalidCall;
    if (color != nullptr && color->device() != this) return kErrInvalidCall;
    // Passing a BackBuffer surface selects the back buffer just as null does, but keeps the given
    // depth surface.
    if (color != nullptr && color->kind() == Surface::Kind::BackBuffer) color = nullptr;
    if (color != nullptr) {
        Texture* texture = color->texture();
        // Any other colour surface must be a level of a texture made with RenderTarget usage; that
        // level's size becomes the target size.
        if (texture == nullptr || (texture->usage() & usage::RenderTarget) == 0) return kErrInvalidCall;
        const Texture::Level& level = texture->level(color->level());
        targetWidth_ = level.width;
        targetHeight_ = level.height;
    } else {
        targetWidth_ = present_.backBufferWidth;
        targetHeight_ = present_.backBufferHeight;
    }
    Rebind(&renderTarget_, color);
    Rebind(&depthTarget_, depth);
    // Every target change resets the viewport to the whole new target; a 256x128 level, for
    // example, gives {0, 0, 256, 128, 0, 1}.
    state_.viewport = {0, 0, targetWidth_, targetHeight_, 0.0f, 1.0f};
    Touch();
    OnRenderTargetChanged();
    return kOk;
}

Result Device::GetRenderTarget(Surface** color) {
    if (color == nullptr) return kErrInvalidCall;
    // With the back buffer as target, each call returns a freshly made BackBuffer surface object.
    if (renderTarget_ != nullptr) {
        renderTarget_->AddRef();
        *color = renderTarget_;
    } else {
        *color = new Surface(this, Surface::Kind::BackBuffer);
    }
    return kOk;
}

Result Device::GetDepthStencilSurface(Surface** depth) {
    if (depth == nullptr) return kErrInvalidCall;
    // With no depth target bound, the call fails instead of returning a null pointer.
    if (depthTarget_ == nullptr) return kErrNotAvailable;
    depthTarget_->AddRef();
    *depth = depthTarget_;
    return kOk;
}

Result Device::GetBackBuffer(uint32_t index, uint32_t type, Surface** backBuffer) {
    // Only back buffer 0 of type 0 exists, and each call returns a new Surface object for it.
    if (index != 0 || type != 0 || backBuffer == nullptr) return kErrInvalidCall;
    *backBuffer = new Surface(this, Surface::Kind::BackBuffer);
    return kOk;
}

// On a 640 by 480 target, for example, x = 600 with width = 100 fails, because 700 exceeds 640.
Result Device::SetViewport(const Viewport* v) {
    // 64-bit sums so that no offset wraps back inside the target; NaN depths fail the ranges.
    // MaxZ may exceed 1, as the original runtime allows (the depth range clamps it).
    if (v == nullptr || v->width == 0 || v->height == 0 || uint64_t(v->x) + v->width > targetWidth_ ||
        uint64_t(v->y) + v->height > targetHeight_ || !(v->minZ >= 0.0f && v->minZ <= v->maxZ))
        return kErrInvalidCall;
    // This viewport lasts until the next SetRenderTarget, Reset, or back-buffer resize without a
    // target, each of which replaces it.
    state_.viewport = *v;
    Touch();
    return kOk;
}

Result Device::GetViewport(Viewport* viewport) const {
    if (viewport == nullptr) return kErrInvalidCall;
    *viewport = state_.viewport;
    return kOk;
}

// ---- State ----

namespace {

// The matrix a transform type names, null for an unknown type. World1..World3 (blend matrices)
// are accepted and not kept: this device draws without vertex blending.
template <typename State>
auto* TransformSlot(State& s, TransformType type, bool* known) {
    // One template serves both the const getter and the mutable setters, returning a pointer of
    // matching constness. known is false only for numbers outside every accepted range.
    const uint32_t t = uint32_t(type);
    *known = true;
    if (type == TransformType::View) return &s.view;
    if (type == TransformType::Projection) return &s.projection;
    if (type == TransformType::World) return &s.world;
    if (t >= uint32_t(TransformType::Texture0) && t < uint32_t(TransformType::Texture0) + kMaxTextureStages)
        return &s.textureTransforms[t - uint32_t(TransformType::Texture0)];
    *known = t > uint32_t(TransformType::World) && t <= uint32_t(TransformType::World) + 3;
    return static_cast<decltype(&s.world)>(nullptr);
}

}  // namespace

Result Device::SetTransform(TransformType type, const Matrix* matrix) {
    bool known;
    Matrix* slot = TransformSlot(state_, type, &known);
    if (matrix == nullptr || !known) return kErrInvalidCall;
    // Blend matrices are accepted and then discarded.
    if (slot != nullptr) *slot = *matrix;
    Touch();
    return kOk;
}

Result Device::GetTransform(TransformType type, Matrix* matrix) const {
    bool known;
    const Matrix* slot = TransformSlot(state_, type, &known);
    if (matrix == nullptr || !known) return kErrInvalidCall;
    *matrix = slot != nullptr ? *slot : Matrix::Identity();
    return kOk;
}

Result Device::MultiplyTransform(TransformType type, const Matrix* matrix) {
    bool known;
    Matrix* slot = TransformSlot(state_, type, &known);
    if (matrix == nullptr || !known) return kErrInvalidCall;
    // The argument is the left operand and the stored matrix the right one; swapping them changes
    // the result.
    if (slot != nullptr) *slot = Multiply(*matrix, *slot);
    Touch();
    return kOk;
}

Result Device::SetRenderState(RenderState state, uint32_t value) {
    if (!IsValidRenderState(state, value)) return kErrInvalidCall;
    uint32_t& slot = state_.renderStates[uint32_t(state)];
    // Touch runs only when the value actually changes, so repeating a state does not mark anything
    // changed.
    if (slot != value) slot = value, Touch();
    return kOk;
}

Result Device::GetRenderState(RenderState state, uint32_t* value) const {
    // Only the range is checked, so any number below kRenderStateCount reads back, even one
    // without an enumerator.
    if (value == nullptr || uint32_t(state) >= kRenderStateCount) return kErrInvalidCall;
    *value = state_.renderStates[uint32_t(state)];
    return kOk;
}

Result Device::SetTextureStageState(uint32_t stage, StageState state, uint32_t value) {
    // The stage and state number are range-checked before IsValidStageState sees the value.
    if (stage >= kMaxTextureStages || uint32_t(state) >= kStageStateCount || !IsValidStageState(state, value))
        return kErrInvalidCall;
    uint32_t& slot = state_.stageStates[stage][uint32_t(state)];
    if (slot != value) slot = value, Touch();
    return kOk;
}

Result Device::GetTextureStageState(uint32_t stage, StageState state, uint32_t* value) const {
    if (stage >= kMaxTextureStages || uint32_t(state) >= kStageStateCount || value == nullptr) return kErrInvalidCall;
    *value = state_.stageStates[stage][uint32_t(state)];
    return kOk;
}

Result Device::SetTexture(uint32_t stage, Texture* texture) {
    if (stage >= kMaxTextureStages || (texture != nullptr && texture->device() != this)) return kErrInvalidCall;
    // Rebinding the texture already in the stage returns before Touch.
    if (state_.textures[stage] == texture) return kOk;
    Rebind(&state_.textures[stage], texture);
    Touch();
    return kOk;
}

Result Device::GetTexture(uint32_t stage, Texture** texture) {
    // The returned texture carries a new reference for the caller, and an empty stage gives null
    // with kOk.
    if (stage >= kMaxTextureStages || texture == nullptr) return kErrInvalidCall;
    *texture = state_.textures[stage];
    if (*texture != nullptr) (*texture)->AddRef();
    return kOk;
}

Result Device::SetMaterial(const Material* material) {
    if (material == nullptr) return kErrInvalidCall;
    state_.material = *material;
    Touch();
    return kOk;
}

Result Device::GetMaterial(Material* material) const {
    if (material == nullptr) return kErrInvalidCall;
    *material = state_.material;
    return kOk;
}

Result Device::SetLight(uint32_t index, const Light* light) {
    // Only types Point through Directional and a range that is not below zero are accepted.
    if (index >= kMaxLights || light == nullptr || light->type < LightType::Point ||
        light->type > LightType::Directional || light->range < 0.0f)
        return kErrInvalidCall;
    state_.lights[index].light = *light;
    // set marks the slot as holding a light, which GetLight and GetLightEnable require.
    state_.lights[index].set = true;
    Touch();
    return kOk;
}

Result Device::GetLight(uint32_t index, Light* light) const {
    if (index >= kMaxLights || light == nullptr || !state_.lights[index].set) return kErrInvalidCall;
    *light = state_.lights[index].light;
    return kOk;
}

Result Device::LightEnable(uint32_t index, bool enable) {
    if (index >= kMaxLights) return kErrInvalidCall;
    LightSlot& slot = state_.lights[index];
    // The active-light limit is checked only when a disabled slot is switched on, so disabling a
    // light or re-enabling one already on never fails; with kMaxActiveLights lights on, enabling
    // another does fail.
    if (enable && !slot.enabled) {
        const auto active =
            std::count_if(state_.lights.begin(), state_.lights.end(), [](const LightSlot& s) { return s.enabled; });
        if (active >= kMaxActiveLights) return kErrInvalidCall;
    }
    // Enabling or disabling a slot with no light yet fills it with DefaultLight, so it reads back
    // afterwards.
    if (!slot.set) {
        slot.light = DefaultLight();
        slot.set = true;
    }
    slot.enabled = enable;
    Touch();
    return kOk;
}

Result Device::GetLightEnable(uint32_t index, bool* enable) const {
    if (index >= kMaxLights || enable == nullptr || !state_.lights[index].set) return kErrInvalidCall;
    *enable = state_.lights[index].enabled;
    return kOk;
}

Result Device::SetPaletteEntries(uint32_t palette, const PaletteEntry* entries) {
    // entries must point to 256 entries, all of which are copied. The table grows to cover the
    // index and leaves any skipped palettes empty.
    if (palette >= kMaxPalettes || entries == nullptr) return kErrInvalidCall;
    if (palettes_.size() <= palette) palettes_.resize(palette + 1);
    palettes_[palette].assign(entries, entries + 256);
    // Only a change to the current palette marks P8 textures for redrawing.
    if (palette == state_.currentPalette) MarkPaletteTexturesDirty();
    return kOk;
}

Result Device::SetCurrentTexturePalette(uint32_t palette) {
    if (palette >= kMaxPalettes) return kErrInvalidCall;
    state_.currentPalette = palette;
    // Selecting a palette always marks P8 textures dirty, even when the number is unchanged.
    MarkPaletteTexturesDirty();
    return kOk;
}

const std::vector<PaletteEntry>& Device::palette(uint32_t index) const {
    static const std::vector<PaletteEntry> kNone;
    // A palette never set, or out of range, reads as an empty vector instead of an error.
    return index < palettes_.size() ? palettes_[index] : kNone;
}

// Flags every level of every live P8 texture, and the texture itself, for upload again, because
// their colours come from the current palette.
void Device::MarkPaletteTexturesDirty() {
    for (Resource* r : liveResources_) {
        auto* texture = dynamic_cast<Texture*>(r);
        if (texture == nullptr || texture->format() != Format::P8) continue;
        for (uint32_t i = 0; i < texture->GetLevelCount(); ++i) texture->level(i).dirty = true;
        texture->gpuDirty = true;
    }
}

}  // namespace render
