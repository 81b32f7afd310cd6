/*
 * Splits the text encoding of a .x body into tokens: names and case-insensitive keywords, numbers,
 * quoted strings, GUIDs in angle brackets, and single-character punctuation. Token text fields are
 * views into the body, so the body must outlive every token read from it. Blanks and comments
 * starting with '#' or '//' are always skipped. ',' and ';' are skipped only while separator
 * skipping is turned on.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "platform/d3dx/xfile_internal.h"

namespace d3dx {

namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
// After the first character a name may contain '-' and '.', so 'a-1.b' is a single name.
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// b must already be upper case; only a's letters are folded.
bool EqualsIgnoreCase(std::string_view a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != b[i]) return false;
    }
    return true;
}

struct Keyword {
    const char* word;  // upper case
    XTokenType type;
};

// Several spellings map to one type: BYTE reads as UCHAR, and LPSTR and CSTRING read as STRING. A
// word matching any entry, in any case, can never be a name.
constexpr Keyword kKeywords[] = {
    {"TEMPLATE", XTokenType::kTemplate}, {"ARRAY", XTokenType::kArray},     {"WORD", XTokenType::kWord},
    {"DWORD", XTokenType::kDword},       {"FLOAT", XTokenType::kFloatType}, {"DOUBLE", XTokenType::kDouble},
    {"CHAR", XTokenType::kChar},         {"UCHAR", XTokenType::kUChar},     {"BYTE", XTokenType::kUChar},
    {"SWORD", XTokenType::kSWord},       {"SDWORD", XTokenType::kSDword},   {"VOID", XTokenType::kVoid},
    {"STRING", XTokenType::kString8},    {"LPSTR", XTokenType::kString8},   {"CSTRING", XTokenType::kString8},
    {"UNICODE", XTokenType::kUnicode},
};

XTokenType KeywordOrName(std::string_view word) {
    for (const Keyword& k : kKeywords)
        if (EqualsIgnoreCase(word, k.word)) return k.type;
    return XTokenType::kName;
}

// Returns kEnd for a character that is not punctuation, which Next turns into an error.
XTokenType Punctuation(char c) {
    switch (c) {
    case '{':
        return XTokenType::kOBrace;
    case '}':
        return XTokenType::kCBrace;
    case '(':
        return XTokenType::kOParen;
    case ')':
        return XTokenType::kCParen;
    case '[':
        return XTokenType::kOBracket;
    case ']':
        return XTokenType::kCBracket;
    case '.':
        return XTokenType::kDot;
    case ',':
        return XTokenType::kComma;
    case ';':
        return XTokenType::kSemicolon;
    default:
        return XTokenType::kEnd;
    }
}

// Bit flags for the character class table, so one mask test can cover both classes.
constexpr uint8_t kBlank = 1;
constexpr uint8_t kSeparator = 2;

constexpr std::array<uint8_t, 256> MakeClasses() {
    std::array<uint8_t, 256> classes{};
    // A NUL byte counts as blank.
    for (char c : {' ', '\t', '\r', '\n', '\f', '\v', '\0'}) classes[uint8_t(c)] = kBlank;
    classes[uint8_t(',')] = kSeparator;
    classes[uint8_t(';')] = kSeparator;
    return classes;
}

constexpr std::array<uint8_t, 256> kClass = MakeClasses();

class TextLexer final : public XLexer {
public:
    explicit TextLexer(std::string_view text) : text(text) {}

    // Skips blanks and comments, then picks the token kind from the first character. '-' or '+'
    // always starts a number, while '.' does only when a digit follows, so '...' lexes as three
    // dots.
    bool Next(XToken* token, std::string* why) override {
        SkipSpaceAndComments();
        // End of input is a successful kEnd token, not an error.
        if (pos >= text.size()) {
            token->type = XTokenType::kEnd;
            return true;
        }
        char c = text[pos];
        if (c == '"') return LexString(token, why);
        if (c == '<') return LexGuid(token, why);
        if (IsDigit(c) || c == '-' || c == '+' || (c == '.' && pos + 1 < text.size() && IsDigit(text[pos + 1])))
            return LexNumber(token, why);
        if (IsNameStart(c)) {
            size_t start = pos;
            while (pos < text.size() && IsNameChar(text[pos])) ++pos;
            token->text = text.substr(start, pos - start);
            token->type = KeywordOrName(token->text);
            return true;
        }
        XTokenType type = Punctuation(c);
        if (type == XTokenType::kEnd) {
            *why = "unexpected character '" + std::string(1, c) + "'";
            return false;
        }
        ++pos;
        token->type = type;
        return true;
    }

    size_t Position() const override { return pos; }
    // Bytes not yet consumed; ReadMember uses this to bound its buffer reservations.
    size_t Remaining() const override { return text.size() - pos; }
    void SetSkipSeparators(bool skip) override { skipSeparators = skip; }

    // Counts the newlines before the current position, scanning from the start on every call.
    std::string Where() const override {
        size_t line = 1;
        for (size_t i = 0; i < pos && i < text.size(); ++i) line += text[i] == '\n';
        return "line " + std::to_string(line);
    }

private:
    // A comment runs up to the newline, which the next pass of the loop then skips as blank.
    void SkipSpaceAndComments() {
        // Blanks, and in data the separators, in one table look-up per character.
        const uint8_t skip = skipSeparators ? (kBlank | kSeparator) : kBlank;
        while (pos < text.size()) {
            char c = text[pos];
            if (kClass[uint8_t(c)] & skip) {
                ++pos;
            } else if (c == '#' || (c == '/' && pos + 1 < text.size() && text[pos + 1] == '/')) {
                while (pos < text.size() && text[pos] != '\n') ++pos;
            } else {
                return;
            }
        }
    }

    // No escapes are recognised: the string ends at the next quote, and the token text excludes
    // both quotes.
    bool LexString(XToken* token, std::string* why) {
        size_t end = text.find('"', pos + 1);
        if (end == std::string_view::npos) {
            *why = "unterminated string";
            return false;
        }
        token->type = XTokenType::kString;
        token->text = text.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        return true;
    }

    bool LexGuid(XToken* token, std::string* why) {
        size_t end = text.find('>', pos + 1);
        // The closing '>' must come within 64 characters of '<'; the token text omits both
        // brackets.
        if (end == std::string_view::npos || end - pos > 64) {
            *why = "unterminated GUID";
            return false;
        }
        token->type = XTokenType::kGuid;
        token->text = text.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        return true;
    }

    // Plain decimals ("-12.345678", "7") are converted here; exponents and long mantissas go to
    // from_chars. Both give the correctly rounded value.
    bool LexNumber(XToken* token, std::string* why) {
        const char* begin = text.data() + pos;
        const char* end = text.data() + text.size();
        const char* p = begin;
        bool negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        uint64_t mantissa = 0;
        int digits = 0, fraction = 0;
        for (; p < end && IsDigit(*p); ++p, ++digits) mantissa = mantissa * 10 + uint64_t(*p - '0');
        bool isFloat = p < end && *p == '.';
        if (isFloat)
            for (++p; p < end && IsDigit(*p); ++p, ++digits, ++fraction) mantissa = mantissa * 10 + uint64_t(*p - '0');
        bool exponent = p < end && (*p == 'e' || *p == 'E');
        // A sign with no digits after it fails here, reported as the sign alone.
        if (digits == 0) return BadNumber(begin, p, why);
        // Exponents, more than 18 digits, and floats whose mantissa exceeds 2^24 or that have more
        // than 10 fraction digits go to from_chars. For '-12.345678', the mantissa is 12345678
        // with fraction 8, giving 12345678 / 1e8, negated.
        if (exponent || digits > 18 || (isFloat && (mantissa > (1u << 24) || fraction > 10)))
            return LexNumberSlow(token, isFloat || exponent, why);
        if (isFloat) {
            // Both operands are exact floats, so one IEEE division rounds correctly.
            static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
            float value = float(mantissa) / kPowers[fraction];
            token->type = XTokenType::kFloat;
            token->real = negative ? -value : value;
        } else {
            // Integers from INT32_MIN to UINT32_MAX are accepted and kept as their 32-bit pattern,
            // so '-1' becomes 0xFFFFFFFF. real is set too, so the token can fill a FLOAT member.
            int64_t value = negative ? -int64_t(mantissa) : int64_t(mantissa);
            if (value > int64_t(UINT32_MAX) || value < INT32_MIN) return BadNumber(begin, p, why);
            token->type = XTokenType::kInteger;
            token->integer = uint32_t(value);
            token->real = float(value);
        }
        pos = size_t(p - text.data());
        return true;
    }

    bool LexNumberSlow(XToken* token, bool isFloat, std::string* why) {
        const char* first = text.data() + pos + (text[pos] == '+' ? 1 : 0);  // from_chars takes no '+'
        const char* end = text.data() + text.size();
        if (isFloat) {
            // from_chars reads the longest valid float starting here, exponent included, and pos
            // moves to where it stopped.
            auto [ptr, ec] = std::from_chars(first, end, token->real);
            if (ec != std::errc()) return BadNumber(first, ptr, why);
            token->type = XTokenType::kFloat;
            pos = size_t(ptr - text.data());
            return true;
        }
        int64_t value = 0;
        auto [ptr, ec] = std::from_chars(first, end, value);
        if (ec != std::errc() || value > int64_t(UINT32_MAX) || value < INT32_MIN) return BadNumber(first, ptr, why);
        token->type = XTokenType::kInteger;
        token->integer = uint32_t(value);
        token->real = float(value);
        pos = size_t(ptr - text.data());
        return true;
    }

    bool BadNumber(const char* start, const char* end, std::string* why) {
        // Quotes at least one and at most 32 characters, never reading past the end of the text.
        size_t length = std::min<size_t>(size_t(std::max(end, start + 1) - start), 32);
        length = std::min(length, size_t(text.data() + text.size() - start));
        *why = "bad number '" + std::string(start, length) + "'";
        return false;
    }

    std::string_view text;
    size_t pos = 0;
    // Starts off; the parser's Run turns it on before its first Advance.
    bool skipSeparators = false;
};

}  // namespace

std::unique_ptr<XLexer> MakeTextLexer(std::string_view body) { return std::make_unique<TextLexer>(body); }

}  // namespace d3dx
