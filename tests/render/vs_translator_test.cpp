// Translated vs.1.1 programs run on the GL (Mesa's llvmpipe, headless) and are compared with the CPU
// evaluation of the same program: every output of every vertex, read back by transform feedback.
#include "platform/render/vs_translator.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/render/vs_assembler.h"
#include "platform/render/vs_evaluator.h"

namespace render {
namespace {

using Registers = std::array<VsVector, kVsInputRegisters>;
using Constants = std::array<VsVector, kVsConstantRegisters>;

// What transform feedback captures of one vertex, in capture order.
struct Captured {
    VsVector position, diffuse, specular;
    std::array<VsVector, kVsTextureOutputs> textures;
    float fog, eyeDistance, pointSize;
};
// 12 floats for position, diffuse and specular, 4 per texture output, and 3 scalars. RunOnGpu
// drops the last one when point size is not written.
constexpr int kCapturedFloats = 12 + 4 * kVsTextureOutputs + 3;

// CPU colours and fog are clamped to [0, 1] before comparison, because the captured values are
// expected to lie in that range.
VsVector Clamp01(const VsVector& v) {
    return {std::clamp(v[0], 0.0f, 1.0f), std::clamp(v[1], 0.0f, 1.0f), std::clamp(v[2], 0.0f, 1.0f),
            std::clamp(v[3], 0.0f, 1.0f)};
}

// What the declaration delivers to the program from the values the test put in the vertex.
Registers DeliveredInputs(const VsDeclaration& declaration, const Registers& written) {
    Registers inputs;
    // Registers and components that the declaration does not deliver read as (0, 0, 0, 1).
    inputs.fill({0, 0, 0, 1});
    for (const VsInputElement& element : declaration.elements) {
        const VsVector& value = written[element.reg];
        VsVector& input = inputs[element.reg];
        if (element.type == kVsdColor) {
            // Colours travel as bytes, so the expectation is quantised. For example, 0.125 × 255 =
            // 31.875 rounds to 32, giving 32/255.
            for (int i = 0; i < 4; ++i) input[i] = std::round(value[i] * 255.0f) / 255.0f;
        } else {
            // Copies components 0 through the type's value, so FLOAT3 delivers x, y and z, and w
            // stays 1.
            for (int i = 0; i <= static_cast<int>(element.type); ++i) input[i] = value[i];
        }
    }
    return inputs;
}

// One stream-0 vertex in the declaration's layout; colours as 32-bit ARGB (bytes B, G, R, A).
std::vector<uint8_t> VertexBytes(const VsDeclaration& declaration, const Registers& written) {
    std::vector<uint8_t> bytes;
    for (const VsInputElement& element : declaration.elements) {
        const VsVector& value = written[element.reg];
        // Grows the buffer to cover each element, so the vertex ends at the last element's offset
        // plus its size.
        bytes.resize(element.offset + VsDataSize(element.type));
        if (element.type == kVsdColor) {
            uint32_t argb = 0;
            for (int i = 0; i < 4; ++i) {
                // Clamping before lround keeps each byte within 0..255.
                uint32_t byte = static_cast<uint32_t>(std::lround(std::clamp(value[i], 0.0f, 1.0f) * 255.0f));
                // Red shifts by 16, green by 8, blue by 0 and alpha by 24. The memcpy below then
                // stores the value in host byte order.
                argb |= byte << (i == 3 ? 24 : 16 - 8 * i);
            }
            std::memcpy(&bytes[element.offset], &argb, 4);
        } else {
            std::memcpy(&bytes[element.offset], value.data(), VsDataSize(element.type));
        }
    }
    return bytes;
}

class VsTranslatorGl : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The window and context are static and never freed, so a second suite setup reuses them.
        if (context_) return;
        // Overwrite flag 0 keeps any video driver that the environment already chose.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // A 3.3 core context provides the vertex array objects and transform feedback that
        // RunOnGpu uses.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window_ = SDL_CreateWindow("vs", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(context_, nullptr) << SDL_GetError();
    }

    // The context and window stay until the process ends: unloading Mesa's driver at SDL_Quit
    // leaves its internal allocations unreachable, which the leak checker would report.

