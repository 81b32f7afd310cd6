/*
 * Builds linked GL programs from vertex and fragment GLSL and records their uniform locations.
 * CompileGlShader compiles one stage. Build compiles both stages and links them, and deletes the
 * stage objects whether or not linking worked. Only a program that linked gets its uniform lookups
 * and sampler units. A failed build still returns a GlProgram with name 0, and Find caches that
 * entry, so a broken key is not rebuilt on later lookups. ForgetShader and the destructor delete
 * only nonzero names.
 */
#include "platform/render/gl_program_cache.h"

#include <epoxy/gl.h>

#include <cstdio>

namespace render {

uint32_t CompileGlShader(uint32_t type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // On failure the info log (cut at 2048 bytes) is printed only in debug builds, and the shader
    // object is deleted, so 0 means no stage was made.
    if (!ok) {
#ifndef NDEBUG
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "render: shader does not compile:\n%s\n%s\n", log, text);
#endif
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

namespace {

void FindLocations(GlProgram* p) {
    auto at = [p](const char* name) { return glGetUniformLocation(p->name, name); };
    // A name the linked program lacks gives -1, the same as GlProgram's defaults, so Upload skips
    // it.
    p->worldView = at("uWorldView"), p->projection = at("uProjection"), p->normalMatrix = at("uNormalMatrix");
    p->viewport = at("uViewport"), p->clipFixup = at("uClipFixup");
    p->matDiffuse = at("uMatDiffuse"), p->matAmbient = at("uMatAmbient"), p->matSpecular = at("uMatSpecular");
    p->matEmissive = at("uMatEmissive"), p->matPower = at("uMatPower"), p->globalAmbient = at("uGlobalAmbient");
    p->lightDiffuse = at("uLightDiffuse"), p->lightSpecular = at("uLightSpecular"),
    p->lightAmbient = at("uLightAmbient");
    p->lightPosition = at("uLightPosition"), p->lightDirection = at("uLightDirection");
    p->lightAttenuation = at("uLightAttenuation"), p->lightSpot = at("uLightSpot");
    p->fogParams = at("uFogParams"), p->texMatrix = at("uTexMatrix"), p->textureFactor = at("uTextureFactor");
    p->bumpMatrix = at("uBumpMatrix"), p->bumpLuminance = at("uBumpLuminance");
    p->alphaRef = at("uAlphaRef"), p->fogColor = at("uFogColor"), p->constants = at("c");
    // glUniform1i writes to the program in use, so the program is bound before the sampler loop.
    glUseProgram(p->name);
    // Binds sampler element i to texture unit i once at build time; for example, uTexture[3] reads
    // unit 3. Elements the program does not use give -1 and are skipped.
    for (int i = 0; i < 8; ++i) {
        const std::string sampler = "uTexture[" + std::to_string(i) + "]";
        const GLint location = glGetUniformLocation(p->name, sampler.c_str());
        if (location >= 0) glUniform1i(location, i);
    }
}

}  // namespace

GlProgram GlProgramCache::Build(const std::string& vertex, const std::string& fragment, int firstConstant,
                                int constantCount) {
    GlProgram program;
    const GLuint vs = CompileGlShader(GL_VERTEX_SHADER, vertex);
    const GLuint fs = CompileGlShader(GL_FRAGMENT_SHADER, fragment);
    if (vs != 0 && fs != 0) {
        program.name = glCreateProgram();
        glAttachShader(program.name, vs);
        glAttachShader(program.name, fs);
        glLinkProgram(program.name);
        GLint ok = 0;
        glGetProgramiv(program.name, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(program.name);
            program.name = 0;
        }
    }
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    // Locations are looked up only for a linked program. The constant range below is stored even
    // when the build failed.
    if (program.name != 0) FindLocations(&program);
    program.firstConstant = firstConstant;
    program.constantCount = constantCount;
    return program;
}

void GlProgramCache::ForgetShader(uint32_t handle) {
    for (auto it = programs_.begin(); it != programs_.end();) {
        // Only the vertex shader handle is compared, so every program built from that vertex
        // shader goes, whatever its fragment key.
        if (it->first.vertex.shader == handle) {
            if (it->second.name != 0) glDeleteProgram(it->second.name);
            it = programs_.erase(it);
        } else {
            ++it;
        }
    }
    // lastProgram_ may point into an erased entry. Clearing it sends the next Find to the map.
    lastProgram_ = nullptr;
}

GlProgramCache::~GlProgramCache() {
    for (auto& entry : programs_)
        if (entry.second.name != 0) glDeleteProgram(entry.second.name);
}

}  // namespace render
