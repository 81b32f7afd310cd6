/*
 * Tests Mesh directly: vertex sizes per FVF, Create's limits, cloning, adjacency, in-place
 * optimisation, normal generation, ray intersection, subset drawing and refusal of bad indices.
 * MakeMesh builds a managed mesh with 16-bit indices by locking and filling the vertex, index and
 * attribute buffers in turn. Tests read the results back through Position, Index, Attributes and
 * raw Vertices bytes at hand-computed offsets. Only the drawing test passes a device, taken from
 * NullDeviceFixture, whose recorded draws the test inspects afterwards.
 */
#include "platform/d3dx/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>

#include "platform/d3dx/fvf.h"
#include "tests/d3dx/fixtures.h"

namespace {

using namespace d3dx;

// A mesh of format `fvf` with the given positions, triangles and attributes (16-bit indices).
std::unique_ptr<Mesh> MakeMesh(uint32_t fvf, const std::vector<Vector3>& positions,
                               const std::vector<uint16_t>& indices, const std::vector<uint32_t>& attributes,
                               render::Device* device = nullptr) {
    // Create takes the face count before the vertex count; indices.size() / 3 drops any trailing
    // partial triangle.
    std::unique_ptr<Mesh> mesh;
    EXPECT_EQ(Mesh::Create(uint32_t(indices.size() / 3), uint32_t(positions.size()), kMeshManaged, fvf, device, &mesh),
              Result::kOk);
    void* vertices = nullptr;
    void* index = nullptr;
    uint32_t* attribute = nullptr;
    mesh->LockVertexBuffer(&vertices);
    // Only the first 12 bytes of each vertex, the position, are written at stride
    // GetNumBytesPerVertex; any other components keep whatever Create left there.
    for (size_t v = 0; v < positions.size(); ++v)
        std::memcpy(static_cast<uint8_t*>(vertices) + v * mesh->GetNumBytesPerVertex(), &positions[v], 12);
    mesh->UnlockVertexBuffer();
    mesh->LockIndexBuffer(&index);
    // Copies indices.size() * 2 bytes because the indices are 16-bit, so meshes built here must
    // not use kMesh32Bit.
    std::memcpy(index, indices.data(), indices.size() * 2);
    mesh->UnlockIndexBuffer();
    mesh->LockAttributeBuffer(&attribute);
    std::copy(attributes.begin(), attributes.end(), attribute);
    mesh->UnlockAttributeBuffer();
    return mesh;
}

// Two triangles of the unit square in the xz plane, facing +y, sharing the diagonal 0-2.
const std::vector<Vector3> kSquare = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
// Faces (0, 1, 2) and (0, 2, 3) share the edge between vertices 0 and 2.
const std::vector<uint16_t> kSquareFaces = {0, 1, 2, 0, 2, 3};

// The expected sizes are byte totals. kMeshVertex is 12 position + 12 normal + 4 diffuse + 8 uv =
// 36. Xyz | Tex2 is 12 + 2 * 8 = 28. A single three-component set is 12 + 12 = 24. A normal with
// no position gives 0.
TEST(D3dxMesh, VertexSizesOfFormats) {
    struct Case {
        uint32_t fvf, size;
    } cases[] = {{render::fvf::kMeshVertex, 36},
                 {render::fvf::kScreenVertex, 28},
                 {render::fvf::Xyz, 12},
                 {(kFvfXyzB1 + 2) | render::fvf::Normal, 32},
                 {render::fvf::Xyz | render::fvf::Tex2, 28},
                 {render::fvf::Xyz | render::fvf::Tex1 | render::fvf::TexCoordSize3(0), 24},
                 {render::fvf::Normal, 0}};
    // std::hex prints the failing format in hexadecimal.
    for (const Case& c : cases) EXPECT_EQ(GetFvfVertexSize(c.fvf), c.size) << std::hex << c.fvf;
}

// The cases are, in order: zero faces; 65537 vertices, one more than 16-bit indices can address,
// which passes only with kMesh32Bit; and a Normal component without a position.
TEST(D3dxMesh, CreateRefusesImpossibleMeshes) {
    std::unique_ptr<Mesh> mesh;
    EXPECT_EQ(Mesh::Create(0, 3, 0, render::fvf::Xyz, nullptr, &mesh), Result::kInvalidCall);
    EXPECT_EQ(Mesh::Create(1, 65537, 0, render::fvf::Xyz, nullptr, &mesh), Result::kInvalidCall);
    EXPECT_EQ(Mesh::Create(1, 65537, kMesh32Bit, render::fvf::Xyz, nullptr, &mesh), Result::kOk);
    EXPECT_EQ(Mesh::Create(1, 3, 0, render::fvf::Normal, nullptr, &mesh), Result::kInvalidCall);
}

TEST(D3dxMesh, CloneCopiesSharedComponentsAndZeroesNewOnes) {
    auto mesh = MakeMesh(render::fvf::Xyz | render::fvf::Tex1, kSquare, kSquareFaces, {0, 1});
    void* data = nullptr;
    mesh->LockVertexBuffer(&data);
    float uv[2] = {0.25f, 0.75f};
    // Xyz | Tex1 has a 20-byte stride, so vertex 1 starts at byte 20 and its u, v follow its
    // 12-byte position.
    std::memcpy(static_cast<uint8_t*>(data) + 20 + 12, uv, 8);  // vertex 1's u v
    mesh->UnlockVertexBuffer();
    std::unique_ptr<Mesh> clone;
    ASSERT_EQ(mesh->CloneFvf(kMeshSystemMem | kMesh32Bit, render::fvf::kMeshVertex, nullptr, &clone), Result::kOk);
    EXPECT_EQ(clone->GetNumBytesPerVertex(), 36u);
    EXPECT_EQ(clone->Position(2).z, 1.0f);
    float u;
    uint32_t color;
    // In the 36-byte clone vertex 1 starts at 36, with diffuse at +24 and u at +28. The source had
    // no diffuse, so the clone's diffuse reads 0.
    std::memcpy(&u, clone->Vertices() + 36 + 28, 4);
    std::memcpy(&color, clone->Vertices() + 36 + 24, 4);
    EXPECT_EQ(u, 0.25f);
    EXPECT_EQ(color, 0u);
    // kMesh32Bit widens the indices to 4 bytes; Index(1, 2) is 3, the last corner of face (0, 2,
    // 3).
    EXPECT_EQ(clone->GetIndexSize(), 4u);
    EXPECT_EQ(clone->Index(1, 2), 3u);
    EXPECT_EQ(clone->Attributes()[1], 1u);
}

// Adjacency has three entries per face, where entry i is the edge from corner i to corner i + 1.
// Face 0's edge 2→0 and face 1's edge 0→2 are the shared diagonal, which gives entries 2 = 1 and 3
// = 0.
TEST(D3dxMesh, AdjacencyJoinsSharedEdgesWithinEpsilon) {
    auto mesh = MakeMesh(render::fvf::Xyz, kSquare, kSquareFaces, {0, 0});
    std::vector<uint32_t> adjacency;
    ASSERT_EQ(mesh->GenerateAdjacency(0.0f, &adjacency), Result::kOk);
    EXPECT_EQ(adjacency, (std::vector<uint32_t>{kNoNeighbour, kNoNeighbour, 1, 0, kNoNeighbour, kNoNeighbour}));

    // The second triangle with its own copies of the diagonal, a hair apart.
    auto split = MakeMesh(render::fvf::Xyz, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1e-6f, 0, 0}, {1, 0, 1}, {1, 0, 0}},
                          {0, 1, 2, 3, 4, 5}, {0, 0});
    // The second triangle (3, 4, 5) uses its own vertex numbers, with vertex 3 1e-6 off vertex 0.
    // Epsilon 0 joins nothing, while 1e-5 joins edge 3→4 with edge 2→0.
    ASSERT_EQ(split->GenerateAdjacency(0.0f, &adjacency), Result::kOk);
    EXPECT_EQ(std::count(adjacency.begin(), adjacency.end(), kNoNeighbour), 6);
    ASSERT_EQ(split->GenerateAdjacency(1e-5f, &adjacency), Result::kOk);
    EXPECT_EQ(adjacency[2], 1u);
    EXPECT_EQ(adjacency[3], 0u);
}

