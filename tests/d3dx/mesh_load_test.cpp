/*
 * Tests that text .X meshes loaded from memory come out as a single Mesh with the expected
 * contents. Each test builds a document with TextX (wrapping CubeMesh for the cube cases) and
 * passes it to Load, which calls LoadMeshFromXInMemory. The tests then check the vertex format,
 * the vertex and face counts, the fanned indices and per-vertex components read at FvfLayout
 * offsets. They also check the returned materials, the per-face attributes and the adjacency. The
 * refusal cases check the result code, a non-empty reason in why and a null mesh.
 */
#include "platform/d3dx/mesh_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/d3dx/fvf.h"
#include "tests/d3dx/fixtures.h"

namespace {

using namespace d3dx;
using d3dx_test::CubeMesh;
using d3dx_test::TextX;

// Holds every output of one load call so a test can inspect them together; result starts as
// kInvalidCall rather than kOk until Load overwrites it.
struct Loaded {
    Result result = Result::kInvalidCall;
    std::unique_ptr<Mesh> mesh;
    std::vector<XMaterial> materials;
    std::vector<uint32_t> adjacency;
    std::string why;
};

// Passes text.data() with text.size(), so the parser reads exactly the string's bytes, and asks
// for kMeshSystemMem with nullptr as the fourth argument.
Loaded Load(const std::string& text) {
    Loaded l;
    l.result = LoadMeshFromXInMemory(text.data(), text.size(), kMeshSystemMem, nullptr, &l.mesh, &l.adjacency,
                                     &l.materials, &l.why);
    return l;
}

// Reads one T-sized component of a vertex straight from the packed vertex bytes. For example, with
// a 24-byte stride, vertex 3 at offset 12 starts at byte 3 * 24 + 12 = 84.
template <typename T>
T Component(const Mesh& mesh, uint32_t vertex, int32_t offset) {
    T value;
    // memcpy copies out of the byte buffer, so the component need not be aligned for T.
    std::memcpy(&value, mesh.Vertices() + size_t(vertex) * mesh.GetNumBytesPerVertex() + offset, sizeof value);
    return value;
}

// With no child data the cube has positions only, so the format is plain Xyz; its 8 file vertices
// are kept as they are and its 6 quads become 12 triangles.
TEST(D3dxMeshLoad, CubeWithoutNormalsKeepsItsVerticesAndFansItsQuads) {
    Loaded l = Load(TextX(CubeMesh("")));
    ASSERT_EQ(l.result, Result::kOk) << l.why;
    EXPECT_EQ(l.mesh->GetFvf(), uint32_t(render::fvf::Xyz));
    EXPECT_EQ(l.mesh->GetNumVertices(), 8u);
    EXPECT_EQ(l.mesh->GetNumFaces(), 12u);
    // Quad (0, 3, 2, 1) fans to (0, 3, 2) and (0, 2, 1).
    EXPECT_EQ(l.mesh->Index(0, 1), 3u);
    EXPECT_EQ(l.mesh->Index(1, 1), 2u);
    EXPECT_EQ(l.mesh->Index(1, 2), 1u);
    ASSERT_EQ(l.materials.size(), 1u);  // a mesh without a material list gets one white material
    EXPECT_EQ(l.materials[0].material.diffuse.r, 1.0f);
    // A closed cube: every edge has a neighbour.
    EXPECT_EQ(std::count(l.adjacency.begin(), l.adjacency.end(), kNoNeighbour), 0);
}

// The cube gets normals, texture coordinates and two vertex colours, which is enough to produce
// the full kMeshVertex format.
TEST(D3dxMeshLoad, SplitNormalsColoursAndTextureCoordinates) {
    std::string children = std::string(d3dx_test::kCubeNormals) + R"(
        MeshTextureCoords { 8; 0;0;, 1;0;, 1;1;, 0;1;, 0;0;, 1;0;, 1;1;, 0;1;; }
        MeshVertexColors { 2; 0; 1.0;0.0;0.0;1.0;;, 6; 0.0;0.5;1.0;0.0;;; })";
    Loaded l = Load(TextX(CubeMesh(children)));
    ASSERT_EQ(l.result, Result::kOk) << l.why;
    EXPECT_EQ(l.mesh->GetFvf(), render::fvf::kMeshVertex);
    // The cube's 8 corners times three normals each gives 24 output vertices.
    EXPECT_EQ(l.mesh->GetNumVertices(), 24u);  // each corner carries three normals
    EXPECT_EQ(l.mesh->GetNumFaces(), 12u);
    FvfLayout layout = GetFvfLayout(l.mesh->GetFvf());
    for (uint32_t f = 0; f < 12; ++f) {
        // Every corner of a face has that face's normal; the first quad faces -z.
        Vector3 n = Component<Vector3>(*l.mesh, l.mesh->Index(f, 0), layout.normal);
        // Corners 1 and 2 are compared with corner 0 as raw bytes; 12 bytes covers the three
        // floats of a Vector3.
        for (uint32_t c = 1; c < 3; ++c) {
            Vector3 m = Component<Vector3>(*l.mesh, l.mesh->Index(f, c), layout.normal);
            EXPECT_EQ(std::memcmp(&n, &m, 12), 0);
        }
        // Faces 0 and 1 are the two halves of the first quad, so both carry its -z normal.
        if (f < 2) {
            EXPECT_EQ(n.z, -1.0f);
        }
    }
    // Copies of a file vertex keep its colour and texture coordinates.
    for (uint32_t v = 0; v < 24; ++v) {
        Vector3 p = l.mesh->Position(v);
        // Colours are packed ARGB. The file colour (1, 0, 0, 1) becomes 0xFFFF0000, and (0, 0.5,
        // 1, 0) becomes alpha 0, red 0, green 0x80 and blue 0xFF, which is 0x000080FF.
        uint32_t color = Component<uint32_t>(*l.mesh, v, layout.diffuse);
        float u = Component<float>(*l.mesh, v, layout.texCoords);
        if (p.x == 0 && p.y == 0 && p.z == 0) {
            EXPECT_EQ(color, 0xFFFF0000u);
        }
        if (p.x == 1 && p.y == 1 && p.z == 1) {
            EXPECT_EQ(color, 0x000080FFu);
            // The vertex at (1, 1, 1) is the one with texture coordinates (1, 1) in the list of
            // eight above, so its u is 1.
            EXPECT_EQ(u, 1.0f);
        }
        if (p.x == 1 && p.y == 0 && p.z == 0) {
            EXPECT_EQ(color, 0xFFFFFFFFu);  // no colour given: white
        }
    }
}

