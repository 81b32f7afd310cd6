// The engine object: creation, start state, release and the operations on its own fields.
#include "graphics/engine/engine.h"

#include "environment/sky.h"
#include "environment/terrain.h"

#include <SDL.h>

#include <cstring>

#include "foundation/base/timer.h"
#include "graphics/engine/render_queue.h"
#include "platform/render/device.h"

namespace {
cTavik_ENGINE* g_engine = nullptr;
platform::InstanceHandle g_instance = nullptr;
}  // namespace

cTavik_ENGINE* cTavik_ENGINE::Get() { return g_engine; }

platform::InstanceHandle cTavik_ENGINE::GetInstance() { return g_instance; }

cTavik_ENGINE* cTavik_ENGINE::Create(platform::WindowHandle window, platform::InstanceHandle instance, bool fullscreen,
                                     int width, int height, int bitsPerPixel, bool vsync) {
    if (g_engine != nullptr) return nullptr;
    cTavik_ENGINE* engine = new cTavik_ENGINE();
    engine->window = window;
    g_instance = instance;
    g_engine = engine;
    if (!engine->Init(fullscreen, width, height, bitsPerPixel, vsync)) {
        delete engine;
        return nullptr;
    }
    return engine;
}

cTavik_ENGINE::~cTavik_ENGINE() {
    if (renderQueue != nullptr) ReleaseResources();  // null: creation failed before the resources
    ReleaseDevice();
    g_engine = nullptr;
    g_instance = nullptr;
}

double cTavik_ENGINE::Now() const { return clock != nullptr ? clock() : cLomar_TIMER::GetTime(); }

bool cTavik_ENGINE::Init(bool fullscreen, int requestedWidth, int requestedHeight, int bitsPerPixel, bool vsync) {
    lastFrameStamp = 0.0;
    frameTime = animationStep = 0.0f;
    paused = false;
    std::memset(statistics, 0, sizeof(statistics));
    std::memset(statisticMaxima, 0, sizeof(statisticMaxima));
    width = requestedWidth;
    height = requestedHeight;
    if (fullscreen) {
        if (!CreateDevice(false, bitsPerPixel, vsync)) return false;
    } else {
        // The window's outer size (border-less: the client size); without a window, as requested.
        if (window != nullptr) SDL_GetWindowSize(window, &width, &height);
        if (!CreateDevice(true, 0, vsync)) return false;
    }
    return InitResources();
}

bool cTavik_ENGINE::InitResources() {
    BuildSineTable();
    vertexBufferCount = 0;
    CreateDefaultPatterns();
    InitMeshTables();
    std::memset(waters, 0, sizeof(waters));
    BuildLightRamp();
    cameraCount = 0;
    activeCamera = nullptr;
    billboards = std::make_unique<sTavik_BILLBOARD[]>(BILLBOARD_QUEUE_SIZE);
    billboardCount = screenQuadCount = 0;
    CreateBillboardBuffer();
    CreateScreenQuadBuffer();
    InitParticles();
    terrain = nullptr;
    sky = nullptr;
    renderQueue = new cTavik_RENDER_QUEUE(RENDER_QUEUE_BUCKETS, RENDER_QUEUE_ENTRIES);
    fogColor = 0xFFFFFFFF;
    fogStart = 0.0f;
    fogEnd = 1000.0f;
    fogEnabled = true;
    SetDefaultRenderStates();
    worldIdentity = render::Matrix::Identity();
    SetCamera(CreateCamera());
    return true;
}

void cTavik_ENGINE::ReleaseResources() {
    delete sky;      // its destructor clears the pointer
    delete terrain;  // so does this one
    ReleaseParticles();
    ReleaseSpriteBuffers();
    DeleteCameras();
    DeleteLights();
    DeleteMeshes();
    DeleteWaters();
    DeleteVertexBuffers();
    ReleaseTextures();
    ClearMeshPlacements();
    delete renderQueue;
    renderQueue = nullptr;
}

void cTavik_ENGINE::SetFog(uint32_t color, float start, float end) {
    fogColor = color;
    fogStart = start;
    fogEnd = end;
    if (device == nullptr) return;
    device->SetRenderState(render::RenderState::FogColor, color);
    device->SetRenderState(render::RenderState::FogStart, render::FloatBits(start));
    device->SetRenderState(render::RenderState::FogEnd, render::FloatBits(end));
}

void cTavik_ENGINE::SetDistanceMaterial(int material, float ratio) {
    distanceMaterial = material;
    distanceRatio = ratio;
}

void cTavik_ENGINE::Resume() {
    // Only a paused engine re-bases its clock: the time away from the window is not a frame, so
    // the next frame measures from here. Resuming a running engine (the game does on closing a
    // dialog or entering a state) leaves the frame its real length.
    if (!paused) return;
    paused = false;
    lastFrameStamp = Now();
}

void cTavik_ENGINE::GetStatistic(int n, float* current, float* maximum) {
    if (n < 0 || n > 2) return;
    if (current != nullptr) *current = statistics[n];
    if (maximum != nullptr) *maximum = statisticMaxima[n];
}

void cTavik_ENGINE::SetStatistic(int n, float value) {
    if (n < 0 || n > 2) return;
    statistics[n] = value;
    if (value > statisticMaxima[n]) statisticMaxima[n] = value;
}

void cTavik_ENGINE::SetTextureDirectory(const char* directory) {
    // At most 126 characters, so the separator and the terminator always fit.
    size_t length = directory != nullptr ? strnlen(directory, TEXTURE_DIRECTORY_LENGTH - 2) : 0;
    if (length > 0) std::memcpy(textureDirectory, directory, length);
    if (length == 0 || textureDirectory[length - 1] != '\\') textureDirectory[length++] = '\\';
    textureDirectory[length] = '\0';
}

uint32_t cTavik_ENGINE::GetAvailableTextureMemory() { return device != nullptr ? device->GetAvailableTextureMem() : 0; }