    // Assembles and translates `source`, runs every vertex through the GL and the evaluator and
    // compares all outputs.
    void Compare(const std::string& source, const std::vector<uint32_t>& declarationTokens,
                 const std::vector<Registers>& vertices, const Constants& constants) {
        // Every failure below is tagged with the program source.
        SCOPED_TRACE(source);
        VsProgram program;
        VsDeclaration declaration;
        std::string errors;
        ASSERT_TRUE(AssembleVsProgram(source, &program, &errors)) << errors;
        ASSERT_TRUE(ParseVsDeclaration(declarationTokens, &declaration, &errors)) << errors;
        VsTranslation translation = TranslateVsProgram(program, declaration);
        std::vector<uint8_t> bytes;
        for (const Registers& vertex : vertices) {
            std::vector<uint8_t> one = VertexBytes(declaration, vertex);
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
        std::vector<Captured> captured = RunOnGpu(translation, bytes, vertices.size(), constants);
        ASSERT_EQ(captured.size(), vertices.size()) << translation.vertexSource;
        for (size_t i = 0; i < vertices.size(); ++i) {
            SCOPED_TRACE("vertex " + std::to_string(i));
            // The CPU side gets what GL would deliver from the same bytes, including colour
            // quantisation and default components.
            VsOutputs cpu = EvaluateVsProgram(program, DeliveredInputs(declaration, vertices[i]), constants);
            ExpectNear(captured[i].position, cpu.position, "position");
            ExpectNear(captured[i].diffuse, Clamp01(cpu.colors[0]), "diffuse");
            ExpectNear(captured[i].specular, Clamp01(cpu.colors[1]), "specular");
            for (int t = 0; t < kVsTextureOutputs; ++t) {
                ExpectNear(captured[i].textures[t], cpu.textures[t], "texture " + std::to_string(t));
            }
            ExpectNear(captured[i].fog, std::clamp(cpu.fog[0], 0.0f, 1.0f), "fog");
            // Eye distance is expected to equal the position's w.
            ExpectNear(captured[i].eyeDistance, cpu.position[3], "eye distance");
            // Point size is captured only when the translation writes it, so otherwise it is not
            // compared.
            if (translation.writesPointSize) ExpectNear(captured[i].pointSize, cpu.pointSize[0], "point size");
        }
    }

private:
    static void ExpectNear(float gpu, float cpu, const std::string& what) {
        // Exact equality is tested first so that matching infinities pass; EXPECT_NEAR would
        // compute inf - inf.
        if (gpu == cpu) return;
        // Tolerance is absolute plus relative. For example, cpu 200 allows 0.001 + 0.02 = 0.021.
        float tolerance = 1e-3f + 1e-4f * std::fabs(cpu);
        EXPECT_NEAR(gpu, cpu, tolerance) << what;
    }

    static void ExpectNear(const VsVector& gpu, const VsVector& cpu, const std::string& what) {
        // "xyzw"[i] picks the component letter for the message.
        for (int i = 0; i < 4; ++i) ExpectNear(gpu[i], cpu[i], what + " ." + "xyzw"[i]);
    }

    static GLuint Link(const VsTranslation& translation) {
        GLuint shader = glCreateShader(GL_VERTEX_SHADER);
        const char* text = translation.vertexSource.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        // The same buffer later holds the link log.
        char log[2048] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        EXPECT_TRUE(ok) << log << "\n" << translation.vertexSource;
        GLuint program = glCreateProgram();
        glAttachShader(program, shader);
        // The names must follow Captured's field order, because RunOnGpu copies the captured
        // floats straight into the struct.
        std::vector<std::string> names = {"gl_Position", "vDiffuse", "vSpecular"};
        for (int t = 0; t < kVsTextureOutputs; ++t) names.push_back("vTex" + std::to_string(t));
        names.insert(names.end(), {"vFog", "vEyeDistance"});
        if (translation.writesPointSize) names.push_back("gl_PointSize");
        std::vector<const char*> pointers;
        for (const std::string& name : names) pointers.push_back(name.c_str());
        // Interleaved capture keeps each vertex's outputs contiguous. Varyings only take effect at
        // the link that follows.
        glTransformFeedbackVaryings(program, static_cast<GLsizei>(pointers.size()), pointers.data(),
                                    GL_INTERLEAVED_ATTRIBS);
        glLinkProgram(program);
        // Deleting after linking only flags the shader; the linked program keeps working.
        glDeleteShader(shader);
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        EXPECT_TRUE(ok) << log;
        return program;
    }

    static void BindInputs(const VsTranslation& translation, GLsizei stride) {
        for (const VsAttribute& attribute : translation.attributes) {
            VsAttributeFormat format = AttributeFormat(attribute.type);
            glEnableVertexAttribArray(attribute.location);
            // While an array buffer is bound, the pointer argument is a byte offset into it.
            glVertexAttribPointer(attribute.location, format.size, format.glType, format.normalized, stride,
                                  reinterpret_cast<const void*>(static_cast<intptr_t>(attribute.offset)));
        }
    }

    static std::vector<Captured> RunOnGpu(const VsTranslation& translation, const std::vector<uint8_t>& bytes,
                                          size_t count, const Constants& constants) {
        GLuint program = Link(translation);
        glUseProgram(program);
        // All constant registers are uploaded at once into the uniform array c.
        glUniform4fv(glGetUniformLocation(program, "c"), kVsConstantRegisters, constants[0].data());
        glUniform3f(glGetUniformLocation(program, "uClipFixup"), 0.0f, 0.0f, 1.0f);
        GLuint vertexArray = 0, buffers[2] = {};
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
        // Every vertex has the same size, so the stride is the total size divided by the count.
        BindInputs(translation, static_cast<GLsizei>(bytes.size() / count));
        // Without point size, each vertex captures one float fewer.
        int floats = kCapturedFloats - (translation.writesPointSize ? 0 : 1);
        std::vector<float> out(count * floats);
        glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, buffers[1]);
        // Storage is allocated without initial data for the capture to fill.
        glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, static_cast<GLsizeiptr>(out.size() * 4), nullptr, GL_STATIC_READ);
        // Only the vertex stage's outputs matter, so rasterisation is switched off around the
        // draw.
        glEnable(GL_RASTERIZER_DISCARD);
        glBeginTransformFeedback(GL_POINTS);
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(count));
        glEndTransformFeedback();
        glDisable(GL_RASTERIZER_DISCARD);
        glGetBufferSubData(GL_TRANSFORM_FEEDBACK_BUFFER, 0, static_cast<GLsizeiptr>(out.size() * 4), out.data());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteProgram(program);
        std::vector<Captured> captured(count);
        for (size_t i = 0; i < count; ++i) {
            Captured& c = captured[i];
            // When point size is not captured, the memcpy stops short of it, so it is zeroed
            // first.
            c.pointSize = 0;
            // This relies on Captured being plain floats with no padding between members.
            std::memcpy(&c, &out[i * floats], floats * sizeof(float));  // same order as the struct
        }
        return captured;
    }

    static inline SDL_Window* window_ = nullptr;
    static inline SDL_GLContext context_ = nullptr;
};

