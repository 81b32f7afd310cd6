/*
 * Answers each lookup by reading up to 64 KiB of the file afresh, dropping a UTF-8 byte order
 * mark, and walking it line by line. ReadString tracks whether the current section matches, splits
 * key lines at the first '=', and returns the first matching key in file order, even across
 * repeated sections. ReadInteger passes that text to StrToIntDef, which parses sign, base and
 * digits itself.
 */
#include "launcher/ini_file.h"

#include <cstdio>
#include <limits>
#include <string_view>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string_view StripQuotes(std::string_view value) {
    // Only a matching pair is stripped: 'a' gives a, while 'a" and a lone quote stay as they are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Up to MAX_FILE_BYTES of the file; empty when it cannot be read.
std::string ReadHead(const std::string& fileName) {
    std::string data;
    FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) return data;
    data.resize(TIniFile::MAX_FILE_BYTES);
    data.resize(std::fread(data.data(), 1, data.size(), file));
    std::fclose(file);
    if (data.starts_with("\xEF\xBB\xBF")) data.erase(0, 3);  // UTF-8 byte order mark
    return data;
}

// Next line of `rest` without its end (LF, CR LF or CR); consumes it from `rest`.
std::string_view NextLine(std::string_view& rest) {
    size_t end = rest.find_first_of("\r\n");
    std::string_view line = rest.substr(0, end);
    if (end == std::string_view::npos) {
        rest = {};
    } else {
        // A CR directly followed by LF counts as one line end, so "a\r\nb" gives two lines, not
        // three with an empty one between them.
        size_t skip = (rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n') ? 2 : 1;
        rest.remove_prefix(end + skip);
    }
    return line;
}

// Section name of a "[name]" line; a missing ']' takes the rest of the line.
std::string_view SectionName(std::string_view line) {
    // Only called for a trimmed line starting with '[', which this drops; "[ Init ]x" gives
    // "Init".
    line.remove_prefix(1);
    return Trim(line.substr(0, line.find(']')));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& def) const {
    const std::string data = ReadHead(fileName);
    std::string_view rest = data;
    bool inSection = false;
    while (!rest.empty()) {
        std::string_view line = Trim(NextLine(rest));
        if (line.starts_with('[')) {
            inSection = SameName(SectionName(line), section);
            continue;
        }
        size_t equals = line.find('=');
        // Key lines before any section header are skipped, as are lines without '='; splitting at
        // the first '=' lets a value itself contain '='.
        if (!inSection || equals == std::string_view::npos) continue;
        if (SameName(Trim(line.substr(0, equals)), ident))
            return std::string(StripQuotes(Trim(line.substr(equals + 1))));
    }
    return def;
}

int32_t TIniFile::ReadInteger(const std::string& section, const std::string& ident, int32_t def) const {
    return StrToIntDef(ReadString(section, ident, ""), def);
}

int32_t StrToIntDef(const std::string& text, int32_t def) {
    std::string_view rest = text;
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    bool hex = false;
    if (rest.starts_with('$')) {
        hex = true;
        rest.remove_prefix(1);
    } else if (rest.size() >= 2 && rest[0] == '0' && Lower(rest[1]) == 'x') {
        hex = true;
        rest.remove_prefix(2);
    }
    if (rest.empty()) return def;
    // Decimal allows one more for a minus sign, so "-2147483648" fits. Checking after each digit
    // keeps value far below 2^64, since it reaches at most ten or sixteen times the limit plus one
    // digit.
    const uint64_t limit = hex ? 0xFFFFFFFFull : uint64_t(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0);
    uint64_t value = 0;
    for (char c : rest) {
        int digit = hex ? HexDigit(c) : ((c >= '0' && c <= '9') ? c - '0' : -1);
        if (digit < 0) return def;
        value = value * (hex ? 16 : 10) + uint64_t(digit);
        if (value > limit) return def;
    }
    // Hexadecimal takes the 32 bits as they are, so "$FFFFFFFF" is -1; negation is modulo 2^32.
    uint32_t bits = uint32_t(value);
    // Example: "-$10" is 16, negated modulo 2^32 to 0xFFFFFFF0, which reads back as -16.
    if (negative) bits = 0u - bits;
    return int32_t(bits);
}
