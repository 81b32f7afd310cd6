/*
 * Implements the reference-counted resources. Each resource registers with its device on
 * construction and reports its destruction from the final class's destructor. Buffers and texture
 * levels hand out pointers into their CPU byte vectors between a lock and an unlock. The unlock
 * marks the resource gpuDirty, and a texture level dirty, so changed contents can be told apart.
 * Surfaces are views: a texture-level surface forwards descriptions and locks to its texture and
 * holds a reference to it, while back and depth buffer surfaces describe themselves from the
 * device's present parameters.
 */
#include "platform/render/resources.h"

#include <algorithm>

#include "platform/render/device.h"
#include "platform/render/texture_format.h"

namespace render {

namespace {

// Checks offset/size against a buffer of `length` bytes; size 0 means "to the end".
bool BufferRange(uint32_t length, uint32_t offset, uint32_t* size) {
    // Offset is checked before the subtraction so length - offset cannot wrap. E.g. length 100,
    // offset 40, size 0 becomes 60; offset 100 with size 0 gives an empty range, which is
    // accepted.
    if (offset > length) return false;
    if (*size == 0) *size = length - offset;
    return *size <= length - offset;
}

}  // namespace

uint32_t Resource::Release() {
    // The remaining count is saved before delete, since the member is gone afterwards.
    const uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
}

Resource::Resource(Device* device) : device_(device) {
    // Registration happens in the base constructor, before the derived part exists.
    if (device_ != nullptr) device_->OnResourceCreated(this);
}

void Resource::NotifyDestroyed() {
    // Clearing device_ makes any later call report nothing.
    if (device_ != nullptr) device_->OnResourceDestroyed(this);
    device_ = nullptr;
}

// ---- Buffers ----

Buffer::Buffer(Device* device, uint32_t length, uint32_t usage, Pool pool)
    : Resource(device), bytes_(length), usage_(usage), pool_(pool) {}

Result Buffer::Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t) {
    // Only one lock at a time; flags are ignored. Locking alone does not mark the buffer dirty.
    if (locked_ || data == nullptr || !BufferRange(length(), offset, &size)) return kErrInvalidCall;
    locked_ = true;
    *data = bytes_.data() + offset;
    return kOk;
}

Result Buffer::Unlock() {
    if (!locked_) return kErrInvalidCall;
    locked_ = false;
    // Every unlock counts as a change, whether or not the bytes were written.
    gpuDirty = true;
    return kOk;
}

VertexBuffer::VertexBuffer(Device* device, uint32_t length, uint32_t usage, uint32_t fvf, Pool pool)
    : Buffer(device, length, usage, pool), fvf_(fvf) {}

Result VertexBuffer::GetDesc(VertexBufferDesc* desc) const {
    if (desc == nullptr) return kErrInvalidCall;
    *desc = {Format::VertexData, ResourceType::VertexBuffer, usage_, pool_, length(), fvf_};
    return kOk;
}

IndexBuffer::IndexBuffer(Device* device, uint32_t length, uint32_t usage, Format format, Pool pool)
    : Buffer(device, length, usage, pool), format_(format) {}

Result IndexBuffer::GetDesc(IndexBufferDesc* desc) const {
    if (desc == nullptr) return kErrInvalidCall;
    *desc = {format_, ResourceType::IndexBuffer, usage_, pool_, length()};
    return kOk;
}

// ---- Texture ----

Texture::Texture(Device* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                 Pool pool)
    : Resource(device), usage_(usage), format_(format), pool_(pool) {
    for (uint32_t i = 0; i < levels; ++i) {
        Level level;
        // Each level halves the previous one, floored at 1: 8x2 with four levels gives 8x2, 4x1,
        // 2x1, 1x1.
        level.width = std::max(1u, width >> i);
        level.height = std::max(1u, height >> i);
        level.pitch = RowPitch(format, level.width);
        // Level contents start as zero bytes.
        level.bytes.assign(LevelBytes(format, level.width, level.height), 0);
        levels_.push_back(std::move(level));
    }
}

Result Texture::GetLevelDesc(uint32_t level, SurfaceDesc* desc) const {
    if (level >= GetLevelCount() || desc == nullptr) return kErrInvalidCall;
    const Level& l = levels_[level];
    *desc = {format_, ResourceType::Surface, usage_, pool_, uint32_t(l.bytes.size()), l.width, l.height};
    return kOk;
}

