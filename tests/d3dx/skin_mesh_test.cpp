#include "platform/d3dx/skin_mesh.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3dx/fvf.h"
#include "tests/d3dx/fixtures.h"

namespace {

using namespace d3dx;

// A strip of two quads up the y axis; the lower quad faces -z, the upper one -x (so the middle
// row is split into two copies). Bone Lower holds rows 0 and 1 (weights 1 and 0.5), bone Upper
// rows 1 and 2 (0.5 and 1) and lists vertex 0 with weight 0. Upper's offset moves the joint at
// y = 1 to its origin.
const char kStrip[] = R"(
Mesh Strip {
  6; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;, 0;2;0;, 1;2;0;;
  2; 4;0,2,3,1;, 4;2,4,5,3;;
  MeshNormals { 2; 0;0;-1;, -1;0;0;; 2; 4;0,0,0,0;, 4;1,1,1,1;; }
  XSkinMeshHeader { 2; 2; 2; }
  SkinWeights { "Lower"; 4; 0,1,2,3; 1.0,1.0,0.5,0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  SkinWeights { "Upper"; 5; 2,3,4,5,0; 0.5,0.5,1.0,1.0,0.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-1,0,1;; }
})";

class D3dxSkinStrip : public ::testing::Test {
protected:
    void SetUp() override {
        std::string text = d3dx_test::TextX(kStrip);
        ASSERT_EQ(file.Load(text.data(), text.size(), &document, nullptr), Result::kOk);
        std::string why;
        ASSERT_EQ(
            LoadSkinMeshFromXof(*document.TopLevel()[0], kMeshSystemMem, nullptr, &skin, &adjacency, &materials, &why),
            Result::kOk)
            << why;
    }

    // The output vertex at the original position with the given normal.
    uint32_t Find(const Mesh& mesh, Vector3 position, Vector3 normal) {
        for (uint32_t v = 0; v < mesh.GetNumVertices(); ++v) {
            Vector3 p = mesh.Position(v), n;
            std::memcpy(&n, mesh.Vertices() + size_t(v) * 24 + 12, 12);
            if (p.x == position.x && p.y == position.y && p.z == position.z && n.x == normal.x && n.z == normal.z)
                return v;
        }
        ADD_FAILURE() << "vertex not found";
        return 0;
    }

