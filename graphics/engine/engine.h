#pragma once
#include <cstdint>
#include <memory>

#include "graphics/engine/engine_interface.h"
#include "graphics/engine/material.h"
#include "graphics/engine/sprite_queue.h"
#include "graphics/engine/texture.h"
#include "graphics/engine/vertex_buffer.h"
#include "graphics/engine/vertex_shader.h"
#include "platform/render/types.h"

namespace render {
class Adapter;
class Device;
}  // namespace render

class cTavik_RENDER_PATTERN;
class cTavik_RENDER_QUEUE;
class cTavik_MESH;
class cTavik_MESH_INSTANCE;
class cTavik_ANIMATED_MESH;
class cTavik_ANIMATED_MESH_INSTANCE;
class cTavik_PARTICLE_SYSTEM;
class cTavik_PARTICLE_EMITTER;
struct sTavik_MESH_PLACEMENT;
struct sTavik_PARTICLE_POOL;

constexpr int MESH_TABLE_SIZE = 2048;
constexpr int ANIMATED_MESH_TABLE_SIZE = 128;
constexpr int PARTICLE_SYSTEM_TABLE_SIZE = 256;
constexpr int LIGHT_TABLE_SIZE = 32;
constexpr int CAMERA_TABLE_SIZE = 16;
constexpr int WATER_TABLE_SIZE = 100;
constexpr int SINE_TABLE_SIZE = 1024;
constexpr int TEXTURE_DIRECTORY_LENGTH = 128;  // characters including the separator and terminator
constexpr int DISPLAY_MODE_LIST_SIZE = 512;
constexpr int RENDER_QUEUE_BUCKETS = 512;
constexpr int RENDER_QUEUE_ENTRIES = 30000;

// Index of the mode a full-screen device takes: among the modes of width x height in the format of
// the bit depth (R5G6B5 for 16, X8R8G8B8 for 32; none for other depths) the one whose refresh rate
// is nearest 85 Hz, the later one on a tie. -1 when none matches.
int ChooseDisplayMode(const render::DisplayMode* modes, int count, int width, int height, int bitsPerPixel);

// The graphics engine: one per process. It owns the render device and every graphics resource in
// fixed-capacity tables and draws a frame in BeginFrame, RenderScene and EndFrame.
//
// The data members are public: they are the engine's state that its own object classes (patterns,
// scene objects, buffers, shaders, meshes, particles, the render queue) read and write through Get().
class cTavik_ENGINE : public cTavik_ENGINE_INTERFACE {
public:
    // The engine; null before Create and after its destruction.
    static cTavik_ENGINE* Get();
    // A new engine on the window; null when one exists already or the device cannot be made.
    static cTavik_ENGINE* Create(platform::WindowHandle window, platform::InstanceHandle instance, bool fullscreen,
                                 int width, int height, int bitsPerPixel, bool vsync);
    // The bump-map texture format the device offers; Unknown until a device offers one.
    static inline render::Format bumpMapFormat = render::Format::Unknown;

    ~cTavik_ENGINE() override;

