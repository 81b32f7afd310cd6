#pragma once
#include <cstddef>
#include <cstdint>

// A GL buffer that the caller's vertices and indices stream through: each write goes after the
// previous one, so no write waits for a draw still reading earlier data. Where the driver offers
// buffer storage the buffer stays mapped for its whole life and writes are plain copies; the
// ring is cut into segments, each fenced when writing leaves it and waited for before writing
// enters it again. Without buffer storage each write maps its range unsynchronised and a full
// buffer is orphaned (the driver keeps the old storage for the draws in flight). Draws select
// their data by first vertex or byte offset; the buffer's name changes only when one write is
// larger than the whole ring, so callers take `name()` for every draw.
namespace render {

class GlStreamRing {
public:
    GlStreamRing(uint32_t target, size_t capacity);  // target: GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER
    GlStreamRing(const GlStreamRing&) = delete;
    GlStreamRing& operator=(const GlStreamRing&) = delete;
    ~GlStreamRing();  // the GL context must still be current

    // Copies `size` bytes to an offset that is a multiple of `align` (a vertex stride, an index
    // size) and returns the offset. The buffer is left bound to its target.
    size_t Write(const void* data, size_t size, size_t align);
    uint32_t name() const { return name_; }

private:
    static constexpr size_t kSegments = 4;

    void Allocate(size_t capacity);
    void DeleteFences();
    void Advance();
    void Wrap();
    void Orphan();

    uint32_t target_;
    uint32_t name_ = 0;
    bool persistent_;
    size_t capacity_ = 0;
    size_t head_ = 0;               // first byte not yet written in this lap of the ring
    uint8_t* mapped_ = nullptr;     // the persistent mapping of the whole buffer
    size_t segment_ = 0;            // the segment the head is in
    void* fences_[kSegments] = {};  // GLsync of the draws that read each segment, or null
};

}  // namespace render
