#pragma once
// Animated models: a skinned mesh, its skeleton and its clips, written as NAME.x and NAME.ani.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/worldart/params.h"
#include "tools/worldart/rig.h"

namespace worldart {

struct AnimatedModel {
    Model model;
    Skeleton skeleton;
    std::vector<std::vector<int>> candidates;  // per part of the model: bones it may follow
    std::vector<Clip> clips;
    float soft = 3;  // weight softening distance, file units

    // Adds a shape as a new part that follows the named bones.
    void Part(const Model& shape, const Mat4& where, const std::vector<std::string>& bones);
};

// The hero in one of its skins ("hase_000", "osterhase_000"), colours from "hero.txt".
AnimatedModel BuildHero(const ParamFile& colours, const std::string& skin);
// The enemies: "beetle", "wasp", "fox", "shooter", "hedgehog".
std::vector<std::pair<std::string, AnimatedModel>> BuildCreatures();

// Darkens the colour of vertices near a vertex of another part (joints and creases), by up to
// `strength` within `reach` file units: a cheap stand-in for ambient occlusion.
void ShadeCreases(Model* model, float reach, float strength);

// Writes FOLDER/NAME.x and FOLDER/NAME.ani; false when either cannot be written.
bool WriteAnimated(const std::string& folder, const std::string& name, const AnimatedModel& animated);

// Sets bone rotations (degrees) and offsets of a pose by bone name.
struct Poser {
    const Skeleton& s;
    Pose* pose;
    void Rot(const std::string& bone, Vec3 degrees) { pose->rotation[size_t(s.Find(bone))] = degrees; }
    void Move(const std::string& bone, Vec3 offset) { pose->offset[size_t(s.Find(bone))] = offset; }
};
using PoseFunction = std::function<void(float phase, Poser& poser)>;
Clip MakeClip(const Skeleton& skeleton, const std::string& name, float seconds, int keys, PoseFunction fn);

// Smooth step helpers for clips: sine of a phase in turns, and a bump around a phase.
inline float Wave(float phase, float cycles = 1, float shift = 0) {
    return std::sin(2 * kPi * (phase * cycles + shift));
}

}  // namespace worldart
