// Static meshes: loading into the 0x152 layout, culling, queueing, baked light, segment hits,
// merging and the vertex operations.
#include <cmath>
#include <cstring>

#include "graphics/engine/camera.h"
#include "graphics/engine/light.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/mesh_instance.h"
#include "graphics/engine/render_queue.h"
#include "tests/engine_objects/engine_fixture.h"

namespace {

using Meshes = engine_test::EngineTest;
using engine_test::WriteText;
using engine_test::XText;

// Used for the half and quarter turns given to instances.
constexpr float kPi = 3.14159265358979f;

// One triangle, nothing but positions (in file units).
const char kBareTriangle[] = "Mesh { 3; 0;0;0;, 100;0;0;, 0;200;0;; 1; 3;0,1,2;; }";

// One quad face (fanned into two triangles) with normals, colours and texture coordinates.
const char kFullQuad[] = R"(Mesh {
  4; 0;0;0;, 100;0;0;, 100;100;0;, 0;100;0;;
  1; 4;0,3,2,1;;
  MeshNormals { 1; 0;0;-1;; 1; 4;0,0,0,0;; }
  MeshVertexColors { 4; 0;1.0;0.0;0.0;1.0;;, 1;0.0;1.0;0.0;1.0;;, 2;0.0;0.0;1.0;1.0;;, 3;1.0;1.0;1.0;0.5;;; }
  MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
})";

// Two faces at a right angle sharing an edge, each with its own normal: the edge splits.
const char kSplitNormals[] = R"(Mesh {
  4; 0;0;0;, 100;0;0;, 0;100;0;, 0;0;100;;
  2; 3;0,2,1;, 3;0,1,3;;
  MeshNormals { 2; 0;0;-1;, 0;1;0;; 2; 3;0,0,0;, 3;1,1,1;; }
})";

// One loading case: the expected vertex and face counts after loading, whether every vertex colour
// should be opaque white, and the largest x and y after the mesh scale.
struct sLOAD_CASE {
    const char* what;
    const char* body;
    uint32_t vertices, faces;
    bool white;        // colours made opaque white
    float maxX, maxY;  // scaled bounds
};

// At scale 0.01 the triangle's 100 and 200 become 1 and 2; the quad face becomes two triangles
// over its four vertices; the split-normals mesh grows from 4 to 6 vertices because the two
// vertices on the shared edge each need both normals.
TEST_F(Meshes, LoadTable) {
    const sLOAD_CASE cases[] = {
        {"bare triangle", kBareTriangle, 3, 1, true, 1.0f, 2.0f},
        {"quad face with everything", kFullQuad, 4, 2, false, 1.0f, 1.0f},
        {"split normals", kSplitNormals, 6, 2, true, 1.0f, 1.0f},
    };
    // File units are multiplied by 0.01 on load, which the expected bounds assume.
    engine->SetMeshScale(0.01f);
    for (const sLOAD_CASE& c : cases) {
        WriteText("case.x", XText(c.body));
        // Only the name without folder or extension is given; case.x is expected to be found under
        // it.
        cTavik_MESH* mesh = engine->LoadMesh("CASE", 1);
        ASSERT_NE(mesh, nullptr) << c.what;
        const d3dx::Mesh* d = mesh->GetD3dxMesh();
        EXPECT_EQ(d->GetFvf(), 0x152u) << c.what;
        // Nine 4-byte fields of sTavik_MESH_VERTEX: position, normal, colour and two texture
        // coordinates, 36 bytes.
        EXPECT_EQ(d->GetNumBytesPerVertex(), 36u) << c.what;
        EXPECT_EQ(d->GetNumVertices(), c.vertices) << c.what;
        EXPECT_EQ(d->GetNumFaces(), c.faces) << c.what;
        EXPECT_STREQ(mesh->GetName(), "CASE") << c.what;
        EXPECT_EQ(mesh->GetMaterials(), std::vector<int32_t>{0}) << c.what;  // no texture: material 0
        EXPECT_TRUE(mesh->IsCulling()) << c.what;
        const auto* v = reinterpret_cast<const sTavik_MESH_VERTEX*>(d->Vertices());
        for (uint32_t i = 0; i < d->GetNumVertices(); ++i) {
            // Normals come out unit length for each case, including the bare triangle, which has
            // no normals in the file.
            EXPECT_NEAR(std::sqrt(v[i].nx * v[i].nx + v[i].ny * v[i].ny + v[i].nz * v[i].nz), 1.0f, 1e-5) << c.what;
            if (c.white) {
                EXPECT_EQ(v[i].color, 0xFFFFFFFFu) << c.what;
            }
        }
        EXPECT_FLOAT_EQ(mesh->GetBoxMax()[0], c.maxX) << c.what;
        EXPECT_FLOAT_EQ(mesh->GetBoxMax()[1], c.maxY) << c.what;
        EXPECT_FLOAT_EQ(mesh->GetBoxMin()[0], 0.0f) << c.what;
        // Deleting a mesh takes it out of the engine table, which is why the count below is 0.
        delete mesh;
    }
    EXPECT_EQ(engine->meshCount, 0u);
    EXPECT_TRUE(boxes.GetBoxes().empty());
}

