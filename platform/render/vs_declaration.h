#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Vertex shader declarations: the token list that says which stream and which offset feed each
// input register v0..v15. Tokens keep the numeric encoding the shader declarations of the game
// are built with: bits 29..31 the token kind.
namespace render {

enum VsDataType : uint32_t {
    kVsdFloat1 = 0,  // float, y z w read as 0 0 1
    kVsdFloat2 = 1,
    kVsdFloat3 = 2,
    kVsdFloat4 = 3,
    kVsdColor = 4,  // 32-bit ARGB colour (bytes B, G, R, A in memory), read as r g b a in 0..1
};

inline constexpr uint32_t kVsdEnd = 0xFFFFFFFFu;
inline constexpr uint32_t kVsdNop = 0;
inline constexpr int kVsdStreams = 16;

// Selects the stream the following register tokens read from.
constexpr uint32_t VsdStream(uint32_t stream) { return (1u << 29) | stream; }
// Binds the next data of the current stream to input register `reg`.
constexpr uint32_t VsdRegister(uint32_t reg, VsDataType type) {
    return (2u << 29) | (static_cast<uint32_t>(type) << 16) | reg;
}
// Loads `count` (1..15) constant registers from `reg` on: followed by count * 4 float bit patterns.
constexpr uint32_t VsdConstant(uint32_t reg, uint32_t count) { return (4u << 29) | (count << 25) | reg; }

struct VsInputElement {
    int stream = 0;
    int reg = 0;  // input register v0..v15
    VsDataType type = kVsdFloat4;
    uint32_t offset = 0;  // bytes from the start of the stream's vertex
    bool operator==(const VsInputElement&) const = default;
};

// A constant register value the declaration carries; loaded when the shader is set.
struct VsConstantLoad {
    int reg = 0;
    std::array<float, 4> value{};
};

struct VsDeclaration {
    std::vector<VsInputElement> elements;  // in token order, each register at most once
    std::vector<VsConstantLoad> constants;
};

// Size of one element of the type, in bytes.
uint32_t VsDataSize(VsDataType type);

// Reads tokens up to the end token, never past `tokens.size()`. False with a reason in `error`
// on a missing end token, a register token before any stream token, a stream or register out of
// range, a register bound twice, an unknown data type, constants that leave c0..c95 or stop
// early, or an unsupported token kind.
bool ParseVsDeclaration(std::span<const uint32_t> tokens, VsDeclaration* declaration, std::string* error);

}  // namespace render
