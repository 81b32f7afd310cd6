// The render queue's order, and the batching, culling and vertices of billboards and screen quads.
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/engine/camera.h"
#include "graphics/engine/render_queue.h"
#include "graphics/engine/scene_object.h"
#include "platform/render/resources.h"
#include "tests/engine/engine_fixture.h"

using namespace engine_test;

namespace {

// Filled by cLOGGED::Render and cleared in SetUp and between frames, so tests can compare the full
// drawing order.
std::vector<std::pair<int, int>> g_drawn;  // (object id, material) in drawing order

// A scene object that only records its id and the material it was drawn with.
struct cLOGGED : cTavik_SCENE_OBJECT {
    explicit cLOGGED(int id) : cTavik_SCENE_OBJECT(SCENE_OBJECT_MESH_INSTANCE), id(id) {}
    void Render(int material) override { g_drawn.emplace_back(id, material); }
    int id;
};

// Three white materials: a on solid, b on alpha and c on masked. Only b is alpha blended.
class EngineQueueTest : public NullEngineTest {
protected:
    void SetUp() override {
        NullEngineTest::SetUp();
        g_drawn.clear();
        UseEmptyTextureDirectory(engine);
        for (const char* name : {"a", "b", "c"}) WriteTga(std::string("maps/") + name + ".tga", 2, 2, 0xFFFFFFFF);
        a = Material(0, "a");
        b = Material(1, "b");  // alpha blended
        c = Material(2, "c");
    }
    int Material(int pattern, const char* name) {
        sNAMES names(name);
        return engine->CreateDefaultMaterial(pattern, names.names);
    }
    // Draw calls of the frame through a buffer, with the material texture each one bound.
    std::vector<std::pair<uint32_t, render::Texture*>> DrawsOf() const {
        std::vector<std::pair<uint32_t, render::Texture*>> draws;
        // Only draws in the screen vertex format are kept, which are the billboard and screen-quad
        // batches; any other drawing in the frame is ignored.
        for (const auto& record : device()->draws())
            if (record.state.vertexShader == render::fvf::kScreenVertex)
                draws.emplace_back(record.call.primitiveCount, record.state.textures[0]);
        return draws;
    }
    // The texture of the material's first slot, for comparison with what a batch bound.
    render::Texture* TextureOf(int material) const {
        return engine->textures[engine->materials[material].textures[0]].texture;
    }

