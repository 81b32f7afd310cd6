// The sky: construction, palette, the clock and what it drives.
#include "environment/sky.h"
#include "environment/shared_textures.h"

#include <cmath>
#include <numbers>

#include "environment/render_helpers.h"
#include "foundation/base/bitmap.h"
#include "foundation/base/color.h"
#include "foundation/base/errors.h"
#include "foundation/base/file.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/light.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/mesh_instance.h"
#include "graphics/engine/texture.h"
#include "graphics/engine/vertex_buffer.h"
#include "platform/render/device.h"

namespace {

// Hours at which each key starts, in ascending order as InterpolateColors needs; an hour at or
// after 23.0 falls in no pair, so the colours stay as they were.
constexpr float KEY_HOURS[SKY_KEYS] = {0.0f, 5.3f, 7.0f, 10.0f, 20.0f, 22.5f, 23.0f};
constexpr uint32_t CLOUD_COLOR = 0xA0FFFFFF;
constexpr uint32_t SUN_BUFFER_FLAGS = 4;  // system memory, readable
// 1/3600, because the step is in seconds and the clock in hours.
constexpr float SECONDS_TO_HOURS = 0.00027777778f;
constexpr float PI = std::numbers::pi_v<float>;

// Offsets stay within -1..1 (whole texture repeats do not change the picture).
void WrapOffset(float& offset) { offset = std::fmod(offset, 1.0f); }

// An hour in 0..24.
float WrapHour(float value) {
    // fmod keeps the sign of its argument, so -1 stays -1 and the branch lifts it to 23.
    value = std::fmod(value, 24.0f);
    return value < 0.0f ? value + 24.0f : value;
}

}  // namespace

// The keys are static, so a second sky's constructor rewrites the hours and reloads the palette
// over the first sky's colours.
sTavik_SKY_KEY cTavik_SKY::keys[SKY_KEYS] = {};

cTavik_SKY::cTavik_SKY(float domeScale, float domeHeight, const char* firstTextureName, const char* layerTextureName)
    : domeScale(domeScale), domeHeight(domeHeight), engine(cTavik_ENGINE::Get()) {
    LoadTextures(firstTextureName, layerTextureName);
    LoadMeshes();
    sunLight = engine->CreateLight(LIGHT_DIRECTIONAL, 0xFFBFBFDF);
    if (sunLight) sunLight->SetDirectionXYZ(0.6f, -0.8f, 1.0f);
    ambientLight = engine->CreateLight(LIGHT_AMBIENT, 0x009090A0);
    for (int i = 0; i < SKY_KEYS; ++i) keys[i].hour = KEY_HOURS[i];
    LoadPalette("sky_palette.tga");
    sunBuffer = engine->CreateVertexBuffer(4, 6, SUN_BUFFER_FLAGS);
    if (sunBuffer) sunBuffer->SetAutoDraw(false);
}

cTavik_SKY::~cTavik_SKY() {
    // The pointer is cleared only if it still points here, so a different sky held by the engine
    // is left alone.
    if (engine && engine->sky == this) engine->sky = nullptr;
    ReleaseContents();
}

void cTavik_SKY::LoadTextures(const char* firstTextureName, const char* layerTextureName) {
    layerTexture = environment::LoadSharedTexture(layerTextureName, TEXFLAG_SINGLE_LEVEL);
    firstTexture = environment::LoadSharedTexture(firstTextureName, TEXFLAG_SINGLE_LEVEL);
    nightTexture = environment::LoadSharedTexture("night", TEXFLAG_SINGLE_LEVEL);
    sunTexture = environment::LoadSharedTexture("sun", TEXFLAG_SINGLE_LEVEL);
    moonTexture = environment::LoadSharedTexture("moon", TEXFLAG_SINGLE_LEVEL);
    engine->ReservedTextureOp(layerTexture, 0.01f, 0);
}

void cTavik_SKY::LoadMeshes() {
    const float previousScale = engine->meshScale;
    engine->SetMeshScale(0.1f);
    domeMesh = engine->LoadMesh("gfx\\sky.x", 0);
    if (domeMesh) {
        domeMesh->Optimize();
        domeMesh->FlipNormals();
        domeInstance = domeMesh->CreateInstance();
        domeInstance->Scale(domeScale);
        domeInstance->SetFogEnabled(false);
        domeInstance->SetPositionXYZ(0.0f, 0.0f, 0.0f);
        domeInstance->SetLighting(true);
        domeInstance->SetVisible(false);
    }
    cloudMesh = engine->LoadMesh("gfx\\clouds.x", 0);
    if (cloudMesh) {
        cloudMesh->Optimize();
        cloudMesh->SetVertexColor(CLOUD_COLOR, false);
        cloudInstance = cloudMesh->CreateInstance();
        cloudInstance->Scale(domeScale);
        cloudInstance->SetFogEnabled(false);
        cloudInstance->SetPositionXYZ(0.0f, 0.0f, 0.0f);
        cloudInstance->SetVisible(false);
    }
    engine->SetMeshScale(previousScale);
}

