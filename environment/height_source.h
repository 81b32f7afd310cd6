#pragma once

class cTavik_TERRAIN;

// Heights of a terrain for the water's shore maps: the terrain's GetHeight at (x, 0, z), 0 where
// that fails.
class cTavik_HEIGHT_SOURCE {
public:
    explicit cTavik_HEIGHT_SOURCE(cTavik_TERRAIN* terrain) : terrain(terrain) {}
    virtual ~cTavik_HEIGHT_SOURCE() = default;
    virtual float GetHeight(float x, float z);

private:
    cTavik_TERRAIN* terrain;
};
