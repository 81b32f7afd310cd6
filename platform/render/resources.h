#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/types.h"

// Device resources: vertex and index buffers, textures and their level surfaces. Every resource
// keeps its contents in CPU memory (whatever its pool), so it survives a device reset and the
// null device needs no GPU; the GL device mirrors the contents into GL objects, uploading what a
// lock changed before the resource is next drawn with.
//
// Ownership: a resource is reference counted. Its creator holds one reference; AddRef adds one,
// Release drops one and destroys the resource at zero. The device also holds references to what
// is bound to it (textures, streams, indices, render targets) until unbound.
namespace render {

class Device;

class Resource {
public:
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    uint32_t AddRef() { return ++references_; }
    uint32_t Release();  // the remaining count; the resource is gone when it returns 0

    // Backend bookkeeping: the GL object name (0 none) and whether the CPU copy changed since the
    // last upload. Only the device that created the resource touches these.
    uint32_t gpuName = 0;
    bool gpuDirty = true;

    Device* device() const { return device_; }
    void DetachDevice() { device_ = nullptr; }  // the device went away first

protected:
    explicit Resource(Device* device);
    virtual ~Resource() = default;
    // Every final class calls this first in its destructor, so the device still sees what it is.
    void NotifyDestroyed();

private:
    Device* device_;
    uint32_t references_ = 1;
};

// Bytes held for the device: the common part of vertex and index buffers.
class Buffer : public Resource {
public:
    // Locks size bytes from offset (size 0: to the end); the pointer stays valid until Unlock.
    // kErrInvalidCall when already locked or the range leaves the buffer.
    Result Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags);
    Result Unlock();  // kErrInvalidCall when not locked

    uint32_t length() const { return uint32_t(bytes_.size()); }
    bool locked() const { return locked_; }
    const uint8_t* data() const { return bytes_.data(); }

protected:
    Buffer(Device* device, uint32_t length, uint32_t usage, Pool pool);

    std::vector<uint8_t> bytes_;
    uint32_t usage_;
    Pool pool_;
    bool locked_ = false;
};

// Vertex data of one format, read through stream sources.
class VertexBuffer final : public Buffer {
public:
    VertexBuffer(Device* device, uint32_t length, uint32_t usage, uint32_t fvf, Pool pool);
    ~VertexBuffer() override { NotifyDestroyed(); }

    Result GetDesc(VertexBufferDesc* desc) const;
    uint32_t fvf() const { return fvf_; }

private:
    uint32_t fvf_;
};

// 16 or 32-bit indices.
class IndexBuffer final : public Buffer {
public:
    IndexBuffer(Device* device, uint32_t length, uint32_t usage, Format format, Pool pool);
    ~IndexBuffer() override { NotifyDestroyed(); }

    Result GetDesc(IndexBufferDesc* desc) const;
    Format format() const { return format_; }
    uint32_t indexSize() const { return format_ == Format::Index32 ? 4 : 2; }

private:
    Format format_;
};

class Texture;

// One mip level of a texture, or the device's back buffer or depth buffer.
class Surface final : public Resource {
public:
    enum class Kind { TextureLevel, BackBuffer, DepthBuffer };
    Surface(Device* device, Texture* texture, uint32_t level);  // holds a reference to the texture
    Surface(Device* device, Kind kind);
    ~Surface() override;

    Result GetDesc(SurfaceDesc* desc) const;
    // Texture levels only; the back and depth buffers are not lockable (kErrInvalidCall).
    Result LockRect(LockedRect* locked, const Rect* rect, uint32_t flags);
    Result UnlockRect();

    Kind kind() const { return kind_; }
    Texture* texture() const { return texture_; }  // null for the back and depth buffers
    uint32_t level() const { return level_; }

private:
    Kind kind_;
    Texture* texture_ = nullptr;
    uint32_t level_ = 0;
};

// A 2D texture with a chain of mip levels. Pixel rows are stored top row first; compressed
// formats store rows of 4x4 blocks.
class Texture final : public Resource {
public:
    struct Level {
        uint32_t width, height;
        uint32_t pitch;  // bytes per row (per block row for compressed formats)
        std::vector<uint8_t> bytes;
        bool locked = false;
        bool dirty = true;  // changed since the last upload
    };

    Texture(Device* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool);
    ~Texture() override { NotifyDestroyed(); }

    uint32_t GetLevelCount() const { return uint32_t(levels_.size()); }
    Result GetLevelDesc(uint32_t level, SurfaceDesc* desc) const;
    // A rect (null: the whole level) must lie inside the level; compressed formats lock whole
    // blocks. kErrInvalidCall for a bad level or rect, or a level that is already locked.
    Result LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags);
    Result UnlockRect(uint32_t level);
    Result GetSurfaceLevel(uint32_t level, Surface** surface);  // a new reference

    Format format() const { return format_; }
    uint32_t usage() const { return usage_; }
    Pool pool() const { return pool_; }
    Level& level(uint32_t i) { return levels_[i]; }
    const Level& level(uint32_t i) const { return levels_[i]; }
    bool anyLocked() const;

private:
    std::vector<Level> levels_;
    uint32_t usage_;
    Format format_;
    Pool pool_;
};

}  // namespace render