// Shared constants with a spread of signs and sizes.
Constants TestConstants() {
    Constants constants;
    for (int i = 0; i < kVsConstantRegisters; ++i) {
        float f = static_cast<float>(i);
        // Worked: register 0 is (-3, 1, 0, -2), and register 12 is (0, -5, 1.5, 0).
        constants[i] = {f * 0.25f - 3.0f, 1.0f - f * 0.5f, 0.125f * f, static_cast<float>(i % 5) - 2.0f};
    }
    return constants;
}

// v0 FLOAT3, v1 FLOAT4, v2 FLOAT3, v3 colour, v4 FLOAT1, v5 FLOAT2.
const std::vector<uint32_t> kTableDeclaration = {VsdStream(0),
                                                 VsdRegister(0, kVsdFloat3),
                                                 VsdRegister(1, kVsdFloat4),
                                                 VsdRegister(2, kVsdFloat3),
                                                 VsdRegister(3, kVsdColor),
                                                 VsdRegister(4, kVsdFloat1),
                                                 VsdRegister(5, kVsdFloat2),
                                                 kVsdEnd};

std::vector<Registers> TableVertices() {
    // v1 spans zero, negatives, large and tiny values so that rcp, rsq, log and lit meet their
    // edge cases.
    const VsVector v1Values[] = {{0.5f, 2, -3, 1}, {-1.25f, 0, 10, -0.5f},   {3, 0.75f, 0, 2.5f},     {1, 1, 1, 1},
                                 {0, 0, 0, 0},     {-7.5f, 100, 0.001f, -3}, {0.3f, 0.9f, -0.2f, 200}};
    std::vector<Registers> vertices;
    float k = 0;
    for (const VsVector& v1 : v1Values) {
        Registers r{};
        // The 9s sit in components that the declaration does not deliver (v0.w, v4.yzw, v5.zw), so
        // they must never reach the program.
        r[0] = {k, -k, 0.5f, 9};
        r[1] = v1;
        // v2 is built from v1's components, reordered and with one negated.
        r[2] = {v1[3], v1[0], -v1[1], 9};
        r[3] = {k / 8, 1 - k / 8, 0.5f, 0.25f};
        r[4] = {k - 3, 9, 9, 9};
        r[5] = {-k, k * k, 9, 9};
        vertices.push_back(r);
        k += 1;
    }
    return vertices;
}

