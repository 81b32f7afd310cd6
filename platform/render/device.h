#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "platform/render/device_state.h"
#include "platform/render/resources.h"
#include "platform/render/types.h"
#include "platform/render/vs_declaration.h"
#include "platform/render/vs_program.h"

// The render device: the stand-in for the Direct3D 8 device. This base class validates every
// call, tracks the state and owns the vertex shader table and the resources' CPU copies; it draws
// nothing. GlDevice (gl_device.h) draws with OpenGL 3.3, NullDevice (null_device.h) records.
//
// Conventions kept from the device it replaces:
// - Matrices are row-major, points are row vectors, the camera space is left-handed.
// - Clip space z runs 0..w; pixel centres lie on integer screen coordinates; pre-transformed
//   (XyzRhw) vertices give screen pixels directly, (0, 0) the centre of the top-left pixel.
// - Front faces are clockwise on screen; the default cull mode cull::CCW removes the others.
// - Colours in vertices are ARGB words (bytes B, G, R, A in memory).
// - A stage without a texture whose colour (or alpha) operation reads the TEXTURE argument passes
//   the current colour (or alpha) on unchanged; on stage 0 that is the diffuse colour.
// - Fog on with no vertex fog mode (and always for pre-transformed vertices without table fog)
//   takes the factor from the specular colour's alpha (no specular: no fog). Vertex fog goes by
//   the absolute eye z; table fog by the eye depth under a perspective projection, else by the
//   device depth z. Linear fog with FogStart equal to FogEnd fogs everything per vertex, and per
//   pixel (table fog) what lies past the start. Flat shading takes the colours of each
//   triangle's first vertex.
// - Edges through pixel centres follow the top-left rule. Pre-transformed vertices are not
//   clipped by z while ZEnable is off.
// - Lighting, vertex fog, texture coordinate generation and texture transforms follow the fixed
//   pipeline of the original; 2-element coordinates enter a texture matrix as (u, v, 1, 0).
// - Every call returns kOk or an error code; a bad enum, format, index, range or handle gives
//   kErrInvalidCall and changes nothing.
// - While the device is lost (TestCooperativeLevel), drawing and Present do nothing and return
//   kOk / kErrDeviceLost as the original did; resources stay valid.
namespace render {

class Device {
public:
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    virtual ~Device();
    void Release() { delete this; }  // the device has one owner

    // ---- Frame ----
    // Null rects: the whole viewport (whatever rectCount says); rects with a count of 0: nothing.
    Result Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, Color color, float z, uint32_t stencil);
    Result BeginScene();  // kErrInvalidCall inside a scene
    Result EndScene();    // kErrInvalidCall outside a scene
    // Shows the back buffer (the arguments are accepted and ignored: the whole back buffer goes
    // to the whole window). kErrDeviceLost while lost.
    Result Present(const Rect* source, const Rect* dest, void* window, const void* dirtyRegion);
    // kOk; kErrDeviceLost while the window is minimised; kErrDeviceNotReset once it is back,
    // until Reset succeeds.
    Result TestCooperativeLevel();
    // New presentation parameters; every state returns to its default, bound resources are
    // unbound, resources and shaders stay. Fails (kErrDeviceLost) while still lost.
    Result Reset(PresentParameters* parameters);
    uint32_t GetAvailableTextureMem() const;  // bytes
    bool ShowCursor(bool show);               // the device's own cursor; returns the previous setting
    Result GetDisplayMode(DisplayMode* mode) const;
    Result GetDeviceCaps(Caps* caps) const;
    const PresentParameters& presentParameters() const { return present_; }

