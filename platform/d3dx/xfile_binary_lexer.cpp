/*
 * Tokenizes the binary .x encoding for XParser: each token is a 16-bit code, followed for names,
 * strings, integers, GUIDs and lists by its payload. Integer and float lists are expanded into one
 * token per element, with listLeft counting what remains so that later calls return elements
 * without reading codes. Every length read from the data is checked against the bytes left before
 * use, and errors report through why. Names, strings and GUIDs are views into the body, so the
 * body must outlive the lexer and its tokens.
 */
#include <cstring>

#include "platform/d3dx/xfile_internal.h"

namespace d3dx {

namespace {

// Token codes of the binary encoding.
enum : uint16_t {
    kBinName = 1,
    kBinString = 2,
    kBinInteger = 3,
    kBinGuid = 5,
    kBinIntegerList = 6,
    kBinFloatList = 7,
    kBinOBrace = 10,
    kBinCBrace = 11,
    kBinOParen = 12,
    kBinCParen = 13,
    kBinOBracket = 14,
    kBinCBracket = 15,
    kBinOAngle = 16,
    kBinCAngle = 17,
    kBinDot = 18,
    kBinComma = 19,
    kBinSemicolon = 20,
    kBinTemplate = 31,
    kBinWord = 40,
    kBinDword = 41,
    kBinFloat = 42,
    kBinDouble = 43,
    kBinChar = 44,
    kBinUChar = 45,
    kBinSWord = 46,
    kBinSDword = 47,
    kBinVoid = 48,
    kBinLpstr = 49,
    kBinUnicode = 50,
    kBinCString = 51,
    kBinArray = 52,
};

// Maps codes without payload to token types; kEnd stands for an unknown code, since no binary code
// means end of input. LPSTR and CSTRING both become kString8.
XTokenType SimpleToken(uint16_t code) {
    switch (code) {
    case kBinOBrace:
        return XTokenType::kOBrace;
    case kBinCBrace:
        return XTokenType::kCBrace;
    case kBinOParen:
        return XTokenType::kOParen;
    case kBinCParen:
        return XTokenType::kCParen;
    case kBinOBracket:
        return XTokenType::kOBracket;
    case kBinCBracket:
        return XTokenType::kCBracket;
    case kBinOAngle:
        return XTokenType::kOAngle;
    case kBinCAngle:
        return XTokenType::kCAngle;
    case kBinDot:
        return XTokenType::kDot;
    case kBinComma:
        return XTokenType::kComma;
    case kBinSemicolon:
        return XTokenType::kSemicolon;
    case kBinTemplate:
        return XTokenType::kTemplate;
    case kBinWord:
        return XTokenType::kWord;
    case kBinDword:
        return XTokenType::kDword;
    case kBinFloat:
        return XTokenType::kFloatType;
    case kBinDouble:
        return XTokenType::kDouble;
    case kBinChar:
        return XTokenType::kChar;
    case kBinUChar:
        return XTokenType::kUChar;
    case kBinSWord:
        return XTokenType::kSWord;
    case kBinSDword:
        return XTokenType::kSDword;
    case kBinVoid:
        return XTokenType::kVoid;
    case kBinLpstr:
        return XTokenType::kString8;
    case kBinUnicode:
        return XTokenType::kUnicode;
    case kBinCString:
        return XTokenType::kString8;
    case kBinArray:
        return XTokenType::kArray;
    default:
        return XTokenType::kEnd;
    }
}

class BinaryLexer final : public XLexer {
public:
    explicit BinaryLexer(std::string_view bytes) : bytes(bytes) {}

    bool Next(XToken* token, std::string* why) override {
        for (;;) {
            if (!NextToken(token, why)) return false;
            // With skipping on, commas and semicolons are dropped and the loop reads on.
            if (!skipSeparators || (token->type != XTokenType::kComma && token->type != XTokenType::kSemicolon))
                return true;
        }
    }