// Maps each face's corners back to original vertex numbers and adds the face's attribute. The set
// ignores face order but not corner order, so the comparison also requires each face to keep its
// corner sequence.
std::set<std::array<uint32_t, 4>> Triangles(const Mesh& mesh, const std::vector<uint32_t>& vertexRemap) {
    std::set<std::array<uint32_t, 4>> triangles;  // original vertices and attribute
    for (uint32_t f = 0; f < mesh.GetNumFaces(); ++f)
        triangles.insert({vertexRemap[mesh.Index(f, 0)], vertexRemap[mesh.Index(f, 1)], vertexRemap[mesh.Index(f, 2)],
                          mesh.Attributes()[f]});
    return triangles;
}

TEST(D3dxMesh, OptimizeSortsAttributesCompactsAndKeepsTriangles) {
    // A 3 x 3 grid of vertices (plus one unused) with eight triangles in two attributes, interleaved.
    std::vector<Vector3> positions;
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x) positions.push_back({float(x), 0, float(z)});
    // Vertex 9 is referenced by no face, which gives compaction something to remove.
    positions.push_back({9, 9, 9});
    std::vector<uint16_t> faces;
    std::vector<uint32_t> attributes;
    for (uint16_t z = 0; z < 2; ++z)
        for (uint16_t x = 0; x < 2; ++x) {
            // a is the lower-left vertex of grid cell (x, z), and the cell splits into (a, a+3,
            // a+4) and (a, a+4, a+1). For example, cell x = 1, z = 0 gives a = 1, faces (1, 4, 5)
            // and (1, 5, 2), with attributes 1 and 0.
            uint16_t a = uint16_t(z * 3 + x);
            faces.insert(faces.end(), {a, uint16_t(a + 3), uint16_t(a + 4), a, uint16_t(a + 4), uint16_t(a + 1)});
            attributes.insert(attributes.end(), {uint32_t(x), uint32_t(1 - x)});
        }
    auto mesh = MakeMesh(render::fvf::Xyz, positions, faces, attributes);
    std::vector<uint32_t> identity(10);
    for (uint32_t i = 0; i < 10; ++i) identity[i] = i;
    auto before = Triangles(*mesh, identity);
    // adjacencyOut holds 8 faces times 3 edges = 24 entries, and faceRemap holds one entry per
    // face; vertexRemap is sized by the call.
    std::vector<uint32_t> adjacency, adjacencyOut(24), faceRemap(8), vertexRemap;
    ASSERT_EQ(mesh->GenerateAdjacency(0.0f, &adjacency), Result::kOk);
    ASSERT_EQ(mesh->OptimizeInplace(kMeshOptCompact | kMeshOptAttrSort | kMeshOptVertexCache, adjacency.data(),
                                    adjacencyOut.data(), faceRemap.data(), &vertexRemap),
              Result::kOk);
    EXPECT_EQ(mesh->GetNumVertices(), 9u);  // the unused vertex is gone
    EXPECT_EQ(Triangles(*mesh, vertexRemap), before);
    const auto& table = mesh->GetAttributeTable();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].attribId, 0u);
    EXPECT_EQ(table[0].faceStart, 0u);
    EXPECT_EQ(table[0].faceCount, 4u);
    EXPECT_EQ(table[1].faceStart, 4u);
    for (uint32_t f = 0; f < 8; ++f) EXPECT_EQ(mesh->Attributes()[f], f < 4 ? 0u : 1u);
    // Each attribute range's faces must index only vertices inside that range's
    // vertexStart..vertexStart + vertexCount window.
    for (const AttributeRange& r : table)
        for (uint32_t f = r.faceStart; f < r.faceStart + r.faceCount; ++f)
            for (uint32_t c = 0; c < 3; ++c) {
                EXPECT_GE(mesh->Index(f, c), r.vertexStart);
                EXPECT_LT(mesh->Index(f, c), r.vertexStart + r.vertexCount);
            }
    // The remapped adjacency equals adjacency computed afresh on the new order.
    std::vector<uint32_t> fresh;
    mesh->GenerateAdjacency(0.0f, &fresh);
    EXPECT_EQ(adjacencyOut, fresh);
    // faceRemap[f] is the old number of new face f, so the face's original attribute must match
    // its new one.
    for (uint32_t f = 0; f < 8; ++f) EXPECT_EQ(attributes[faceRemap[f]], mesh->Attributes()[f]);
}