    // ---- Targets ----
    // color null: back to the back buffer and its depth buffer. Otherwise the back-buffer surface
    // (GetBackBuffer, GetRenderTarget) or a level of a texture created with usage::RenderTarget,
    // drawn with the device's depth surface `depth` (GetDepthStencilSurface), or with no depth
    // buffer when depth is null. The viewport becomes the whole target.
    Result SetRenderTarget(Surface* color, Surface* depth);
    Result GetRenderTarget(Surface** color);  // a new reference
    Result GetDepthStencilSurface(
        Surface** depth);  // the depth surface set: a new reference; kErrNotAvailable when none
    Result GetBackBuffer(uint32_t index, uint32_t type, Surface** backBuffer);
    Result SetViewport(const Viewport* viewport);
    Result GetViewport(Viewport* viewport) const;

    // ---- State ----
    Result SetTransform(TransformType type, const Matrix* matrix);
    Result GetTransform(TransformType type, Matrix* matrix) const;
    Result MultiplyTransform(TransformType type, const Matrix* matrix);  // current = matrix * current
    Result SetRenderState(RenderState state, uint32_t value);
    Result GetRenderState(RenderState state, uint32_t* value) const;
    Result SetTextureStageState(uint32_t stage, StageState state, uint32_t value);
    Result GetTextureStageState(uint32_t stage, StageState state, uint32_t* value) const;
    Result SetTexture(uint32_t stage, Texture* texture);   // null unbinds
    Result GetTexture(uint32_t stage, Texture** texture);  // a new reference, or null
    Result SetMaterial(const Material* material);
    Result GetMaterial(Material* material) const;
    Result SetLight(uint32_t index, const Light* light);
    Result GetLight(uint32_t index, Light* light) const;
    Result LightEnable(uint32_t index, bool enable);  // a light never set gets the default light
    Result GetLightEnable(uint32_t index, bool* enable) const;
    Result SetPaletteEntries(uint32_t palette, const PaletteEntry* entries);  // 256 entries
    Result SetCurrentTexturePalette(uint32_t palette);

    // ---- Geometry ----
    Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride);
    Result GetStreamSource(uint32_t stream, VertexBuffer** buffer, uint32_t* stride);
    Result SetIndices(IndexBuffer* indices, uint32_t baseVertexIndex);
    // A vertex format code (fvf::*) for the fixed-function pipeline, or a handle from
    // CreateVertexShader.
    Result SetVertexShader(uint32_t handle);
    Result GetVertexShader(uint32_t* handle) const;
    // declaration: tokens ending with kVsdEnd; function: assembled code tokens (vs_code.h), or
    // null for the fixed-function pipeline fed by the declaration (not supported: kErrInvalidCall).
    // Sizes are in tokens and bound what is read. The handle is odd, so it never equals a vertex
    // format code.
    Result CreateVertexShader(const uint32_t* declaration, uint32_t declarationTokens, const uint32_t* function,
                              uint32_t functionTokens, uint32_t* handle, uint32_t usage);
    Result DeleteVertexShader(uint32_t handle);
    Result SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count);  // count vec4 registers
    Result GetVertexShaderConstant(uint32_t reg, void* data, uint32_t count) const;

    Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    Result DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t numVertices, uint32_t startIndex,
                                uint32_t primitiveCount);
    // Stream 0 and the indices are unbound afterwards, as the original did.
    Result DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
    Result DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices, uint32_t primitiveCount,
                                  const void* indices, Format indexFormat, const void* vertices, uint32_t stride);

    // ---- Resources (each returned with one reference for the caller) ----
    // length in bytes; fvf may be 0 for shader streams.
    Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer);
    Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** buffer);
    // levels 0: the full chain down to 1x1. Formats: those CheckDeviceFormat accepts.
    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                         Texture** texture);
    // Copies rectangles of one texture level onto another of the same format (null rects: the
    // whole source at (0, 0)). Compressed formats copy whole blocks.
    Result CopyRects(Surface* source, const Rect* rects, uint32_t count, Surface* dest, const Point* points);

    // ---- Read by resources, backends and tests ----
    const DeviceState& state() const { return state_; }
    bool inScene() const { return inScene_; }
    bool IsShaderHandle(uint32_t handle) const { return (handle & 1u) != 0; }
    struct VertexShader {
        VsDeclaration declaration;
        VsProgram program;
        uint32_t usage = 0;
        bool live = false;
    };
    const VertexShader* FindVertexShader(uint32_t handle) const;  // null for a bad handle
    const std::vector<PaletteEntry>& palette(uint32_t index) const;
    uint32_t targetWidth() const { return targetWidth_; }
    uint32_t targetHeight() const { return targetHeight_; }
    bool targetIsBackBuffer() const { return renderTarget_ == nullptr; }
    Surface* renderTargetSurface() const { return renderTarget_; }  // null: the back buffer
    Surface* depthSurface() const { return depthTarget_; }          // null: drawing without depth

    // Hooks the resources call on their device.
    void OnResourceCreated(Resource* resource) { liveResources_.insert(resource); }
    virtual void OnResourceDestroyed(Resource* resource);
    virtual void OnTextureLock(Texture* texture, uint32_t level);  // before the CPU copy is read

