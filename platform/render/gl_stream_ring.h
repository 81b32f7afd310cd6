#pragma once
#include <cstddef>
#include <cstdint>

// A GL buffer that the caller's vertices and indices stream through: each write goes after the
// previous one, so no write waits for a draw still reading earlier data; when the buffer is full
// its storage is orphaned (the driver keeps the old storage for the draws in flight) and writing
// starts again at the front. The buffer's name never changes, so vertex arrays set up on it stay
// valid and draws select their data by first vertex or byte offset.
namespace render {

class GlStreamRing {
public:
    GlStreamRing(uint32_t target, size_t capacity);  // target: GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER
    GlStreamRing(const GlStreamRing&) = delete;
    GlStreamRing& operator=(const GlStreamRing&) = delete;
    ~GlStreamRing();  // the GL context must still be current

    // Copies `size` bytes to an offset that is a multiple of `align` (a vertex stride, an index
    // size) and returns the offset. The buffer is left bound to its target; it grows when one
    // write is larger than it.
    size_t Write(const void* data, size_t size, size_t align);
    uint32_t name() const { return name_; }

private:
    void Orphan();

    uint32_t target_;
    uint32_t name_ = 0;
    size_t capacity_;
    size_t head_ = 0;  // first byte not yet written since the last orphaning
};

}  // namespace render