    // ---- Interface (slot order) ----
    void BeginFrame() override;
    void RenderScene() override;
    void EndFrame() override;
    void ReservedFrameOp(int) override {}
    bool SetRenderTarget(int texture) override;
    void EnablePresent(bool on) override { presentEnabled = on; }
    platform::InstanceHandle GetInstance() override;
    platform::WindowHandle GetWindow() override { return window; }
    void SetClearColor(uint32_t color) override { clearColor = color; }
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    void QueueScreenQuadUV(int material, float x, float y, float width, float height, uint32_t color, float u0,
                           float v0, float u1, float v1) override;
    void QueueScreenQuad(int material, float x, float y, float width, float height, uint32_t color) override;
    void QueueBillboardUV(int material, const cLomar_VECTOR3* position, float width, float height, uint32_t color,
                          float u0, float v0, float u1, float v1) override;
    void QueueBillboard(int material, const cLomar_VECTOR3* position, float width, float height,
                        uint32_t color) override;
    void QueueSquareBillboardUV(int material, const cLomar_VECTOR3* position, float size, uint32_t color, float u0,
                                float v0, float u1, float v1) override;
    void QueueSquareBillboard(int material, const cLomar_VECTOR3* position, float size, uint32_t color) override;
    void ClearBillboards() override { billboardCount = 0; }
    void SetFog(uint32_t color, float start, float end) override;
    void EnableFog(bool on) override { fogEnabled = on; }
    bool IsFogEnabled() override { return fogEnabled; }
    void SetDistanceMaterial(int material, float ratio) override;
    float GetFrameTime() override { return frameTime; }
    float GetAnimationStep() override { return animationStep; }
    void Pause() override { paused = true; }
    void Resume() override;
    uint32_t GetTriangleCount() override { return triangleCount; }
    uint32_t GetObjectCount() override { return objectCount; }
    uint32_t GetMaterialChangeCount() override { return materialChangeCount; }
    uint32_t GetVertexCount() override { return vertexCount; }
    uint32_t GetMaterialCount() override { return materialCount; }
    uint32_t GetTextureCount() override { return textureCount; }
    uint32_t GetAvailableTextureMemory() override;
    void GetStatistic(int n, float* current, float* maximum) override;
    void SetTextureDirectory(const char* directory) override;
    int CreateMaterial(int pattern, const char names[4][128]) override;
    int CreateMaterialFromTexture(int defaultPattern, int texture) override;
    int CreateDefaultMaterial(int defaultPattern, const char names[4][128]) override;
    bool IsTextureFormatSupported(int formatIndex) override;
    bool DeleteMaterial(int material) override;
    void RestoreTextures() override;
    int CreateTexture(int width, int height, int formatIndex, const char* name, uint32_t flags) override;
    int LoadTexture(const char* name, uint32_t flags) override;
    bool LockTexture(int texture, sTavik_TEXTURE_LOCK* lock) override;
    bool UnlockTexture() override;
    bool CopyTexture(int destination, int source) override;
    void ReleaseTexture(int texture) override;
    void ReservedTextureOp(int, float, int) override {}
    cTavik_VERTEX_SHADER* CreateVertexShader(const uint32_t* declaration, const char* source) override;
    cTavik_VERTEX_BUFFER* CreateVertexBuffer(uint32_t vertexCount, uint32_t indexCount, uint32_t flags) override;
    cTavik_TERRAIN* LoadTerrain(const char* file) override;
    cTavik_TERRAIN* CreateTerrain(sTavik_TERRAIN_PARAMS* params) override;
    int ReservedQueryA(int) override { return 0; }
    int ReservedQueryB(int) override { return 0; }
    cTavik_SKY* CreateSky(float domeScale, float domeHeight, const char* firstTexture,
                          const char* layerTexture) override;
    cTavik_MESH* LoadMesh(const char* name, int option) override;
    cTavik_MESH* CreateMesh(uint32_t vertexCount, uint32_t indexCount, int material, bool systemMemory) override;
    cTavik_MESH* CloneMesh(cTavik_MESH* source, int option) override;
    void SetMeshScale(float scale) override;
    void ClearMeshPlacements() override;
    bool AddMeshPlacement(cTavik_MESH* mesh, const cLomar_VECTOR3* position, const cLomar_VECTOR3* rotation,
                          float scale) override;
    cTavik_MESH* BuildMergedMesh(int option) override;
    cTavik_WATER* CreateWater(const char* descriptionFile) override;
    cTavik_CAMERA* CreateCamera() override;
    void SetCamera(cTavik_CAMERA* camera) override;
    cTavik_CAMERA* GetCamera() override { return activeCamera; }
    cTavik_LIGHT* CreateLight(int type, uint32_t color) override;
    cTavik_ANIMATED_MESH* LoadAnimatedMesh(const char* name) override;
    cTavik_PARTICLE_SYSTEM* LoadParticleSystem(const char* file) override;
    cTavik_PARTICLE_SYSTEM* CloneParticleSystem(const sTavik_PARTICLE_DESC* desc) override;
    void DeleteParticleSystems() override;
    void DeleteParticleEmitters() override;
    void DeleteParticleEffects() override;
    float FastSin(float radians) override;
    float FastCos(float radians) override;