TEST(D3dxMesh, OptimizeIgnoringVerticesKeepsVertexOrder) {
    // Face 0 (0, 2, 3) has attribute 1 and face 1 (0, 1, 2) has attribute 0, so the attribute sort
    // must swap them.
    auto mesh = MakeMesh(render::fvf::Xyz, kSquare, {0, 2, 3, 0, 1, 2}, {1, 0});
    ASSERT_EQ(mesh->OptimizeInplace(kMeshOptVertexCache | kMeshOptIgnoreVerts, nullptr, nullptr, nullptr, nullptr),
              Result::kOk);
    // kSquare[1] is (0, 0, 1); with kMeshOptIgnoreVerts it stays vertex 1.
    EXPECT_EQ(mesh->Position(1).z, 1.0f);
    EXPECT_EQ(mesh->Index(0, 1), 1u);  // attribute 0's face comes first, indices unchanged
}

TEST(D3dxMesh, ComputeNormalsWithAndWithoutAdjacency) {
    // A roof: two faces meeting at a ridge, each with its own copies of the ridge vertices.
    std::vector<Vector3> roof = {{0, 0, 0}, {0, 1, 1}, {1, 1, 1}, {1, 0, 0},
                                 {0, 1, 1}, {0, 0, 2}, {1, 0, 2}, {1, 1, 1}};
    auto mesh =
        MakeMesh(render::fvf::Xyz | render::fvf::Normal, roof, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, {0, 0, 0, 0});
    auto normal = [&](uint32_t v) {
        Vector3 n;
        // The Xyz | Normal stride is 24 bytes, and the normal sits at offset 12.
        std::memcpy(&n, mesh->Vertices() + size_t(v) * 24 + 12, 12);
        return n;
    };
    // Without adjacency a vertex's normal comes only from the faces that index it. Vertex 1
    // appears only in face 0, so it gets the first slope's normal (0, 1, -1) / sqrt 2.
    ASSERT_EQ(ComputeNormals(mesh.get(), nullptr), Result::kOk);
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(normal(1).y, h, 1e-6f);
    EXPECT_NEAR(normal(1).z, -h, 1e-6f);  // the first slope only
    std::vector<uint32_t> adjacency;
    mesh->GenerateAdjacency(0.0f, &adjacency);
    ASSERT_EQ(ComputeNormals(mesh.get(), adjacency.data()), Result::kOk);
    // Ridge copies joined by the shared edge: the mean of the face normals around them, one
    // face of the first slope (0, 1, -1) / sqrt 2 and two of the second (0, 1, 1) / sqrt 2.
    const float r = std::sqrt(10.0f);
    EXPECT_NEAR(normal(1).y, 3.0f / r, 1e-6f);
    EXPECT_NEAR(normal(1).z, 1.0f / r, 1e-6f);
    EXPECT_NEAR(normal(4).y, 3.0f / r, 1e-6f);
    EXPECT_NEAR(normal(0).z, -h, 1e-6f);  // eaves keep their slope
    auto flat = MakeMesh(render::fvf::Xyz, kSquare, kSquareFaces, {0, 0});
    // A mesh with no Normal component is refused.
    EXPECT_EQ(ComputeNormals(flat.get(), nullptr), Result::kInvalidCall);
}

