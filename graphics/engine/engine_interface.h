/*
 * Declares the abstract engine interface that every other subsystem calls: one class of pure
 * virtual operations, numbered by slot in their trailing comments, plus forward declarations of
 * the engine types they pass. A frame runs BeginFrame, then RenderScene, then EndFrame. In the
 * shown engine, BeginFrame updates the camera, sky and terrain and opens the scene, RenderScene
 * draws, and EndFrame presents and times the frame. None of the three draws while the device is
 * lost. Several creation calls return null when their table is full or the object fails to build.
 */
#pragma once
#include <cstdint>

#include "platform/system/window.h"

// Declaring these types by name is enough here, because the interface passes them only by pointer,
// so callers need not include the engine's headers.
class cLomar_VECTOR3;
class cTavik_VERTEX_SHADER;
class cTavik_VERTEX_BUFFER;
class cTavik_TERRAIN;
class cTavik_SKY;
class cTavik_WATER;
class cTavik_MESH;
class cTavik_ANIMATED_MESH;
class cTavik_PARTICLE_SYSTEM;
class cTavik_CAMERA;
class cTavik_LIGHT;
struct sTavik_TEXTURE_LOCK;
struct sTavik_TERRAIN_PARAMS;
struct sTavik_PARTICLE_DESC;

// The graphics engine as every other subsystem sees it. The order of the operations is the
// contract (slot order); colours are ARGB words, strings 8-bit, angles radians, times seconds.
// Materials and textures are indices into the engine's tables (-1 none).
class cTavik_ENGINE_INTERFACE {
public:
    // Because the destructor is virtual, deleting an engine through this interface runs the
    // concrete engine's destructor.
    virtual ~cTavik_ENGINE_INTERFACE() = default;  // 0: releases everything