Result Texture::LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t) {
    if (level >= GetLevelCount() || locked == nullptr || levels_[level].locked) return kErrInvalidCall;
    Level& l = levels_[level];
    Rect r = rect != nullptr ? *rect : Rect{0, 0, int32_t(l.width), int32_t(l.height)};
    // Right and bottom are exclusive edges; an empty rect or one outside the level is rejected.
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom || uint32_t(r.right) > l.width ||
        uint32_t(r.bottom) > l.height)
        return kErrInvalidCall;
    // Uncompressed case: the pointer starts top rows down and left pixels across, e.g. A8R8G8B8
    // with left 3, top 2 gives 2 * pitch + 12.
    uint32_t rowOffset = uint32_t(r.top), columnBytes = uint32_t(r.left) * BytesPerPixel(format_);
    // Compressed levels are addressed by 4x4 block: left 8, top 4 on Dxt1 gives block row 1 and 8
    // / 4 * 8 = 16 bytes across.
    if (IsCompressedFormat(format_)) {
        if ((r.left & 3) != 0 || (r.top & 3) != 0) return kErrInvalidCall;
        rowOffset = uint32_t(r.top) / 4;
        columnBytes = uint32_t(r.left) / 4 * (format_ == Format::Dxt1 ? 8 : 16);
    }
    // The device is told before the level is marked locked.
    if (device() != nullptr) device()->OnTextureLock(this, level);
    l.locked = true;
    locked->pitch = int32_t(l.pitch);
    locked->bits = l.bytes.data() + rowOffset * l.pitch + columnBytes;
    return kOk;
}

Result Texture::UnlockRect(uint32_t level) {
    if (level >= GetLevelCount() || !levels_[level].locked) return kErrInvalidCall;
    levels_[level].locked = false;
    // Both flags are set: dirty for this level and gpuDirty for the texture as a whole.
    levels_[level].dirty = true;
    gpuDirty = true;
    return kOk;
}

// Each call makes a new Surface; the caller owns its single reference and must Release it.
Result Texture::GetSurfaceLevel(uint32_t level, Surface** surface) {
    if (level >= GetLevelCount() || surface == nullptr) return kErrInvalidCall;
    *surface = new Surface(device(), this, level);
    return kOk;
}

bool Texture::anyLocked() const {
    return std::any_of(levels_.begin(), levels_.end(), [](const Level& l) { return l.locked; });
}

// ---- Surface ----

Surface::Surface(Device* device, Texture* texture, uint32_t level)
    : Resource(device), kind_(Kind::TextureLevel), texture_(texture), level_(level) {
    // Keeps the texture alive as long as the surface exists; the destructor drops this reference.
    texture_->AddRef();
}

Surface::Surface(Device* device, Kind kind) : Resource(device), kind_(kind) {}

Surface::~Surface() {
    NotifyDestroyed();
    // NotifyDestroyed runs first, so the device sees the surface before its texture reference is
    // released.
    if (texture_ != nullptr) texture_->Release();
}

Result Surface::GetDesc(SurfaceDesc* desc) const {
    if (desc == nullptr) return kErrInvalidCall;
    if (texture_ != nullptr) return texture_->GetLevelDesc(level_, desc);
    // Back and depth buffers take format and size from the device's present parameters, and their
    // byte size is reported as 0.
    if (device() == nullptr) return kErrInvalidCall;
    const PresentParameters& p = device()->presentParameters();
    const bool depth = kind_ == Kind::DepthBuffer;
    *desc = {depth ? p.autoDepthStencilFormat : p.backBufferFormat,
             ResourceType::Surface,
             depth ? usage::DepthStencil : usage::RenderTarget,
             Pool::Default,
             0,
             p.backBufferWidth,
             p.backBufferHeight};
    return kOk;
}

Result Surface::LockRect(LockedRect* locked, const Rect* rect, uint32_t flags) {
    // Only texture-level surfaces have storage to lock.
    if (texture_ == nullptr) return kErrInvalidCall;
    return texture_->LockRect(level_, locked, rect, flags);
}

Result Surface::UnlockRect() {
    if (texture_ == nullptr) return kErrInvalidCall;
    return texture_->UnlockRect(level_);
}

}  // namespace render
