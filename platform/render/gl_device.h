#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/device.h"
#include "platform/render/gl_program_cache.h"
#include "platform/render/gl_stream_ring.h"
#include "platform/render/vs_translator.h"

struct SDL_Window;

// The OpenGL 3.3 core device. When the back buffer has the window's size it draws straight into
// the window; otherwise into an off-screen back buffer (colour and depth renderbuffers of the
// back buffer's size) that Present scales into the window, keeping its aspect. Render-target textures are drawn upside
// down (uClipFixup.z = -1) so that their rows stay in the device's top-down order; culling flips with them. Where
// the driver has clip control, the back buffer too is drawn with clip y negated, its clip origin at the upper
// left, so that the rasteriser breaks ties on every target as the device's top-left rule does (gl_draw.cpp).
namespace render {

class GlDevice final : public Device {
public:
    // Null when no GL 3.3 core context can be made on the window.
    static GlDevice* Create(SDL_Window* window, const Caps& caps, const DisplayMode& desktop,
                            PresentParameters* parameters);
    ~GlDevice() override;

    // The back buffer as ARGB words, top row first (tests and screenshots).
    std::vector<uint32_t> ReadBackBuffer();
    const ProgramStats& programStats() const { return programs_->stats(); }
    // Where the back buffer appears in the window, in window pixels (top-left origin).
    Rect presentRect() const { return presentRect_; }

    void OnResourceDestroyed(Resource* resource) override;
    void OnTextureLock(Texture* texture, uint32_t level) override;

protected:
    Result DoClear(uint32_t rectCount, const Rect* rects, uint32_t flags, Color color, float z) override;
    Result DoPresent() override;
    Result DoDraw(const DrawCall& call) override;
    bool DoReset(PresentParameters* parameters) override;
    bool IsWindowMinimized() const override;
    void OnVertexShaderCreated(uint32_t handle) override;
    void OnVertexShaderDeleted(uint32_t handle) override;
    void OnRenderTargetChanged() override;
    void OnCopyRects(Surface*, Surface*) override {}

private:
    GlDevice(SDL_Window* window, void* context, const Caps& caps, const DisplayMode& desktop,
             const PresentParameters& parameters);
    bool MakeBackBuffer(uint32_t width, uint32_t height, bool alpha, bool depth);
    int WindowBits(uint32_t attachment, uint32_t parameter) const;  // a size of the window's own framebuffer
    void ApplyPresentation(const PresentParameters& parameters);
    void BindTarget();
    uint32_t TargetFramebuffer(Texture* texture);

    // Drawing (gl_draw.cpp).
    GlProgram* SelectProgram(uint8_t textureKinds[kMaxTextureStages]);
    void UploadFixedUniforms(GlProgram* program);
    void UploadFragmentUniforms(GlProgram* program);
    void UploadShaderConstants(GlProgram* program);
    void ApplyRasterState();
    void ApplySamplers();
    bool SetupVertexArrays(const DrawCall& call);
    void SetupAttribute(int location, int size, uint32_t type, bool normalized, uint32_t stride, uintptr_t offset);
    void IssueDraw(const DrawCall& call);

    // Resources (gl_resources.cpp).
    uint32_t SyncBuffer(Resource* resource, uint32_t target, const uint8_t* data, uint32_t length);
    void SyncTexture(Texture* texture);
    void ReadTargetIntoTexture(Texture* texture);

    SDL_Window* window_;
    void* context_;
    uint32_t vertexArray_ = 0;
    uint32_t backFramebuffer_ = 0, backColor_ = 0, backDepth_ = 0;
    std::unique_ptr<GlStreamRing> vertexRing_, indexRing_;  // the data of user-pointer draws
    uint32_t userFirstVertex_ = 0;  // where the current user-pointer draw's vertices start in vertexRing_
    uint32_t samplers_[kMaxTextureStages] = {};
    uint32_t boundTextures_[kMaxTextureStages] = {};     // texture name bound on each unit
    uint32_t samplerParams_[kMaxTextureStages][6] = {};  // wrap s, t, mag, min, border, set
    std::unordered_map<Texture*, uint32_t> targetFramebuffers_;
    std::unordered_set<Texture*> gpuNewer_;     // render targets drawn since their last read back
    std::unique_ptr<GlProgramCache> programs_;  // reset before the context goes
    struct ShaderProgram {
        VsTranslation translation;
    };
    std::unordered_map<uint32_t, ShaderProgram> shaderPrograms_;
    uint32_t enabledAttributes_ = 0;  // bit per attribute location
    uint32_t currentProgram_ = 0;
    GlProgram* drawnProgram_ = nullptr;  // the program of the last draw, set up for state version drawnVersion_
    uint64_t drawnVersion_ = 0;
    struct ArraySetup {
        uint32_t shader = 0;
        uint32_t buffers[kMaxStreams] = {};
        uint32_t strides[kMaxStreams] = {};
        bool operator==(const ArraySetup&) const = default;
    };
    ArraySetup arrays_{};
    bool arraysValid_ = false;
    struct RasterState {
        uint32_t values[20] = {};
        bool operator==(const RasterState&) const = default;
    };
    RasterState raster_{};
    bool rasterValid_ = false;
    Rect presentRect_{};
    bool clipControl_ = false;  // glClipControl: depth 0..1, and the clip origin chosen per target
    bool direct_ = false;       // drawing straight into the window: no off-screen back buffer to scale
};

}  // namespace render
