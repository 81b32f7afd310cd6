// GL mirrors of the device's resources: buffers and textures uploaded from their CPU copies when
// those changed, render targets read back when a lock needs their pixels.
#include <epoxy/gl.h>

#include <vector>

#include "platform/render/gl_device.h"
#include "platform/render/texture_format.h"

namespace render {

// Creates the buffer name on first use and re-sends the whole CPU copy with glBufferData only when
// gpuDirty is set. The buffer is left bound to target only when it was uploaded.
uint32_t GlDevice::SyncBuffer(Resource* resource, uint32_t target, const uint8_t* data, uint32_t length) {
    if (resource->gpuName == 0) glGenBuffers(1, &resource->gpuName);
    if (resource->gpuDirty) {
        glBindBuffer(target, resource->gpuName);
        glBufferData(target, length, data, GL_DYNAMIC_DRAW);
        resource->gpuDirty = false;
    }
    return resource->gpuName;
}

namespace {

// Render-target formats without alpha keep none, so blending into them reads destination alpha
// as 1 (and sampling reads alpha 1).
GLint InternalFormat(Format format) {
    return format == Format::X8R8G8B8 || format == Format::R5G6B5 ? GL_RGB8 : GL_RGBA8;
}

// Uploads one level. The 32-bit ARGB formats go straight up as BGRA bytes. Signed formats are
// decoded to four signed bytes per texel for an SNORM texture. Every other format is decoded to
// 32-bit ARGB, with palette lookups given a null palette when it is empty.
void UploadLevel(const Texture& texture, uint32_t index, const std::vector<PaletteEntry>& palette) {
    const Texture::Level& level = texture.level(index);
    const GLsizei w = GLsizei(level.width), h = GLsizei(level.height);
    const Format format = texture.format();
    if (format == Format::A8R8G8B8 || format == Format::X8R8G8B8) {
        glTexImage2D(GL_TEXTURE_2D, GLint(index), InternalFormat(format), w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     level.bytes.data());
    } else if (IsSignedFormat(format)) {
        // Four bytes per texel; for example, a 64x32 level needs 8192 bytes.
        std::vector<int8_t> texels(size_t(w) * h * 4);
        DecodeSigned(format, level.bytes.data(), level.pitch, level.width, level.height, texels.data());
        glTexImage2D(GL_TEXTURE_2D, GLint(index), GL_RGBA8_SNORM, w, h, 0, GL_RGBA, GL_BYTE, texels.data());
    } else {
        std::vector<uint32_t> texels(size_t(w) * h);
        DecodeToArgb(format, level.bytes.data(), level.pitch, level.width, level.height, texels.data(),
                     palette.empty() ? nullptr : palette.data());
        glTexImage2D(GL_TEXTURE_2D, GLint(index), InternalFormat(format), w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     texels.data());
    }
}

}  // namespace

void GlDevice::SyncTexture(Texture* texture) {
    const bool fresh = texture->gpuName == 0;
    // The name is made even when nothing is dirty, so a texture has one before its first upload.
    if (fresh) glGenTextures(1, &texture->gpuName);
    if (!texture->gpuDirty) return;
    // Uploads go through unit 0. boundTextures_[0] is updated to match what GL now has bound
    // there.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->gpuName);
    boundTextures_[0] = texture->gpuName;
    drawnProgram_ = nullptr;  // the next draw binds its samplers again
    // Set once, when the GL texture is created, to the level count minus one; for example, 5
    // levels give 4, so GL expects only the levels that are uploaded.
    if (fresh) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(texture->GetLevelCount() - 1));
    const std::vector<PaletteEntry>& palette = this->palette(state_.currentPalette);
    for (uint32_t i = 0; i < texture->GetLevelCount(); ++i) {
        // A new GL texture needs every level. An existing one re-uploads only the levels marked
        // dirty.
        if (!fresh && !texture->level(i).dirty) continue;
        UploadLevel(*texture, i, palette);
        texture->level(i).dirty = false;
    }
    texture->gpuDirty = false;
    // The CPU bytes were just uploaded, so a lock no longer needs to read the target back.
    gpuNewer_.erase(texture);
}

// Copies the render target's pixels into level 0. R5G6B5 is read as packed 16-bit texels and the
// other formats as BGRA bytes. BindTarget is called afterwards because the read framebuffer
// binding was changed.
void GlDevice::ReadTargetIntoTexture(Texture* texture) {
    Texture::Level& level = texture->level(0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, TargetFramebuffer(texture));
    const GLsizei w = GLsizei(level.width), h = GLsizei(level.height);
    if (texture->format() == Format::R5G6B5)
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, level.bytes.data());
    else
        glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, level.bytes.data());
    gpuNewer_.erase(texture);
    BindTarget();
}

void GlDevice::OnTextureLock(Texture* texture, uint32_t level) {
    // Reads back only for level 0, and only when gpuNewer_ marks the GPU pixels as newer than the
    // CPU copy.
    if (level == 0 && gpuNewer_.count(texture) != 0) ReadTargetIntoTexture(texture);
}

void GlDevice::OnResourceDestroyed(Resource* resource) {
    // For a texture, its render-target framebuffer, its gpuNewer_ entry and any bound slots
    // holding its name are all cleared before the texture name is deleted.
    if (auto* texture = dynamic_cast<Texture*>(resource)) {
        auto framebuffer = targetFramebuffers_.find(texture);
        if (framebuffer != targetFramebuffers_.end()) {
            glDeleteFramebuffers(1, &framebuffer->second);
            targetFramebuffers_.erase(framebuffer);
        }
        gpuNewer_.erase(texture);
        for (uint32_t& bound : boundTextures_)
            if (bound == texture->gpuName) bound = 0;  // deleting unbinds it
        if (texture->gpuName != 0) glDeleteTextures(1, &texture->gpuName);
    } else if (resource->gpuName != 0 && dynamic_cast<Surface*>(resource) == nullptr) {
        glDeleteBuffers(1, &resource->gpuName);
    }
    // The name is zeroed in every case, so a later sync would create a new object.
    resource->gpuName = 0;
    arraysValid_ = false;
    Device::OnResourceDestroyed(resource);
}

}  // namespace render
