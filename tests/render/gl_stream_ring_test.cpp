// The ring that user-pointer vertices and indices stream through: placement, wrapping, growth,
// and a frame of draws that laps the device's rings several times.
#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "platform/render/gl_stream_ring.h"
#include "tests/render/gl_test_fixture.h"

namespace render::test {
namespace {

class GlStreamRingTest : public GlDeviceFixture {
protected:
    std::vector<uint8_t> BufferBytes(const GlStreamRing& ring, size_t offset, size_t size) {
        std::vector<uint8_t> bytes(size);
        glBindBuffer(GL_ARRAY_BUFFER, ring.name());
        glGetBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(size), bytes.data());
        return bytes;
    }
};

std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(seed + i * 7);
    return bytes;
}

TEST_F(GlStreamRingTest, WritesFollowOneAnotherAlignedAndStartOverWhenFull) {
    GlStreamRing ring(GL_ARRAY_BUFFER, 1024);
    const std::vector<uint8_t> a = Pattern(100, 1), b = Pattern(280, 2), c = Pattern(700, 3), d = Pattern(28, 4);
    EXPECT_EQ(ring.Write(a.data(), a.size(), 4), 0u);
    EXPECT_EQ(ring.Write(b.data(), b.size(), 28), 112u);  // 100 rounded up to whole 28-byte vertices
    EXPECT_EQ(ring.Write(c.data(), c.size(), 1), 0u);     // 392 + 700 passes the end: the front again
    EXPECT_EQ(ring.Write(d.data(), d.size(), 28), 700u);
    EXPECT_EQ(BufferBytes(ring, 0, c.size()), c);
    EXPECT_EQ(BufferBytes(ring, 700, d.size()), d);
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), ring.name());
}

TEST_F(GlStreamRingTest, AWriteLargerThanTheRingGetsStorageOfItsOwn) {
    GlStreamRing ring(GL_ELEMENT_ARRAY_BUFFER, 256);
    const std::vector<uint8_t> small = Pattern(64, 5), large = Pattern(1000, 6);
    ring.Write(small.data(), small.size(), 2);
    EXPECT_EQ(ring.Write(large.data(), large.size(), 2), 0u);
    EXPECT_EQ(BufferBytes(ring, 0, large.size()), large);
    EXPECT_EQ(ring.Write(small.data(), small.size(), 2), 1000u);  // the new storage has room after it
    EXPECT_EQ(BufferBytes(ring, 1000, small.size()), small);
}

// 60,000 one-pixel quads of 112 bytes each (6.7 MB, more than the vertex ring holds) and as many
// indexed ones: every pixel shows the colour of the last quad drawn on it.
TEST_F(GlStreamRingTest, AFrameOfDrawsLargerThanTheRingsDrawsEveryQuadFromItsOwnVertices) {
    ClearTo(0xFF000000);
    device_->SetVertexShader(fvf::kScreenVertex);
    const int pixels = size_ * size_, draws = 60000;
    auto colorOf = [](int draw) { return 0xFF000000u | uint32_t(draw * 2654435761u >> 8); };
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 2 * draws; ++i) {
        const int pixel = i % pixels;
        const float x = float(pixel % size_) - 0.5f, y = float(pixel / size_) - 0.5f;
        const uint32_t color = colorOf(i);
        const ScreenVertex v[4] = {{x, y, 0.5f, 1, color, 0, 0},
                                   {x + 1, y, 0.5f, 1, color, 0, 0},
                                   {x, y + 1, 0.5f, 1, color, 0, 0},
                                   {x + 1, y + 1, 0.5f, 1, color, 0, 0}};
        const Result r = i < draws ? device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof v[0])
                                   : device_->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, 2, indices,
                                                                     Format::Index16, v, sizeof v[0]);
        ASSERT_EQ(r, kOk);
    }
    int wrong = 0;
    for (int pixel = 0; pixel < pixels; ++pixel) {
        const int last = (2 * draws - 1 - pixel) / pixels * pixels + pixel;
        wrong += Pixel(pixel % size_, pixel / size_) != colorOf(last);
    }
    EXPECT_EQ(wrong, 0);
}

// One draw of 5 MB of vertices, more than the vertex ring holds, then a small one after it.
TEST_F(GlStreamRingTest, ADrawLargerThanTheRingAndTheDrawsAfterItComeOutWhole) {
    ClearTo(0xFF000000);
    device_->SetVertexShader(fvf::kScreenVertex);
    std::vector<ScreenVertex> triangles(3 * 60000, ScreenVertex{0, 0, 0.5f, 1, 0xFFFF0000u, 0, 0});
    const float edge = float(size_) - 0.5f;
    const ScreenVertex cover[6] = {
        {-0.5f, -0.5f, 0.5f, 1, 0xFFFF0000u, 0, 0}, {edge, -0.5f, 0.5f, 1, 0xFFFF0000u, 0, 0},
        {-0.5f, edge, 0.5f, 1, 0xFFFF0000u, 0, 0},  {-0.5f, edge, 0.5f, 1, 0xFFFF0000u, 0, 0},
        {edge, -0.5f, 0.5f, 1, 0xFFFF0000u, 0, 0},  {edge, edge, 0.5f, 1, 0xFFFF0000u, 0, 0}};
    std::copy(cover, cover + 6, triangles.end() - 6);  // the rest are empty triangles
    ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 60000, triangles.data(), sizeof(ScreenVertex)),
              kOk);
    ASSERT_EQ(Quad(-0.5f, -0.5f, 7.5f, 7.5f, 0xFF00FF00u), kOk);
    EXPECT_EQ(Pixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(Pixel(40, 40), 0xFFFF0000u);
}

}  // namespace
}  // namespace render::test
