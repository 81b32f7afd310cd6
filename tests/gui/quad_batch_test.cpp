// Quad writer and quad batch: capacities, positions, grouping by material and emission.
#include <gtest/gtest.h>

#include <climits>

#include "graphics/gui/quad_batch.h"

namespace {

// A quad needs 4 vertices and 6 indices and is taken only when both fit. So 8/12 accepts two of
// three tries, 4/6, 8/6 and 4/12 accept one, and 3/6 accepts none.
TEST(QuadWriter, RefusesAQuadThatDoesNotFit) {
    const struct {
        uint32_t vertices, indices;
        int accepted;
    } cases[] = {{4, 6, 1}, {8, 6, 1}, {4, 12, 1}, {8, 12, 2}, {3, 6, 0}};
    for (const auto& c : cases) {
        sTavik_GUI_VERTEX vertices[8];
        uint16_t indices[12];
        cTavik_QUAD_WRITER writer;
        writer.Attach(vertices, indices, c.vertices, c.indices);
        int accepted = 0;
        for (int i = 0; i < 3; ++i) accepted += writer.AddQuad(0, 0, 1, 1, 0, 0, 1, 1, 0) ? 1 : 0;
        EXPECT_EQ(accepted, c.accepted) << c.vertices << " / " << c.indices;
        EXPECT_EQ(writer.GetVertexCount(), uint32_t(4 * c.accepted));
    }
}

// The second quad, at (10,20) and 5 wide, fills vertices 4..7 in the order top-left, top-right,
// bottom-left, bottom-right, each shifted by -0.5: x 9.5 and 14.5, y 19.5 and 24.5. Its indices
// are based at vertex 4.
TEST(QuadWriter, QuadsAreShiftedHalfAPixelAndIndexedFromTheNextVertex) {
    sTavik_GUI_VERTEX v[8];
    uint16_t i[12];
    cTavik_QUAD_WRITER writer;
    writer.Attach(v, i, 8, 12);
    ASSERT_TRUE(writer.AddQuad(0, 0, 1, 1, 0, 0, 1, 1, 0));
    ASSERT_TRUE(writer.AddPackedQuad({10, 20, 5, 5}, 0.1f, 0.2f, 0.3f, 0.4f, 0xFF102030));
    const float expected[4][4] = {
        {9.5f, 19.5f, 0.1f, 0.2f}, {14.5f, 19.5f, 0.3f, 0.2f}, {9.5f, 24.5f, 0.1f, 0.4f}, {14.5f, 24.5f, 0.3f, 0.4f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v[4 + k].x, expected[k][0]);
        EXPECT_EQ(v[4 + k].y, expected[k][1]);
        EXPECT_EQ(v[4 + k].u, expected[k][2]);
        EXPECT_EQ(v[4 + k].v, expected[k][3]);
        EXPECT_EQ(v[4 + k].color, 0xFF102030u);
    }
    const uint16_t indices[6] = {4, 5, 6, 5, 7, 6};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(i[6 + k], indices[k]);
}

// Counts are summed per material in first-use order: material 3 gets 4+12 = 16 vertices and 6+18 =
// 24 indices. The -1 list is left out, and the entry after the last group holds -1.
TEST(QuadBatch, GroupsByMaterialInFirstUseOrder) {
    cTavik_QUAD_BATCH batch;
    batch.Add(3, 4, 6);
    batch.Add(5, 8, 12);
    batch.Add(-1, 4, 6);  // no material: never drawn
    batch.Add(3, 12, 18);
    int materials[10];
    uint32_t vertices[10], indices[10];
    ASSERT_EQ(batch.GroupByMaterial(materials, vertices, indices, 10), 2);
    EXPECT_EQ(materials[0], 3);
    EXPECT_EQ(vertices[0], 16u);
    EXPECT_EQ(indices[0], 24u);
    EXPECT_EQ(materials[1], 5);
    EXPECT_EQ(vertices[1], 8u);
    EXPECT_EQ(materials[2], -1);
}

// With room for ten groups the eleventh material is dropped, and the first ten keep their order.
TEST(QuadBatch, AnEleventhMaterialFindsNoGroup) {
    cTavik_QUAD_BATCH batch;
    for (int m = 0; m < 11; ++m) batch.Add(m, 4, 6);
    int materials[10];
    uint32_t vertices[10], indices[10];
    EXPECT_EQ(batch.GroupByMaterial(materials, vertices, indices, 10), 10);
    for (int m = 0; m < 10; ++m) EXPECT_EQ(materials[m], m);
}

// Three one-quad lists use materials 7, 9 and 7, and Lock refuses a second list while one is
// locked. Emitting material 7 at (100,50) puts the first list's x 0 at 99.5. The third list
// follows at vertex 4 with x 20+100-0.5 = 119.5, and its indices are rebased by 4.
TEST(QuadBatch, EmitOffsetsAndRebasesIndices) {
    cTavik_QUAD_BATCH batch;
    for (int n = 0; n < 3; ++n) {
        int32_t key = batch.Add(n == 1 ? 9 : 7, 4, 6);
        cTavik_QUAD_WRITER* writer = batch.Lock(key);
        ASSERT_NE(writer, nullptr);
        EXPECT_EQ(batch.Lock(key), nullptr) << "one list at a time";
        writer->AddQuad(float(n * 10), 0, 4, 4, 0, 0, 1, 1, 0xFFFFFFFF);
        batch.Unlock();
    }
    sTavik_SCREEN_VERTEX out[8];
    uint16_t indices[12];
    batch.Emit(out, indices, 7, 100, 50);
    EXPECT_EQ(out[0].x, 99.5f);
    EXPECT_EQ(out[0].y, 49.5f);
    EXPECT_EQ(out[0].rhw, 0.1f);
    EXPECT_EQ(out[4].x, 119.5f) << "the third list follows the first";
    EXPECT_EQ(indices[6], 4);
    EXPECT_EQ(indices[11], 6);
}

// Resize fails for an unknown key. For the right key it keeps the key and zero-fills the new
// vertices and indices. Removing an unknown key changes nothing, and removing the only list
// empties the batch.
TEST(QuadBatch, ListsStartZeroedAndResizeKeepsTheKey) {
    cTavik_QUAD_BATCH batch;
    int32_t key = batch.Add(1, 4, 6);
    EXPECT_FALSE(batch.Resize(key + 1, 8, 12));
    ASSERT_TRUE(batch.Resize(key, 8, 12));
    const sTavik_QUAD_BATCH_NODE* node = batch.GetHead();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->key, key);
    EXPECT_EQ(node->vertexCount, 8u);
    for (uint32_t i = 0; i < node->vertexCount; ++i) EXPECT_EQ(node->vertices[i].color, 0u);
    for (uint32_t i = 0; i < node->indexCount; ++i) EXPECT_EQ(node->indices[i], 0);
    batch.Remove(key + 5);  // unknown: nothing
    batch.Remove(key);
    EXPECT_EQ(batch.GetHead(), nullptr);
}

// Keys step by one, wrap from INT_MAX to INT_MIN without signed overflow, and go from -2 straight
// to 0, skipping -1.
TEST(QuadBatch, KeysWrapWithoutOverflowAndSkipMinusOne) {
    EXPECT_EQ(NextQuadBatchKey(0), 1);
    EXPECT_EQ(NextQuadBatchKey(INT_MAX), INT_MIN);
    EXPECT_EQ(NextQuadBatchKey(-2), 0);
}

}  // namespace
