// The render device against hand-written OpenGL on the same scene (200 lit, textured, fogged
// spheres of 500 triangles and 2000 screen quads at 800x600), and the program cache's hit rate
// over 1000 frames. Goal: the device reaches at least 0.8 of the plain GL frame rate, and no
// program is compiled after frame 2.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

#include "platform/render/gl_adapter.h"
#include "platform/render/gl_device.h"
#include "tests/render/scene_geometry.h"

namespace render::test {
namespace {

// The draw loops run kQuads / kQuadsPerBatch = 31 batches of 64 quads, each batch 256 vertices and
// 384 indices.
constexpr int kMeshes = 200;
constexpr int kQuads = 2000;
constexpr int kQuadsPerBatch = 64;

// Byte layout: x, y, z, rhw at 0, colour at 16, u, v at 20, 28 bytes in all; the plain GL
// attribute offsets and the device's screen-vertex format both depend on it.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

// Writes the frame's quads: a grid of 16x16-pixel quads with a colour that changes per frame.
void WriteQuads(ScreenVertex* v, uint16_t* indices, int frame) {
    for (int q = 0; q < kQuads; ++q) {
        // 50 quads per row, 16 pixels apart across and 15 down, give 40 rows; the last row starts
        // at y = 584.5, inside 600. The -0.5 shifts corners by half a pixel, as pre-transformed
        // screen vertices do.
        const float x = float((q % 50) * 16) - 0.5f, y = float((q / 50) * 15) - 0.5f;
        // Alpha is 0x80, about half, for blending; the RGB part changes with both quad and frame,
        // so the vertex data differ every frame and must be uploaded again. Quad 1 of frame 0 gets
        // 0x80000025.
        const uint32_t color = 0x80000000u | uint32_t((q * 37 + frame) & 0xFFFFFF);
        // z and rhw are both 0.1; the quad shader divides by rhw and multiplies back, so after the
        // perspective divide the depth is 0.1.
        v[4 * q + 0] = {x, y, 0.1f, 0.1f, color, 0, 0};
        v[4 * q + 1] = {x + 12, y, 0.1f, 0.1f, color, 1, 0};
        v[4 * q + 2] = {x + 12, y + 12, 0.1f, 0.1f, color, 1, 1};
        v[4 * q + 3] = {x, y + 12, 0.1f, 0.1f, color, 0, 1};
        // Indices restart with every batch: b cycles 0, 4, ..., 252, so quad 65 gets b = 260 % 256
        // = 4. The batch's base vertex adds batch * 256 at draw time.
        const uint16_t b = uint16_t((4 * q) % (4 * kQuadsPerBatch));
        const uint16_t i[6] = {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)};
        // A null index pointer writes only the vertices.
        if (indices != nullptr) std::memcpy(indices + 6 * q, i, sizeof i);
    }
}

Matrix MeshWorld(int i) {
    // Twenty meshes per row across 10 rows; x runs from -10.5 to 10.4, and z from 14 to 20 cycles
    // with i % 7, inside the fog range 10..30.
    return Translation(float(i % 20) * 1.1f - 10.5f, float(i / 20) * 1.1f - 5.0f, 14.0f + float(i % 7), 0.5f);
}

// A hidden GL window on SDL's offscreen driver, unless SDL_VIDEODRIVER is already set; SDL_Quit in
// the destructor ends SDL, so each benchmark creates one Window before its scene and destroys it
// after.
class Window {
public:
    Window(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    }
    ~Window() {
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    SDL_Window* window;
};

// ---- Through the device ----

class DeviceScene {
public:
    DeviceScene(SDL_Window* window, int width, int height) {
        adapter_ = CreateGlAdapter();
        PresentParameters p{};
        p.backBufferWidth = uint32_t(width), p.backBufferHeight = uint32_t(height);
        p.backBufferFormat = Format::X8R8G8B8, p.windowed = true, p.swapEffect = SwapEffect::Discard;
        p.enableAutoDepthStencil = true, p.autoDepthStencilFormat = Format::D16;
        // Immediate presentation, so Present does not wait for vertical sync, the same as swap
        // interval 0 in the plain GL scene.
        p.presentationInterval = present::IntervalImmediate;
        Device* created = nullptr;
        adapter_->CreateDevice(0, DeviceType::Hal, window, create::MixedVertexProcessing, &p, &created);
        // GlDevice is needed for programStats in the cache benchmark.
        device = static_cast<GlDevice*>(created);
        const MeshData sphere = MakeSphere(10, 25);
        vertexCount_ = uint32_t(sphere.vertices.size());
        triangles_ = uint32_t(sphere.indices.size() / 3);
        // Index bytes are count * 2 because indices are 16-bit.
        Fill(&meshVertices_, &meshIndices_, sphere.vertices.data(),
             uint32_t(sphere.vertices.size() * sizeof(MeshVertex)), sphere.indices.data(),
             uint32_t(sphere.indices.size() * 2), fvf::kMeshVertex);
        // The quad buffers are rewritten each frame through Lock and so live in system memory; the
        // sphere's buffers are managed and filled once.
        device->CreateVertexBuffer(kQuads * 4 * sizeof(ScreenVertex), usage::WriteOnly, fvf::kScreenVertex,
                                   Pool::SystemMem, &quadVertices_);
        device->CreateIndexBuffer(kQuads * 6 * 2, usage::WriteOnly, Format::Index16, Pool::SystemMem, &quadIndices_);
        texture_ = MakeChecker(device, 64, 0xFFE0E0E0u, 0xFF406080u);
        SetStates();
    }
    ~DeviceScene() {
        // Textures, stream and indices are unbound first, then the resources are released, then
        // the device, and the adapter last.
        device->SetTexture(0, nullptr);
        device->SetStreamSource(0, nullptr, 0);
        device->SetIndices(nullptr, 0);
        for (Resource* r : {static_cast<Resource*>(meshVertices_), static_cast<Resource*>(meshIndices_),
                            static_cast<Resource*>(quadVertices_), static_cast<Resource*>(quadIndices_),
                            static_cast<Resource*>(texture_)})
            r->Release();
        device->Release();
        adapter_->Release();
    }