TEST_F(VsTranslatorGl, EveryInstructionMatchesTheCpu) {
    // The bodies also read v9, which is never declared, and swizzle a colour input with .bgra.
    const char* bodies[] = {
        "add oT0, v1, c3",
        "sub oT0, v1, -c3.wzyx",
        "mul oT0, v1.yzxw, c3",
        "mov r1, v2\nmad oT0, v1, c3.x, r1",
        "dp3 oT0, v1, c3",
        "dp4 oT0.yw, v1, c4",
        "dst oT0, v1, c3",
        "expp oT0, v1.x\nexpp oT1, v1.w",
        "exp oT0, v1.x\nexp oT1, v1.w",
        "lit oT0, v1\nlit oT1, v1.xwyz\nlit oT2, v1.wyzx",
        "logp oT0, v1.z\nlogp oT1, v1",
        "log oT0, v1.w\nlog oT1, v1.x",
        "max oT0, v1, c3\nmin oT1, v1, -c3",
        "mov oT0.xz, v1.wy\nmov oT1, -v1.z",
        "rcp oT0, v1.y\nrcp oT1, v1",
        "rsq oT0, v1.z\nrsq oT1, v1.x",
        "sge oT0, v1, v1.yxwz\nslt oT1, v1, v1.yxwz\nsge oT2, v1, c12",
        "frc oT0.xy, v1\nfrc oT1.y, -v1",
        "m4x4 oT0, v1, c10",
        "m4x3 oT0.xyz, v1, c10\nm3x4 oT1, v1, c20",
        "m3x3 oT0, v1, c10\nm3x2 oT1, v1, c20",
        "mov oD0, v1\nmov oD1, -v1",
        "mov oFog.x, v1.y\nmov oPts.x, v1.x",
        "mov r11, v1\nmov oT7, r11.wzyx\nmov oT3, v3\nmov oD0, v3.bgra",
        "mov oT0, v2\nmov oT1, v4\nmov oT2, v5\nmov oT6, v9",
        "def c20, 1.5, -2, 0.25, 8\nmul oT0, v1, c20\nadd oT1, c20.w, v1",
        "nop\nmov oT0, v1",
    };
    for (const char* body : bodies) {
        // Each body is compared as its own program, after a mov that defines oPos.
        Compare(std::string("vs.1.1\nmov oPos, v0\n") + body, kTableDeclaration, TableVertices(), TestConstants());
    }
}