    int a = -1, b = -1, c = -1;
};

// Opaque buckets are drawn in reverse order of creation (c, then a) and the alpha bucket b comes
// last. Within a bucket the newest object comes first, so 4 before 1. Draw leaves no entries or
// buckets behind.
TEST_F(EngineQueueTest, OpaqueBucketsLastCreatedFirstAlphaLast) {
    cLOGGED one(1), two(2), three(3), four(4), five(5);
    cTavik_RENDER_QUEUE* queue = engine->renderQueue;
    queue->Add(a, &one);
    queue->Add(b, &two);
    queue->Add(c, &three);
    queue->Add(a, &four);
    queue->Add(b, &five);
    queue->Draw();
    const std::vector<std::pair<int, int>> expected = {{3, c}, {4, a}, {1, a}, {5, b}, {2, b}};
    EXPECT_EQ(g_drawn, expected);
    EXPECT_EQ(queue->GetEntriesUsed(), 0u);
    EXPECT_EQ(queue->GetBucketCount(), 0u);
}

// The alpha bucket is created first here, but it is still drawn after both opaque ones.
TEST_F(EngineQueueTest, AlphaFirstBucketStillDrawsAfterTheOpaqueOnes) {
    cLOGGED one(1), two(2), three(3);
    engine->renderQueue->Add(b, &one);
    engine->renderQueue->Add(a, &two);
    engine->renderQueue->Add(c, &three);
    engine->renderQueue->Draw();
    const std::vector<std::pair<int, int>> expected = {{3, c}, {2, a}, {1, b}};
    EXPECT_EQ(g_drawn, expected);
}

// Second-frame buckets are created in the order c, a, -1, 600. Drawn in reverse, that gives 600,
// then -1 (two before five), then a, then c. So -1 and out-of-range materials get buckets of their
// own and take their place among the opaque ones.
TEST_F(EngineQueueTest, EachFrameBuildsItsOwnBucketsForAnyMaterialNumber) {
    cLOGGED one(1), two(2), three(3), four(4), five(5), six(6);
    cTavik_RENDER_QUEUE* queue = engine->renderQueue;
    queue->Add(a, &one);
    queue->Add(c, &two);
    queue->Draw();
    g_drawn.clear();
    queue->Add(c, &three);  // the buckets of the last frame are gone: c is now bucket 0
    queue->Add(a, &four);
    queue->Add(-1, &five);
    queue->Add(a, &six);
    // Object one is queued again under another material; entries, not objects, carry the material.
    queue->Add(600, &one);  // beyond the material table
    queue->Add(-1, &two);
    queue->Draw();
    const std::vector<std::pair<int, int>> expected = {{1, 600}, {2, -1}, {5, -1}, {6, a}, {4, a}, {3, c}};
    EXPECT_EQ(g_drawn, expected);
}

// A queue of 2 buckets and 3 entries. Material 3 finds no bucket and is dropped without using an
// entry, so the entries used are the three adds of materials 1, 2 and 1. The fifth add and
// NewEntry find no entry left.
TEST(RenderQueue, ExhaustedEntriesAndBucketsDropObjects) {
    cTavik_RENDER_QUEUE queue(2, 3);
    cLOGGED object(1);
    queue.Add(1, &object);
    queue.Add(2, &object);
    queue.Add(3, &object);  // no bucket left
    queue.Add(1, &object);
    queue.Add(1, &object);  // no entry left
    EXPECT_EQ(queue.GetBucketCount(), 2u);
    EXPECT_EQ(queue.GetEntriesUsed(), 3u);
    EXPECT_EQ(queue.NewEntry(&object), nullptr);
}

// Consecutive billboards of one material share a batch, and a material change starts a new one. A
// batch holds at most 512 triangles, so 300 quads (600 triangles) split into 512 and 88.
TEST_F(EngineQueueTest, BillboardsBatchByMaterialAndCapacity) {
    struct Case {
        const char* what;
        std::vector<int> materials;                     // by letter index 0 = a, 1 = c
        std::vector<std::pair<uint32_t, int>> batches;  // triangles, material letter
    };
    const Case cases[] = {
        {"A A C A", {0, 0, 1, 0}, {{4, 0}, {2, 1}, {2, 0}}},
        {"300 of one", std::vector<int>(300, 0), {{512, 0}, {88, 0}}},
    };
    // A point 10 ahead of the default camera, well on screen.
    cLomar_VECTOR3 ahead(0.0f, 0.0f, 10.0f);
    for (const Case& cs : cases) {
        const int letters[2] = {a, c};
        for (int m : cs.materials) engine->QueueSquareBillboard(letters[m], &ahead, 1.0f, 0xFFFFFFFF);
        Frame();
        auto draws = DrawsOf();
        ASSERT_EQ(draws.size(), cs.batches.size()) << cs.what;
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].first, cs.batches[i].first) << cs.what << " batch " << i;
            EXPECT_EQ(draws[i].second, TextureOf(letters[cs.batches[i].second])) << cs.what << " batch " << i;
        }
        // The frame empties the billboard queue.
        EXPECT_EQ(engine->billboardCount, 0u);
    }
}

// The point behind the camera and the one 500 to the side are culled, leaving one 2-triangle
// batch.
TEST_F(EngineQueueTest, BillboardsBehindOrOffScreenAreCulled) {
    cLomar_VECTOR3 behind(0.0f, 0.0f, -10.0f), aside(500.0f, 0.0f, 10.0f), ahead(0.0f, 0.0f, 10.0f);
    engine->QueueBillboard(a, &behind, 1.0f, 1.0f, 0xFFFFFFFF);
    engine->QueueBillboard(a, &aside, 1.0f, 1.0f, 0xFFFFFFFF);
    engine->QueueBillboard(a, &ahead, 1.0f, 1.0f, 0xFFFFFFFF);
    Frame();
    auto draws = DrawsOf();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].first, 2u);
}

TEST_F(EngineQueueTest, BillboardVerticesFaceTheCamera) {
    cLomar_VECTOR3 ahead(0.0f, 0.0f, 10.0f);
    engine->QueueBillboardUV(a, &ahead, 2.0f, 1.0f, 0xFF112233, 0.25f, 0.5f, 0.75f, 1.0f);
    Frame();
    void* v = nullptr;
    uint16_t* indices = nullptr;
    ASSERT_TRUE(engine->billboardBuffer->Lock(&v, &indices));
    const sTavik_SCREEN_VERTEX* vertices = static_cast<sTavik_SCREEN_VERTEX*>(v);
    // 1 / w = 0.1 at depth 10; half sizes = r x size x half screen height x near = 0.1 x 240 x 1.5 x size.
    const float hw = 0.1f * 2.0f * 240.0f * 1.5f, hh = 0.1f * 1.0f * 240.0f * 1.5f;
    EXPECT_NEAR(vertices[0].x, 320.0f - hw, 1e-3);
    EXPECT_NEAR(vertices[0].y, 240.0f - hh, 1e-3);
    EXPECT_NEAR(vertices[2].x, 320.0f + hw, 1e-3);
    EXPECT_NEAR(vertices[2].y, 240.0f + hh, 1e-3);
    EXPECT_NEAR(vertices[0].rhw, 0.1f, 1e-6);
    // Vertex 1 takes u1 and vertex 3 takes v1, so corners run top-left, top-right, bottom-right,
    // bottom-left.
    EXPECT_EQ(vertices[1].u, 0.75f);
    EXPECT_EQ(vertices[3].v, 1.0f);
    EXPECT_EQ(vertices[3].color, 0xFF112233u);
    const uint16_t quad[6] = {4, 5, 6, 4, 6, 7};
    // Each quad k owns six indices starting at 6k over vertices 4k..4k+3; these are the second
    // quad's.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(indices[6 + i], quad[i]);
    engine->billboardBuffer->Unlock();
}

