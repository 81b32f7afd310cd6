/*
 * Serialises models into the text DirectX .x format. Each writer builds the whole file in a string
 * stream and then hands it to Save in one write. MeshText emits the mesh body that both writers
 * share and leaves it open. WriteStaticX closes it at once, while WriteSkinnedX first writes the
 * frame tree under a root frame, then the mesh plus skin blocks, closes both, and appends an
 * animation set.
 */
#include "tools/worldart/xfile_writer.h"

#include <cstdio>
#include <algorithm>
#include <sstream>
#include <vector>

namespace worldart {

namespace {

// Prints four decimals, then trims trailing zeros and a bare point. For example, 2 becomes
// "2.0000" and then "2", 1.5 becomes "1.5", and -0.00001 becomes "-0.0000", then "-0", then "0".
std::string F(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", double(v));
    std::string s = text;
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string MatrixText(const Mat4& m) {
    std::string s;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) s += F(m.m[r][c]) + (r == 3 && c == 3 ? ";;" : ",");
    return s;
}

// Mesh body: vertices, faces, normals, texture coordinates, optional colours, materials. The
// caller closes the Mesh brace (skin data may follow).
void MeshText(std::ostringstream& x, const Model& model, bool colors) {
    const size_t nv = model.vertices.size(), nf = model.TriangleCount();
    x << "Mesh body {\n " << nv << ";\n";
    for (size_t i = 0; i < nv; ++i) {
        const Vec3& p = model.vertices[i].position;
        // List entries end with ";," and the last one with ";;".
        x << ' ' << F(p.x) << ';' << F(p.y) << ';' << F(p.z) << (i + 1 < nv ? ";,\n" : ";;\n");
    }
    x << ' ' << nf << ";\n";
    for (size_t t = 0; t < nf; ++t)
        x << " 3;" << model.indices[3 * t] << ',' << model.indices[3 * t + 1] << ',' << model.indices[3 * t + 2]
          << (t + 1 < nf ? ";,\n" : ";;\n");
    // Normals reuse the vertex order and the same face indices, one normal per vertex.
    x << " MeshNormals {\n  " << nv << ";\n";
    for (size_t i = 0; i < nv; ++i) {
        const Vec3& n = model.vertices[i].normal;
        x << "  " << F(n.x) << ';' << F(n.y) << ';' << F(n.z) << (i + 1 < nv ? ";,\n" : ";;\n");
    }
    x << "  " << nf << ";\n";
    for (size_t t = 0; t < nf; ++t)
        x << "  3;" << model.indices[3 * t] << ',' << model.indices[3 * t + 1] << ',' << model.indices[3 * t + 2]
          << (t + 1 < nf ? ";,\n" : ";;\n");
    x << " }\n MeshTextureCoords {\n  " << nv << ";\n";
    for (size_t i = 0; i < nv; ++i)
        x << "  " << F(model.vertices[i].u) << ';' << F(model.vertices[i].v) << (i + 1 < nv ? ";,\n" : ";;\n");
    x << " }\n";
    if (colors) {
        x << " MeshVertexColors {\n  " << nv << ";\n";
        for (size_t i = 0; i < nv; ++i) {
            const Color& c = model.vertices[i].color;
            // Each colour entry starts with its vertex index.
            x << "  " << i << ';' << F(c.r) << ';' << F(c.g) << ';' << F(c.b) << ';' << F(c.a)
              << (i + 1 < nv ? ";;,\n" : ";;;\n");
        }
        x << " }\n";
    }
    x << " MeshMaterialList {\n  " << model.materials.size() << ";\n  " << nf << ";\n";
    // triangleMaterial holds each triangle's index into materials, in triangle order.
    for (size_t t = 0; t < nf; ++t) x << "  " << model.triangleMaterial[t] << (t + 1 < nf ? ",\n" : ";\n");
    for (const std::string& texture : model.materials)
        x << "  Material { 1;1;1;1;; 8; 0;0;0;; 0;0;0;; TextureFilename { \"" << texture << ".png\"; } }\n";
    x << " }\n";
}

bool Save(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The file is closed even after a short write, and the result is true only when both the write
    // and the close succeed.
    return std::fclose(f) == 0 && ok;
}

void FrameText(std::ostringstream& x, const Skeleton& skeleton, int bone) {
    // Frames nest depth-first; the closing brace comes after all descendants, so each frame lies
    // inside its parent.
    x << "Frame " << skeleton.bones[size_t(bone)].name << " {\n FrameTransformMatrix { "
      << MatrixText(Translate(skeleton.Offset(bone))) << " }\n";
    // Children are found by scanning every bone for this parent, so they come out in skeleton
    // order.
    for (size_t child = 0; child < skeleton.bones.size(); ++child)
        if (skeleton.bones[child].parent == bone) FrameText(x, skeleton, int(child));
    x << "}\n";
}

}  // namespace

bool WriteStaticX(const std::string& path, const Model& model) {
    std::ostringstream x;
    x << "xof 0302txt 0032\n";
    MeshText(x, model, false);
    x << "}\n";
    return Save(path, x.str());
}

bool WriteSkinnedX(const std::string& path, const Model& model, const Skeleton& skeleton, const SkinWeights& weights) {
    std::ostringstream x;
    x << "xof 0302txt 0032\nFrame " << skeleton.rootFrame << " {\n";
    for (size_t b = 0; b < skeleton.bones.size(); ++b)
        if (skeleton.bones[b].parent < 0) FrameText(x, skeleton, int(b));
    MeshText(x, model, true);
    // Per bone the vertices it moves; the offset matrix takes model space to the bone's rest space.
    size_t maxPerVertex = 1;
    // Starts at 1, so the header never declares zero weights per vertex.
    for (const auto& list : weights.influences) maxPerVertex = std::max(maxPerVertex, list.size());
    std::vector<std::vector<std::pair<size_t, float>>> moved(skeleton.bones.size());
    for (size_t v = 0; v < weights.influences.size(); ++v)
        for (auto [bone, w] : weights.influences[v]) moved[size_t(bone)].push_back({v, w});
    size_t used = 0;
    for (const auto& list : moved) used += list.empty() ? 0 : 1;
    // The header fields are the most weights on any vertex, three times that per face, and the
    // number of bones that move at least one vertex.
    x << " XSkinMeshHeader { " << maxPerVertex << "; " << maxPerVertex * 3 << "; " << used << "; }\n";
    for (size_t b = 0; b < skeleton.bones.size(); ++b) {
        const auto& list = moved[b];
        if (list.empty()) continue;  // a bone that moves nothing is only a frame
        x << " SkinWeights { \"" << skeleton.bones[b].name << "\"; " << list.size() << ";";
        for (size_t i = 0; i < list.size(); ++i) x << (i ? "," : " ") << list[i].first;
        x << ";";
        for (size_t i = 0; i < list.size(); ++i) x << (i ? "," : " ") << F(list[i].second);
        // The offset matrix only translates by the negated joint position.
        x << "; " << MatrixText(Translate(skeleton.bones[b].joint * -1.0f)) << " }\n";
    }
    // Closes the Mesh and then the root Frame before the animations begin.
    x << "}\n}\nAnimationSet clips {\n";
    for (size_t b = 0; b < skeleton.bones.size(); ++b)
        x << " Animation { {" << skeleton.bones[b].name << "} AnimationKey { 4; 2; 0; 16; "
          << MatrixText(Translate(skeleton.Offset(int(b)))) << ", 4800; 16; "
          << MatrixText(Translate(skeleton.Offset(int(b)))) << "; } }\n";
    x << "}\n";
    return Save(path, x.str());
}

}  // namespace worldart
