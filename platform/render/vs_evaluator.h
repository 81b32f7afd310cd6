#pragma once
#include <array>

#include "platform/render/vs_program.h"

// Runs a vs.1.1 program on the processor for one vertex, with the instruction semantics of the
// device: the reference for the GLSL translation, and usable by a device without GL.
//
// Notes on the arithmetic: mov to a0.x takes floor(x); c[a0.x + n] outside 0..95 reads (0,0,0,0);
// rcp and rsq give exactly 1 for 1 and +infinity for 0; log and logp of 0 give -3.4e38;
// expp and logp return the reduced-precision z (low 8 mantissa bits cleared for expp); lit clamps
// the power to +-127.9961.
namespace render {

using VsVector = std::array<float, 4>;

struct VsOutputs {
    VsVector position{0, 0, 0, 0};
    std::array<VsVector, kVsColorOutputs> colors{{{1, 1, 1, 1}, {0, 0, 0, 0}}};
    std::array<VsVector, kVsTextureOutputs> textures{};  // each (0,0,0,1) unless written
    VsVector fog{0, 0, 0, 0};                            // unwritten: all fog when vertex fog is on
    VsVector pointSize{0, 0, 0, 0};
    VsOutputs();
};

// Unclamped output registers. `inputs` are v0..v15 as the declaration delivers them; `constants`
// the shared registers (the program's `def` values take their place). Instructions that are not
// valid vs.1.1 (VsInstructionError) are skipped.
VsOutputs EvaluateVsProgram(const VsProgram& program, const std::array<VsVector, kVsInputRegisters>& inputs,
                            const std::array<VsVector, kVsConstantRegisters>& constants);

}  // namespace render
