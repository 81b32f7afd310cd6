/*
 * Builds skeletons, skins meshes to them, turns poses into bone matrices and writes looping clips
 * to a binary file. Bones must be added parent first, because Add resolves the parent by name at
 * once. Their indices are what candidate lists, Pose vectors and the file's tracks refer to.
 * ComputeWeights reads only rest joints and tips. WriteAni samples each clip's pose function and
 * converts every pose through LocalMatrix.
 */
#include "tools/worldart/rig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace worldart {

// A parent name not yet added resolves to -1, which makes the bone a root. With duplicate names,
// Find returns the first match.
int Skeleton::Add(const std::string& name, const std::string& parent, Vec3 joint, Vec3 tip) {
    bones.push_back({name, parent.empty() ? -1 : Find(parent), joint, tip});
    return int(bones.size() - 1);
}

int Skeleton::Find(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return int(i);
    return -1;
}

Vec3 Skeleton::Offset(int bone) const {
    const Bone& b = bones[size_t(bone)];
    // Example: a parent joint at (0,50,0) and a child joint at (0,80,10) give an offset of
    // (0,30,10).
    return b.parent < 0 ? b.joint : b.joint - bones[size_t(b.parent)].joint;
}

namespace {

float SegmentDistanceSq(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len = Dot(ab, ab);
    // t is the projection of p onto the segment, clamped to its ends; a zero-length bone measures
    // from its joint. Example: a (0,0,0), b (0,10,0) and p (3,15,0) give t 1 and a squared
    // distance of 34.
    float t = len > 0 ? std::clamp(Dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    Vec3 d = p - (a + ab * t);
    return Dot(d, d);
}

}  // namespace

SkinWeights ComputeWeights(const Model& model, const Skeleton& skeleton,
                           const std::vector<std::vector<int>>& candidates, float soft) {
    SkinWeights out;
    out.influences.resize(model.vertices.size());
    for (size_t v = 0; v < model.vertices.size(); ++v) {
        const int part = model.part[v];
        // Any part index out of range, negative ones included (they wrap to huge sizes), uses
        // candidates[0].
        const std::vector<int>& bones = candidates[size_t(part) < candidates.size() ? size_t(part) : 0];
        std::vector<std::pair<int, float>> list;
        for (int b : bones) {
            const Bone& bone = skeleton.bones[size_t(b)];
            // Adding soft squared keeps the weight finite for a vertex lying on a segment and
            // flattens the falloff close to bones.
            float d = SegmentDistanceSq(model.vertices[v].position, bone.joint, bone.tip) + soft * soft;
            list.push_back({b, 1.0f / (d * d)});
        }
        std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.second > b.second; });
        if (list.size() > 3) list.resize(3);
        float sum = 0;
        for (auto& [b, w] : list) sum += w;
        // Normalising before the cut makes 0.02 a share of the kept total. Example: 0.70, 0.29 and
        // 0.01 lose the last entry and become 0.707 and 0.293. An empty candidate list leaves the
        // vertex with no influences.
        for (auto& [b, w] : list) w /= sum;
        // Drop negligible influences so that rigid parts stay rigid.
        list.erase(std::remove_if(list.begin(), list.end(), [](auto& e) { return e.second < 0.02f; }), list.end());
        sum = 0;
        for (auto& [b, w] : list) sum += w;
        for (auto& [b, w] : list) w /= sum;
        out.influences[v] = list;
    }
    return out;
}

Mat4 LocalMatrix(const Skeleton& skeleton, const Pose& pose, int bone) {
    // The bone is rotated first, then moved by its rest offset plus the pose's offset.
    return RotateXYZ(pose.rotation[size_t(bone)]) * Translate(skeleton.Offset(bone) + pose.offset[size_t(bone)]);
}

namespace {

void PutInt(std::FILE* f, int32_t v) {
    // Bytes go out little-endian whatever the host's order.
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void PutFloat(std::FILE* f, float v) {
    uint32_t bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, 4);
    PutInt(f, int32_t(bits));
}

// Example: a 1-second clip with 16 keys puts key k at 300·k ticks, so the last key lands at 4800.
constexpr float kTicksPerSecond = 4800;

// One 80-byte key: time, the 16 matrix values, the lengths of the 3x3 part's columns.
void PutKey(std::FILE* f, uint32_t time, const Mat4& m) {
    PutInt(f, int32_t(time));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) PutFloat(f, m.m[r][c]);
    // For a pure rotation these three lengths are all 1.
    for (int c = 0; c < 3; ++c) PutFloat(f, Length(Vec3{m.m[0][c], m.m[1][c], m.m[2][c]}));
}

}  // namespace

bool WriteAni(const std::string& path, const Skeleton& skeleton, const std::vector<Clip>& clips) {
    // The deleter closes the file on every early return.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    std::FILE* f = file.get();
    // Layout: the clip count, then per clip the name length and its bytes (no terminator), the
    // bone count and one track per bone, each holding its key count and its keys.
    PutInt(f, int32_t(clips.size()));
    const size_t bones = skeleton.bones.size();
    for (const Clip& clip : clips) {
        PutInt(f, int32_t(clip.name.size()));
        std::fwrite(clip.name.data(), 1, clip.name.size(), f);
        PutInt(f, int32_t(bones));
        // Poses at every key of the loop, the last equal to the first.
        std::vector<Pose> poses;
        for (int k = 0; k <= clip.keys; ++k) {
            Pose pose(bones);
            // k % keys maps the final key back to phase 0, so the loop closes exactly.
            clip.pose(float(k % clip.keys) / float(clip.keys), &pose);
            poses.push_back(pose);
        }
        for (size_t t = 0; t < bones; ++t) {
            int bone = int(bones - 1 - t);
            PutInt(f, clip.keys + 1);
            for (int k = 0; k <= clip.keys; ++k) {
                uint32_t time = uint32_t(std::lround(clip.seconds * kTicksPerSecond * float(k) / float(clip.keys)));
                PutKey(f, time, LocalMatrix(skeleton, poses[size_t(k)], bone));
            }
        }
    }
    // Write errors are read before closing. release hands the file to fclose so that its result is
    // checked too and the deleter does not close it again.
    const bool written = std::ferror(f) == 0;
    return std::fclose(file.release()) == 0 && written;
}

}  // namespace worldart
