#pragma once
// Writes models as text .x files: a static mesh, or a skinned model with its frame tree, bone
// weights and one key block per animated frame.
#include <string>

#include "tools/worldart/model.h"
#include "tools/worldart/rig.h"

namespace worldart {

// A static model: one Mesh with normals, texture coordinates and a textured material list.
// False when the file cannot be written.
bool WriteStaticX(const std::string& path, const Model& model);

// A skinned model: the skeleton's frames under a root frame, the mesh with vertex colours and
// one SkinWeights block per bone, and an AnimationSet naming every bone in skeleton order.
bool WriteSkinnedX(const std::string& path, const Model& model, const Skeleton& skeleton, const SkinWeights& weights);

}  // namespace worldart
