#include "platform/render/gl_stream_ring.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace render {

GlStreamRing::GlStreamRing(uint32_t target, size_t capacity) : target_(target), capacity_(capacity) {
    glGenBuffers(1, &name_);
    glBindBuffer(target_, name_);
    Orphan();
}

GlStreamRing::~GlStreamRing() { glDeleteBuffers(1, &name_); }

void GlStreamRing::Orphan() {
    glBufferData(target_, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    head_ = 0;
}

size_t GlStreamRing::Write(const void* data, size_t size, size_t align) {
    glBindBuffer(target_, name_);
    size_t offset = (head_ + align - 1) / align * align;
    if (offset + size > capacity_) {
        capacity_ = std::max(capacity_, size);  // a larger write than ever: storage for it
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