// The quad's corners take normal indices 0, 0, 1, 1. Each position therefore keeps a single
// normal, so no vertex is split and 4 vertices are kept while the quad fans to 2 faces.
TEST(D3dxMeshLoad, QuadFaceWithNormalIndicesDifferentFromPositions) {
    Loaded l = Load(TextX(R"(Mesh { 4; 0;0;0;, 0;1;0;, 1;1;0;, 1;0;0;; 1; 4;0,1,2,3;;
        MeshNormals { 2; 0;0;-1;, 0;0;1;; 1; 4;0,0,1,1;; } })"));
    ASSERT_EQ(l.result, Result::kOk) << l.why;
    EXPECT_EQ(l.mesh->GetNumFaces(), 2u);
    EXPECT_EQ(l.mesh->GetNumVertices(), 4u);
    FvfLayout layout = GetFvfLayout(l.mesh->GetFvf());
    // Position 2 is paired with normal index 1, which is (0, 0, 1).
    EXPECT_EQ(Component<Vector3>(*l.mesh, 2, layout.normal).z, 1.0f);
}

TEST(D3dxMeshLoad, FrameHierarchyTransformsAndMergesMeshes) {
    // Root moves by (10, 0, 0); Child turns a quarter about z, then the parent moves it.
    Loaded l = Load(TextX(R"(
        Mesh Loose { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;; }
        Frame Root {
          FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }
          Frame Child {
            FrameTransformMatrix { 0,1,0,0, -1,0,0,0, 0,0,1,0, 0,0,0,1;; }
            Mesh Inner { 3; 1;0;0;, 0;1;0;, 0;0;1;; 1; 3;0,1,2;;
              MeshNormals { 1; 1;0;0;; 1; 3;0,0,0;; }
              MeshMaterialList { 2; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }
                                          Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; } }
            }
          }
        })"));
    ASSERT_EQ(l.result, Result::kOk) << l.why;
    ASSERT_EQ(l.mesh->GetNumVertices(), 6u);
    EXPECT_EQ(l.mesh->GetFvf(), uint32_t(render::fvf::Xyz | render::fvf::Normal));
    Vector3 moved = l.mesh->Position(3);  // (1, 0, 0) turned to (0, 1, 0), then + (10, 0, 0)
    EXPECT_NEAR(moved.x, 10.0f, 1e-6f);
    EXPECT_NEAR(moved.y, 1.0f, 1e-6f);
    // In the merged Xyz | Normal format the normal follows the 12-byte position, so it is read at
    // offset 12.
    Vector3 normal = Component<Vector3>(*l.mesh, 3, 12);
    EXPECT_NEAR(normal.y, 1.0f, 1e-6f);  // normals turn but do not move
    EXPECT_EQ(l.mesh->Index(1, 0), 3u);  // the second mesh's indices follow the first's vertices
    ASSERT_EQ(l.materials.size(), 3u);   // white default of Loose, then Inner's two
    EXPECT_EQ(l.mesh->Attributes()[0], 0u);
    EXPECT_EQ(l.mesh->Attributes()[1], 2u);  // Inner's material 1 after Loose's one
}