TEST(D3dxMesh, IntersectRotatedScaledQuad) {
    // The unit square scaled by 4 in x and 2 in z, turned a quarter about z: it stands in the yz
    // plane at x = 0, covering y 0..4, z 0..2.
    Matrix world = MatrixMultiply(MatrixScaling(4, 1, 2), MatrixRotationZ(1.5707963f));
    std::vector<Vector3> quad;
    for (const Vector3& p : kSquare) quad.push_back(Vec3TransformCoord(p, world));
    auto mesh = MakeMesh(render::fvf::Xyz, quad, kSquareFaces, {0, 0});
    bool found = false;
    IntersectHit hit{};
    uint32_t count = 0;
    std::vector<IntersectHit> all;
    // The direction is not unit length, so the distance is counted in multiples of it. The ray
    // starts 5 units from the plane x = 0 and moves 2 per unit, giving 2.5.
    ASSERT_EQ(Intersect(*mesh, {-5, 3, 0.5f}, {2, 0, 0}, &found, &hit, &count, &all), Result::kOk);
    ASSERT_TRUE(found);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(hit.face, 1u);                 // the triangle (0, 2, 3): y = 3 lies beyond the diagonal's far side
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);  // 5 units at 2 per unit of direction
    Vector3 p0 = quad[0], p2 = quad[2], p3 = quad[3];
    // u and v weight the edges from corner 0 of the hit face to its corners 1 and 2, which
    // rebuilds the hit point.
    Vector3 at = p0 + (p2 - p0) * hit.u + (p3 - p0) * hit.v;
    EXPECT_NEAR(at.y, 3.0f, 1e-5f);
    EXPECT_NEAR(at.z, 0.5f, 1e-5f);
    // From behind too (both sides), and through the shared diagonal: two hits, one nearest.
    ASSERT_EQ(Intersect(*mesh, {5, 2, 1}, {-1, 0, 0}, &found, &hit, &count, &all), Result::kOk);
    EXPECT_TRUE(found);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
    // y = 5 lies beyond the quad's y range of 0..4, so nothing is hit and the count is 0.
    ASSERT_EQ(Intersect(*mesh, {-5, 5, 1}, {1, 0, 0}, &found, &hit, &count, nullptr), Result::kOk);
    EXPECT_FALSE(found);
    EXPECT_EQ(count, 0u);
}

