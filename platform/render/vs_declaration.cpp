/*
 * Parses a vertex declaration token list into input elements and constant loads.
 * ParseVsDeclaration walks the tokens in order, sending each constant token with the values after
 * it to Reader::Constants and every other token to Reader::Token, which dispatches stream and
 * register tokens. Reader keeps the current stream and the byte offset of the next element across
 * calls, so a register token takes its offset from the register tokens before it in the same
 * stream. A failure leaves the declaration empty and the reason in the error text.
 */
#include "platform/render/vs_declaration.h"

#include <bit>

namespace render {
namespace {

// Bits 29..31 give the token kind; the end token, with all bits set, would read as kind 7 but is
// caught before dispatch.
constexpr uint32_t kTokenKindShift = 29;
constexpr uint32_t kKindNop = 0;
constexpr uint32_t kKindStream = 1;
constexpr uint32_t kKindStreamData = 2;
constexpr uint32_t kKindConstants = 4;
constexpr uint32_t kConstantCountShift = 25;
constexpr uint32_t kConstantCountMask = 0xF;
constexpr uint32_t kConstantRegisterMask = 0x7F;
constexpr uint32_t kConstantRegisters = 96;
// Both bit-28 masks share one value; which one applies depends on the token kind, register data or
// stream.
constexpr uint32_t kStreamDataSkipBit = 1u << 28;  // a skip of n dwords instead of a register
constexpr uint32_t kStreamTessellatorBit = 1u << 28;
constexpr uint32_t kDataTypeShift = 16;
constexpr uint32_t kDataTypeMask = 0xF;
constexpr uint32_t kRegisterMask = 0x1F;
constexpr uint32_t kStreamMask = 0xF;

// Decoding state across tokens: the current stream and its running offset.
struct Reader {
    VsDeclaration* declaration;
    std::string* error;
    // Stays -1 until the first stream token, so register tokens before it can be rejected.
    int stream = -1;
    uint32_t offset = 0;

    bool Fail(const std::string& reason) {
        if (error) *error = reason;
        return false;
    }

    bool Stream(uint32_t token) {
        if ((token & kStreamTessellatorBit) != 0) return Fail("tessellator streams are not supported");
        // Everything but the kind bits must fit in 0..15; with the tessellator bit already clear,
        // any other set bit above bit 3 makes the value too large.
        if ((token & ~(7u << kTokenKindShift)) > kStreamMask) return Fail("stream out of range");
        stream = static_cast<int>(token & kStreamMask);
        // Each stream token restarts element offsets at 0, even one that repeats the current
        // stream.
        offset = 0;
        return true;
    }

    bool Register(uint32_t token) {
        if (stream < 0) return Fail("register token before any stream token");
        if ((token & kStreamDataSkipBit) != 0) return Fail("skip tokens are not supported");
        uint32_t type = (token >> kDataTypeShift) & kDataTypeMask;
        uint32_t reg = token & kRegisterMask;
        // The type is checked before the register, so a token that is bad in both reports the
        // type.
        if (type > kVsdColor) return Fail("unsupported data type " + std::to_string(type));
        // Registers 16..31 fit the five-bit mask but lie past v15; any set bit outside the kind,
        // type and register fields also fails.
        if (reg >= 16 ||
            (token & ~((7u << kTokenKindShift) | (kDataTypeMask << kDataTypeShift) | kRegisterMask)) != 0) {
            return Fail("input register out of range");
        }
        // The duplicate check spans all streams: v3 bound in stream 0 and again in stream 1 fails.
        for (const VsInputElement& element : declaration->elements) {
            if (element.reg == static_cast<int>(reg)) {
                return Fail("register v" + std::to_string(reg) + " bound twice");
            }
        }
        VsDataType dataType = static_cast<VsDataType>(type);
        declaration->elements.push_back({stream, static_cast<int>(reg), dataType, offset});
        // Elements pack back to back: a Float3 at offset 0 moves the next element to 12, and a
        // Color after it moves the one after that to 16.
        offset += VsDataSize(dataType);
        return true;
    }

    // A constant token and the values after it; `rest` is what follows the token. Sets `used` to
    // the tokens of values read.
    bool Constants(uint32_t token, std::span<const uint32_t> rest, size_t* used) {
        const uint32_t count = (token >> kConstantCountShift) & kConstantCountMask;
        const uint32_t reg = token & kConstantRegisterMask;
        // reg + count may reach 96 but not pass it: c94 with 2 registers ends at c95, while c94
        // with 3 fails. A count of 0 passes and loads nothing.
        if ((token &
             ~((7u << kTokenKindShift) | (kConstantCountMask << kConstantCountShift) | kConstantRegisterMask)) != 0 ||
            reg + count > kConstantRegisters)
            return Fail("constants out of range");
        // Checked before any value is read, so no partial group of constants is taken.
        if (rest.size() < size_t(count) * 4) return Fail("declaration stops inside constants");
        for (uint32_t i = 0; i < count; ++i) {
            VsConstantLoad load{static_cast<int>(reg + i), {}};
            for (int k = 0; k < 4; ++k) load.value[k] = std::bit_cast<float>(rest[i * 4 + k]);
            declaration->constants.push_back(load);
        }
        *used = size_t(count) * 4;
        return true;
    }

    bool Token(uint32_t token) {
        switch (token >> kTokenKindShift) {
        case kKindNop:
            // Kind 0 accepts only the all-zero nop; the short circuit calls Fail only for other
            // kind-0 tokens.
            return token == kVsdNop || Fail("bad token");
        case kKindStream:
            return Stream(token);
        case kKindStreamData:
            return Register(token);
        // Kinds 3, 5, 6 and 7 land here; kind 4 never reaches Token because the caller routes it
        // to Constants.
        default:
            return Fail("unsupported declaration token");
        }
    }
};

}  // namespace

uint32_t VsDataSize(VsDataType type) {
    switch (type) {
    case kVsdFloat1:
        return 4;
    case kVsdFloat2:
        return 8;
    case kVsdFloat3:
        return 12;
    case kVsdFloat4:
        return 16;
    case kVsdColor:
        return 4;
    }
    // Reached only for values outside the enum; Register rejects such types before it asks for a
    // size.
    return 0;
}

bool ParseVsDeclaration(std::span<const uint32_t> tokens, VsDeclaration* declaration, std::string* error) {
    *declaration = VsDeclaration{};
    Reader reader{declaration, error};
    for (size_t i = 0; i < tokens.size(); ++i) {
        const uint32_t token = tokens[i];
        if (token == kVsdEnd) {
            // Success also clears any earlier error text.
            if (error) error->clear();
            return true;
        }
        size_t used = 0;
        // Constant tokens need the tokens that follow them, so they are handled apart from Token
        // and get the rest of the span.
        const bool ok = token >> kTokenKindShift == kKindConstants
                            ? reader.Constants(token, tokens.subspan(i + 1), &used)
                            : reader.Token(token);
        if (!ok) {
            *declaration = VsDeclaration{};
            return false;
        }
        // Skips the values Constants consumed; together with the loop's ++i, the next token read
        // is the one after them.
        i += used;
    }
    *declaration = VsDeclaration{};
    return reader.Fail("declaration has no end token");
}

}  // namespace render