    void Frame(int frame) {
        device->BeginScene();
        device->Clear(0, nullptr, clear::Target | clear::ZBuffer, 0xFF8090A0u, 1.0f, 0);
        // The quad pass below turns lighting, fog and depth off and blending on, so the mesh pass
        // must set them again each frame.
        device->SetRenderState(RenderState::Lighting, 1);
        device->SetRenderState(RenderState::FogEnable, 1);
        device->SetRenderState(RenderState::ZEnable, 1);
        device->SetRenderState(RenderState::AlphaBlendEnable, 0);
        device->SetVertexShader(fvf::kMeshVertex);
        device->SetStreamSource(0, meshVertices_, sizeof(MeshVertex));
        device->SetIndices(meshIndices_, 0);
        for (int i = 0; i < kMeshes; ++i) {
            const Matrix world = MeshWorld(i);
            device->SetTransform(TransformType::World, &world);
            device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, vertexCount_, 0, triangles_);
        }
        uint8_t* v = nullptr;
        uint8_t* ix = nullptr;
        // Both quad buffers are locked and all 2,000 quads written before any quad is drawn.
        quadVertices_->Lock(0, 0, &v, 0);
        quadIndices_->Lock(0, 0, &ix, 0);
        WriteQuads(reinterpret_cast<ScreenVertex*>(v), reinterpret_cast<uint16_t*>(ix), frame);
        quadVertices_->Unlock();
        quadIndices_->Unlock();
        device->SetRenderState(RenderState::Lighting, 0);
        device->SetRenderState(RenderState::FogEnable, 0);
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        device->SetVertexShader(fvf::kScreenVertex);
        device->SetStreamSource(0, quadVertices_, sizeof(ScreenVertex));
        for (int batch = 0; batch < kQuads / kQuadsPerBatch; ++batch) {
            // The second argument is the base vertex, batch * 256, which the batch-relative
            // indices are added to; the start index batch * 384 picks the batch's 128 triangles.
            device->SetIndices(quadIndices_, uint32_t(batch * kQuadsPerBatch * 4));
            device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, kQuadsPerBatch * 4,
                                         uint32_t(batch * kQuadsPerBatch * 6), kQuadsPerBatch * 2);
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }

