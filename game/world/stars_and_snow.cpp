// Stars and snow billboards.
#include "game/world/stars_and_snow.h"

#include <cmath>
#include <numbers>

#include "foundation/base/random.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"

namespace {

constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;
constexpr float FLAKE_FALL_SPEED = 0.3f;  // units per second, downward
constexpr float FLAKE_SIZE = 0.4f;
constexpr uint32_t FLAKE_COLOR = 0xD0FFFFFF;

// Every cSTARS_AND_SNOW object shares this clock, so each object's Update adds its step, and two
// objects updated in one frame advance it twice.
float twinkleClock = 0.0f;  // seconds of animation time, never reset

int Random() { return LomarRand(); }

// The colour with its alpha multiplied by factor in 1/256 steps.
uint32_t ScaleAlpha(uint32_t argb, float factor) {
    // The factor is truncated to 1/256 steps. For example, alpha 0xD0 (208) with factor 0.5 gives
    // 208 * 128 >> 8 = 104.
    const uint32_t alpha = ((argb >> 24) * static_cast<uint32_t>(factor * 256.0f)) >> 8;
    return (argb & 0x00FFFFFF) | (alpha << 24);
}

int LoadMaterial(const char* texture) {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    return engine->CreateMaterialFromTexture(1, engine->LoadTexture(texture, 0));
}

}  // namespace

bool cSTARS_AND_SNOW::Init(uint32_t stars_, uint32_t flakes_) {
    starCount = stars_;
    stars = std::make_unique<sSTAR[]>(starCount);
    for (uint32_t i = 0; i < starCount; ++i) {
        sSTAR& star = stars[i];
        // Each star starts 950 units down -z. It is tilted 9 to 18 degrees about X and turned 0 to
        // 359 degrees about Y, then lowered 100 units, the height at which the sky mesh also
        // stands.
        star.position = cLomar_VECTOR3(0.0f, 0.0f, -950.0f);
        star.position.RotateX(static_cast<float>(Random() % 10 + 9) * DEGREES_TO_RADIANS);
        star.position.RotateY(static_cast<float>(Random() % 360) * DEGREES_TO_RADIANS);
        star.position.y -= 100.0f;
        // Sizes run from 100.0 to 249.9 units, from (1000..2499) * 0.1.
        star.size = static_cast<float>(Random() % 1500 + 1000) * 0.1f;
        uint32_t argb = 0;
        // Each of the four channels, alpha included, gets 128 to 255. The first draw ends in the
        // top byte (alpha) and the last in the lowest (blue).
        for (int channel = 0; channel < 4; ++channel) argb = (argb << 8) | static_cast<uint32_t>(Random() % 128 + 128);
        star.color = cLomar_COLOR(argb);
        // The result is 3.0 to 5.7 radians per second, from (10..19) * 0.3.
        star.twinkleSpeed = static_cast<float>(Random() % 10 + 10) * 0.3f;
    }
    starMaterial = LoadMaterial("star");
    snowMaterial = LoadMaterial("snow");
    flakeCount = flakes_;
    flakes = std::make_unique<sSNOW_FLAKE[]>(flakeCount);
    for (uint32_t i = 0; i < flakeCount; ++i) {
        cLomar_VECTOR3& p = flakes[i].position;
        // Flakes start anywhere in a 0 to 99.9 cube on each axis. Update and WrapAroundCamera fold
        // them close to the camera later.
        p.x = static_cast<float>(Random() % 1000) * 0.1f;
        p.y = static_cast<float>(Random() % 1000) * 0.1f;
        p.z = static_cast<float>(Random() % 1000) * 0.1f;
    }
    return true;
}

cLomar_VECTOR3 cSTARS_AND_SNOW::WrapAroundCamera(const cLomar_VECTOR3& flake, const cLomar_VECTOR3& c,
                                                 float& brightness) {
    cLomar_VECTOR3 p = flake - c;
    // floor(v * 0.04) counts whole 25-unit cubes, so v minus those cubes lies in [0, 25) and the
    // result in [-12.5, 12.5). For example, v = 30 gives 30 - 25 - 12.5 = -7.5.
    auto fold = [](float v) { return v - std::floor(v * 0.04f) * SNOW_CUBE - 12.5f; };
    p = cLomar_VECTOR3(fold(p.x), fold(p.y), fold(p.z));
    // 0.0064 is 1 / 12.5², so a flake at distance 12.5 gets 0. Cube corners lie up to about 21.6
    // units away and give negative values, which Update does not draw.
    brightness = 1.0f - (p.x * p.x + p.y * p.y + p.z * p.z) * 0.0064f;
    return p + c;
}

bool cSTARS_AND_SNOW::Update() {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    const float step = engine->GetAnimationStep();
    twinkleClock += step;
    for (uint32_t i = 0; i < starCount; ++i) {
        const sSTAR& star = stars[i];
        // s ranges from 0.5 to 1.0, so a star's alpha swings between half and full.
        const float s = engine->FastSin(twinkleClock * star.twinkleSpeed) * 0.25f + 0.75f;
        engine->QueueSquareBillboard(starMaterial, &star.position, star.size, ScaleAlpha(star.color.argb, s));
    }
    cLomar_VECTOR3 c;
    // Without a camera, c keeps its default-constructed value.
    if (cTavik_CAMERA* camera = engine->GetCamera()) camera->GetPosition(&c);
    for (uint32_t i = 0; i < flakeCount; ++i) {
        cLomar_VECTOR3& p = flakes[i].position;
        p.y -= FLAKE_FALL_SPEED * step;
        // The sideways drift is (sin(y) + 0.5) units per second, between -0.5 and 1.5, so it moves
        // flakes towards +x on average.
        p.x += (engine->FastSin(p.y) + 0.5f) * step;
        // Stored heights stay within a 1000-unit band. WrapAroundCamera folds them near the camera
        // for drawing only.
        if (p.y < 0.0f) p.y += 1000.0f;
        float brightness = 0.0f;
        const cLomar_VECTOR3 at = WrapAroundCamera(p, c, brightness);
        if (brightness > 0.0f)
            engine->QueueSquareBillboard(snowMaterial, &at, FLAKE_SIZE, ScaleAlpha(FLAKE_COLOR, brightness));
    }
    return true;
}

// After Release the counts are zero, so Update queues no billboards until Init runs again.
bool cSTARS_AND_SNOW::Release() {
    stars.reset();
    flakes.reset();
    starCount = flakeCount = 0;
    return true;
}