TEST(D3dxMesh, DrawSubsetDrawsItsRangesThroughTheDevice) {
    d3dx_test::NullDeviceFixture fixture;
    ASSERT_NE(fixture.device, nullptr);
    // Face 0 has attribute 5 and face 1 has attribute 7.
    auto mesh = MakeMesh(render::fvf::Xyz, kSquare, kSquareFaces, {5, 7}, fixture.device);
    ASSERT_EQ(fixture.device->BeginScene(), render::kOk);
    // Before the sort there is no attribute table, so attribute 7's draw starts at face 1, index
    // 3, with one primitive.
    EXPECT_EQ(mesh->DrawSubset(7), Result::kOk);  // no table: the run of faces with the attribute
    ASSERT_EQ(mesh->OptimizeInplace(kMeshOptAttrSort, nullptr, nullptr, nullptr, nullptr), Result::kOk);
    EXPECT_EQ(mesh->DrawSubset(5), Result::kOk);
    // A missing attribute records no draw, which is why only two draws are expected.
    EXPECT_EQ(mesh->DrawSubset(9), Result::kOk);  // nothing of that attribute: nothing drawn
    fixture.device->EndScene();
    const auto& draws = fixture.null()->draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].call.primitiveCount, 1u);
    EXPECT_EQ(draws[0].call.startIndex, 3u);
    EXPECT_EQ(draws[1].call.startIndex, 0u);
    EXPECT_NE(mesh->GetVertexBuffer(), nullptr);
    auto cpuOnly = MakeMesh(render::fvf::Xyz, kSquare, kSquareFaces, {0, 0});
    // A mesh created without a device cannot draw.
    EXPECT_NE(cpuOnly->DrawSubset(0), Result::kOk);
}

TEST(D3dxMesh, OutOfRangeIndicesAreRefusedByTheAlgorithms) {
    // Index 9 is past the square's 4 vertices, and each algorithm below must report kInvalidData.
    auto mesh = MakeMesh(render::fvf::Xyz | render::fvf::Normal, kSquare, {0, 1, 2, 0, 2, 9}, {0, 0});
    std::vector<uint32_t> adjacency;
    bool found;
    EXPECT_EQ(mesh->GenerateAdjacency(0.0f, &adjacency), Result::kInvalidData);
    EXPECT_EQ(mesh->OptimizeInplace(kMeshOptCompact, nullptr, nullptr, nullptr, nullptr), Result::kInvalidData);
    EXPECT_EQ(ComputeNormals(mesh.get(), nullptr), Result::kInvalidData);
    EXPECT_EQ(Intersect(*mesh, {0, 1, 0}, {0, -1, 0}, &found, nullptr, nullptr, nullptr), Result::kInvalidData);
}

}  // namespace
