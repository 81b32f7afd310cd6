/*
 * Draws the render-queue workload with raw OpenGL 3.3 core on a hidden window and context of its
 * own. The constructor builds a shader program, one vertex array over a streaming ring buffer laid
 * out as sTavik_SCREEN_VERTEX, and one 8x8 single-colour texture per material, then makes the
 * previously current context current again. DrawFrame switches to its own context and clears
 * depth. For each material it applies that material's look and draws every object whose index is
 * congruent to the material modulo the material count, copying each triangle into the ring first.
 * ContextSwitch restores the caller's window and context when a frame or the teardown ends, so the
 * engine's GL state is left alone.
 */
#include "bench/engine/hand_gl_queue.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstddef>
#include <cstring>

namespace {

// Maps pixel coordinates to clip space with a half-pixel shift and a flipped y: at width 640, x =
// 0 gives 0.5 * 2/640 - 1 = -0.9984. Depth passes through and w is forced to 1, so the fourth
// position component is read but unused.
const char* kVertexShader =
    "#version 330 core\n"
    "uniform vec2 uScale;\n"
    "layout(location = 0) in vec4 aPosition;\n"
    "layout(location = 1) in vec4 aColor;\n"
    "layout(location = 2) in vec2 aTex;\n"
    "out vec4 vColor;\n"
    "out vec2 vTex;\n"
    "void main() {\n"
    "    gl_Position = vec4((aPosition.x + 0.5) * uScale.x - 1.0, 1.0 - (aPosition.y + 0.5) * uScale.y, aPosition.z, "
    "1.0);\n"
    "    vColor = aColor;\n"
    "    vTex = aTex;\n"
    "}\n";

// Colour is texel times vertex colour times the material factor. With uAlphaRef at 0, nothing is
// ever discarded, because alpha cannot fall below 0.
const char* kFragmentShader =
    "#version 330 core\n"
    "uniform sampler2D uTexture;\n"
    "uniform vec4 uFactor;\n"
    "uniform float uAlphaRef;\n"
    "in vec4 vColor;\n"
    "in vec2 vTex;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    fragColor = texture(uTexture, vTex) * vColor * uFactor;\n"
    "    if (fragColor.a < uAlphaRef) discard;\n"
    "}\n";

GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Makes the window's context current; returns the one that was.
struct ContextSwitch {
    // Records the current window and context before switching, so the destructor can put them
    // back.
    ContextSwitch(SDL_Window* window, void* context)
        : previousWindow(SDL_GL_GetCurrentWindow()), previousContext(SDL_GL_GetCurrentContext()) {
        SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
    }
    ~ContextSwitch() { SDL_GL_MakeCurrent(previousWindow, previousContext); }
    SDL_Window* previousWindow;
    SDL_GLContext previousContext;
};

}  // namespace

