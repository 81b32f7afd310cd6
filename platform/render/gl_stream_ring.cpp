#include "platform/render/gl_stream_ring.h"

#include <epoxy/gl.h>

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

// A full buffer gets fresh storage; the driver keeps the old one for the draws in flight.
void GlStreamRing::Orphan() { glBufferData(target_, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW); }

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

// Back to the front of the persistent ring, at least one step on: from the first segment, that
// is a whole lap.
void GlStreamRing::Wrap() {
    do {
        Advance();
    } while (segment_ != 0);
}

size_t GlStreamRing::Write(const void* data, size_t size, size_t align) {
    if (size > capacity_) {
        // A larger write than ever: a new buffer, named while the old one still exists so that
        // vertex arrays set up on the old name are set up again.
        const uint32_t previous = name_;
        DeleteFences();
        Allocate(size * 2);
        glDeleteBuffers(1, &previous);
    }
    glBindBuffer(target_, name_);
    size_t offset = (head_ + align - 1) / align * align;
    if (offset + size > capacity_) {
        persistent_ ? Wrap() : Orphan();
        offset = 0;
    }
    if (persistent_) {
        if (size > 0)
            while (segment_ != (offset + size - 1) / (capacity_ / kSegments)) Advance();
        std::memcpy(mapped_ + offset, data, size);
    } else if (void* target =
                   glMapBufferRange(target_, GLintptr(offset), GLsizeiptr(size),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT)) {
        // Unsynchronised: nothing drawn since the last orphaning reads this range.
        std::memcpy(target, data, size);
        glUnmapBuffer(target_);
    } else {
        glBufferSubData(target_, GLintptr(offset), GLsizeiptr(size), data);
    }
    head_ = offset + size;
    return offset;
}

}  // namespace render
