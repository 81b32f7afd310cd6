/*
 * Implements the OpenGL device on an SDL window: context creation, the back buffer, clears,
 * presentation, read-back and the vertex shader hooks. Create makes a 3.3 core context, and the
 * constructor allocates the GL objects used for the device's life. DoReset decides whether drawing
 * goes straight to the window or to an off-screen framebuffer that DoPresent scales into the
 * window. BindTarget restores the draw binding after framebuffer changes, and rasterValid_ and
 * arraysValid_ are cleared whenever cached setup may no longer match. A file-level pointer lets
 * WindowToBackBuffer map positions through the live device's last presentation rectangle.
 */
#include "platform/render/gl_device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/gl_adapter.h"

namespace render {

namespace {

// Set by the constructor; the destructor clears it only if it still names that device.
GlDevice* g_presenting = nullptr;  // the live GL device, for mouse mapping

// Room for the vertices and indices of user-pointer draws before the rings start over.
constexpr size_t kVertexRingBytes = 4u << 20;
// 4 MiB of vertex data and 1 MiB of index data.
constexpr size_t kIndexRingBytes = 1u << 20;

// Drawable pixels can differ from window units on high-DPI displays; each side is floored at 1.
void DrawableSize(SDL_Window* window, int* width, int* height) {
    SDL_GL_GetDrawableSize(window, width, height);
    *width = std::max(*width, 1);
    *height = std::max(*height, 1);
}

}  // namespace

GlDevice* GlDevice::Create(SDL_Window* window, const Caps& caps, const DisplayMode& desktop,
                           PresentParameters* parameters) {
    if (window == nullptr || parameters == nullptr) return nullptr;
    // These attributes must be set before the context is created to take effect.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) return nullptr;
    // epoxy reports the version as major × 10 + minor, so 33 means GL 3.3.
    if (SDL_GL_MakeCurrent(window, context) != 0 || epoxy_gl_version() < 33) {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    auto* device = new GlDevice(window, context, caps, desktop, *parameters);
    // DoReset may fill in zero back-buffer sizes from the drawable, so the size is set only after
    // it.
    if (!device->DoReset(parameters)) {
        delete device;
        return nullptr;
    }
    device->SetBackBufferSize(parameters->backBufferWidth, parameters->backBufferHeight);
    device->OnRenderTargetChanged();
    return device;
}

GlDevice::GlDevice(SDL_Window* window, void* context, const Caps& caps, const DisplayMode& desktop,
                   const PresentParameters& parameters)
    : Device(caps, desktop, parameters),
      window_(window),
      context_(context),
      programs_(std::make_unique<GlProgramCache>()) {
    // Core profile needs a vertex array bound to draw, so one stays bound for the device's life.
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    vertexRing_ = std::make_unique<GlStreamRing>(GL_ARRAY_BUFFER, kVertexRingBytes);
    indexRing_ = std::make_unique<GlStreamRing>(GL_ELEMENT_ARRAY_BUFFER, kIndexRingBytes);
    glGenSamplers(kMaxTextureStages, samplers_);
    // Rows of any width are packed without padding for both uploads and read-backs.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);  // flat shading takes a triangle's first vertex
    // clipControl_ is true on GL 4.5 or with the clip-control extension.
    clipControl_ = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    g_presenting = this;
}

GlDevice::~GlDevice() {
    // Every delete below acts on the current context, so this one is made current first.
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    UnbindAll();
    // Iterates over a copy, so the loop is unaffected if liveResources_ changes during it.
    for (Resource* r : std::vector<Resource*>(liveResources_.begin(), liveResources_.end())) {
        OnResourceDestroyed(r);
        r->DetachDevice();
    }
    glUseProgram(0);
    glBindVertexArray(0);
    for (GLuint unit = 0; unit < kMaxTextureStages; ++unit) glBindSampler(unit, 0);
    programs_.reset();
    glDeleteSamplers(kMaxTextureStages, samplers_);
    vertexRing_.reset();
    indexRing_.reset();
    glDeleteFramebuffers(1, &backFramebuffer_);
    glDeleteRenderbuffers(1, &backColor_);
    glDeleteRenderbuffers(1, &backDepth_);
    glDeleteVertexArrays(1, &vertexArray_);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (g_presenting == this) g_presenting = nullptr;
}

bool GlDevice::MakeBackBuffer(uint32_t width, uint32_t height, bool alpha, bool depth) {
    glDeleteFramebuffers(1, &backFramebuffer_);
    glDeleteRenderbuffers(1, &backColor_);
    glDeleteRenderbuffers(1, &backDepth_);
    // Deleting name 0 is ignored by GL, so the first call, before any buffers exist, deletes
    // nothing.
    backDepth_ = 0;
    glGenFramebuffers(1, &backFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
    glGenRenderbuffers(1, &backColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, backColor_);
    // Without alpha in the format, blending reads destination alpha as 1.
    glRenderbufferStorage(GL_RENDERBUFFER, alpha ? GL_RGBA8 : GL_RGB8, GLsizei(width), GLsizei(height));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, backColor_);
    // Depth storage is always allocated but attached only when asked for; render targets borrow it
    // in BindTarget.
    glGenRenderbuffers(1, &backDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, backDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, GLsizei(width), GLsizei(height));
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, backDepth_);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlDevice::ApplyPresentation(const PresentParameters& parameters) {
    // Fullscreen uses the desktop resolution; any interval other than immediate enables vsync.
    SDL_SetWindowFullscreen(window_, parameters.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_GL_SetSwapInterval(parameters.presentationInterval == present::IntervalImmediate ? 0 : 1);
}

bool GlDevice::DoReset(PresentParameters* parameters) {
    ApplyPresentation(*parameters);
    int width, height;
    DrawableSize(window_, &width, &height);
    if (parameters->backBufferWidth == 0) parameters->backBufferWidth = uint32_t(width);
    if (parameters->backBufferHeight == 0) parameters->backBufferHeight = uint32_t(height);
    rasterValid_ = arraysValid_ = false;
    // The window itself serves as the back buffer when nothing needs scaling and it has the depth
    // buffer asked for and alpha exactly when the format has it; otherwise an off-screen one is
    // scaled into it by Present. (The off-screen depth buffer also serves render targets drawn
    // with the back buffer's depth.)
    const bool alpha = parameters->backBufferFormat == Format::A8R8G8B8;
    // Alpha bits of the window's own back buffer, checked against the requested format below.
    const int alphaBits = WindowBits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE);
    // For example, a windowed 800x600 drawable with an 800x600 X8R8G8B8 buffer, no alpha bits and
    // enough depth draws directly; an A8R8G8B8 request on a window without alpha does not.
    direct_ =
        parameters->windowed && uint32_t(width) == parameters->backBufferWidth &&
        uint32_t(height) == parameters->backBufferHeight &&
        (!parameters->enableAutoDepthStencil || WindowBits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) >= 16) &&
        (alpha ? alphaBits >= 8 : alphaBits == 0);
    return MakeBackBuffer(parameters->backBufferWidth, parameters->backBufferHeight, alpha,
                          parameters->enableAutoDepthStencil);
}

int GlDevice::WindowBits(uint32_t attachment, uint32_t parameter) const {
    // Leaves framebuffer 0 bound; an attachment the query rejects reads as 0 bits.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, parameter, &bits);
    return glGetError() == GL_NO_ERROR ? bits : 0;
}

bool GlDevice::IsWindowMinimized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

// ---- Targets ----

uint32_t GlDevice::TargetFramebuffer(Texture* texture) {
    SyncTexture(texture);
    // operator[] inserts 0 for an unseen texture, so the first use creates the framebuffer and
    // later uses reuse it.
    GLuint& framebuffer = targetFramebuffers_[texture];
    if (framebuffer == 0) {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->gpuName, 0);
    }
    return framebuffer;
}