// The current window and context are saved before SDL_GL_CreateContext, which makes the new
// context current, so the last line can restore them.
cHAND_GL_QUEUE::cHAND_GL_QUEUE(int width_, int height_, int materials) : width(width_), height(height_) {
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    window = SDL_CreateWindow("hand gl", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // Context attributes apply only to contexts created after they are set, so they precede
    // SDL_GL_CreateContext. They request 3.3 core to match the shaders' "#version 330 core".
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    context = SDL_GL_CreateContext(window);
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
    // No vsync wait, so SDL_GL_SwapWindow does not cap the measured frame rate.
    SDL_GL_SetSwapInterval(0);
    MakeProgram();
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    // 65536 vertices is 21845 whole triangles. A 30000-object frame writes 90000 vertices, so the
    // ring wraps at least once per frame.
    ringVertices = 1 << 16;
    glGenBuffers(1, &ring);
    glBindBuffer(GL_ARRAY_BUFFER, ring);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ringVertices * sizeof(sTavik_SCREEN_VERTEX)), nullptr, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(sTavik_SCREEN_VERTEX);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(sTavik_SCREEN_VERTEX, x)));
    glEnableVertexAttribArray(1);
    // A size of GL_BGRA reads the 32-bit colour byte by byte in BGRA order and normalises it. On a
    // little-endian host, a 0xAARRGGBB value reaches the shader as RGBA.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(sTavik_SCREEN_VERTEX, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(sTavik_SCREEN_VERTEX, u)));
    textures.resize(size_t(materials));
    glGenTextures(materials, textures.data());
    for (int m = 0; m < materials; ++m) {
        uint32_t texels[64];
        // Uses the same texel value per material number as the engine benchmark's material
        // textures, so both paths sample identical colours.
        for (uint32_t& t : texels) t = 0xFF000000u | uint32_t(m * 0x030507);
        glBindTexture(GL_TEXTURE_2D, textures[size_t(m)]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // The blend function is set once here. ApplyMaterial only switches blending on and off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SDL_GL_MakeCurrent(previousWindow, previousContext);
}

cHAND_GL_QUEUE::~cHAND_GL_QUEUE() {
    {
        // The inner scope keeps this context current while its objects are deleted, and switches
        // back before the context itself is deleted.
        ContextSwitch use(window, context);
        glDeleteTextures(GLsizei(textures.size()), textures.data());
        glDeleteBuffers(1, &ring);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteProgram(program);
    }
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    SDL_DestroyWindow(window);
}

void cHAND_GL_QUEUE::MakeProgram() {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    glUseProgram(program);
    // The width and height are fixed for the object's life, so the pixel scale and the texture
    // unit (0, the only one bound) are set once while the program is in use.
    glUniform2f(glGetUniformLocation(program, "uScale"), 2.0f / float(width), 2.0f / float(height));
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    factorLocation = glGetUniformLocation(program, "uFactor");
    alphaRefLocation = glGetUniformLocation(program, "uAlphaRef");
}

// The engine's three default looks, by material number: solid; alpha-blended without depth
// writes, cut below alpha 6; masked, cut below alpha 180. The last two modulate by a factor.
void cHAND_GL_QUEUE::ApplyMaterial(int material) {
    // The look is the material number modulo 3, as the engine benchmark passes n % 3 to
    // CreateDefaultMaterial; for example, material 4 gets look 1, the blended one.
    const int look = material % 3;
    glBindTexture(GL_TEXTURE_2D, textures[size_t(material)]);
    look == 1 ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    glDepthMask(look == 1 ? GL_FALSE : GL_TRUE);
    // The cut-offs in 0..1 are 6/255 ≈ 0.024 and 180/255 ≈ 0.706.
    glUniform1f(alphaRefLocation, look == 0 ? 0.0f : look == 1 ? 6.0f / 255.0f : 180.0f / 255.0f);
    const float factor = look == 0 ? 1.0f : 0.9f;
    glUniform4f(factorLocation, factor, factor, factor, 1.0f);
}

void cHAND_GL_QUEUE::WriteVertices(const sTavik_SCREEN_VERTEX* vertices, int count, int* first) {
    // Unsynchronized mapping is used because ringUsed only grows until a wrap, so the range
    // written has not been handed to any earlier draw.
    GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
    // Example: with ringUsed at 65535 and count 3, 65538 > 65536, so writing restarts at 0 in an
    // invalidated buffer.
    if (ringUsed + count > ringVertices) {
        ringUsed = 0;
        access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;  // a fresh store; draws in flight keep the old
    }
    const size_t size = size_t(count) * sizeof(sTavik_SCREEN_VERTEX);
    void* target = glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(size_t(ringUsed) * sizeof(sTavik_SCREEN_VERTEX)),
                                    GLsizeiptr(size), access);
    std::memcpy(target, vertices, size);
    glUnmapBuffer(GL_ARRAY_BUFFER);
    *first = ringUsed;
    ringUsed += count;
}

void cHAND_GL_QUEUE::DrawFrame(const std::vector<const sTavik_SCREEN_VERTEX*>& triangles) {
    ContextSwitch use(window, context);
    // glClear honours the depth mask, and a blended material may have left it off, so it is
    // switched on before clearing.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    const int objects = int(triangles.size()), materials = int(textures.size());
    // Follows the device benchmark's order: each material is applied once, then objects m, m+64,
    // m+128 and so on.
    for (int m = 0; m < materials; ++m) {
        ApplyMaterial(m);
        for (int i = m; i < objects; i += materials) {
            int first = 0;
            // Each triangle gets its own map, copy and draw, mirroring the per-object
            // DrawPrimitiveUP call.
            WriteVertices(triangles[size_t(i)], 3, &first);
            glDrawArrays(GL_TRIANGLES, first, 3);
        }
    }
    SDL_GL_SwapWindow(window);
}