TEST_F(VsTranslatorGl, AddressRegisterSelectsConstants) {
    std::vector<Registers> vertices;
    // Worked: 2.7 floors to 2, selecting c4, c2, c5 and c7. -0.5 floors to -1. 93.2, -200 and 1e9
    // push indices out of range.
    for (float x : {0.0f, 2.7f, -0.5f, -1.0f, 93.2f, 95.0f, -200.0f, 1e9f}) {
        Registers r{};
        r[0] = {x, 1, 2, 3};
        r[1] = {x, 0.25f, -4, 2};
        vertices.push_back(r);
    }
    // v1.w is always 2, so the second a0.x is -2, and -2 + 7 reads c5: the defined (9, 8, 7, 6),
    // negated.
    Compare(
        "vs.1.1\n"
        "def c5, 9, 8, 7, 6\n"
        "mov oPos, v0\n"
        "mov a0.x, v1.x\n"
        "mov oT0, c[a0.x + 2]\n"
        "mov oT1, c[a0.x]\n"
        "add oT2, c[3 + a0.x].yzwx, v1\n"
        "mov oT3, c[a0.x + 5]\n"
        "mov a0.x, -v1.w\n"
        "mov oT4, -c[a0.x + 7]\n",
        kTableDeclaration, vertices, TestConstants());
}

// The terrain's program shape: world = position + c7, clip = world x c0..c3, fog from the depth
// c2, texture coordinates from x and z, colour from the vertex.
TEST_F(VsTranslatorGl, TerrainProgramMatchesTheCpu) {
    std::vector<Registers> vertices;
    for (int i = 0; i < 9; ++i) {
        Registers r{};
        // A 3 × 3 grid at 40-unit steps, with height rising by 3.5 per vertex.
        r[0] = {static_cast<float>(i % 3) * 40.0f, static_cast<float>(i) * 3.5f, static_cast<float>(i / 3) * 40.0f, 0};
        r[1] = {static_cast<float>(i) / 8.0f, 0.5f, 1.0f - static_cast<float>(i) / 8.0f, 0.75f};
        vertices.push_back(r);
    }
    Constants constants{};
    const float matrix[4][4] = {{0.9f, 0, 0.1f, -5}, {0, 1.2f, 0.3f, -2}, {0.05f, 0.1f, 1.0f, 12}, {0, 0, 1, 0}};
    for (int row = 0; row < 4; ++row) constants[row] = {matrix[row][0], matrix[row][1], matrix[row][2], matrix[row][3]};
    constants[4] = {0.5f / 80.0f, 0.5f / 80.0f, 1, 1};
    constants[5] = {1.0f / 320.0f, 1.0f / 320.0f, 1, 1};
    constants[6] = {0.375f, 0.125f, 0, 0};
    constants[7] = {640, 0, 1280, 0};
    // Fog is 1 - (depth - c8.x) / c8.z. For example, depth 1100 gives 1 - 1000/1900 ≈ 0.474.
    constants[8] = {100, 2000, 1900, 1};
    constants[9] = {1, 1, 1, 1};
    // Diffuse alpha is 1 - (depth - 400) / 900, computed the same way from c10.
    constants[10] = {400, 1300, 900, 1};
    Compare(
        "vs.1.1\n"
        "add r0, v0, c7\n"
        "mov r0.w, c9.x\n"
        "m4x4 oPos, r0, c0\n"
        "dp4 r1.x, r0, c2\n"
        "add r2.x, r1.x, -c8.x\n"
        "rcp r3.x, c8.z\n"
        "mul r2.x, r2.x, r3.x\n"
        "add oFog.x, c9.x, -r2.x\n"
        "mul oT0.xy, v0.xz, c4.xy\n"
        "mul r6.xy, v0.xz, c5.xy\n"
        "add oT2.xy, r6.xy, c6.xy\n"
        "add r4.x, r1.x, -c10.x\n"
        "rcp r5.x, c10.z\n"
        "mul r4.x, r4.x, r5.x\n"
        "mov oD0.xyz, v1\n"
        "add oD0.w, c9.x, -r4.x\n",
        {VsdStream(0), VsdRegister(0, kVsdFloat3), VsdRegister(1, kVsdColor), kVsdEnd}, vertices, constants);
}

}  // namespace
}  // namespace render