    // ---- Used by the engine's own object classes ----
    render::Device* GetDevice() const { return device; }
    void SetStatistic(int n, float value);
    // Applies the material's pattern unless it is current; null for -1 or a free entry (no
    // material: texture stages disabled). Counts a material switch when it applies.
    cTavik_RENDER_PATTERN* ApplyMaterial(int material);
    cTavik_RENDER_PATTERN* CreatePattern(const char* name, uint32_t stageCount, uint32_t blendMode);
    // Compacting removals, called by the destructors of the table's objects.
    void RemoveVertexBuffer(int index);
    void RemoveMesh(int index);
    void RemoveAnimatedMesh(int index);
    void RemoveParticleSystem(int index);
    void RemoveLight(int index);
    void RemoveCamera(int index);
    void RemoveVertexShader(cTavik_VERTEX_SHADER* shader);
    void RemoveWater(cTavik_WATER* water);
    void DeleteWaters();  // every water object, slot by slot
    // Name helpers (8-bit, `\` separators). name holds at least `capacity` bytes.
    static void StripExtension(char* name);
    static void ReplaceExtension(char* name, const char* extension, size_t capacity);
    // At most capacity - 1 characters of text (null: none), always terminated.
    static void CopyName(char* to, size_t capacity, const char* text);
    // The source of the frame clock, seconds; the process timer unless a test sets another.
    double (*clock)() = nullptr;

    // ---- Internal operations of the engine's parts ----
    bool Init(bool fullscreen, int width, int height, int bitsPerPixel, bool vsync);
    bool InitResources();
    void ReleaseResources();
    double Now() const;
    // Device (creation, default states, loss).
    bool CreateDevice(bool windowed, int bitsPerPixel, bool vsync);
    bool ReleaseDevice();
    void SetDefaultRenderStates();
    void HandleDeviceLost();
    // Textures and materials.
    int FindTexture(const char* name);
    bool LoadTextureFile(sTavik_TEXTURE_ENTRY* entry, const char* name);
    bool CreateTextureSurface(sTavik_TEXTURE_ENTRY* entry, int width, int height, int formatIndex);
    void ReleaseTextures();
    void CreateDefaultPatterns();
    int FindMaterial(int pattern, const char names[4][128]);
    bool LoadMaterialTextures(sTavik_MATERIAL_ENTRY* material);
    // Scene: lights, cameras, buffers.
    bool SetupLights();
    void BuildLightRamp();
    void DeleteCameras();
    void DeleteLights();
    void DeleteVertexBuffers();
    void DeleteVertexShaders();
    bool CreateBillboardBuffer();
    bool CreateScreenQuadBuffer();
    void ReleaseSpriteBuffers();
    void DrawBillboards();
    void DrawScreenQuads();
    void BuildSineTable();
    // Meshes, animated meshes and particle systems (engine_meshes.cpp, engine_particles.cpp).
    void InitMeshTables();         // empty mesh tables, mesh scale 1.0, no placements
    void QueueMeshInstances();     // static mesh instances into the render queue
    void DrawAnimatedMeshes();     // advance and draw every animated mesh's instances
    void DeleteMeshes();           // every animated mesh, then every static mesh
    void InitParticles();          // the particle pool and an empty system table
    void UpdateParticleSystems();  // last to first: update and draw
    void ReleaseParticles();       // every particle system, then the pool