    GlDevice* device = nullptr;

private:
    // Creates a managed vertex buffer of format code and a 16-bit index buffer, and copies the
    // given bytes into each under a lock.
    void Fill(VertexBuffer** vb, IndexBuffer** ib, const void* vertices, uint32_t vbBytes, const void* indices,
              uint32_t ibBytes, uint32_t code) {
        device->CreateVertexBuffer(vbBytes, usage::WriteOnly, code, Pool::Managed, vb);
        device->CreateIndexBuffer(ibBytes, usage::WriteOnly, Format::Index16, Pool::Managed, ib);
        uint8_t* data = nullptr;
        (*vb)->Lock(0, 0, &data, 0);
        std::memcpy(data, vertices, vbBytes);
        (*vb)->Unlock();
        (*ib)->Lock(0, 0, &data, 0);
        std::memcpy(data, indices, ibBytes);
        (*ib)->Unlock();
    }

    void SetStates() {
        // The same projection as the plain GL scene; the view transform is left at its default.
        const Matrix projection = PerspectiveFov(1.0f, 4.0f / 3.0f, 0.5f, 100.0f);
        device->SetTransform(TransformType::Projection, &projection);
        // 0x30 / 255 is about 0.19, the ambient term the GL mesh shader adds to its lighting.
        device->SetRenderState(RenderState::Ambient, 0xFF303030u);
        // 0x80, 0x90 and 0xA0 give 0.50, 0.56 and 0.63, the fog colour and clear colour of the
        // plain GL scene.
        device->SetRenderState(RenderState::FogColor, 0xFF8090A0u);
        device->SetRenderState(RenderState::FogVertexMode, fog::Linear);
        // Linear fog from 10 to 30 matches the GL shader's (30 - z) / 20.
        device->SetRenderState(RenderState::FogStart, FloatBits(10.0f));
        device->SetRenderState(RenderState::FogEnd, FloatBits(30.0f));
        // The same blend as glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) in the plain scene.
        device->SetRenderState(RenderState::SrcBlend, blend::SrcAlpha);
        device->SetRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
        Material m{};
        m.diffuse = m.ambient = {1, 1, 1, 1};
        device->SetMaterial(&m);
        Light sun{};
        sun.type = LightType::Directional;
        sun.diffuse = {1, 1, 1, 1};
        // The same direction as uLightDirection in the plain scene.
        sun.direction = {0.5f, -0.7f, 0.6f};
        device->SetLight(0, &sun);
        device->LightEnable(0, true);
        device->SetTexture(0, texture_);
        // Linear min, mag and mip filters match GL_LINEAR_MIPMAP_LINEAR with GL_LINEAR.
        device->SetTextureStageState(0, StageState::MinFilter, texf::Linear);
        device->SetTextureStageState(0, StageState::MagFilter, texf::Linear);
        device->SetTextureStageState(0, StageState::MipFilter, texf::Linear);
    }

    Adapter* adapter_ = nullptr;
    VertexBuffer* meshVertices_ = nullptr;
    IndexBuffer* meshIndices_ = nullptr;
    VertexBuffer* quadVertices_ = nullptr;
    IndexBuffer* quadIndices_ = nullptr;
    Texture* texture_ = nullptr;
    uint32_t vertexCount_ = 0, triangles_ = 0;
};

// ---- Hand-written GL: the same work with two fixed programs ----

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 4) in vec2 aTex;
uniform mat4 uWorld, uViewProjection;
uniform vec3 uLightDirection;
out vec4 vColor; out vec2 vTex; out float vFog;
void main() {
    vec4 world = uWorld * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vec3 n = normalize(mat3(uWorld) * aNormal);
    vColor = vec4(aColor.rgb * (vec3(0.19) + max(dot(n, -uLightDirection), 0.0)), aColor.a);
    vTex = aTex;
    vFog = clamp((30.0 - world.z) / 20.0, 0.0, 1.0);
})";
// Texture times clamped lit colour, then fogged: vFog 1 keeps the colour, 0 gives the fog colour;
// at z = 20, vFog = 0.5.
const char* kMeshFragment = R"(#version 330 core
in vec4 vColor; in vec2 vTex; in float vFog;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vTex) * clamp(vColor, 0.0, 1.0);
    fragColor = vec4(mix(vec3(0.5, 0.56, 0.63), c.rgb, vFog), c.a);
})";
// Maps pixels to clip space: x / width * 2 - 1, y flipped. Multiplying by w = 1 / rhw undoes the
// later divide, so x = 399.5 lands near -0.00125.
const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 4) in vec2 aTex;
uniform vec2 uScreen;
out vec4 vColor; out vec2 vTex;
void main() {
    float w = 1.0 / aPosition.w;
    gl_Position = vec4((aPosition.x / uScreen.x * 2.0 - 1.0) * w, (1.0 - aPosition.y / uScreen.y * 2.0) * w,
                       aPosition.z * w, w);
    vColor = aColor; vTex = aTex;
})";
// The vertex alpha, about 0.5, reaches the blend through this product.
const char* kQuadFragment = R"(#version 330 core
in vec4 vColor; in vec2 vTex;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vTex) * vColor; })";

