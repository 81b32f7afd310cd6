// Vertex shaders assembled from vs.1.1 text with their stream declarations.
#include "graphics/engine/vertex_shader.h"

#include <cstring>
#include <string>

#include "foundation/base/errors.h"
#include "graphics/engine/engine.h"
#include "platform/render/device.h"
#include "platform/render/vs_assembler.h"
#include "platform/render/vs_code.h"

using namespace render;

namespace {

// Tokens up to and including the end token; a declaration without one within the table's room
// is ended at its last token.
uint32_t CopyDeclaration(const uint32_t* source, uint32_t* declaration) {
    // Copies up to and including the first end token, so A, B, END gives 3. A null source writes a
    // lone end token and gives 1.
    for (int i = 0; i < VERTEX_SHADER_DECLARATION_TOKENS; ++i) {
        declaration[i] = source != nullptr ? source[i] : VERTEX_SHADER_DECLARATION_END;
        if (declaration[i] == VERTEX_SHADER_DECLARATION_END) return uint32_t(i + 1);
    }
    // For twenty tokens without an end, the twentieth is overwritten by the end token. The source
    // must hold an end token or at least twenty tokens.
    declaration[VERTEX_SHADER_DECLARATION_TOKENS - 1] = VERTEX_SHADER_DECLARATION_END;
    return VERTEX_SHADER_DECLARATION_TOKENS;
}

}  // namespace

cTavik_VERTEX_SHADER::cTavik_VERTEX_SHADER(const uint32_t* declarationTokens, const char* source) {
    Device* device = cTavik_ENGINE::Get()->GetDevice();
    // When the caps report a vertex shader version below 1.1, the shader is created for software
    // processing.
    uint32_t use = cTavik_ENGINE::Get()->caps.vertexShaderVersion < VertexShaderVersion(1, 1)
                       ? usage::SoftwareProcessing
                       : usage::Points;
    uint32_t declarationLength = CopyDeclaration(declarationTokens, declaration);
    // A null source assembles as empty text.
    const char* text = source != nullptr ? source : "";
    VsProgram program;
    std::string errors;
    if (AssembleVsProgram(text, &program, &errors)) {
        code = EncodeVsProgram(program);
        if (Succeeded(device->CreateVertexShader(declaration, declarationLength, code.data(), uint32_t(code.size()),
                                                 &handle, use)))
            return;
        // A refused shader keeps no code and no handle, and control falls through to the fatal
        // error with the source text.
        code.clear();
        handle = VERTEX_SHADER_NONE;
    }
    // The message box cuts the text to its buffer.
    if (!errors.empty())
        FatalError(__FILE__, __LINE__, "Failed to create vertex shader\r\n%s\r\n%s", text, errors.c_str());
    FatalError(__FILE__, __LINE__, "Failed to create vertex shader\r\n%s\r\n", text);
}

cTavik_VERTEX_SHADER::~cTavik_VERTEX_SHADER() {
    // Leaves the engine's table before releasing; the engine may already be gone.
    if (cTavik_ENGINE* engine = cTavik_ENGINE::Get(); engine != nullptr) engine->RemoveVertexShader(this);
    Release();
}

void cTavik_VERTEX_SHADER::SetMatrixConstant(uint32_t reg, const float* values) {
    // Sets four registers starting at reg, so values must hold 16 floats.
    cTavik_ENGINE::Get()->GetDevice()->SetVertexShaderConstant(reg, values, 4);
}

void cTavik_VERTEX_SHADER::SetConstant(uint32_t reg, const float* values) {
    // Sets one register of four floats.
    cTavik_ENGINE::Get()->GetDevice()->SetVertexShaderConstant(reg, values, 1);
}

void cTavik_VERTEX_SHADER::SetConstantAgain(uint32_t reg, const float* values) { SetConstant(reg, values); }

void cTavik_VERTEX_SHADER::Select() { cTavik_ENGINE::Get()->GetDevice()->SetVertexShader(handle); }

void cTavik_VERTEX_SHADER::Release() {
    code.clear();
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    // The device is asked to delete only a valid handle, and the handle is reset afterwards, so a
    // second Release does nothing to the device.
    if (handle != VERTEX_SHADER_NONE && engine != nullptr && engine->GetDevice() != nullptr)
        engine->GetDevice()->DeleteVertexShader(handle);
    handle = VERTEX_SHADER_NONE;
    std::memset(declaration, 0, sizeof(declaration));
}