    XFile file;
    XDocument document;
    std::unique_ptr<SkinMesh> skin;
    std::vector<uint32_t> adjacency;
    std::vector<XMaterial> materials;
};

TEST_F(D3dxSkinStrip, BonesAndInfluences) {
    ASSERT_EQ(skin->GetNumBones(), 2u);
    EXPECT_EQ(skin->GetBone(0).name, "Lower");
    EXPECT_EQ(skin->GetBone(1).name, "Upper");
    EXPECT_EQ(skin->GetBone(1).offset.m[3][1], -1.0f);
    EXPECT_EQ(skin->GetMaxVertexInfluences(), 2u);
    EXPECT_EQ(skin->GetMaxFaceInfluences(), 2u);
    EXPECT_EQ(skin->GetOriginalMesh().GetNumVertices(), 8u);  // the middle row split
    // Split copies of the middle row carry the file vertex's weights: 2 x (4 + 1) + 2 for Lower.
    EXPECT_EQ(skin->GetBone(0).vertices.size(), 6u);
    EXPECT_EQ(skin->GetBone(1).vertices.size(), 7u);
}

TEST_F(D3dxSkinStrip, SoftwareSkinningMatchesHandComputation) {
    std::unique_ptr<Mesh> skinned;
    std::vector<uint32_t> adjacencyOut;
    ASSERT_EQ(
        skin->GenerateSkinnedMesh(kMeshSystemMem | kMeshWriteOnly, 0.0f, adjacency.data(), &adjacencyOut, &skinned),
        Result::kOk);
    EXPECT_EQ(skinned->GetAttributeTable().size(), 1u);
    EXPECT_EQ(adjacencyOut.size(), 12u);  // four triangles
    // Lower stays; Upper turns a quarter about z at the joint y = 1. Skinning matrices are
    // offset x bone matrix.
    Matrix upperBone = MatrixMultiply(MatrixRotationZ(1.5707963267948966f), MatrixTranslation(0, 1, 0));
    Matrix bones[2] = {MatrixIdentity(), MatrixMultiply(skin->GetBone(1).offset, upperBone)};
    ASSERT_EQ(skin->UpdateSkinnedMesh(bones, nullptr, skinned.get()), Result::kOk);
    const Mesh& original = skin->GetOriginalMesh();
    struct Case {
        Vector3 position, normal, skinnedPosition, skinnedNormal;
    } cases[] = {
        {{1, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 0, -1}},               // weight (1, 0): unmoved
        {{0, 1, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, -1}},               // on the joint: both bones agree
        {{1, 1, 0}, {0, 0, -1}, {0.5f, 1.5f, 0}, {0, 0, -1}},         // (1,1,0) and (0,2,0) half each
        {{1, 1, 0}, {-1, 0, 0}, {0.5f, 1.5f, 0}, {-0.5f, -0.5f, 0}},  // the split copy, same weights
        {{0, 2, 0}, {-1, 0, 0}, {-1, 1, 0}, {0, -1, 0}},              // Upper only
        {{1, 2, 0}, {-1, 0, 0}, {-1, 2, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        uint32_t v = Find(original, c.position, c.normal);
        Vector3 p = skinned->Position(v), n;
        std::memcpy(&n, skinned->Vertices() + size_t(v) * 24 + 12, 12);
        EXPECT_NEAR(p.x, c.skinnedPosition.x, 1e-6f);
        EXPECT_NEAR(p.y, c.skinnedPosition.y, 1e-6f);
        EXPECT_NEAR(p.z, c.skinnedPosition.z, 1e-6f);
        EXPECT_NEAR(n.x, c.skinnedNormal.x, 1e-6f);
        EXPECT_NEAR(n.y, c.skinnedNormal.y, 1e-6f);
        EXPECT_NEAR(n.z, c.skinnedNormal.z, 1e-6f);
    }
}

TEST_F(D3dxSkinStrip, UpdateRefusesAMismatchedDestination) {
    std::unique_ptr<Mesh> other;
    ASSERT_EQ(Mesh::Create(1, 3, 0, render::fvf::Xyz | render::fvf::Normal, nullptr, &other), Result::kOk);
    Matrix bones[2] = {MatrixIdentity(), MatrixIdentity()};
    EXPECT_EQ(skin->UpdateSkinnedMesh(bones, nullptr, other.get()), Result::kInvalidCall);
    EXPECT_EQ(skin->UpdateSkinnedMesh(nullptr, nullptr, other.get()), Result::kInvalidCall);
}

TEST(D3dxSkinMesh, BadSkinWeightsAndEmptyMeshes) {
    struct Case {
        const char* what;
        const char* text;
        Result expected;
    } cases[] = {
        {"vertex index past the mesh",
         "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; SkinWeights { \"B\"; 1; 3; 1.0; "
         "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } }",
         Result::kInvalidData},
        {"no faces", "Mesh { 0;; 0;; }", Result::kLoadedMeshHasNoData},
    };
    for (const Case& c : cases) {
        XFile file;
        XDocument document;
        std::string text = d3dx_test::TextX(c.text);
        ASSERT_EQ(file.Load(text.data(), text.size(), &document, nullptr), Result::kOk) << c.what;
        std::unique_ptr<SkinMesh> skin;
        EXPECT_EQ(LoadSkinMeshFromXof(*document.TopLevel()[0], 0, nullptr, &skin, nullptr, nullptr, nullptr),
                  c.expected)
            << c.what;
        EXPECT_EQ(skin, nullptr);
    }
    // One vertex listed 200 times: more influences than three vertices can carry.
    {
        std::string indices, weights;
        for (int i = 0; i < 200; ++i) {
            indices += i ? ",0" : "0";
            weights += i ? ",0.5" : "0.5";
        }
        std::string text =
            d3dx_test::TextX("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; SkinWeights { \"B\"; 200; " + indices +
                             "; " + weights + "; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } }");
        XFile file;
        XDocument document;
        ASSERT_EQ(file.Load(text.data(), text.size(), &document, nullptr), Result::kOk);
        std::unique_ptr<SkinMesh> skin;
        std::string why;
        EXPECT_EQ(LoadSkinMeshFromXof(*document.TopLevel()[0], 0, nullptr, &skin, nullptr, nullptr, &why),
                  Result::kInvalidData);
        EXPECT_FALSE(why.empty());
    }
    // A mesh without weights is a skin of no bones.
    XFile file;
    XDocument document;
    std::string text = d3dx_test::TextX("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }");
    ASSERT_EQ(file.Load(text.data(), text.size(), &document, nullptr), Result::kOk);
    std::unique_ptr<SkinMesh> skin;
    ASSERT_EQ(LoadSkinMeshFromXof(*document.TopLevel()[0], 0, nullptr, &skin, nullptr, nullptr, nullptr), Result::kOk);
    EXPECT_EQ(skin->GetNumBones(), 0u);
    EXPECT_EQ(skin->TakeOriginalMesh()->GetNumFaces(), 1u);
}

}  // namespace