// Shaders are deleted once attached; GL keeps them until the program is deleted.
GLuint Program(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

// Makes its own 3.3 core context on the window, so the Window must exist first.
class PlainGlScene {
public:
    PlainGlScene(SDL_Window* window, int width, int height) : window_(window), width_(width), height_(height) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        context_ = SDL_GL_CreateContext(window);
        SDL_GL_SetSwapInterval(0);
        mesh_ = Program(kMeshVertex, kMeshFragment);
        quad_ = Program(kQuadVertex, kQuadFragment);
        const MeshData sphere = MakeSphere(10, 25);
        indexCount_ = GLsizei(sphere.indices.size());
        // Array 0 with buffers 0 and 1 holds the sphere, array 1 with buffers 2 and 3 the quads;
        // the element buffer binding is stored in the vertex array bound at the time.
        glGenVertexArrays(2, arrays_);
        glGenBuffers(4, buffers_);
        glBindVertexArray(arrays_[0]);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sphere.vertices.size() * sizeof(MeshVertex)), sphere.vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sphere.indices.size() * 2), sphere.indices.data(),
                     GL_STATIC_DRAW);
        Attribute(0, 3, GL_FLOAT, false, sizeof(MeshVertex), 0);
        Attribute(1, 3, GL_FLOAT, false, sizeof(MeshVertex), 12);
        // GL_BGRA as size reads the packed colour as normalised bytes in B, G, R, A order. The
        // offsets 0, 12, 24 and 28 must match MeshVertex.
        Attribute(2, GL_BGRA, GL_UNSIGNED_BYTE, true, sizeof(MeshVertex), 24);
        Attribute(4, 2, GL_FLOAT, false, sizeof(MeshVertex), 28);
        glBindVertexArray(arrays_[1]);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[2]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[3]);
        Attribute(0, 4, GL_FLOAT, false, sizeof(ScreenVertex), 0);
        Attribute(2, GL_BGRA, GL_UNSIGNED_BYTE, true, sizeof(ScreenVertex), 16);
        Attribute(4, 2, GL_FLOAT, false, sizeof(ScreenVertex), 20);
        std::vector<uint32_t> checker(64 * 64);
        // 8 x 8-pixel squares: (i % 64) / 8 is the column cell and i / 512 the row cell, and their
        // parity picks the colour. Pixel 8 is cell (1, 0) and so light. Same size and colours as
        // MakeChecker.
        for (int i = 0; i < 64 * 64; ++i) checker[i] = (((i % 64) / 8 + (i / 512)) & 1) ? 0xFFE0E0E0u : 0xFF406080u;
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // Each 0xAARRGGBB value lies in memory as bytes B, G, R, A on a little-endian machine,
        // hence GL_BGRA.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_BYTE, checker.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glEnable(GL_CULL_FACE);
        // Clockwise front faces and a 0..1 depth range let the device's winding and PerspectiveFov
        // matrix be used unchanged.
        glFrontFace(GL_CW);
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // CPU-side quad arrays are sized once and refilled every frame.
        vertices_.resize(kQuads * 4);
        indices_.resize(kQuads * 6);
    }
    ~PlainGlScene() {
        glDeleteTextures(1, &texture_);
        glDeleteBuffers(4, buffers_);
        glDeleteVertexArrays(2, arrays_);
        glDeleteProgram(mesh_);
        glDeleteProgram(quad_);
        SDL_GL_DeleteContext(context_);
    }

    void Frame(int frame) {
        glViewport(0, 0, width_, height_);
        glClearColor(0.5f, 0.56f, 0.63f, 1.0f);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(mesh_);
        const Matrix projection = PerspectiveFov(1.0f, 4.0f / 3.0f, 0.5f, 100.0f);
        // A row-major matrix for row vectors, uploaded untransposed, is read by GLSL as
        // column-major, so M * v computes what the device's v * M does.
        glUniformMatrix4fv(glGetUniformLocation(mesh_, "uViewProjection"), 1, GL_FALSE, &projection.m[0][0]);
        glUniform3f(glGetUniformLocation(mesh_, "uLightDirection"), 0.5f, -0.7f, 0.6f);
        const GLint world = glGetUniformLocation(mesh_, "uWorld");
        glBindVertexArray(arrays_[0]);
        for (int i = 0; i < kMeshes; ++i) {
            const Matrix m = MeshWorld(i);
            glUniformMatrix4fv(world, 1, GL_FALSE, &m.m[0][0]);
            glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
        }
        WriteQuads(vertices_.data(), indices_.data(), frame);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glUseProgram(quad_);
        glUniform2f(glGetUniformLocation(quad_, "uScreen"), float(width_), float(height_));
        glBindVertexArray(arrays_[1]);
        // GL_ARRAY_BUFFER is not vertex-array state: this upload goes to buffers_[2] only because
        // the constructor bound it last. The element upload goes to buffers_[3] through array 1.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(ScreenVertex)), vertices_.data(),
                     GL_DYNAMIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * 2), indices_.data(), GL_DYNAMIC_DRAW);
        // Batch b starts at byte b * 64 * 6 * 2 = 768 * b of the index buffer, with base vertex
        // 256 * b.
        for (int batch = 0; batch < kQuads / kQuadsPerBatch; ++batch)
            glDrawElementsBaseVertex(GL_TRIANGLES, kQuadsPerBatch * 6, GL_UNSIGNED_SHORT,
                                     reinterpret_cast<const void*>(uintptr_t(batch * kQuadsPerBatch * 12)),
                                     batch * kQuadsPerBatch * 4);
        SDL_GL_SwapWindow(window_);
    }