void GlDevice::BindTarget() {
    Surface* target = renderTargetSurface();
    if (target == nullptr) {
        glBindFramebuffer(GL_FRAMEBUFFER, direct_ ? 0 : backFramebuffer_);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer(target->texture()));
    // Attaches the shared depth buffer only while a depth surface is set, and name 0 detaches it.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              depthSurface() != nullptr ? backDepth_ : 0);
}

void GlDevice::OnRenderTargetChanged() {
    BindTarget();
    rasterValid_ = false;
}

// ---- Frame ----

Result GlDevice::DoClear(uint32_t rectCount, const Rect* rects, uint32_t flags, Color color, float z) {
    BindTarget();
    rasterValid_ = false;
    // Masks are opened because glClear honours the write masks that drawing may have narrowed.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // Colour is packed ARGB; for example, 0x80FF0000 clears to red 1, green 0, blue 0, alpha
    // 128/255.
    glClearColor(float((color >> 16) & 255) / 255.0f, float((color >> 8) & 255) / 255.0f, float(color & 255) / 255.0f,
                 float(color >> 24) / 255.0f);
    glClearDepth(z);
    const GLbitfield mask =
        ((flags & clear::Target) ? GL_COLOR_BUFFER_BIT : 0) | ((flags & clear::ZBuffer) ? GL_DEPTH_BUFFER_BIT : 0);
    const Viewport& v = state_.viewport;
    const Rect whole{int32_t(v.x), int32_t(v.y), int32_t(v.x + v.width), int32_t(v.y + v.height)};
    glEnable(GL_SCISSOR_TEST);
    // With no rects the whole viewport is cleared once; every rect is clipped to the viewport and
    // empty ones are skipped.
    for (uint32_t i = 0; i < std::max(rectCount, 1u); ++i) {
        Rect r = rectCount == 0 ? whole : rects[i];
        r.left = std::max(r.left, whole.left), r.top = std::max(r.top, whole.top);
        r.right = std::min(r.right, whole.right), r.bottom = std::min(r.bottom, whole.bottom);
        if (r.left >= r.right || r.top >= r.bottom) continue;
        // GL scissors from the bottom-left. For the back buffer, height 480 and bottom 100 give y
        // 380; texture targets keep r.top.
        const int32_t y = targetIsBackBuffer() ? int32_t(targetHeight()) - r.bottom : r.top;
        glScissor(r.left, y, r.right - r.left, r.bottom - r.top);
        glClear(mask);
    }
    glDisable(GL_SCISSOR_TEST);
    // Records that the texture's GPU copy is newer than its CPU copy.
    if (!targetIsBackBuffer()) gpuNewer_.insert(renderTargetSurface()->texture());
    return kOk;
}

