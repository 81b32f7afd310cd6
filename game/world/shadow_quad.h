#pragma once
#include <cstdint>

class cTavik_MESH;

// The engine material of the blob shadows: default alpha pattern on the texture "shadow" (the
// engine gives every caller the same material).
int CreateShadowMaterial();
// A horizontal square of half-size `half` units centred on the origin, normal up, in the given
// colour, texture (0, 0) at (-half, half) to (1, 1) at (-half, -half) corner order; null when the
// engine cannot make the mesh. The engine owns it; delete it through its destructor.
cTavik_MESH* CreateShadowQuad(int material, float half, uint32_t color);
