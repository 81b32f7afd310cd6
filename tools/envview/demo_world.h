#pragma once
// The viewer's demo world: a terrain built from the generated maps, with water in its lake,
// plants, objects, a few painted strokes and a sky. Files are read from the current folder.
class cTavik_ENGINE;
class cTavik_TERRAIN;
class cTavik_SKY;

namespace envview {

constexpr float CELL_SIZE = 8.0f;  // world units
constexpr int CELLS = 256;         // across and deep
constexpr float WATER_LEVEL = 0.0f;

// Builds the world, saves it as "demo.ter" and loads it again through the engine's LoadTerrain;
// null when a step failed.
cTavik_TERRAIN* BuildDemoWorld(cTavik_ENGINE* engine);
cTavik_SKY* CreateDemoSky(cTavik_ENGINE* engine);

}  // namespace envview
