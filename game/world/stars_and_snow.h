#pragma once
#include <cstdint>
#include <memory>

#include "foundation/base/color.h"
#include "foundation/base/vector3.h"

struct sSTAR {
    cLomar_VECTOR3 position;
    cLomar_COLOR color;  // ARGB
    float size;          // billboard size, units
    float twinkleSpeed;  // radians per second of the twinkle clock
};

struct sSNOW_FLAKE {
    cLomar_VECTOR3 position;
};

// Twinkling stars on a far ring above the horizon and snow flakes folded into a 25-unit cube
// around the camera, queued as billboards every frame.
class cSTARS_AND_SNOW {
public:
    static constexpr float SNOW_CUBE = 25.0f;  // units

    bool Init(uint32_t starCount, uint32_t flakeCount);
    bool Update();
    bool Release();

    uint32_t GetStarCount() const { return starCount; }
    uint32_t GetFlakeCount() const { return flakeCount; }
    const sSTAR& GetStar(uint32_t i) const { return stars[i]; }
    const sSNOW_FLAKE& GetFlake(uint32_t i) const { return flakes[i]; }
    int GetStarMaterial() const { return starMaterial; }
    int GetSnowMaterial() const { return snowMaterial; }
    // The flake's drawn position around the camera c and its brightness (1 at c, 0 at 12.5 units).
    static cLomar_VECTOR3 WrapAroundCamera(const cLomar_VECTOR3& flake, const cLomar_VECTOR3& c, float& brightness);

private:
    uint32_t starCount = 0;
    std::unique_ptr<sSTAR[]> stars;
    uint32_t flakeCount = 0;
    std::unique_ptr<sSNOW_FLAKE[]> flakes;
    int32_t starMaterial = -1;
    int32_t snowMaterial = -1;
};
