/*
 * Assembles vs.1.1 text into a VsProgram in a single pass. Each statement is read through the
 * scanner, and operand text becomes register, mask and swizzle fields. Matrix macros are expanded
 * into several dp3/dp4 rows. Every instruction passes VsInstructionError and the instruction limit
 * before it is stored. The first failure stops the run and keeps its line and reason, and the
 * caller then gets an empty program.
 */
#include "platform/render/vs_assembler.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/render/vs_scanner.h"

namespace render {
namespace {

// An opcode of the text; macros expand into `rows` dp3/dp4 instructions, one per component.
struct OpcodeEntry {
    std::string_view name;
    VsOpcode opcode;
    int rows = 0;           // macros only
    uint8_t macroMask = 0;  // components a macro writes
};

// Lookup compares whole names, so "exp" and "expp" cannot shadow each other. A macro row gives the
// base opcode, the row count and the mask a destination must match. For example, m4x3 gives three
// dp4 rows writing .xyz.
constexpr OpcodeEntry kOpcodes[] = {
    {"add", VsOpcode::Add},          {"dp3", VsOpcode::Dp3},          {"dp4", VsOpcode::Dp4},
    {"dst", VsOpcode::Dst},          {"expp", VsOpcode::Expp},        {"exp", VsOpcode::Exp},
    {"lit", VsOpcode::Lit},          {"logp", VsOpcode::Logp},        {"log", VsOpcode::Log},
    {"mad", VsOpcode::Mad},          {"max", VsOpcode::Max},          {"min", VsOpcode::Min},
    {"mov", VsOpcode::Mov},          {"mul", VsOpcode::Mul},          {"nop", VsOpcode::Nop},
    {"rcp", VsOpcode::Rcp},          {"rsq", VsOpcode::Rsq},          {"sge", VsOpcode::Sge},
    {"slt", VsOpcode::Slt},          {"sub", VsOpcode::Sub},          {"frc", VsOpcode::Frc},
    {"m4x4", VsOpcode::Dp4, 4, 0xF}, {"m4x3", VsOpcode::Dp4, 3, 0x7}, {"m3x4", VsOpcode::Dp3, 4, 0xF},
    {"m3x3", VsOpcode::Dp3, 3, 0x7}, {"m3x2", VsOpcode::Dp3, 2, 0x3},
};

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

const OpcodeEntry* FindOpcode(const std::string& name) {
    for (const OpcodeEntry& entry : kOpcodes) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// "r3" with prefix "r" -> 3; -1 when the rest is not a plain number below `count`.
int RegisterIndex(std::string_view name, std::string_view prefix, int count) {
    // A bare prefix such as "r" or "c" fails, and so does a name with another prefix.
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return -1;
    int index = -1;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    auto [end, status] = std::from_chars(first, last, index);
    // from_chars must consume the whole rest, so "r1x" fails. Negative results and results at or
    // above count also fail.
    if (status != std::errc() || end != last || index < 0 || index >= count) return -1;
    return index;
}

// Register name (lower case, no mask or swizzle) to its file and index; false when unknown.
bool ParseRegisterName(const std::string& name, VsRegisterFile* file, int* index) {
    struct Single {
        std::string_view name;
        VsRegisterFile file;
    };
    static constexpr Single kSingles[] = {{"opos", VsRegisterFile::Position},
                                          {"ofog", VsRegisterFile::Fog},
                                          {"opts", VsRegisterFile::PointSize},
                                          {"a0", VsRegisterFile::Address}};
    // Whole-name registers are matched exactly before the numbered prefixes are tried.
    for (const Single& single : kSingles) {
        if (name == single.name) {
            *file = single.file;
            *index = 0;
            return true;
        }
    }
    struct Numbered {
        std::string_view prefix;
        VsRegisterFile file;
        int count;
    };
    static constexpr Numbered kNumbered[] = {{"od", VsRegisterFile::Color, kVsColorOutputs},
                                             {"ot", VsRegisterFile::Texture, kVsTextureOutputs},
                                             {"v", VsRegisterFile::Input, kVsInputRegisters},
                                             {"r", VsRegisterFile::Temporary, kVsTemporaryRegisters},
                                             {"c", VsRegisterFile::Constant, kVsConstantRegisters}};
    // Each prefix is tried in turn. RegisterIndex insists on a number after the prefix, so "od0"
    // cannot be taken by a later prefix.
    for (const Numbered& numbered : kNumbered) {
        int found = RegisterIndex(name, numbered.prefix, numbered.count);
        if (found >= 0) {
            *file = numbered.file;
            *index = found;
            return true;
        }
    }
    return false;
}

int ComponentIndex(char c) {
    // rgba letters map to the same 0..3 indices as xyzw.
    static constexpr std::string_view kXyzw = "xyzw", kRgba = "rgba";
    size_t at = kXyzw.find(c);
    if (at == std::string_view::npos) at = kRgba.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// ".xy" -> x y y y; false when empty, longer than four or not components.
bool ParseSwizzle(std::string_view text, std::array<uint8_t, 4>* swizzle) {
    if (text.empty() || text.size() > 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        // Positions past the text reuse its last letter, so ".w" gives 3,3,3,3 and ".xy" gives
        // 0,1,1,1.
        int component = ComponentIndex(text[std::min(i, text.size() - 1)]);
        if (component < 0) return false;
        (*swizzle)[i] = static_cast<uint8_t>(component);
    }
    return true;
}

// ".xz" -> 0b0101; components in order, each once.
bool ParseWriteMask(std::string_view text, uint8_t* mask) {
    if (text.empty() || text.size() > 4) return false;
    int previous = -1;
    *mask = 0;
    for (char c : text) {
        int component = ComponentIndex(c);
        // previous starts at -1, so an unknown letter, which gives -1, fails just like a repeated
        // or out-of-order one. For example, ".zx" fails at x because 0 <= 2.
        if (component <= previous) return false;
        *mask |= static_cast<uint8_t>(1 << component);
        previous = component;
    }
    return true;
}

bool SameRegister(const VsDestination& destination, const VsSource& source) {
    // A relative source never counts as the same register, because its index is not fixed.
    return destination.file == source.file && destination.index == source.index && !source.relative;
}

// Runs once per text. It holds the scanner, the program under construction and the first error.
class Assembler {
public:
    explicit Assembler(std::string_view source) : scan_(source) {}

    bool Run(VsProgram* program, std::string* errors) {
        bool ok = ParseHeader();
        while (ok && scan_.Peek() != '\0') ok = ParseStatement();
        if (!ok) {
            if (errors) *errors = "line " + std::to_string(errorLine_) + ": " + error_ + "\n";
            *program = VsProgram{};
            return false;
        }
        *program = std::move(program_);
        if (errors) errors->clear();
        return true;
    }

private:
    bool Fail(int line, std::string reason) {
        errorLine_ = line;
        error_ = std::move(reason);
        return false;
    }

    bool ParseHeader() {
        int line = scan_.Line();
        std::string header = Lower(scan_.Word());
        // The header is compared after lowering, so "VS.1.1" is accepted as well.
        if (header != "vs.1.1" && header != "vs.1.0") return Fail(line, "missing vs.1.1 header");
        return true;
    }

    bool ParseStatement() {
        int line = scan_.Line();
        std::string_view word = scan_.Word();
        // An empty word means the next character cannot start a word, and that character is quoted
        // in the message.
        if (word.empty()) return Fail(line, std::string("unexpected '") + scan_.Peek() + "'");
        std::string name = Lower(word);
        if (name == "def") return ParseDefinition(line);
        const OpcodeEntry* entry = FindOpcode(name);
        if (!entry) return Fail(line, "unknown opcode '" + std::string(word) + "'");
        VsInstruction instruction;
        instruction.opcode = entry->opcode;
        instruction.line = line;
        bool explicitMask = false;
        // nop takes no operands at all, so it has no destination and no sources.
        if (entry->opcode != VsOpcode::Nop && !ParseDestination(&instruction.destination, &explicitMask)) {
            return false;
        }
        int sourceCount = VsSourceCount(entry->opcode);
        for (int i = 0; i < sourceCount; ++i) {
            // Every source, the first one included, must be preceded by a comma that follows the
            // earlier operand.
            if (!scan_.Accept(',')) return Fail(line, "too few operands for '" + name + "'");
            if (!ParseSource(&instruction.sources[i])) return false;
        }
        // A comma left after the expected sources is the only sign of extra operands.
        if (scan_.Peek() == ',') return Fail(line, "too many operands for '" + name + "'");
        // Macros are validated and stored row by row in ExpandMacro instead of as one instruction.
        if (entry->rows > 0) return ExpandMacro(*entry, instruction, explicitMask);
        return Emit(instruction);
    }

    bool ParseDefinition(int line) {
        VsDestination destination;
        bool explicitMask = false;
        if (!ParseDestination(&destination, &explicitMask)) return false;
        // A write mask is refused because def always sets all four components.
        if (destination.file != VsRegisterFile::Constant || explicitMask) {
            return Fail(line, "def needs a constant register");
        }
        VsConstantDefinition definition;
        definition.index = destination.index;
        for (float& value : definition.value) {
            if (!scan_.Accept(',')) return Fail(line, "def needs four values");
            std::string_view number = scan_.Number();
            auto [end, status] = std::from_chars(number.data(), number.data() + number.size(), value);
            // The whole token must parse as a float and the value must be finite, so "inf" and
            // "nan" are rejected.
            if (number.empty() || status != std::errc() || end != number.data() + number.size() ||
                !std::isfinite(value)) {
                return Fail(line, "bad number in def");
            }
        }
        if (scan_.Peek() == ',') return Fail(line, "too many operands for 'def'");
        // A later def of the same register replaces the earlier one, which then moves to the end
        // of the list.
        std::erase_if(program_.definitions, [&](const VsConstantDefinition& d) { return d.index == definition.index; });
        program_.definitions.push_back(definition);
        return true;
    }

    bool ParseDestination(VsDestination* destination, bool* explicitMask) {
        int line = scan_.Line();
        std::string_view text = scan_.Word();
        std::string word = Lower(text);
        size_t dot = word.find('.');
        // substr(0, npos) yields the whole word when there is no dot.
        if (!ParseRegisterName(word.substr(0, dot), &destination->file, &destination->index)) {
            return Fail(line, "bad register '" + std::string(text) + "'");
        }
        *explicitMask = dot != std::string::npos;
        if (*explicitMask && !ParseWriteMask(word.substr(dot + 1), &destination->mask)) {
            return Fail(line, "bad write mask '" + std::string(text) + "'");
        }
        return true;
    }

    bool ParseSource(VsSource* source) {
        // A leading '-' is consumed before the register word and sets negation.
        source->negate = scan_.Accept('-');
        int line = scan_.Line();
        std::string_view text = scan_.Word();
        std::string word = Lower(text);
        std::string swizzle;
        bool hasSwizzle = false;
        // When the word is just "c" and '[' follows, the bracketed index form is parsed. Its
        // swizzle comes after ']' and is read with the raw scanner calls.
        if (word == "c" && scan_.Accept('[')) {
            source->file = VsRegisterFile::Constant;
            if (!ParseConstantIndex(source, line)) return false;
            hasSwizzle = scan_.AcceptRaw('.');
            if (hasSwizzle) swizzle = Lower(scan_.RawWord());
        } else {
            size_t dot = word.find('.');
            hasSwizzle = dot != std::string::npos;
            if (hasSwizzle) swizzle = word.substr(dot + 1);
            if (!ParseRegisterName(word.substr(0, dot), &source->file, &source->index)) {
                return Fail(line, "bad register '" + std::string(text) + "'");
            }
        }
        if (hasSwizzle && !ParseSwizzle(swizzle, &source->swizzle)) {
            return Fail(line, "bad swizzle '." + swizzle + "'");
        }
        return true;
    }

    // After "c[": "a0.x", "n", "a0.x + n" or "n + a0.x", then "]".
    bool ParseConstantIndex(VsSource* source, int line) {
        // The index starts at 0, so "c[a0.x]" addresses offset 0 from a0.x.
        source->index = 0;
        bool haveNumber = false;
        do {
            std::string term = Lower(scan_.Word());
            int value = 0;
            auto [end, status] = std::from_chars(term.data(), term.data() + term.size(), value);
            // a0.x and one number may each appear once. "c[a0.x + a0.x]" and "c[3 + 4]" both fail.
            if (term == "a0.x" && !source->relative) {
                source->relative = true;
            } else if (!term.empty() && status == std::errc() && end == term.data() + term.size() && !haveNumber) {
                source->index = value;
                haveNumber = true;
            } else {
                return Fail(line, "bad constant index '" + term + "'");
            }
        } while (scan_.Accept('+'));
        if (!scan_.Accept(']')) return Fail(line, "missing ']'");
        return true;
    }

    bool ExpandMacro(const OpcodeEntry& entry, VsInstruction instruction, bool explicitMask) {
        // An explicit mask must equal the macro's own mask. m4x3 therefore accepts only .xyz
        // (0x7), and with no mask the rows set their own.
        if (explicitMask && instruction.destination.mask != entry.macroMask) {
            return Fail(instruction.line, "bad write mask for '" + std::string(entry.name) + "'");
        }
        for (int row = 0; row < entry.rows; ++row) {
            // Each row writes the destination before later rows read, so it may not be source 0 or
            // any matrix row. For example, "m3x3 r2, v0, r1" reads r1..r3 and fails.
            if (SameRegister(instruction.destination, instruction.sources[0]) ||
                (instruction.destination.file == instruction.sources[1].file &&
                 instruction.destination.index == instruction.sources[1].index + row)) {
                return Fail(instruction.line, "macro destination must differ from its sources");
            }
        }
        // Each row writes one component and reads the next matrix register. "m4x3 oPos, v0, c0"
        // becomes "dp4 oPos.x, v0, c0", then .y with c1, then .z with c2.
        VsInstruction row = instruction;
        for (int i = 0; i < entry.rows; ++i) {
            row.destination.mask = static_cast<uint8_t>(1 << i);
            row.sources[1].index = instruction.sources[1].index + i;
            if (!Emit(row)) return false;
        }
        return true;
    }

    bool Emit(const VsInstruction& instruction) {
        // The instruction is validated before the limit check, so an invalid instruction reports
        // its own error.
        if (const char* error = VsInstructionError(instruction)) return Fail(instruction.line, error);
        if (program_.instructions.size() >= static_cast<size_t>(kVsMaxInstructions)) {
            return Fail(instruction.line, "too many instructions");
        }
        // nop is validated and counted against the limit but is never stored.
        if (instruction.opcode != VsOpcode::Nop) program_.instructions.push_back(instruction);
        return true;
    }

    VsScanner scan_;
    VsProgram program_;
    std::string error_;
    int errorLine_ = 0;
};

}  // namespace

// A fresh Assembler is built per call, so no state carries between texts.
bool AssembleVsProgram(std::string_view source, VsProgram* program, std::string* errors) {
    return Assembler(source).Run(program, errors);
}

}  // namespace render
