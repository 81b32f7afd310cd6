/*
 * Interprets a vs.1.1 program for one vertex on the CPU. EvaluateVsProgram builds a Machine, which
 * copies the shared constants and lays the program's def values over them. It then runs, in order,
 * each instruction that passes VsInstructionError: Execute reads swizzled, negated sources,
 * Compute derives the result from the opcode alone, and Write stores it through the write mask or
 * into the address register. Temporaries, a0.x and outputs live in the Machine for this one run,
 * so nothing carries over between vertices.
 */
#include "platform/render/vs_evaluator.h"

#include <bit>
#include <cmath>
#include <limits>

namespace render {
namespace {

constexpr float kMinusMax = -std::numeric_limits<float>::max();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kMaxLitPower = 127.9961f;
// a0.x is kept within -1024..1024, so adding a constant index of 0..95 stays far inside int range.
constexpr float kAddressLimit = 1024.0f;  // any a0.x beyond this reads outside the constants

VsVector Splat(float value) { return {value, value, value, value}; }

template <typename Operation>
VsVector PerComponent(const VsVector& a, const VsVector& b, Operation operation) {
    return {operation(a[0], b[0]), operation(a[1], b[1]), operation(a[2], b[2]), operation(a[3], b[3])};
}

float Reciprocal(float w) {
    // The 1 case is tested first so that rcp of 1 gives exactly 1; +0 and -0 both compare equal to
    // 0 and give +infinity.
    if (w == 1.0f) return 1.0f;
    return w == 0.0f ? kInfinity : 1.0f / w;
}

float ReciprocalSquareRoot(float w) {
    // The sign is dropped, so rsq of -4 gives 0.5, the same as rsq of 4.
    float v = std::fabs(w);
    if (v == 1.0f) return 1.0f;
    return v == 0.0f ? kInfinity : 1.0f / std::sqrt(v);
}

float Log2OrMinusMax(float w) {
    float v = std::fabs(w);
    return v == 0.0f ? kMinusMax : std::log2(v);
}

VsVector PartialExp(float w) {
    float whole = std::floor(w);
    // Clearing the low 8 mantissa bits gives the reduced-precision z.
    uint32_t bits = std::bit_cast<uint32_t>(std::exp2(w)) & 0xFFFFFF00u;
    // Example w = 2.5: x = 2^2 = 4, y = 0.5, z is about 5.657 with its low bits cleared, and w =
    // 1.
    return {std::exp2(whole), w - whole, std::bit_cast<float>(bits), 1.0f};
}

VsVector PartialLog(float w) {
    float v = std::fabs(w);
    if (v == 0.0f) return {kMinusMax, 1.0f, kMinusMax, 1.0f};
    uint32_t bits = std::bit_cast<uint32_t>(v);
    // The sign bit is clear after fabs, so bits 23..30 are the biased exponent; for v = 8 the
    // field 130 gives x = 3.
    float exponent = static_cast<float>(static_cast<int>(bits >> 23) - 127);
    // The mantissa bits placed under exponent 127 give a value in 1..2: 1.0 for v = 8, and 1.5 for
    // v = 12 (which also has x = 3).
    float mantissa = std::bit_cast<float>((bits & 0x7FFFFFu) | 0x3F800000u);
    return {exponent, mantissa, std::log2(v), 1.0f};
}

VsVector Lighting(const VsVector& s) {
    // These defaults stand when s.x is not positive: (1, 0, 0, 1).
    VsVector result{1.0f, 0.0f, 0.0f, 1.0f};
    // Example s = (0.5, 0.8, _, 200): the power clamps to 127.9961 and the result is (1, 0.5,
    // 0.8^127.9961, 1); with s.y = 0, z stays 0.
    float power = std::fmin(std::fmax(s[3], -kMaxLitPower), kMaxLitPower);
    if (s[0] > 0.0f) {
        result[1] = s[0];
        if (s[1] > 0.0f) result[2] = std::pow(s[1], power);
    }
    return result;
}

VsVector Fraction(const VsVector& s) {
    // The second operand is unused; each component keeps a - floor(a), so -0.25 gives 0.75.
    return PerComponent(s, s, [](float a, float) { return a - std::floor(a); });
}

VsVector Dot(const VsVector& a, const VsVector& b, int count) {
    // Products are summed left to right from x, in one fixed order for both dp3 and dp4.
    float sum = a[0] * b[0];
    for (int i = 1; i < count; ++i) sum = sum + a[i] * b[i];
    return Splat(sum);
}

// Result of one instruction from its (swizzled, negated) sources.
VsVector Compute(VsOpcode opcode, const VsVector& a, const VsVector& b, const VsVector& c) {
    switch (opcode) {
    case VsOpcode::Mov:
        return a;
    case VsOpcode::Add:
        return PerComponent(a, b, [](float x, float y) { return x + y; });
    case VsOpcode::Sub:
        return PerComponent(a, b, [](float x, float y) { return x - y; });
    case VsOpcode::Mul:
        return PerComponent(a, b, [](float x, float y) { return x * y; });
    case VsOpcode::Mad: {
        VsVector product = PerComponent(a, b, [](float x, float y) { return x * y; });
        return PerComponent(product, c, [](float x, float y) { return x + y; });
    }
    case VsOpcode::Min:
        return PerComponent(a, b, [](float x, float y) { return x < y ? x : y; });
    case VsOpcode::Max:
        return PerComponent(a, b, [](float x, float y) { return x >= y ? x : y; });
    case VsOpcode::Slt:
        return PerComponent(a, b, [](float x, float y) { return x < y ? 1.0f : 0.0f; });
    case VsOpcode::Sge:
        return PerComponent(a, b, [](float x, float y) { return x >= y ? 1.0f : 0.0f; });
    case VsOpcode::Dp3:
        return Dot(a, b, 3);
    case VsOpcode::Dp4:
        return Dot(a, b, 4);
    // Scalar opcodes read only the w component of the swizzled source and write the result to all
    // four components.
    case VsOpcode::Rcp:
        return Splat(Reciprocal(a[3]));
    case VsOpcode::Rsq:
        return Splat(ReciprocalSquareRoot(a[3]));
    case VsOpcode::Exp:
        return Splat(std::exp2(a[3]));
    case VsOpcode::Log:
        return Splat(Log2OrMinusMax(a[3]));
    case VsOpcode::Expp:
        return PartialExp(a[3]);
    case VsOpcode::Logp:
        return PartialLog(a[3]);
    case VsOpcode::Lit:
        return Lighting(a);
    case VsOpcode::Dst:
        return {1.0f, a[1] * b[1], a[2], b[3]};
    case VsOpcode::Frc:
        return Fraction(a);
    case VsOpcode::Nop:
        break;
    }
    return Splat(0.0f);
}

class Machine {
public:
    Machine(const VsProgram& program, const std::array<VsVector, kVsInputRegisters>& inputs,
            const std::array<VsVector, kVsConstantRegisters>& constants)
        : inputs_(inputs), constants_(constants) {
        // Definitions replace entries in the Machine's own copy, so the caller's constants are
        // left as given. Indices outside 0..95 are dropped, and a later def of the same register
        // wins.
        for (const VsConstantDefinition& definition : program.definitions) {
            if (definition.index >= 0 && definition.index < kVsConstantRegisters) {
                constants_[definition.index] = definition.value;
            }
        }
    }

