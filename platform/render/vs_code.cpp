/*
 * Converts between a VsProgram and a stream of 32-bit tokens. The stream holds a version token,
 * the def statements, each instruction as an opcode token followed by its destination and source
 * tokens, and an end token. EncodeVsProgram writes the definitions before the instructions and
 * silently skips entries it cannot encode. DecodeVsProgram walks a bounded span through a Decoder,
 * which skips comment blocks and keeps only the first error message.
 */
#include "platform/render/vs_code.h"

#include <bit>

namespace render {
namespace {

// Not in kOpcodeNumbers, so Statement checks for it before the instruction lookup.
constexpr uint32_t kDefineOpcode = 81;
// Register token: bit 31 set, file in bits 28-30, index in bits 0-10, relative flag at bit 13,
// components from bit 16, negation at bit 24.
constexpr uint32_t kParameterBit = 0x80000000u;
constexpr uint32_t kIndexMask = 0x7FF;
constexpr uint32_t kRelativeBit = 1u << 13;
constexpr uint32_t kFileShift = 28;
constexpr uint32_t kComponentShift = 16;  // write mask (4 bits) or swizzle (8 bits)
constexpr uint32_t kNegateBit = 1u << 24;

// Opcode numbers of the code tokens, indexed by VsOpcode.
constexpr uint32_t kOpcodeNumbers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 78, 79};
// A position in kOpcodeNumbers is the VsOpcode value, because encoding indexes the table by the
// enum and decoding casts the found position back. Adding an opcode means keeping both in step.
constexpr int kOpcodeCount = static_cast<int>(std::size(kOpcodeNumbers));

// Register files as code numbers: 0 r, 1 v, 2 c, 3 a0, 4 oPos/oFog/oPts (index 0/1/2), 5 oD, 6 oT.
uint32_t FileNumber(VsRegisterFile file, int* index) {
    // oPos, oFog and oPts share file 4 and are told apart by the index, which is overwritten here,
    // so index is both input and output.
    switch (file) {
    case VsRegisterFile::Temporary:
        return 0;
    case VsRegisterFile::Input:
        return 1;
    case VsRegisterFile::Constant:
        return 2;
    case VsRegisterFile::Address:
        return 3;
    case VsRegisterFile::Position:
        *index = 0;
        return 4;
    case VsRegisterFile::Fog:
        *index = 1;
        return 4;
    case VsRegisterFile::PointSize:
        *index = 2;
        return 4;
    case VsRegisterFile::Color:
        return 5;
    case VsRegisterFile::Texture:
        return 6;
    }
    return 0;
}

bool FileFromNumber(uint32_t number, int* index, VsRegisterFile* file) {
    static constexpr VsRegisterFile kFiles[] = {VsRegisterFile::Temporary, VsRegisterFile::Input,
                                                VsRegisterFile::Constant, VsRegisterFile::Address};
    static constexpr VsRegisterFile kRasterOutputs[] = {VsRegisterFile::Position, VsRegisterFile::Fog,
                                                        VsRegisterFile::PointSize};
    // This reverses FileNumber. In file 4, index 1 becomes Fog with index 0, while indices from 3
    // up and file number 7 fail.
    if (number < 4)
        *file = kFiles[number];
    else if (number == 5)
        *file = VsRegisterFile::Color;
    else if (number == 6)
        *file = VsRegisterFile::Texture;
    else if (number == 4 && *index < 3) {
        *file = kRasterOutputs[*index];
        *index = 0;
    } else {
        return false;
    }
    return true;
}

uint32_t RegisterBits(VsRegisterFile file, int index) {
    uint32_t number = FileNumber(file, &index);
    // The index is masked to 11 bits, so a larger value would wrap rather than spill into the
    // relative bit.
    return kParameterBit | (number << kFileShift) | (static_cast<uint32_t>(index) & kIndexMask);
}

uint32_t DestinationToken(const VsDestination& destination) {
    return RegisterBits(destination.file, destination.index) |
           (static_cast<uint32_t>(destination.mask) << kComponentShift);
}

uint32_t SourceToken(const VsSource& source) {
    uint32_t swizzle = 0;
    // Component i takes bits 2i..2i+1 before the shift. For swizzle x,y,y,y (0,1,1,1) this gives
    // 0x54.
    for (int i = 0; i < 4; ++i) swizzle |= static_cast<uint32_t>(source.swizzle[i]) << (2 * i);
    return RegisterBits(source.file, source.index) | (swizzle << kComponentShift) |
           (source.relative ? kRelativeBit : 0) | (source.negate ? kNegateBit : 0);
}

// Bounded token reader with the first error kept.
class Decoder {
public:
    Decoder(std::span<const uint32_t> code, std::string* error) : code_(code), error_(error) {}

    bool Run(VsProgram* program) {
        uint32_t version = 0;
        // Both version tokens are accepted, and the encoder always writes kVsVersionToken.
        if (!Next(&version) || (version != kVsVersionToken && version != kVs10VersionToken))
            return Fail("not vs.1.0 or vs.1.1 code");
        uint32_t token = 0;
        while (Next(&token)) {
            if (token == kVsCodeEndToken) return true;
            // A comment token has low half 0xFFFE and carries the count of tokens that follow in
            // bits 16-30. Those tokens are skipped unread.
            if ((token & 0xFFFFu) == 0xFFFEu) {
                if (!SkipComment(token)) return false;
                continue;
            }
            if (!Statement(token, program)) return false;
        }
        // Running out of tokens before the end token is an error, even when every statement was
        // valid.
        return Fail("code has no end token");
    }

