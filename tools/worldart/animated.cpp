#include "tools/worldart/animated.h"

#include "tools/worldart/xfile_writer.h"

namespace worldart {

void AnimatedModel::Part(const Model& shape, const Mat4& where, const std::vector<std::string>& bones) {
    Model placed;
    placed.Append(shape, where);
    const int part = candidates.empty() ? 0 : int(candidates.size());
    std::vector<int> list;
    for (const std::string& name : bones) list.push_back(skeleton.Find(name));
    candidates.push_back(list);
    const size_t first = model.vertices.size();
    model.Append(placed, Mat4{});
    for (size_t v = first; v < model.part.size(); ++v) model.part[v] = part;
}

Clip MakeClip(const Skeleton& skeleton, const std::string& name, float seconds, int keys, PoseFunction fn) {
    return Clip{name, seconds, keys, [skeleton, fn = std::move(fn)](float p, Pose* pose) {
                    Poser poser{skeleton, pose};
                    fn(p, poser);
                }};
}

bool WriteAnimated(const std::string& folder, const std::string& name, const AnimatedModel& animated) {
    SkinWeights weights = ComputeWeights(animated.model, animated.skeleton, animated.candidates, animated.soft);
    Model lit = animated.model;
    BendNormalsUp(&lit, 0.7f);
    return WriteSkinnedX(folder + "/" + name + ".x", lit, animated.skeleton, weights) &&
           WriteAni(folder + "/" + name + ".ani", animated.skeleton, animated.clips);
}

}  // namespace worldart
