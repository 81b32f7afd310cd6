#pragma once
// The static models of the world by the name the world loads ("gfx\NAME.x"), built from shapes.
#include <map>
#include <string>

#include "tools/worldart/model.h"
#include "tools/worldart/params.h"

namespace worldart {

using ModelSet = std::map<std::string, Model>;

// Sizes are in file units: 100 per world unit (the world loads meshes at scale 0.01).
void AddLevelParts(const ParamFile& themes, ModelSet* models);  // blocks, discs, walls, lifts ...
void AddPickups(ModelSet* models);                              // bonuses, eggs, save point ...
void AddScenery(ModelSet* models);                              // trees, rocks, house ...
void AddSky(ModelSet* models);                                  // "himmel"

// Shorthands for the builders.
inline Paint P(const std::string& texture, float uvScale = 1.0f) { return Paint{texture, Color{}, uvScale}; }
inline void Put(Model* into, const Model& part, const Mat4& where = Mat4{}) { into->Append(part, where); }

}  // namespace worldart