    bool Fail(const std::string& reason) {
        // Only the first message is kept, and error may be null.
        if (error_ && error_->empty()) *error_ = reason;
        return false;
    }

private:
    bool Next(uint32_t* token) {
        if (position_ >= code_.size()) return false;
        *token = code_[position_++];
        return true;
    }

    bool SkipComment(uint32_t token) {
        const size_t length = (token >> 16) & 0x7FFFu;
        // The length is compared with the remaining count, so the sum cannot overflow past the
        // span.
        if (length > code_.size() - position_) return Fail("code stops inside a comment");
        position_ += length;
        return true;
    }

    bool Statement(uint32_t token, VsProgram* program) {
        if (token == kDefineOpcode) return Definition(program);
        int opcode = 0;
        while (opcode < kOpcodeCount && kOpcodeNumbers[opcode] != token) ++opcode;
        if (opcode == kOpcodeCount) return Fail("unknown opcode " + std::to_string(token));
        VsInstruction instruction;
        instruction.opcode = static_cast<VsOpcode>(opcode);
        // nop has no operand tokens and is dropped, matching the encoder, which writes only its
        // opcode token.
        if (instruction.opcode == VsOpcode::Nop) return true;
        if (!Destination(&instruction.destination)) return false;
        // Tokens carry no operand count, so the opcode alone decides how many sources to read.
        for (int i = 0; i < VsSourceCount(instruction.opcode); ++i) {
            if (!Source(&instruction.sources[i])) return false;
        }
        if (const char* reason = VsInstructionError(instruction)) return Fail(reason);
        if (program->instructions.size() >= static_cast<size_t>(kVsMaxInstructions)) {
            return Fail("too many instructions");
        }
        program->instructions.push_back(instruction);
        return true;
    }

    bool Definition(VsProgram* program) {
        VsDestination destination;
        if (!Destination(&destination) || destination.file != VsRegisterFile::Constant ||
            destination.index >= kVsConstantRegisters) {
            return Fail("bad def");
        }
        VsConstantDefinition definition{destination.index, {}};
        for (float& value : definition.value) {
            uint32_t bits = 0;
            if (!Next(&bits)) return Fail("code stops inside def");
            // The four value tokens are raw float bits. No finiteness check is made here.
            value = std::bit_cast<float>(bits);
        }
        // Repeated defs of one register are all kept, in stream order.
        program->definitions.push_back(definition);
        return true;
    }

    bool Register(uint32_t token, VsRegisterFile* file, int* index) {
        *index = static_cast<int>(token & kIndexMask);
        if ((token & kParameterBit) == 0 || !FileFromNumber((token >> kFileShift) & 7, index, file)) {
            return Fail("bad register token");
        }
        return true;
    }

    bool Destination(VsDestination* destination) {
        uint32_t token = 0;
        if (!Next(&token)) return Fail("code stops inside an instruction");
        // Only the four mask bits are kept from the component field.
        destination->mask = static_cast<uint8_t>((token >> kComponentShift) & 0xF);
        return Register(token, &destination->file, &destination->index);
    }

    bool Source(VsSource* source) {
        uint32_t token = 0;
        if (!Next(&token)) return Fail("code stops inside an instruction");
        for (int i = 0; i < 4; ++i) {
            source->swizzle[i] = static_cast<uint8_t>((token >> (kComponentShift + 2 * i)) & 3);
        }
        source->relative = (token & kRelativeBit) != 0;
        source->negate = (token & kNegateBit) != 0;
        return Register(token, &source->file, &source->index);
    }

    std::span<const uint32_t> code_;
    std::string* error_;
    size_t position_ = 0;
};

}  // namespace

std::vector<uint32_t> EncodeVsProgram(const VsProgram& program) {
    std::vector<uint32_t> code{kVsVersionToken};
    for (const VsConstantDefinition& definition : program.definitions) {
        // A def with an index outside the constant range is left out of the code.
        if (definition.index < 0 || definition.index >= kVsConstantRegisters) continue;
        code.push_back(kDefineOpcode);
        code.push_back(RegisterBits(VsRegisterFile::Constant, definition.index) |
                       (uint32_t{kVsMaskAll} << kComponentShift));
        for (float value : definition.value) code.push_back(std::bit_cast<uint32_t>(value));
    }
    for (const VsInstruction& instruction : program.instructions) {
        // Instructions that fail validation are omitted without notice, so the output may hold
        // fewer instructions than the program.
        if (VsInstructionError(instruction) != nullptr) continue;
        code.push_back(kOpcodeNumbers[static_cast<int>(instruction.opcode)]);
        if (instruction.opcode == VsOpcode::Nop) continue;
        code.push_back(DestinationToken(instruction.destination));
        for (int i = 0; i < VsSourceCount(instruction.opcode); ++i) {
            code.push_back(SourceToken(instruction.sources[i]));
        }
    }
    code.push_back(kVsCodeEndToken);
    return code;
}

bool DecodeVsProgram(std::span<const uint32_t> code, VsProgram* program, std::string* error) {
    // The program is reset before decoding and again after a failure, so partial results never
    // reach the caller. Clearing error lets Fail record this call's first message.
    if (error) error->clear();
    *program = VsProgram{};
    if (Decoder(code, error).Run(program)) return true;
    *program = VsProgram{};
    return false;
}

}  // namespace render