    // ---- Frame counters, clock and switches ----
    uint32_t triangleCount = 0, objectCount = 0, materialChangeCount = 0, vertexCount = 0;
    double lastFrameStamp = 0.0;  // seconds of the frame clock
    float frameTime = 0.0f;       // seconds, at most 1
    float animationStep = 0.0f;   // seconds; 0 while paused
    bool paused = false;
    uint32_t fogColor = 0xFFFFFFFF;
    float fogStart = 0.0f, fogEnd = 1000.0f;  // world units; fog end also culls distant instances
    bool fogEnabled = true;
    char textureDirectory[TEXTURE_DIRECTORY_LENGTH] = {};
    cTavik_CAMERA* activeCamera = nullptr;
    float meshScale = 1.0f;
    sTavik_MESH_PLACEMENT* meshPlacements = nullptr;  // newest first; owned by the mesh code
    uint8_t lightRamp[256] = {};
    bool lightingOn = false;  // the device's LIGHTING as last set by drawing code
    render::Matrix worldIdentity = render::Matrix::Identity();

    // ---- Device ----
    platform::WindowHandle window = nullptr;
    render::Adapter* adapter = nullptr;
    render::Device* device = nullptr;
    render::PresentParameters presentParameters{};
    bool deviceLost = false;
    render::Caps caps{};
    render::Format displayFormat = render::Format::Unknown;

    // ---- Compacted object tables ----
    cTavik_VERTEX_BUFFER* vertexBuffers[VERTEX_BUFFER_TABLE_SIZE] = {};
    uint32_t vertexBufferCount = 0;
    cTavik_MESH* meshes[MESH_TABLE_SIZE] = {};
    uint32_t meshCount = 0;
    cTavik_ANIMATED_MESH* animatedMeshes[ANIMATED_MESH_TABLE_SIZE] = {};
    uint32_t animatedMeshCount = 0;
    cTavik_PARTICLE_SYSTEM* particleSystems[PARTICLE_SYSTEM_TABLE_SIZE] = {};
    uint32_t particleSystemCount = 0;
    sTavik_PARTICLE_POOL* particlePool = nullptr;  // owned by the particle code
    cTavik_LIGHT* lights[LIGHT_TABLE_SIZE] = {};
    uint32_t lightCount = 0;
    cTavik_CAMERA* cameras[CAMERA_TABLE_SIZE] = {};
    uint32_t cameraCount = 0;

    // ---- Sprite queues ----
    std::unique_ptr<sTavik_BILLBOARD[]> billboards;
    uint32_t billboardCount = 0;
    cTavik_VERTEX_BUFFER* billboardBuffer = nullptr;
    sTavik_SCREEN_QUAD screenQuads[SCREEN_QUAD_QUEUE_SIZE] = {};
    uint32_t screenQuadCount = 0;
    cTavik_VERTEX_BUFFER* screenQuadBuffer = nullptr;

    double sineTable[SINE_TABLE_SIZE] = {};
    cTavik_TERRAIN* terrain = nullptr;
    cTavik_SKY* sky = nullptr;
    int width = 0, height = 0;  // pixels
    uint32_t clearColor = 0;
    int renderTarget = -1;  // texture index; -1 the back buffer
    bool presentEnabled = true;

    // ---- Textures, patterns, materials ----
    std::unique_ptr<sTavik_TEXTURE_ENTRY[]> textures;
    uint32_t textureCount = 0;  // used length
    int lockedTexture = -1;
    cTavik_RENDER_PATTERN* patterns[PATTERN_TABLE_SIZE] = {};
    uint32_t patternCount = 0;
    int defaultPatterns[4] = {-1, -1, -1, -1};
    std::unique_ptr<sTavik_MATERIAL_ENTRY[]> materials;
    uint32_t materialCount = 0;  // used length
    int currentMaterial = -1;
    int distanceMaterial = -1;
    float distanceRatio = 0.0f;

    cTavik_VERTEX_SHADER* vertexShaders[VERTEX_SHADER_TABLE_SIZE] = {};
    uint32_t vertexShaderCount = 0;
    cTavik_WATER* waters[WATER_TABLE_SIZE] = {};
    float statistics[3] = {}, statisticMaxima[3] = {};
    cTavik_RENDER_QUEUE* renderQueue = nullptr;
};