    // BeginFrame sets projection and view from the active camera and updates sky and terrain even
    // while the device is lost. It clears the buffers and begins the scene only when the device is
    // usable.
    virtual void BeginFrame() = 0;                       // 1
    virtual void RenderScene() = 0;                      // 2
    // The present happens only while EnablePresent has presenting on. A 2.5 s stall is reported as
    // a frame time of 1 s.
    virtual void EndFrame() = 0;                         // 3: presents, measures the frame
    virtual void ReservedFrameOp(int value) = 0;         // 4: does nothing
    virtual bool SetRenderTarget(int texture) = 0;       // 5: -1 = the back buffer
    virtual void EnablePresent(bool on) = 0;             // 6
    virtual platform::InstanceHandle GetInstance() = 0;  // 7
    virtual platform::WindowHandle GetWindow() = 0;      // 8
    // BeginFrame tests the top byte: 0x80102030 clears both colour and depth, while 0x00102030
    // clears depth only.
    virtual void SetClearColor(uint32_t color) = 0;      // 9: alpha 0 leaves the colour buffer
    virtual int GetWidth() = 0;                          // 10: pixels
    virtual int GetHeight() = 0;                         // 11
    // 12..17: screen quads (pixels) and camera-facing billboards (world units).
    virtual void QueueScreenQuadUV(int material, float x, float y, float width, float height, uint32_t color, float u0,
                                   float v0, float u1, float v1) = 0;
    virtual void QueueScreenQuad(int material, float x, float y, float width, float height, uint32_t color) = 0;
    virtual void QueueBillboardUV(int material, const cLomar_VECTOR3* position, float width, float height,
                                  uint32_t color, float u0, float v0, float u1, float v1) = 0;
    virtual void QueueBillboard(int material, const cLomar_VECTOR3* position, float width, float height,
                                uint32_t color) = 0;
    virtual void QueueSquareBillboardUV(int material, const cLomar_VECTOR3* position, float size, uint32_t color,
                                        float u0, float v0, float u1, float v1) = 0;
    virtual void QueueSquareBillboard(int material, const cLomar_VECTOR3* position, float size, uint32_t color) = 0;
    virtual void ClearBillboards() = 0;                                                   // 18
    virtual void SetFog(uint32_t color, float start, float end) = 0;                      // 19: world units
    virtual void EnableFog(bool on) = 0;                                                  // 20
    virtual bool IsFogEnabled() = 0;                                                      // 21
    virtual void SetDistanceMaterial(int material, float ratio) = 0;                      // 22
    virtual float GetFrameTime() = 0;                                                     // 23: seconds, at most 1
    // EndFrame sets the step to the clamped frame time, or to 0 after Pause. BeginFrame advances
    // the sky by this step.
    virtual float GetAnimationStep() = 0;                                                 // 24: 0 while paused
    virtual void Pause() = 0;                                                             // 25
    virtual void Resume() = 0;                                                            // 26
    // BeginFrame zeroes the triangle, object, material-change and vertex counters only on frames
    // where the device is usable.
    virtual uint32_t GetTriangleCount() = 0;                                              // 27: of the last frame
    virtual uint32_t GetObjectCount() = 0;                                                // 28
    virtual uint32_t GetMaterialChangeCount() = 0;                                        // 29
    virtual uint32_t GetVertexCount() = 0;                                                // 30
    virtual uint32_t GetMaterialCount() = 0;                                              // 31: used length
    virtual uint32_t GetTextureCount() = 0;                                               // 32: used length
    virtual uint32_t GetAvailableTextureMemory() = 0;                                     // 33: bytes
    // RenderScene stores statistic 1 as the time from just before the sky is drawn until the
    // animated meshes are done.
    virtual void GetStatistic(int n, float* current, float* maximum) = 0;                 // 34: n 0..2
    virtual void SetTextureDirectory(const char* directory) = 0;                          // 35
    virtual int CreateMaterial(int pattern, const char names[4][128]) = 0;                // 36: -1 failed
    virtual int CreateMaterialFromTexture(int defaultPattern, int texture) = 0;           // 37
    virtual int CreateDefaultMaterial(int defaultPattern, const char names[4][128]) = 0;  // 38
    virtual bool IsTextureFormatSupported(int formatIndex) = 0;                           // 39
    virtual bool DeleteMaterial(int material) = 0;                                        // 40
    virtual void RestoreTextures() = 0;                                                   // 41
    virtual int CreateTexture(int width, int height, int formatIndex, const char* name, uint32_t flags) = 0;  // 42
    virtual int LoadTexture(const char* name, uint32_t flags) = 0;             // 43: -1 failed
    virtual bool LockTexture(int texture, sTavik_TEXTURE_LOCK* lock) = 0;      // 44
    virtual bool UnlockTexture() = 0;                                          // 45
    virtual bool CopyTexture(int destination, int source) = 0;                 // 46
    virtual void ReleaseTexture(int texture) = 0;                              // 47
    virtual void ReservedTextureOp(int texture, float value, int option) = 0;  // 48: nothing
    // Takes the first empty slot of the shader table and returns null when every slot is taken.
    virtual cTavik_VERTEX_SHADER* CreateVertexShader(const uint32_t* declaration, const char* source) = 0;  // 49
    // Appends to the buffer table and returns null if the table is full or the buffer's Create
    // fails. RenderScene draws the buffers marked auto-draw with an identity world transform.
    virtual cTavik_VERTEX_BUFFER* CreateVertexBuffer(uint32_t vertexCount, uint32_t indexCount,
                                                     uint32_t flags) = 0;      // 50
    // Only one terrain exists: both terrain calls delete the current one first and return null if
    // the new terrain reports it is not built.
    virtual cTavik_TERRAIN* LoadTerrain(const char* file) = 0;                 // 51
    virtual cTavik_TERRAIN* CreateTerrain(sTavik_TERRAIN_PARAMS* params) = 0;  // 52: size rounded
    virtual int ReservedQueryA(int value) = 0;                                 // 53: 0
    virtual int ReservedQueryB(int value) = 0;                                 // 54: 0
    // Replaces the current sky and returns the new one without any build check.
    virtual cTavik_SKY* CreateSky(float domeScale, float domeHeight, const char* firstTexture,
                                  const char* layerTexture) = 0;      // 55
    virtual cTavik_MESH* LoadMesh(const char* name, int option) = 0;  // 56
    virtual cTavik_MESH* CreateMesh(uint32_t vertexCount, uint32_t indexCount, int material,
                                    bool systemMemory) = 0;               // 57
    virtual cTavik_MESH* CloneMesh(cTavik_MESH* source, int option) = 0;  // 58
    virtual void SetMeshScale(float scale) = 0;                           // 59
    virtual void ClearMeshPlacements() = 0;                               // 60
    virtual bool AddMeshPlacement(cTavik_MESH* mesh, const cLomar_VECTOR3* position, const cLomar_VECTOR3* rotation,
                                  float scale) = 0;                                             // 61
    virtual cTavik_MESH* BuildMergedMesh(int option) = 0;                                       // 62
    // Fills the first empty water slot and returns null when no slot is free.
    virtual cTavik_WATER* CreateWater(const char* descriptionFile) = 0;                         // 63
    virtual cTavik_CAMERA* CreateCamera() = 0;                                                  // 64
    virtual void SetCamera(cTavik_CAMERA* camera) = 0;                                          // 65
    virtual cTavik_CAMERA* GetCamera() = 0;                                                     // 66
    virtual cTavik_LIGHT* CreateLight(int type, uint32_t color) = 0;                            // 67
    virtual cTavik_ANIMATED_MESH* LoadAnimatedMesh(const char* name) = 0;                       // 68
    virtual cTavik_PARTICLE_SYSTEM* LoadParticleSystem(const char* file) = 0;                   // 69
    virtual cTavik_PARTICLE_SYSTEM* CloneParticleSystem(const sTavik_PARTICLE_DESC* desc) = 0;  // 70
    virtual void DeleteParticleSystems() = 0;                                                   // 71
    virtual void DeleteParticleEmitters() = 0;                                                  // 72
    virtual void DeleteParticleEffects() = 0;                                                   // 73
    // Interpolates linearly between neighbouring entries of a sine table covering one full turn.
    // An infinite or NaN angle gives NaN, and FastCos is FastSin of the angle plus a quarter turn.
    virtual float FastSin(float radians) = 0;                                                   // 74
    virtual float FastCos(float radians) = 0;                                                   // 75
};