private:
    static void Attribute(GLuint location, GLint size, GLenum type, bool normalized, GLsizei stride, uintptr_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    }

    SDL_Window* window_;
    int width_, height_;
    SDL_GLContext context_ = nullptr;
    GLuint mesh_ = 0, quad_ = 0, texture_ = 0, arrays_[2] = {}, buffers_[4] = {};
    GLsizei indexCount_ = 0;
    std::vector<ScreenVertex> vertices_;
    std::vector<uint16_t> indices_;
};

// Frames of 800x600 through one of the two scenes; each frame waits until drawn.
template <typename Scene>
void BM_Scene(benchmark::State& state) {
    // The window is declared before the scene, so the scene is destroyed first.
    Window window(800, 600);
    Scene scene(window.window, 800, 600);
    int frame = 0;
    for (auto _ : state) {
        scene.Frame(frame++);
        // Each iteration includes waiting until the GPU has finished the frame.
        glFinish();
    }
    // kIsRate divides the frame count by the measured time; with UseRealTime that is frames per
    // wall-clock second.
    state.counters["fps"] = benchmark::Counter(double(frame), benchmark::Counter::kIsRate);
}
// Name gives the two template instances different report names.
BENCHMARK_TEMPLATE(BM_Scene, DeviceScene)->Name("BM_SceneThroughDevice")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Scene, PlainGlScene)
    ->Name("BM_SceneThroughPlainGl")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 1000 frames of the scene (at a small size: the cache depends on state, not pixels): share of
// draws that found their program, and programs compiled after frame 2.
void BM_ProgramCacheOver1000Frames(benchmark::State& state) {
    Window window(64, 48);
    for (auto _ : state) {
        // A new scene per iteration starts the program cache empty.
        DeviceScene scene(window.window, 64, 48);
        uint64_t compilesAfterWarmUp = 0;
        for (int frame = 0; frame < 1000; ++frame) {
            // Taken before frame 2 runs, so compiles in frames 0 and 1 count as warm-up.
            if (frame == 2) compilesAfterWarmUp = scene.device->programStats().compiles;
            scene.Frame(frame);
        }
        const ProgramStats& stats = scene.device->programStats();
        // Each lookup that compiled counts as a miss: 4 compiles among 231,000 lookups give about
        // 0.99998.
        state.counters["hit_rate"] = 1.0 - double(stats.compiles) / double(stats.lookups);
        state.counters["compiles_after_frame_2"] = double(stats.compiles - compilesAfterWarmUp);
        state.counters["draws"] = double(stats.lookups);
    }
}
BENCHMARK(BM_ProgramCacheOver1000Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace render::test
