// Screen-space sprites: ageing, colours and the vertices written at three ages.
#include "graphics/engine/particles_2d.h"
#include "graphics/engine/vertex_buffer.h"
#include "tests/engine_objects/engine_fixture.h"

namespace {

using Sprites = engine_test::EngineTest;

struct sAGE_CASE {
    float step;      // seconds added before drawing
    float x;         // centre after the step
    uint32_t color;  // of all four vertices
};

TEST_F(Sprites, VerticesAtThreeAges) {
    cTavik_PARTICLES_2D sprites(3, 4);
    sprites.Spawn(7, 100.0f, 50.0f, 10.0f, 0.0f, 1.0f, 10.0f);
    const sAGE_CASE cases[] = {
        // 0.125 s: 7/8 of the way from the end colour; alpha 182 faded in to trunc(0.625 x 182).
        {0.125f, 101.25f, 0x71DFDFFFu},
        // 0.5 s: halfway between white at 208 and blue at 0.
        {0.375f, 105.0f, 0x687F7FFFu},
        // 1.0 s: the end colour, still alive until its age passes the lifetime.
        {0.5f, 110.0f, 0x000000FFu},
    };
    for (const sAGE_CASE& c : cases) {
        sprites.Update(c.step);
        engine->BeginFrame();
        sprites.Render();
        engine->EndFrame();
        void* vertexData = nullptr;
        uint16_t* indices = nullptr;
        ASSERT_TRUE(sprites.GetVertexBuffer()->Lock(&vertexData, &indices));
        const auto* v = static_cast<const sTavik_SCREEN_VERTEX*>(vertexData);
        const float corners[4][4] = {
            {-5, -5, 0.375f, 0.25f}, {5, -5, 0.5f, 0.25f}, {5, 5, 0.5f, 0.375f}, {-5, 5, 0.375f, 0.375f}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(v[k].x, c.x + corners[k][0]);
            EXPECT_FLOAT_EQ(v[k].y, 50.0f + corners[k][1]);
            EXPECT_EQ(v[k].u, corners[k][2]);
            EXPECT_EQ(v[k].v, corners[k][3]);
            EXPECT_EQ(v[k].z, 0.0f);
            EXPECT_EQ(v[k].rhw, 0.1f);
            EXPECT_EQ(v[k].color, c.color) << c.step;
        }
        const uint16_t order[6] = {0, 1, 3, 1, 2, 3};
        for (int k = 0; k < 6; ++k) EXPECT_EQ(indices[k], order[k]);
        sprites.GetVertexBuffer()->Unlock();
        ASSERT_FALSE(Device()->draws().empty());
        EXPECT_EQ(Device()->draws().back().call.primitiveCount, 2u);
        EXPECT_EQ(sprites.GetVertexBuffer()->GetMaterial(), 3);
    }
    sprites.Update(0.001f);  // past its lifetime: freed
    EXPECT_EQ(sprites.GetParticle(0).id, -1);
    engine->BeginFrame();
    sprites.Render();  // nothing in use: nothing drawn
    EXPECT_TRUE(Device()->draws().empty());
    engine->EndFrame();
}

TEST_F(Sprites, FullPoolIgnoresSpawnAndIdMinusOneCountsAsFree) {
    cTavik_PARTICLES_2D sprites(0, 2);
    EXPECT_FALSE(sprites.GetVertexBuffer()->IsAutoDraw());
    sprites.Spawn(-1, 0, 0, 0, 0, 1.0f, 4.0f);  // fills entry 0, which stays free
    sprites.Spawn(1, 0, 0, 0, 0, 1.0f, 4.0f);
    EXPECT_EQ(sprites.GetParticle(0).id, 1);
    sprites.Spawn(2, 0, 0, 0, 0, 1.0f, 4.0f);
    sprites.Spawn(3, 0, 0, 0, 0, 1.0f, 4.0f);
    EXPECT_EQ(sprites.GetParticle(1).id, 2);
    EXPECT_EQ(sprites.GetParticle(0).id, 1);
    sprites.KillAll();
    EXPECT_EQ(sprites.GetParticle(1).id, -1);
}

}  // namespace
