// A vs.1.1 program drawn by the GL device against the CPU evaluation of the same instructions,
// with relative constant addressing through a0.x.
#include <array>

#include "platform/render/vs_assembler.h"
#include "platform/render/vs_code.h"
#include "platform/render/vs_evaluator.h"
#include "tests/render/gl_test_fixture.h"

namespace render::test {
namespace {

class ShaderDeviceTest : public GlDeviceFixture {};

// The CPU evaluator is the reference for the device. For index 1, a0.x is 1, so r0 = c3 * c1 =
// (0.6, 0.2, 0.4, 0.8), and subtracting c6.wzyx = (0.05, 0.2, 0, 0.1) gives the colour (0.55, 0,
// 0.4). For 2.6, a0.x is 2, so r0 = c4 * c1 = (0.9, 0.45, 0.2, 0.5), and subtracting c7.wzyx =
// (0.2, 0.1, 0.3, 0) gives (0.7, 0.35, -0.1), with blue clamped to 0.
TEST_F(ShaderDeviceTest, TranslatedProgramMatchesTheCpuEvaluation) {
    const char* source =
        "vs.1.1\n"
        "mov a0.x, v1.x\n"
        "m4x4 oPos, v0, c10\n"
        "mov r1, c1\n"
        "mul r0, c[a0.x + 2], r1\n"
        "add oD0, r0, -c[a0.x + 5].wzyx\n";
    VsProgram program;
    std::string errors;
    ASSERT_TRUE(AssembleVsProgram(source, &program, &errors)) << errors;
    const std::vector<uint32_t> code = EncodeVsProgram(program);
    // The declaration puts v0 (four floats) and then v1 (one float) in stream 0, which matches the
    // five floats of Vertex below; 4 is its token count.
    const uint32_t declaration[] = {VsdStream(0), VsdRegister(0, kVsdFloat4), VsdRegister(1, kVsdFloat1), kVsdEnd};
    uint32_t handle = 0;
    ASSERT_EQ(device_->CreateVertexShader(declaration, 4, code.data(), uint32_t(code.size()), &handle, 0), kOk);

    std::array<VsVector, kVsConstantRegisters> constants{};
    constants[1] = {1.0f, 0.5f, 2.0f, 1.0f};
    constants[2] = {0.1f, 0.2f, 0.3f, 1.0f};
    constants[3] = {0.6f, 0.4f, 0.2f, 0.8f};
    constants[4] = {0.9f, 0.9f, 0.1f, 0.5f};
    constants[6] = {0.1f, 0.0f, 0.2f, 0.05f};
    constants[7] = {0.0f, 0.3f, 0.1f, 0.2f};
    // c10 to c13 hold identity rows, so m4x4 copies the position unchanged. The quad then spans
    // clip space from -1 to 1, and pixel (32, 32) lies inside it.
    for (int i = 0; i < 4; ++i) constants[10 + i][i] = 1.0f;  // identity rows
    ASSERT_EQ(device_->SetVertexShaderConstant(0, constants.data(), kVsConstantRegisters), kOk);
    ASSERT_EQ(device_->SetVertexShader(handle), kOk);
    // Stage 0 outputs the diffuse colour, so each pixel shows oD0, which is the same at every
    // vertex.
    device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    device_->SetTextureStageState(0, StageState::ColorArg1, ta::Diffuse);

    struct Vertex {
        float x, y, z, w, index;
    };
    for (float index : {1.0f, 2.6f}) {  // a0.x takes the floor
        const Vertex quad[4] = {
            {-1, 1, 0.5f, 1, index}, {1, 1, 0.5f, 1, index}, {-1, -1, 0.5f, 1, index}, {1, -1, 0.5f, 1, index}};
        ClearTo(0xFF000000u);
        ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(Vertex)), kOk);
        std::array<VsVector, kVsInputRegisters> inputs{};
        inputs[0] = {0, 0, 0.5f, 1};
        inputs[1] = {index, 0, 0, 1};
        const VsVector d = EvaluateVsProgram(program, inputs, constants).colors[0];
        // Colours are clamped to [0, 1] before scaling, so a negative channel becomes 0 and 0.55
        // becomes 140.
        auto byte = [](float f) { return uint32_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
        EXPECT_TRUE(ColorNear(Pixel(32, 32), 0xFF000000u | byte(d[0]) << 16 | byte(d[1]) << 8 | byte(d[2]), 2))
            << "index " << index;
    }
    device_->DeleteVertexShader(handle);
}

}  // namespace
}  // namespace render::test