// One request past each queue's size is dropped, so the counts stop at the sizes. ClearBillboards
// empties the billboard queue.
TEST_F(EngineQueueTest, QueuesDropRequestsBeyondCapacity) {
    cLomar_VECTOR3 p(0.0f, 0.0f, 10.0f);
    for (int i = 0; i < BILLBOARD_QUEUE_SIZE + 1; ++i) engine->QueueSquareBillboard(a, &p, 1.0f, 0xFFFFFFFF);
    for (int i = 0; i < SCREEN_QUAD_QUEUE_SIZE + 1; ++i) engine->QueueScreenQuad(a, 0, 0, 1, 1, 0xFFFFFFFF);
    EXPECT_EQ(engine->billboardCount, uint32_t(BILLBOARD_QUEUE_SIZE));
    EXPECT_EQ(engine->screenQuadCount, uint32_t(SCREEN_QUAD_QUEUE_SIZE));
    engine->ClearBillboards();
    EXPECT_EQ(engine->billboardCount, 0u);
}

// Pixel positions are kept as given, with no half-pixel shift: 10.5 stays 10.5. The expected
// vertices are z and rhw 0.1, the given colour, and UVs from (u0, v0) to (u1, v1).
TEST_F(EngineQueueTest, ScreenQuadVerticesAreExact) {
    engine->QueueScreenQuadUV(c, 10.5f, 20.0f, 100.0f, 50.0f, 0x80FF0000, 0.0f, 0.25f, 0.5f, 0.75f);
    Frame();
    auto draws = DrawsOf();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].first, 2u);
    void* v = nullptr;
    uint16_t* indices = nullptr;
    ASSERT_TRUE(engine->screenQuadBuffer->Lock(&v, &indices));
    const sTavik_SCREEN_VERTEX* q = static_cast<sTavik_SCREEN_VERTEX*>(v);
    const sTavik_SCREEN_VERTEX expected[4] = {{10.5f, 20.0f, 0.1f, 0.1f, 0x80FF0000, 0.0f, 0.25f},
                                              {110.5f, 20.0f, 0.1f, 0.1f, 0x80FF0000, 0.5f, 0.25f},
                                              {110.5f, 70.0f, 0.1f, 0.1f, 0x80FF0000, 0.5f, 0.75f},
                                              {10.5f, 70.0f, 0.1f, 0.1f, 0x80FF0000, 0.0f, 0.75f}};
    // memcmp demands bit-identical vertices, not merely close floats.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::memcmp(&q[i], &expected[i], sizeof(q[i])), 0) << i;
    engine->screenQuadBuffer->Unlock();
    EXPECT_EQ(engine->screenQuadCount, 0u);
}

// Screen quads batch 64 at a time (128 triangles), so 100 quads give batches of 128 and 72
// triangles.
TEST_F(EngineQueueTest, ScreenQuadsBatchBy64) {
    for (int i = 0; i < 100; ++i) engine->QueueScreenQuad(a, float(i), 0, 1, 1, 0xFFFFFFFF);
    Frame();
    auto draws = DrawsOf();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].first, 128u);
    EXPECT_EQ(draws[1].first, 72u);
}

// Once the active camera is deleted, billboards cannot be projected and are dropped, while the
// screen quad is still drawn.
TEST_F(EngineQueueTest, WithoutActiveCameraBillboardsAreDropped) {
    delete engine->GetCamera();
    EXPECT_EQ(engine->GetCamera(), nullptr);
    cLomar_VECTOR3 p(0.0f, 0.0f, 10.0f);
    engine->QueueSquareBillboard(a, &p, 1.0f, 0xFFFFFFFF);
    engine->QueueScreenQuad(a, 0, 0, 10, 10, 0xFFFFFFFF);
    Frame();
    EXPECT_EQ(engine->billboardCount, 0u);
    auto draws = DrawsOf();
    ASSERT_EQ(draws.size(), 1u);  // the screen quad only
}

}  // namespace