TEST_F(Meshes, LoadKeepsFileColoursAndTextureCoordinates) {
    WriteText("quad.x", XText(kFullQuad));
    cTavik_MESH* mesh = engine->LoadMesh("models\\..\\quad.x", 0);  // refused: ".." in a data name
    EXPECT_EQ(mesh, nullptr);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    // The box quotes the name exactly as given.
    EXPECT_NE(boxes.GetBoxes().back().text.find("Failed to load mesh: models\\..\\quad.x"), std::string::npos);
    const std::string tooLong(300, 'q');  // names are bounded: one that does not fit fails
    EXPECT_EQ(engine->LoadMesh(tooLong.c_str(), 0), nullptr);
    EXPECT_EQ(engine->LoadAnimatedMesh(tooLong.c_str()), nullptr);
    // The two over-long loads add only one box between them.
    EXPECT_EQ(boxes.GetBoxes().size(), 2u);
    // No scale is set in this fixture, so vertices keep file units: the checks below use y == 100.
    mesh = engine->LoadMesh("quad", 0);
    ASSERT_NE(mesh, nullptr);
    const d3dx::Mesh* d = mesh->GetD3dxMesh();
    const auto* v = reinterpret_cast<const sTavik_MESH_VERTEX*>(d->Vertices());
    bool sawRed = false, sawHalfWhite = false;
    for (uint32_t i = 0; i < d->GetNumVertices(); ++i) {
        // Vertex 0 carries the file colour (1, 0, 0, 1) as opaque red and texture coordinates (0,
        // 0).
        sawRed |= v[i].color == 0xFFFF0000u && v[i].u == 0.0f && v[i].v == 0.0f && v[i].x == 0.0f;
        // Vertex 3 has alpha 0.5, so only its colour bits are compared.
        sawHalfWhite |= (v[i].color & 0x00FFFFFFu) == 0x00FFFFFFu && v[i].v == 1.0f && v[i].y == 100.0f;
        EXPECT_FLOAT_EQ(v[i].nz, -1.0f);
    }
    EXPECT_TRUE(sawRed);
    EXPECT_TRUE(sawHalfWhite);
    // The radius is measured from the local origin: the corner (100, 100, 0) lies sqrt(20000)
    // away, not the sqrt(5000) it would be from the box centre.
    EXPECT_FLOAT_EQ(mesh->GetRadius(), std::sqrt(20000.0f));
}

// A square of side 1 in the local xy plane centred on the origin, normals -z, two triangles.
cTavik_MESH* MakeQuad(cTavik_ENGINE* engine, int material = 0) {
    // Four vertices and six 16-bit indices under the given material.
    cTavik_MESH* mesh = engine->CreateMesh(4, 6, material, true);
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    EXPECT_TRUE(mesh->Lock(&vertices, &indices));
    auto* v = static_cast<sTavik_MESH_VERTEX*>(vertices);
    const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    // Each vertex gets a corner position, normal -z, mid-grey colour and texture coordinates (0,
    // 0).
    for (int i = 0; i < 4; ++i) v[i] = {corners[i][0], corners[i][1], 0, 0, 0, -1, 0xFF808080u, 0, 0};
    // Two triangles, 0-1-2 and 0-2-3, cover the square.
    const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(indices, order, sizeof order);
    EXPECT_FALSE(mesh->Lock(&vertices, &indices));  // a second lock is refused
    // Unlocking releases the lock, so later Lock calls in other tests succeed.
    mesh->Unlock();
    mesh->SetCulling(true);
    return mesh;
}

// drawn is UpdateVisibility's result; clipping and beyond are the expected states of
// SOFLAG_CLIPPING and SOFLAG_BEYOND_DISTANCE afterwards.
struct sVISIBILITY_CASE {
    const char* what;
    cLomar_VECTOR3 position;
    uint32_t flags;  // besides visible and active
    bool culling;
    bool drawn;
    bool clipping;
    bool beyond;
};