// The materials are declared at top level and referenced by name; three faces share a face-index
// list of two entries.
TEST(D3dxMeshLoad, MaterialReferencesAndRepeatedFaceIndex) {
    Loaded l = Load(TextX(R"(
        Material Bark { 0.5;0.25;0;1;; 8; 1;1;1;; 0;0;0;; TextureFilename { "maps\\bark.tga"; } }
        Material Leaf { 0;1;0;0.5;; 2; 0;0;0;; 0;0;0;; TextureFilename { "#leaf.png"; } }
        Mesh { 4; 0;0;0;, 0;1;0;, 1;1;0;, 1;0;0;; 3; 3;0,1,2;, 3;0,2,3;, 3;0,1,3;;
          MeshMaterialList { 2; 2; 1, 0;; { Leaf } { Bark } } })"));
    ASSERT_EQ(l.result, Result::kOk) << l.why;
    ASSERT_EQ(l.materials.size(), 2u);
    // List entry 0 names Leaf, so material 0 carries Leaf's texture.
    EXPECT_EQ(l.materials[0].textureFilename, "#leaf.png");
    // The raw string holds two backslashes, and the loader returns both unchanged, with no escape
    // processing.
    EXPECT_EQ(l.materials[1].textureFilename, "maps\\\\bark.tga");
    // Bark's diffuse (0.5, 0.25, 0, 1) and its power 8 reach material 1 intact.
    EXPECT_EQ(l.materials[1].material.diffuse.g, 0.25f);
    EXPECT_EQ(l.materials[1].material.power, 8.0f);
    const uint32_t* attributes = l.mesh->Attributes();
    // The face-index list is 1, 0, so face 0 takes material 1 (Bark) and face 1 takes material 0
    // (Leaf).
    EXPECT_EQ(attributes[0], 1u);
    EXPECT_EQ(attributes[1], 0u);
    EXPECT_EQ(attributes[2], 0u);  // faces past the list take its last index
}

TEST(D3dxMeshLoad, BadMeshesAreRefused) {
    struct Case {
        const char* what;
        std::string text;
        Result expected;
    } cases[] = {
        {"face index past the vertices", TextX("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }"),
         Result::kInvalidData},
        {"two-corner face", TextX("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }"), Result::kInvalidData},
        {"normal faces differ", TextX(CubeMesh("MeshNormals { 1; 0;0;1;; 1; 4;0,0,0,0;; }")), Result::kInvalidData},
        {"normal index past the normals", TextX(CubeMesh(R"(MeshNormals { 1; 0;0;1;;
            6; 4;0,0,0,0;, 4;0,0,0,0;, 4;0,0,0,0;, 4;0,0,0,0;, 4;0,0,0,0;, 4;0,0,0,1;; })")),
         Result::kInvalidData},
        {"texture coordinates short", TextX(CubeMesh("MeshTextureCoords { 2; 0;0;, 1;1;; }")), Result::kInvalidData},
        {"colour index past the vertices", TextX(CubeMesh("MeshVertexColors { 1; 8; 1;1;1;1;;; }")),
         Result::kInvalidData},
        {"material index past the list",
         TextX(CubeMesh("MeshMaterialList { 1; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }")),
         Result::kInvalidData},
        {"fewer materials than counted", TextX(CubeMesh("MeshMaterialList { 2; 1; 0;; }")), Result::kInvalidData},
        {"no mesh at all", TextX("Frame { }"), Result::kLoadedMeshHasNoData},
        {"mesh without faces", TextX("Mesh { 1; 0;0;0;; 0;; }"), Result::kLoadedMeshHasNoData},
    };
    // Every refusal must give the expected code, a non-empty reason and a null mesh. Files with no
    // mesh or no faces report kLoadedMeshHasNoData rather than kInvalidData.
    for (const Case& c : cases) {
        Loaded l = Load(c.text);
        EXPECT_EQ(l.result, c.expected) << c.what;
        EXPECT_FALSE(l.why.empty()) << c.what;
        EXPECT_EQ(l.mesh, nullptr) << c.what;
    }
}

}  // namespace
