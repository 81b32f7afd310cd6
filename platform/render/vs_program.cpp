/*
 * Checks an instruction against the vs.1.1 rules. VsInstructionError works in a fixed order: the
 * opcode, then the destination, then each source the opcode reads, then the limit on constant and
 * input reads, and it returns the first reason found. WritableCount and ReadableCount give the
 * register count per file that the destination and source checks compare against, with 0 marking a
 * file that cannot take that role.
 */
#include "platform/render/vs_program.h"

namespace render {
namespace {

// Registers of each file, for index checks; 0 for files that cannot be written or read.
int WritableCount(VsRegisterFile file) {
    switch (file) {
    case VsRegisterFile::Temporary:
        return kVsTemporaryRegisters;
    case VsRegisterFile::Address:
        return 1;
    case VsRegisterFile::Position:
        return 1;
    case VsRegisterFile::Color:
        return kVsColorOutputs;
    case VsRegisterFile::Texture:
        return kVsTextureOutputs;
    case VsRegisterFile::Fog:
        return 1;
    case VsRegisterFile::PointSize:
        return 1;
    default:
        return 0;
    }
}

int ReadableCount(VsRegisterFile file) {
    switch (file) {
    case VsRegisterFile::Input:
        return kVsInputRegisters;
    case VsRegisterFile::Temporary:
        return kVsTemporaryRegisters;
    case VsRegisterFile::Constant:
        return kVsConstantRegisters;
    default:
        return 0;
    }
}

const char* DestinationError(const VsInstruction& instruction) {
    const VsDestination& destination = instruction.destination;
    int count = WritableCount(destination.file);
    // Input and Constant land here, because their writable count is 0.
    if (count == 0) return "destination register is read only";
    if (destination.index < 0 || destination.index >= count) return "register index out of range";
    // The mask needs at least one of the bits x = 1 through w = 8; a mask of 0 or anything above
    // 15 fails.
    if (destination.mask == 0 || destination.mask > kVsMaskAll) return "bad write mask";
    if (destination.file == VsRegisterFile::Address) {
        if (instruction.opcode != VsOpcode::Mov) return "a0 is written by mov only";
        if (destination.mask != 1) return "a0 takes the write mask .x only";
    }
    // frc accepts only masks 2 (.y) and 3 (.xy); .x alone or .xyzw fails.
    if (instruction.opcode == VsOpcode::Frc && destination.mask != 2 && destination.mask != 3) {
        return "frc takes the write mask .y or .xy only";
    }
    return nullptr;
}

const char* SourceError(const VsSource& source) {
    int count = ReadableCount(source.file);
    if (count == 0) return "source register cannot be read";
    // Checked before the index, so a relative read from any other file reports this reason.
    if (source.relative && source.file != VsRegisterFile::Constant) {
        return "only constant registers take a0.x addressing";
    }
    // With relative set, the index is the offset, so c[a0.x + 96] fails here, while the final
    // address is left to the evaluator.
    if (source.index < 0 || source.index >= count) return "register index out of range";
    for (uint8_t component : source.swizzle) {
        if (component > 3) return "bad swizzle";
    }
    return nullptr;
}

// vs.1.1 reads at most one constant register and one input register per instruction.
const char* ReadPortError(const VsInstruction& instruction, int sourceCount) {
    for (int i = 0; i < sourceCount; ++i) {
        for (int j = i + 1; j < sourceCount; ++j) {
            const VsSource& a = instruction.sources[i];
            const VsSource& b = instruction.sources[j];
            // Pairs from different files pass, and so does the same register read twice (same
            // index and same relative flag). So mad r0, c1, c1, v0 is valid, add r0, c1, c2 is
            // not, and c1 together with c[a0.x + 1] counts as two constants. Temporaries have no
            // limit.
            if (a.file != b.file || (a.index == b.index && a.relative == b.relative)) continue;
            if (a.file == VsRegisterFile::Constant) return "more than one constant register read";
            if (a.file == VsRegisterFile::Input) return "more than one input register read";
        }
    }
    return nullptr;
}

}  // namespace

int VsSourceCount(VsOpcode opcode) {
    switch (opcode) {
    case VsOpcode::Nop:
        return 0;
    case VsOpcode::Mov:
    case VsOpcode::Rcp:
    case VsOpcode::Rsq:
    case VsOpcode::Exp:
    case VsOpcode::Log:
    case VsOpcode::Lit:
    case VsOpcode::Frc:
    case VsOpcode::Expp:
    case VsOpcode::Logp:
        return 1;
    case VsOpcode::Mad:
        return 3;
    // Two-source opcodes land here: add, sub, mul, dp3, dp4, min, max, slt, sge and dst.
    default:
        return 2;
    }
}

const char* VsInstructionError(const VsInstruction& instruction) {
    // The enum ends at Logp, so only values past it are unknown.
    if (instruction.opcode > VsOpcode::Logp) return "unknown opcode";
    // nop carries no operands, so its destination and sources are not checked.
    if (instruction.opcode == VsOpcode::Nop) return nullptr;
    if (const char* error = DestinationError(instruction)) return error;
    int sourceCount = VsSourceCount(instruction.opcode);
    // Only the first sourceCount sources are validated; the slots after them are not looked at.
    for (int i = 0; i < sourceCount; ++i) {
        if (const char* error = SourceError(instruction.sources[i])) return error;
    }
    return ReadPortError(instruction, sourceCount);
}

}  // namespace render