// Fog ends at 100 and the distance material starts at ratio 0.25 of the squared distance to fog
// end: z 60 gives (60/100)^2 = 0.36, marked; z 40 gives 0.16, not marked.
TEST_F(Meshes, VisibilityAndDistanceTable) {
    engine->SetFog(0, 0.0f, 100.0f);
    engine->SetDistanceMaterial(-1, 0.25f);
    cTavik_MESH* mesh = MakeQuad(engine);
    cTavik_MESH_INSTANCE* instance = mesh->CreateInstance();
    const sVISIBILITY_CASE cases[] = {
        {"ahead, wholly inside", {0, 0, 20}, 0, true, true, false, false},
        {"behind the camera", {0, 0, -20}, 0, true, false, false, false},
        {"across the left edge", {-8.9f, 0, 20}, 0, true, true, true, false},
        {"exactly at fog end", {0, 0, 100}, 0, true, true, false, false},
        {"beyond fog end", {0, 0, 100.5f}, 0, true, false, false, false},
        {"beyond fog end without fog", {0, 0, 100.5f}, SOFLAG_NO_FOG, true, true, false, false},
        {"no fog but distance test", {0, 0, 100.5f}, SOFLAG_NO_FOG | SOFLAG_DISTANCE_TEST, true, false, false, false},
        {"no culling, behind: clipped", {0, 0, -20}, 0, false, true, true, false},
        {"no culling, beyond fog end", {0, 0, -101}, 0, false, false, true, false},
        {"distance mark at ratio 0.36", {0, 0, 60}, SOFLAG_DISTANCE_TEST, true, true, false, true},
        {"no distance mark at ratio 0.16", {0, 0, 40}, SOFLAG_DISTANCE_TEST, true, true, false, false},
    };
    for (const sVISIBILITY_CASE& c : cases) {
        // Every flag is cleared first so that no case inherits the flags of the one before it.
        instance->SetFlags(0xFFFFFFFFu, false);
        instance->SetFlags(SOFLAG_VISIBLE | SOFLAG_ACTIVE | c.flags, true);
        instance->SetPosition(c.position);
        mesh->SetCulling(c.culling);
        EXPECT_EQ(instance->UpdateVisibility(), c.drawn) << c.what;
        // Clipping is only checked when the instance was drawn or culling was off.
        if (c.drawn || !c.culling) {
            EXPECT_EQ((instance->GetFlags() & SOFLAG_CLIPPING) != 0, c.clipping) << c.what;
        }
        EXPECT_EQ((instance->GetFlags() & SOFLAG_BEYOND_DISTANCE) != 0, c.beyond) << c.what;
    }
    engine->activeCamera = nullptr;  // no camera: nothing is drawn, nothing is dereferenced
    EXPECT_FALSE(instance->UpdateVisibility());
    engine->SetFog(0, 0.0f, 0.0f);  // fog end 0
    engine->activeCamera = engine->cameras[0];
    // Clearing these flags makes fog end 0 apply, and the instance at z 20 is then not drawn.
    instance->SetFlags(SOFLAG_NO_FOG | SOFLAG_DISTANCE_TEST, false);
    instance->SetPosition(cLomar_VECTOR3(0, 0, 20));
    EXPECT_FALSE(instance->UpdateVisibility());
}

TEST_F(Meshes, BakeLightingOnOneTriangle) {
    cTavik_LIGHT* ambient = engine->CreateLight(LIGHT_AMBIENT, 0xFF202020);
    cTavik_LIGHT* sun = engine->CreateLight(LIGHT_DIRECTIONAL, 0xFF804020);  // shines along +z
    cTavik_MESH* mesh = MakeQuad(engine);
    cTavik_MESH_INSTANCE* instance = mesh->CreateInstance();
    const auto* v = reinterpret_cast<const sTavik_MESH_VERTEX*>(mesh->GetD3dxMesh()->Vertices());
    // Normal -z faces the light: ramp[254] = 254 on top of the ambient 0x20.
    ASSERT_TRUE(instance->BakeLighting(false));
    // Each channel is ambient 0x20 plus the sun channel times 254 over 256: red 32 + 127 = 159,
    // green 32 + 63 = 95, blue 32 + 31 = 63.
    const uint32_t lit =
        0xFF000000u | (32u + (0x80u * 254 >> 8)) << 16 | (32u + (0x40u * 254 >> 8)) << 8 | (32u + (0x20u * 254 >> 8));
    EXPECT_EQ(v[0].color, lit);
    // Modulate: old channel x sum >> 8.
    ASSERT_TRUE(instance->BakeLighting(true));
    // The second bake multiplies the stored red 159 by the new sum 159: 25281 >> 8 = 98.
    EXPECT_EQ((v[0].color >> 16) & 0xFF, (159u * 159u) >> 8);
    // Turned half round, the triangle faces away: ambient only. The ramp index stays inside
    // the ramp for normals far longer than 1.
    instance->SetRotation(0, kPi, 0);
    instance->BakeLighting(false);
    EXPECT_EQ(v[0].color, 0xFF202020u);
    instance->SetRotation(0, 0, 0);
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    ASSERT_TRUE(mesh->Lock(&vertices, &indices));
    // Normals of length 50 pointing either way push the ramp index out of range on both sides.
    static_cast<sTavik_MESH_VERTEX*>(vertices)[0].nz = -50.0f;
    static_cast<sTavik_MESH_VERTEX*>(vertices)[1].nz = 50.0f;
    mesh->Unlock();
    instance->BakeLighting(false);
    EXPECT_EQ(v[0].color, 0xFF202020u);  // index clamped to 255: ramp 0
    EXPECT_EQ(v[1].color, 0xFF202020u);  // index clamped to 0
    delete sun;
    delete ambient;
}