protected:
    Device(const Caps& caps, const DisplayMode& desktop, const PresentParameters& parameters);

    // What a backend provides: the backend's part of each call, after the base has validated the
    // arguments and updated state(). Nothing is called while the device is lost. A backend that
    // mirrors resources elsewhere also overrides OnResourceDestroyed (calling the base) and
    // OnTextureLock, and uploads what `gpuDirty` / `Texture::Level::dirty` mark before drawing.
    virtual Result DoClear(uint32_t rectCount, const Rect* rects, uint32_t flags, Color color, float z) = 0;
    virtual Result DoPresent() = 0;
    virtual Result DoDraw(const DrawCall& call) = 0;
    // Remake the back buffer for new parameters; zero sizes become the window's client size.
    virtual bool DoReset(PresentParameters* parameters) = 0;
    virtual bool IsWindowMinimized() const = 0;
    virtual void OnVertexShaderCreated(uint32_t handle) = 0;  // compile now, not at first draw
    virtual void OnVertexShaderDeleted(uint32_t handle) = 0;
    virtual void OnRenderTargetChanged() = 0;
    virtual void OnCopyRects(Surface* source, Surface* dest) = 0;  // dest's CPU copy changed

    // Back-buffer size; set by the derived constructor when parameters gave 0 (the window's size).
    void SetBackBufferSize(uint32_t width, uint32_t height);
    // Drops every reference the state holds (textures, streams, indices, render target).
    void UnbindAll();
    // Changes whenever anything that shapes a draw's program or uniforms changes (not streams,
    // indices or resource contents), so a backend can keep what it set up for the last draw.
    uint64_t stateVersion() const { return stateVersion_; }
    std::unordered_set<Resource*> liveResources_;  // every resource still alive, for device teardown
    DeviceState state_;

private:
    Result ValidateDraw(const DrawCall& call, uint32_t* vertexSpan) const;
    Result SubmitDraw(const DrawCall& call);
    void MarkPaletteTexturesDirty();
    void MakeAutoDepth();  // the back buffer's depth surface, set as the depth target
    void Touch() { ++stateVersion_; }

    Caps caps_;
    DisplayMode desktop_;
    PresentParameters present_;
    uint32_t targetWidth_ = 0, targetHeight_ = 0;
    Surface* renderTarget_ = nullptr;  // reference held; null = back buffer
    Surface* depthTarget_ = nullptr;   // reference held; null = no depth buffer
    Surface* autoDepth_ = nullptr;     // the back buffer's depth buffer (reference held), when asked for
    bool inScene_ = false;
    bool lost_ = false;  // lost and not yet reset
    bool cursorShown_ = false;
    std::vector<VertexShader> shaders_;  // handle = index * 2 + 1
    std::vector<std::vector<PaletteEntry>> palettes_;
    uint64_t textureBytes_ = 0;  // bytes of live textures, for GetAvailableTextureMem
    uint64_t stateVersion_ = 0;
    mutable uint32_t sizedFormat_ = 0, formatSize_ = 0;  // the last vertex format validated and its size
};

}  // namespace render
