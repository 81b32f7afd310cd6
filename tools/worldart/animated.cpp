/*
 * Builds and writes skinned models. Part bakes each shape into the shared mesh and records the
 * bones that part may follow. MakeClip wraps a pose function so it can set poses by bone name.
 * WriteAnimated computes skin weights from those candidates, shades a copy of the mesh and writes
 * the mesh and clip files. ShadeCreases relies on the per-vertex part index that Part sets.
 */
#include "tools/worldart/animated.h"

#include <algorithm>

#include "tools/worldart/xfile_writer.h"

namespace worldart {

void AnimatedModel::Part(const Model& shape, const Mat4& where, const std::vector<std::string>& bones) {
    Model placed;
    placed.Append(shape, where);
    // The new part's index is the number of parts before it, which is also its slot in
    // `candidates`.
    const int part = candidates.empty() ? 0 : int(candidates.size());
    std::vector<int> list;
    for (const std::string& name : bones) list.push_back(skeleton.Find(name));
    candidates.push_back(list);
    // Vertices appended from here on belong to this part; the loop below tags only those.
    const size_t first = model.vertices.size();
    model.Append(placed, Mat4{});
    for (size_t v = first; v < model.part.size(); ++v) model.part[v] = part;
}

Clip MakeClip(const Skeleton& skeleton, const std::string& name, float seconds, int keys, PoseFunction fn) {
    // The skeleton is captured by value, so the Poser's reference stays valid for as long as the
    // clip lives.
    return Clip{name, seconds, keys, [skeleton, fn = std::move(fn)](float p, Pose* pose) {
                    Poser poser{skeleton, pose};
                    fn(p, poser);
                }};
}

void ShadeCreases(Model* model, float reach, float strength) {
    // nearest starts at reach, so a vertex with no vertex of another part closer than that gets
    // dark = 1 and keeps its colour.
    std::vector<float> nearest(model->vertices.size(), reach);
    for (size_t a = 0; a < model->vertices.size(); ++a)
        for (size_t b = a + 1; b < model->vertices.size(); ++b) {
            // Vertices of the same part never darken each other; only pairs across parts count,
            // and each pair is checked once.
            if (model->part[a] == model->part[b]) continue;
            const float d = Length(model->vertices[a].position - model->vertices[b].position);
            nearest[a] = std::min(nearest[a], d);
            nearest[b] = std::min(nearest[b], d);
        }
    // Painted details (eyes, noses, buttons) keep their clean colours.
    std::vector<bool> painted(model->vertices.size(), false);
    // A triangle whose material name starts with "paint_" marks all three of its vertices.
    for (size_t t = 0; t < model->triangleMaterial.size(); ++t)
        if (model->materials[model->triangleMaterial[t]].rfind("paint_", 0) == 0)
            for (int c = 0; c < 3; ++c) painted[model->indices[3 * t + size_t(c)]] = true;
    for (size_t v = 0; v < model->vertices.size(); ++v) {
        if (painted[v]) continue;
        // With reach 4 and strength 0.35, a neighbour 2 units away gives dark = 1 - 0.35 × (1 -
        // 0.5) = 0.825; touching parts give 0.65.
        const float dark = 1 - strength * (1 - nearest[v] / reach);
        Color& c = model->vertices[v].color;
        c = {c.r * dark, c.g * dark, c.b * dark, c.a};
    }
}

bool WriteAnimated(const std::string& folder, const std::string& name, const AnimatedModel& animated) {
    SkinWeights weights = ComputeWeights(animated.model, animated.skeleton, animated.candidates, animated.soft);
    // Lighting tweaks go on a copy, after the weights have been taken from the unchanged model.
    Model lit = animated.model;
    BendNormalsUp(&lit, 0.7f);
    ShadeCreases(&lit, 4.0f, 0.35f);
    // The .ani file is written only if the .x file succeeded.
    return WriteSkinnedX(folder + "/" + name + ".x", lit, animated.skeleton, weights) &&
           WriteAni(folder + "/" + name + ".ani", animated.skeleton, animated.clips);
}

}  // namespace worldart