TEST_F(Meshes, RayHitOnATransformedQuad) {
    cTavik_MESH* mesh = MakeQuad(engine);
    cTavik_MESH_INSTANCE* instance = mesh->CreateInstance();
    instance->SetPosition(cLomar_VECTOR3(10, 0, 5));
    instance->SetRotation(0, kPi / 2, 0);  // the quad now stands in the plane x = 10
    instance->SetScale(2.0f);              // 2 x 2 units: y in -1..1, z in 4..6
    cLomar_VECTOR3 hit;
    float t = 0.0f;
    const cLomar_VECTOR3 start(0, 0.5f, 5.5f);
    const cLomar_VECTOR3 segment(20, 0, 0);
    // The segment reaches x = 10 after 10 of its 20 units, so t is 0.5 and the hit keeps the
    // start's y.
    EXPECT_TRUE(instance->RayHit(&start, &segment, &hit, &t));
    EXPECT_NEAR(t, 0.5f, 1e-6);
    EXPECT_NEAR(hit.x, 10.0f, 1e-5);
    EXPECT_NEAR(hit.y, 0.5f, 1e-6);
    const cLomar_VECTOR3 shortSegment(9.5f, 0, 0);  // ends before the surface
    EXPECT_FALSE(instance->RayHit(&start, &shortSegment, &hit, &t));
    const cLomar_VECTOR3 besideStart(0, 1.2f, 5.0f), across(20, 0, 0);  // inside the sphere, off the quad
    EXPECT_FALSE(instance->RayHit(&besideStart, &across, &hit, &t));
}

// Both materials name the same texture, once with a folder and once in other case, and are
// expected to share one material entry.
TEST_F(Meshes, SubsetsSharingAMaterialAreDrawnOnce) {
    engine_test::WriteTga("wood.tga", 4, 4, [](int, int) { return 0xFF996633u; });
    WriteText("pair.x", XText(R"(Mesh {
      4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
      2; 3;0,3,2;, 3;0,2,1;;
      MeshMaterialList { 2; 2; 0, 1;
        Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "tex\\wood.tga"; } }
        Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "WOOD.TGA"; } }
      }
    })"));
    cTavik_MESH* mesh = engine->LoadMesh("pair", 1);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetMaterials().size(), 2u);
    EXPECT_EQ(mesh->GetMaterials()[0], mesh->GetMaterials()[1]);
    const sTavik_MATERIAL_ENTRY& material = engine->materials[mesh->GetMaterials()[0]];
    EXPECT_STREQ(material.names[0], "wood");  // folder and extension dropped
    EXPECT_NE(material.textures[0], -1);
    mesh->CreateInstance()->SetPosition(cLomar_VECTOR3(0, 0, 10));
    Frame(0.0f);
    size_t meshDraws = 0;
    // Draws made with MESH_FVF as vertex shader state are the mesh's draws.
    for (const auto& draw : Device()->draws()) meshDraws += draw.state.vertexShader == MESH_FVF ? 1 : 0;
    EXPECT_EQ(meshDraws, 2u);  // one visit drawing both subsets
    // The instance counts as one object and its two triangles are both counted.
    EXPECT_EQ(engine->GetObjectCount(), 1u);
    EXPECT_EQ(engine->GetTriangleCount(), 2u);
    // A draw count draws that many triangles in one call under the first material.
    mesh->SetDrawCount(1);
    Frame(0.0f);
    // The frame must have drawn something before the mesh draws are counted.
    ASSERT_FALSE(Device()->draws().empty());
    meshDraws = 0;
    for (const auto& draw : Device()->draws()) meshDraws += draw.state.vertexShader == MESH_FVF ? 1 : 0;
    EXPECT_EQ(meshDraws, 1u);
}

