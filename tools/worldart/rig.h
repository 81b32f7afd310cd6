#pragma once
// Skeletons, skin weights and animation clips of animated models, and the "ANI" writer.
#include <functional>
#include <string>
#include <vector>

#include "tools/worldart/model.h"

namespace worldart {

struct Bone {
    std::string name;
    int parent = -1;  // index of an earlier bone, -1 for the skeleton's root bone
    Vec3 joint;       // rest position in model space
    Vec3 tip;         // end of the bone's segment (for weights), model space
};

struct Skeleton {
    std::string rootFrame;  // name of the frame that holds the mesh and the bones
    std::vector<Bone> bones;
    int Add(const std::string& name, const std::string& parent, Vec3 joint, Vec3 tip);
    int Find(const std::string& name) const;
    // Rest offset of a bone from its parent's joint.
    Vec3 Offset(int bone) const;
};

// Per vertex up to four (bone, weight) pairs.
struct SkinWeights {
    std::vector<std::vector<std::pair<int, float>>> influences;
};

// Weights from the distance of each vertex to the segments of its part's candidate bones:
// candidates[part] lists the bones a part may follow; w = 1 / (d^2 + soft^2)^2, best three kept.
SkinWeights ComputeWeights(const Model& model, const Skeleton& skeleton,
                           const std::vector<std::vector<int>>& candidates, float soft);

// A pose: per bone a rotation (degrees about x, y, z, applied in that order) and an offset
// added to its rest offset.
struct Pose {
    std::vector<Vec3> rotation, offset;
    explicit Pose(size_t bones) : rotation(bones), offset(bones) {}
};

// A clip: a name, its length in seconds (one loop) and a pose function of the phase 0..1.
struct Clip {
    std::string name;
    float seconds = 1;
    int keys = 16;  // keys per loop; the last key repeats the first
    std::function<void(float phase, Pose* pose)> pose;
};

// Writes the clips to an "ANI" file: per clip one track per bone in the reverse of the skeleton
// order (the model lists its key frames newest first), each key the bone's local matrix.
bool WriteAni(const std::string& path, const Skeleton& skeleton, const std::vector<Clip>& clips);

Mat4 LocalMatrix(const Skeleton& skeleton, const Pose& pose, int bone);

}  // namespace worldart
