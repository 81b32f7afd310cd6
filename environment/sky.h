#pragma once
#include <cstdint>

#include "foundation/base/vector3.h"

class cTavik_ENGINE;
class cTavik_LIGHT;
class cTavik_MESH;
class cTavik_MESH_INSTANCE;
class cTavik_VERTEX_BUFFER;

constexpr int SKY_KEYS = 7;
constexpr int SKY_COLORS = 5;

// A colour key of the day: from its hour on, the colours blend towards the next key's.
// Colour 0: ambient while the dome is drawn; 1: sun light; 2: terrain light; 3: fog;
// 4: ambient for the rest of the scene. ARGB words.
struct sTavik_SKY_KEY {
    float hour;
    uint32_t colors[SKY_COLORS];
};
static_assert(sizeof(sTavik_SKY_KEY) == 24);

// The time of day and what it drives: the colours of the scene's two lights, the fog and the
// terrain light, the sun's direction, a sky dome with two scrolling layers around the camera and
// a sun billboard in daytime. The engine owns at most one (CreateSky) and calls Update twice per
// frame, Render before the terrain and RenderSun last.
class cTavik_SKY {
public:
    // Loads the textures, the dome and cloud meshes (at a tenth of their size; the engine's mesh
    // scale is restored afterwards), the two lights, the palette and the sun's buffer. A missing
    // mesh leaves the sky without a dome.
    cTavik_SKY(float domeScale, float domeHeight, const char* firstTexture, const char* layerTexture);
    virtual ~cTavik_SKY();              // clears the engine's sky pointer, then releases
    virtual void SetHour(float value);  // wrapped into 0..24; a non-finite hour is ignored
    virtual float GetHour();
    virtual void SetTimeSpeed(float speed);  // non-finite speeds are ignored
    cTavik_SKY(const cTavik_SKY&) = delete;
    cTavik_SKY& operator=(const cTavik_SKY&) = delete;

    // Advances the clock by step seconds (scaled by the time speed) and derives the colours,
    // the lights, the sun direction and the fog colour; a non-finite step is ignored.
    void Update(const cLomar_VECTOR3* camera, float step);
    void Render();
    void RenderSun() {}  // the sun is drawn by Render
    uint32_t GetLightColor() const { return colors[2]; }
    // Key i takes colour k from pixel (15 + 30 i, 15 + 30 k), top row first.
    void LoadPalette(const char* fileName);
    void ReleaseContents();

    float GetSunrise() const { return sunrise; }
    float GetSunset() const { return sunset; }
    uint32_t GetColor(int k) const { return colors[k]; }
    const cLomar_VECTOR3& GetSunDirection() const { return sunDirection; }
    const float* GetScrollOffset(int pair) const { return scrollOffsets[pair]; }
    bool HasDome() const { return domeInstance != nullptr; }
    cTavik_VERTEX_BUFFER* GetSunBuffer() const { return sunBuffer; }
    static const sTavik_SKY_KEY* GetKeys() { return keys; }

private:
    void LoadTextures(const char* firstTexture, const char* layerTexture);
    void LoadMeshes();
    void InterpolateColors();
    void UpdateSunDirection();
    void SetDomeStates();
    void DrawDome();
    void RestoreStates();
    void DrawSun();
    bool WriteSunQuad();

    static sTavik_SKY_KEY keys[SKY_KEYS];  // shared by every sky; zero before the first

    cTavik_MESH* domeMesh = nullptr;
    cTavik_MESH* cloudMesh = nullptr;
    cTavik_MESH_INSTANCE* domeInstance = nullptr;
    cTavik_MESH_INSTANCE* cloudInstance = nullptr;  // created invisible, never drawn
    cTavik_VERTEX_BUFFER* sunBuffer = nullptr;
    float hour = 5.0f;
    float sunrise = 5.3f;
    float sunset = 24.0f;
    float domeScale = 1.0f, domeHeight = 0.0f;
    int firstTexture = -1, nightTexture = -1, layerTexture = -1, sunTexture = -1, moonTexture = -1;
    float scrollOffsets[2][2] = {};
    float scrollSpeeds[2] = {0.01f, 0.01f};
    uint32_t colors[SKY_COLORS] = {};
    float timeSpeed = 1.0f;
    cTavik_LIGHT* sunLight = nullptr;
    cTavik_LIGHT* ambientLight = nullptr;
    cLomar_VECTOR3 cameraPosition;
    cLomar_VECTOR3 sunDirection;
    uint32_t savedLighting = 0;
    cTavik_ENGINE* engine = nullptr;
};