TEST_F(Meshes, MergedMeshesAndPlacements) {
    // With no placements added there is nothing to merge.
    EXPECT_EQ(engine->BuildMergedMesh(1), nullptr);  // no placements
    cTavik_MESH* a = MakeQuad(engine, 5);
    cTavik_MESH* b = MakeQuad(engine, 7);
    const cLomar_VECTOR3 at(10, 0, 0), turn(0, 0, kPi / 2), still(0, 0, 0);
    // Placement a is turned a quarter about z, doubled to side 2 and moved to x 10, so its x runs
    // 9..11.
    ASSERT_TRUE(engine->AddMeshPlacement(a, &at, &turn, 2.0f));
    ASSERT_TRUE(engine->AddMeshPlacement(b, &still, &still, 1.0f));
    cTavik_MESH* merged = engine->BuildMergedMesh(1);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetD3dxMesh()->GetNumVertices(), 8u);
    EXPECT_EQ(merged->GetMaterials(), std::vector<int32_t>{7});  // the head: added last
    EXPECT_FALSE(merged->IsCulling());
    // b stays at the origin with side 1, so it gives the smallest x, -0.5.
    EXPECT_NEAR(merged->GetBoxMax()[0], 11.0f, 1e-5);  // a: turned, doubled, moved
    EXPECT_NEAR(merged->GetBoxMin()[0], -0.5f, 1e-6);
    // A deleted mesh drops its placements.
    delete b;
    cTavik_MESH* again = engine->BuildMergedMesh(1);
    ASSERT_NE(again, nullptr);
    // Only a's four vertices remain once b and its placements are gone.
    EXPECT_EQ(again->GetD3dxMesh()->GetNumVertices(), 4u);
    // More than 65,536 vertices cannot be indexed with 16 bits.
    cTavik_MESH* big = engine->CreateMesh(40000, 3, 0, true);
    engine->ClearMeshPlacements();
    engine->AddMeshPlacement(big, &still, &still, 1.0f);
    engine->AddMeshPlacement(big, &at, &still, 1.0f);
    // Two placements of 40000 vertices make 80000, beyond 65536, so no merged mesh is built.
    EXPECT_EQ(engine->BuildMergedMesh(1), nullptr);
    // A created mesh is named after its vertex and index counts.
    EXPECT_STREQ(big->GetName(), "custom v40000 i3");
}

TEST_F(Meshes, VertexColoursAndNormals) {
    cTavik_MESH* mesh = MakeQuad(engine);
    const auto* v = reinterpret_cast<const sTavik_MESH_VERTEX*>(mesh->GetD3dxMesh()->Vertices());
    // Modulating multiplies each channel by the old one over 255: blue 0x40 x 128 / 255 = 32.
    EXPECT_TRUE(mesh->SetVertexColor(0x80FF8040u, true));  // on (255, 128, 128, 128)
    EXPECT_EQ(v[0].color, 0x80804020u);                    // 128 x 255 / 255 = 128, 128 x 128 / 255 = 64
    EXPECT_TRUE(mesh->SetVertexColor(0xFFFFFFFFu, false));
    // After white is written directly, modulating by white leaves the new colour unchanged.
    EXPECT_TRUE(mesh->SetVertexColor(0x12345678u, true));
    EXPECT_EQ(v[0].color, 0x12345678u);
    mesh->FlipNormals();
    // FlipNormals negates each normal, turning -z into +z.
    EXPECT_FLOAT_EQ(v[0].nz, 1.0f);
    float x, y, z;
    mesh->GetSize(&x, &y, &z);
    // The quad spans 1 in x and y and is flat in z.
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(z, 0.0f);
    cTavik_MESH* clone = engine->CloneMesh(mesh, 1);
    ASSERT_NE(clone, nullptr);
    // The clone takes the next slot in the engine table, after the original at 0.
    EXPECT_EQ(clone->GetIndex(), 1);
    EXPECT_FLOAT_EQ(clone->GetRadius(), mesh->GetRadius());
    delete mesh;  // the table compacts
    EXPECT_EQ(clone->GetIndex(), 0);
    EXPECT_EQ(engine->meshes[0], clone);
}

}  // namespace
