// The vertex buffer and vertex shader tables, and the sine table behind FastSin and FastCos.
#include <cmath>

#include "graphics/engine/engine.h"

namespace {
constexpr double kSineStep = 0.006135923151542565;   // 2 pi / 1024
constexpr double kSineScale = 162.97466172610083;    // 1024 / (2 pi)
constexpr float kQuarterTurn = 1.5707963267948966f;  // pi / 2
}  // namespace

cTavik_VERTEX_BUFFER* cTavik_ENGINE::CreateVertexBuffer(uint32_t vertices, uint32_t indices, uint32_t flags) {
    if (vertexBufferCount == uint32_t(VERTEX_BUFFER_TABLE_SIZE)) return nullptr;
    cTavik_VERTEX_BUFFER* buffer = new cTavik_VERTEX_BUFFER(int(vertexBufferCount));
    vertexBuffers[vertexBufferCount++] = buffer;
    if (!buffer->Create(vertices, indices, flags)) {
        delete buffer;  // leaves the table again
        return nullptr;
    }
    return buffer;
}

cTavik_VERTEX_SHADER* cTavik_ENGINE::CreateVertexShader(const uint32_t* declaration, const char* source) {
    for (cTavik_VERTEX_SHADER*& slot : vertexShaders) {
        if (slot != nullptr) continue;
        slot = new cTavik_VERTEX_SHADER(declaration, source);
        ++vertexShaderCount;
        return slot;
    }
    return nullptr;
}

void cTavik_ENGINE::RemoveVertexShader(cTavik_VERTEX_SHADER* shader) {
    for (cTavik_VERTEX_SHADER*& slot : vertexShaders) {
        if (slot != shader) continue;
        slot = nullptr;
        --vertexShaderCount;
        return;
    }
}

void cTavik_ENGINE::DeleteVertexShaders() {
    for (cTavik_VERTEX_SHADER* shader : vertexShaders) delete shader;
}

void cTavik_ENGINE::BuildSineTable() {
    for (int i = 0; i < SINE_TABLE_SIZE; ++i) sineTable[i] = std::sin(double(i) * kSineStep);
}

float cTavik_ENGINE::FastSin(float radians) {
    double y = double(radians) * kSineScale;
    if (!std::isfinite(y)) return radians * 0.0f;  // no angle: NaN
    double whole = std::trunc(y);
    double fraction = y - whole;
    // Two's complement wrap of the entry number: negative angles count back from the end.
    // Reducing by whole turns first keeps the conversion in range and the entry the same.
    int64_t n = int64_t(std::fmod(whole, double(SINE_TABLE_SIZE)));
    int i0 = int(n & (SINE_TABLE_SIZE - 1));
    int i1 = int((n + 1) & (SINE_TABLE_SIZE - 1));
    return float(sineTable[i0] + fraction * (sineTable[i1] - sineTable[i0]));
}

float cTavik_ENGINE::FastCos(float radians) { return FastSin(radians + kQuarterTurn); }
