#include "platform/render/gl_stream_ring.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace render {

namespace {

constexpr GLbitfield kPersistentAccess = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;

}  // namespace

GlStreamRing::GlStreamRing(uint32_t target, size_t capacity)
    : target_(target), persistent_(epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_buffer_storage")) {
    Allocate(capacity);
}

// Deleting a buffer unmaps it; draws already made keep its storage until they are done.
GlStreamRing::~GlStreamRing() {
    DeleteFences();
    glDeleteBuffers(1, &name_);
}

void GlStreamRing::Allocate(size_t capacity) {
    capacity_ = (capacity + kSegments - 1) / kSegments * kSegments;
    glGenBuffers(1, &name_);
    glBindBuffer(target_, name_);
    head_ = 0, segment_ = 0;
    if (!persistent_) {
        Orphan();
        return;
    }
    glBufferStorage(target_, GLsizeiptr(capacity_), nullptr, kPersistentAccess);
    mapped_ = static_cast<uint8_t*>(glMapBufferRange(target_, 0, GLsizeiptr(capacity_), kPersistentAccess));
    if (mapped_ == nullptr) {  // storage the driver cannot map: stream through a plain buffer
        glDeleteBuffers(1, &name_);
        persistent_ = false;
        Allocate(capacity);
    }
}

void GlStreamRing::DeleteFences() {
    for (void*& fence : fences_) {
        if (fence != nullptr) glDeleteSync(static_cast<GLsync>(fence));
        fence = nullptr;
    }
}

void GlStreamRing::Orphan() {
    glBufferData(target_, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    head_ = 0;
}

// Fences the segment the head leaves and waits for the draws still reading the next one, which
// the head enters.
void GlStreamRing::Advance() {
    fences_[segment_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    segment_ = (segment_ + 1) % kSegments;
    if (GLsync fence = static_cast<GLsync>(fences_[segment_])) {
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(~0ull));
        glDeleteSync(fence);
        fences_[segment_] = nullptr;
    }
}

// The offset of the next write in the persistent ring, with every segment it touches free.
size_t GlStreamRing::Place(size_t size, size_t align) {
    const size_t segmentBytes = capacity_ / kSegments;
    size_t offset = (head_ + align - 1) / align * align;
    if (offset + size > capacity_) {
        // Round to the front, at least one step: from the first segment that is a whole lap.
        do {
            Advance();
        } while (segment_ != 0);
        offset = 0;
    }
    while (segment_ != (offset + size - 1) / segmentBytes) Advance();
    return offset;
}

size_t GlStreamRing::Write(const void* data, size_t size, size_t align) {
    if (size > capacity_) {               // a larger write than ever: a new buffer, named while the old one lives
        const uint32_t previous = name_;  // so vertex arrays set up on the old name are set up again
        DeleteFences();
        Allocate(size * 2);
        glDeleteBuffers(1, &previous);
    }
    glBindBuffer(target_, name_);
    if (persistent_) {
        const size_t offset = size == 0 ? head_ : Place(size, align);
        std::memcpy(mapped_ + offset, data, size);
        head_ = offset + size;
        return offset;
    }
    size_t offset = (head_ + align - 1) / align * align;
    if (offset + size > capacity_) {
        Orphan();
        offset = 0;
    }
    // Unsynchronised: nothing drawn since the last orphaning reads this range.
    void* target = glMapBufferRange(target_, GLintptr(offset), GLsizeiptr(size),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (target != nullptr) {
        std::memcpy(target, data, size);
        glUnmapBuffer(target_);
    } else {
        glBufferSubData(target_, GLintptr(offset), GLsizeiptr(size), data);
    }
    head_ = offset + size;
    return offset;
}

}  // namespace render
