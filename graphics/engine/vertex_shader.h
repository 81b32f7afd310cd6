#pragma once
#include <cstdint>
#include <vector>

constexpr int VERTEX_SHADER_TABLE_SIZE = 100;
constexpr int VERTEX_SHADER_DECLARATION_TOKENS = 20;
constexpr uint32_t VERTEX_SHADER_DECLARATION_END = 0xFFFFFFFF;
constexpr uint32_t VERTEX_SHADER_NONE = 0xFFFFFFFF;

// A vs.1.1 vertex shader assembled from text, with its stream declaration; made by the engine's
// CreateVertexShader, which is fatal when the text does not assemble or the device refuses it.
class cTavik_VERTEX_SHADER {
public:
    // Assembles and creates the device shader (see the engine's CreateVertexShader).
    cTavik_VERTEX_SHADER(const uint32_t* declaration, const char* source);
    virtual ~cTavik_VERTEX_SHADER();  // leaves the engine's table, releases
    cTavik_VERTEX_SHADER(const cTavik_VERTEX_SHADER&) = delete;
    cTavik_VERTEX_SHADER& operator=(const cTavik_VERTEX_SHADER&) = delete;

    virtual void SetMatrixConstant(uint32_t reg, const float* values);  // four registers
    virtual void SetConstant(uint32_t reg, const float* values);        // one register
    virtual void SetConstantAgain(uint32_t reg, const float* values);   // the same, second slot

    void Select();   // makes it the device's vertex shader
    void Release();  // deletes the device shader and the code

    uint32_t GetHandle() const { return handle; }
    const uint32_t* GetDeclaration() const { return declaration; }

private:
    std::vector<uint32_t> code;  // assembled code tokens; empty until assembled
    uint32_t handle = VERTEX_SHADER_NONE;
    uint32_t declaration[VERTEX_SHADER_DECLARATION_TOKENS] = {};
};