Result GlDevice::DoPresent() {
    int width, height, windowWidth, windowHeight;
    DrawableSize(window_, &width, &height);
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const int bw = int(presentParameters().backBufferWidth), bh = int(presentParameters().backBufferHeight);
    const Rect r = FitBackBuffer(width, height, bw, bh);
    // The blit uses drawable pixels, while presentRect_ is in window units for mapping mouse
    // positions.
    presentRect_ = FitBackBuffer(windowWidth, windowHeight, bw, bh);
    if (direct_) {
        SDL_GL_SwapWindow(window_);
        return kOk;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer_);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Bars are cleared only when the picture leaves part of the drawable uncovered.
    if (r.left > 0 || r.top > 0 || r.right < width || r.bottom < height) {  // black bars beside the picture
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    const bool scaled = r.right - r.left != bw || r.bottom - r.top != bh;
    // The destination rows are flipped into GL's bottom-up order; filtering is linear only when
    // the size changes.
    glBlitFramebuffer(0, 0, bw, bh, r.left, height - r.bottom, r.right, height - r.top, GL_COLOR_BUFFER_BIT,
                      scaled ? GL_LINEAR : GL_NEAREST);
    SDL_GL_SwapWindow(window_);
    rasterValid_ = false;
    // Presenting rebound both framebuffers, so the current target is bound again.
    BindTarget();
    return kOk;
}

std::vector<uint32_t> GlDevice::ReadBackBuffer() {
    const uint32_t w = presentParameters().backBufferWidth, h = presentParameters().backBufferHeight;
    std::vector<uint32_t> rows(size_t(w) * h), out(size_t(w) * h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, direct_ ? 0 : backFramebuffer_);
    glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) out[y * w + x] = rows[(h - 1 - y) * w + x] | 0xFF000000u;
    BindTarget();
    return out;
}

// ---- Shaders ----

void GlDevice::OnVertexShaderCreated(uint32_t handle) {
    const VertexShader* shader = FindVertexShader(handle);
    // Translates the program once at creation and stores it under the shader's handle.
    shaderPrograms_[handle].translation = TranslateVsProgram(shader->program, shader->declaration);
}

void GlDevice::OnVertexShaderDeleted(uint32_t handle) {
    programs_->ForgetShader(handle);
    // Clears the cached last-drawn program so no draw compares against the forgotten one.
    drawnProgram_ = nullptr;
    shaderPrograms_.erase(handle);
    arraysValid_ = false;
}

// ---- Presentation mapping ----

void WindowToBackBuffer(int windowX, int windowY, int* backBufferX, int* backBufferY) {
    if (g_presenting == nullptr) {
        *backBufferX = windowX, *backBufferY = windowY;
        return;
    }
    const Rect r = g_presenting->presentRect();
    const PresentParameters& p = g_presenting->presentParameters();
    // For example, with 640x480 shown at {240, 0, 1680, 1080}, window x 960 maps to 720 × 640 /
    // 1440 = 320.
    const int w = std::max(r.right - r.left, 1), h = std::max(r.bottom - r.top, 1);
    // An empty rect means nothing has been presented yet, so positions pass through unchanged.
    if (r.right <= r.left) {  // nothing presented yet: the back buffer fills the window
        *backBufferX = windowX, *backBufferY = windowY;
        return;
    }
    *backBufferX = std::clamp(int((int64_t(windowX - r.left) * p.backBufferWidth) / w), 0, int(p.backBufferWidth) - 1);
    *backBufferY = std::clamp(int((int64_t(windowY - r.top) * p.backBufferHeight) / h), 0, int(p.backBufferHeight) - 1);
}

}  // namespace render