    // Compute uses only as many of these sources as the opcode takes.
    void Execute(const VsInstruction& instruction) {
        VsVector a = Read(instruction.sources[0]);
        VsVector b = Read(instruction.sources[1]);
        VsVector c = Read(instruction.sources[2]);
        Write(instruction.destination, Compute(instruction.opcode, a, b, c));
    }

    const VsOutputs& outputs() const { return outputs_; }

private:
    VsVector Read(const VsSource& source) const {
        VsVector raw = Register(source);
        VsVector result;
        for (int i = 0; i < 4; ++i) {
            // The swizzle is applied first, then the negation: -r0.wzyx reads w, z, y, x and
            // negates each.
            float value = raw[source.swizzle[i]];
            result[i] = source.negate ? -value : value;
        }
        return result;
    }

    VsVector Register(const VsSource& source) const {
        switch (source.file) {
        case VsRegisterFile::Input:
            return inputs_[source.index];
        case VsRegisterFile::Temporary:
            return temporaries_[source.index];
        case VsRegisterFile::Constant: {
            // A relative read adds a0.x to the offset; a sum outside 0..95 reads zeros, for
            // example a0.x = -3 with c[a0.x + 2].
            int index = source.relative ? address_ + source.index : source.index;
            bool inside = index >= 0 && index < kVsConstantRegisters;
            return inside ? constants_[index] : Splat(0.0f);
        }
        // Valid instructions never read output files; they read as zeros here.
        default:
            return Splat(0.0f);
        }
    }

    void Write(const VsDestination& destination, const VsVector& value) {
        if (destination.file == VsRegisterFile::Address) {
            // Example: x = 2.7 gives a0.x = 2, and x = -0.5 gives -1. The write mask is not
            // consulted, as validation allows only .x.
            float whole = std::floor(value[0]);
            bool inRange = whole >= -kAddressLimit && whole <= kAddressLimit;  // false for NaN
            // NaN and values past ±1024 all become -1024, which sends every relative read out of
            // range, so it reads zeros.
            address_ = static_cast<int>(inRange ? whole : -kAddressLimit);
            return;
        }
        VsVector& target = Target(destination);
        for (int i = 0; i < 4; ++i) {
            // Mask bit i guards component i; unmasked components keep their earlier value, so an
            // output keeps its default there.
            if (destination.mask & (1 << i)) target[i] = value[i];
        }
    }

    VsVector& Target(const VsDestination& destination) {
        switch (destination.file) {
        case VsRegisterFile::Position:
            return outputs_.position;
        case VsRegisterFile::Color:
            return outputs_.colors[destination.index];
        case VsRegisterFile::Texture:
            return outputs_.textures[destination.index];
        case VsRegisterFile::Fog:
            return outputs_.fog;
        case VsRegisterFile::PointSize:
            return outputs_.pointSize;
        default:
            // Temporary lands here. Input and Constant are rejected as destinations, and Address
            // is handled in Write, so none of them reach Target.
            return temporaries_[destination.index];
        }
    }

    // Held by reference, so the caller's inputs must stay alive while the Machine runs.
    const std::array<VsVector, kVsInputRegisters>& inputs_;
    // Held as a copy so that def values can replace entries.
    std::array<VsVector, kVsConstantRegisters> constants_;
    std::array<VsVector, kVsTemporaryRegisters> temporaries_{};
    int address_ = 0;
    VsOutputs outputs_;
};

}  // namespace

VsOutputs::VsOutputs() {
    for (VsVector& texture : textures) texture = {0.0f, 0.0f, 0.0f, 1.0f};
}

VsOutputs EvaluateVsProgram(const VsProgram& program, const std::array<VsVector, kVsInputRegisters>& inputs,
                            const std::array<VsVector, kVsConstantRegisters>& constants) {
    Machine machine(program, inputs, constants);
    for (const VsInstruction& instruction : program.instructions) {
        // Invalid instructions are skipped rather than ending the run; the ones after them still
        // execute.
        if (VsInstructionError(instruction) == nullptr) machine.Execute(instruction);
    }
    return machine.outputs();
}

}  // namespace render