    size_t Position() const override { return pos; }
    size_t Remaining() const override { return bytes.size() - pos; }
    void SetSkipSeparators(bool skip) override { skipSeparators = skip; }
    // pos counts from the body, which follows the 16-byte header, so the message gives the offset
    // in the whole file: pos 324 reads byte 340.
    std::string Where() const override { return "byte " + std::to_string(pos + 16); }

private:
    bool NextToken(XToken* token, std::string* why) {
        // Elements of a list in progress come before any new code.
        if (listLeft > 0) return NextListElement(token);
        if (pos == bytes.size()) {
            token->type = XTokenType::kEnd;
            return true;
        }
        uint16_t code = 0;
        // Empty lists carry no token: read on.
        while (bytes.size() - pos >= 6 && (Peek16() == kBinIntegerList || Peek16() == kBinFloatList) && Peek32(2) == 0)
            pos += 6;
        // Input may end right after skipped lists.
        if (pos == bytes.size()) {
            token->type = XTokenType::kEnd;
            return true;
        }
        if (!Read16(&code)) return Fail("truncated token", why);
        switch (code) {
        case kBinName:
            return LexText(token, XTokenType::kName, false, why);
        case kBinString:
            return LexText(token, XTokenType::kString, true, why);
        case kBinInteger:
            token->type = XTokenType::kInteger;
            if (!Read32(&token->integer)) return Fail("truncated integer", why);
            // Integers also fill real, so one can be read where a float is expected.
            token->real = float(token->integer);
            return true;
        case kBinGuid:
            if (bytes.size() - pos < 16) return Fail("truncated GUID", why);
            token->type = XTokenType::kGuid;
            // The 16 GUID bytes are kept raw as a view.
            token->text = bytes.substr(pos, 16);
            pos += 16;
            return true;
        case kBinIntegerList:
        case kBinFloatList:
            return StartList(token, code == kBinFloatList, why);
        default:
            break;
        }
        token->type = SimpleToken(code);
        // kEnd from SimpleToken marks an unknown code.
        if (token->type == XTokenType::kEnd) return Fail("unknown token " + std::to_string(code), why);
        return true;
    }

    bool Fail(const std::string& message, std::string* why) {
        *why = message;
        return false;
    }

    // Peek16 and Peek32 do not check bounds; callers first make sure enough bytes remain.
    uint16_t Peek16() const {
        uint16_t value;
        std::memcpy(&value, bytes.data() + pos, 2);
        return value;
    }

    uint32_t Peek32(size_t offset) const {
        uint32_t value;
        std::memcpy(&value, bytes.data() + pos + offset, 4);
        return value;
    }

    bool Read16(uint16_t* value) {
        if (bytes.size() - pos < 2) return false;
        std::memcpy(value, bytes.data() + pos, 2);
        pos += 2;
        return true;
    }

    bool Read32(uint32_t* value) {
        if (bytes.size() - pos < 4) return false;
        std::memcpy(value, bytes.data() + pos, 4);
        pos += 4;
        return true;
    }

    // NAME: count, characters. STRING: count, characters, a terminator token: a semicolon or comma
    // of 2 bytes as exporters write it, or padded to 4 bytes with zeros as one table of the
    // format lists it (no token code is 0, so the padding cannot be the next token).
    bool LexText(XToken* token, XTokenType type, bool terminated, std::string* why) {
        uint32_t count = 0;
        // The count is checked against the bytes left before the view is taken.
        if (!Read32(&count) || count > bytes.size() - pos) return Fail("truncated name or string", why);
        token->type = type;
        token->text = bytes.substr(pos, count);
        pos += count;
        if (terminated) {
            uint16_t terminator = 0;
            if (!Read16(&terminator)) return Fail("truncated string terminator", why);
            if (terminator != kBinSemicolon && terminator != kBinComma) return Fail("string without terminator", why);
            // A zero word after the terminator is skipped: "ab" is code 2, count 2, two
            // characters, code 20, then possibly 0.
            if (bytes.size() - pos >= 2 && Peek16() == 0) pos += 2;
        }
        return true;
    }

    bool StartList(XToken* token, bool floats, std::string* why) {
        uint32_t count = 0;
        // Comparing with remaining / 4 avoids overflow in count * 4 and guarantees every element
        // is present, which NextListElement relies on.
        if (!Read32(&count) || count > (bytes.size() - pos) / 4) return Fail("truncated list", why);
        if (count == 0) return Fail("empty list", why);  // skipped before reading a token
        listLeft = count;
        listFloats = floats;
        // The first element becomes this token.
        return NextListElement(token);
    }

    bool NextListElement(XToken* token) {
        uint32_t raw = 0;
        Read32(&raw);  // the list's size was checked when it started
        --listLeft;
        // Float elements keep their 4 raw bytes as the float; integer elements also set real, as a
        // single integer does.
        if (listFloats) {
            token->type = XTokenType::kFloat;
            std::memcpy(&token->real, &raw, 4);
        } else {
            token->type = XTokenType::kInteger;
            token->integer = raw;
            token->real = float(raw);
        }
        return true;
    }

    std::string_view bytes;
    size_t pos = 0;
    // While nonzero, NextToken returns list elements instead of reading codes.
    uint32_t listLeft = 0;
    bool listFloats = false;
    bool skipSeparators = false;
};

}  // namespace

// The lexer keeps only a view of body.
std::unique_ptr<XLexer> MakeBinaryLexer(std::string_view body) { return std::make_unique<BinaryLexer>(body); }

}  // namespace d3dx