void cTavik_SKY::LoadPalette(const char* fileName) {
    // Without the file the keys keep their current colours, which are zero if no palette has been
    // loaded yet.
    if (!fileName || !FileExists(fileName)) {
        ErrorBox("", 0, "Palette file not found: '%s'", fileName ? fileName : "");
        return;
    }
    cLomar_BITMAP bitmap(fileName);
    for (int i = 0; i < SKY_KEYS; ++i) {
        for (int k = 0; k < SKY_COLORS; ++k) {
            // Samples the centres of 30-pixel cells: key 0, colour 0 at (15, 15); key 2, colour 3
            // at (75, 105). The full 7 x 5 grid needs an image of at least 196 x 136 pixels.
            const int x = 15 + 30 * i, y = 15 + 30 * k;
            if (!bitmap.GetPixel(x, y)) continue;  // beyond a small image: the key keeps its colour
            keys[i].colors[k] = environment::PixelColor(bitmap, x, y) & 0x00FFFFFFu;
        }
    }
}

void cTavik_SKY::SetHour(float value) {
    if (std::isfinite(value)) hour = WrapHour(value);
}

float cTavik_SKY::GetHour() { return hour; }

void cTavik_SKY::SetTimeSpeed(float speed) {
    if (std::isfinite(speed)) timeSpeed = speed;
}

void cTavik_SKY::Update(const cLomar_VECTOR3* camera, float step) {
    cameraPosition = *camera;
    if (domeInstance) domeInstance->SetPositionXYZ(camera->x, domeHeight, camera->z);
    const float t = step * timeSpeed;
    if (std::isfinite(t)) {
        const float advanced = hour + t * SECONDS_TO_HOURS;
        // Wraps only when the hour leaves 0..24: 23.9 plus 0.2 gives 24.1, which wraps to 0.1. A
        // non-finite sum leaves the hour unchanged.
        if (std::isfinite(advanced)) hour = advanced >= 24.0f || advanced < 0.0f ? WrapHour(advanced) : advanced;
        // Both offset pairs get the same shift, a tenth of t times each axis's speed; at the
        // default 0.01 and t = 1 that is 0.001.
        const float shift[2] = {t * scrollSpeeds[0] * 0.1f, t * scrollSpeeds[1] * 0.1f};
        for (float* pair : scrollOffsets) {
            for (int e = 0; e < 2; ++e) {
                pair[e] = std::isfinite(pair[e] + shift[e]) ? pair[e] + shift[e] : 0.0f;
                WrapOffset(pair[e]);
            }
        }
    }
    // The colours and lights are derived again even when the step was non-finite, using the
    // current hour.
    InterpolateColors();
    if (ambientLight) ambientLight->SetColor(colors[4]);
    if (sunLight) sunLight->SetColor(colors[1]);
    UpdateSunDirection();
    engine->fogColor = colors[3];
    engine->GetDevice()->SetRenderState(render::RenderState::FogColor, colors[3]);
}

void cTavik_SKY::InterpolateColors() {
    for (int i = 0; i + 1 < SKY_KEYS; ++i) {
        // Looks for the key pair that brackets the hour; t is the fraction between them, so hour
        // 8.5 between keys 7 and 10 gives t = 0.5.
        if (hour < keys[i].hour || hour >= keys[i + 1].hour) continue;
        const float t = (hour - keys[i].hour) / (keys[i + 1].hour - keys[i].hour);
        for (int k = 0; k < SKY_COLORS; ++k) {
            cLomar_COLOR color(keys[i].colors[k]);
            color.Lerp(cLomar_COLOR(keys[i + 1].colors[k]), t);
            colors[k] = color.argb;
        }
        return;
    }
}

void cTavik_SKY::UpdateSunDirection() {
    cLomar_VECTOR3 direction(1.0f, 0.0f, 0.0f);
    direction.RotateZ(0.2f * PI);
    const float day = sunset - sunrise;
    // Daytime maps sunrise to 0 and sunset to 1; other hours divide by 24 minus the day length.
    // With the defaults, hour 14.65 gives (14.65 - 5.3) / 18.7 = 0.5, and hour 2.65 gives 2.65 /
    // 5.3 = 0.5.
    const float v = hour >= sunrise && hour < sunset ? (hour - sunrise) / day : hour / (24.0f - day);
    // Starting from x tilted 0.2 pi about z, v from 0 to 1 sweeps the direction through 1.4 pi,
    // which is 252 degrees.
    direction.RotateZ(-1.4f * PI * v);
    sunDirection = direction;
    if (sunLight) sunLight->SetDirection(direction);
}

void cTavik_SKY::ReleaseContents() {
    // Each texture is released through the shared counts and then set to -1, and every pointer is
    // nulled, so a second call, such as the destructor's after an explicit one, frees nothing
    // twice.
    for (int* texture : {&firstTexture, &nightTexture, &layerTexture, &sunTexture, &moonTexture}) {
        environment::ReleaseSharedTexture(*texture);
        *texture = -1;
    }
    delete domeMesh;  // its instances with it
    delete cloudMesh;
    domeMesh = cloudMesh = nullptr;
    domeInstance = cloudInstance = nullptr;
    delete sunBuffer;
    sunBuffer = nullptr;
    delete sunLight;
    delete ambientLight;
    sunLight = ambientLight = nullptr;
}
