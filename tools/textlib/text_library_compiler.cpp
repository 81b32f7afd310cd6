/*
 * Turns the line-based text source into the binary text library. CompileTextLibrary splits the
 * source into lines and hands each entry to ParseEntry, which uses Utf8ToUtf16 for the text. The
 * results go into a map keyed by number, so they come out sorted whatever the source order.
 * BuildLibrary then walks that map once to build the offset table and the deduplicated UTF-16LE
 * text block. Nothing is written to `library` unless every line parses.
 */
#include "tools/textlib/text_library_compiler.h"

#include <map>
#include <optional>

namespace textlib {
namespace {

// kMaxNumber is the largest text number ParseEntry accepts; kNoText is the offset stored for each
// number below the highest one that has no text.
constexpr uint32_t kMaxNumber = 65535;
constexpr uint32_t kNoText = 0xFFFF;

// Decodes UTF-8 into UTF-16 code units; nullopt for malformed or overlong sequences.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const uint8_t lead = static_cast<uint8_t>(text[i]);
        // The lead byte fixes the sequence length: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3,
        // 11110xxx 4. A stray continuation byte or 0xF8..0xFF gives 0 and is rejected, as is a
        // sequence cut off by the end of the text.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size()) return std::nullopt;
        // Masks off the length prefix: lead 0xC3 keeps 0x03, and with the next byte 0xA9 the code
        // becomes 0x03 << 6 | 0x29 = 0xE9.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const uint8_t next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            code = code << 6 | (next & 0x3F);
        }
        static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (0xC0 0x80 decodes to 0, below the two-byte minimum 0x80), values
        // past U+10FFFF and encoded surrogates.
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
        if (code >= 0x10000) {
            // Code points above U+FFFF become a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
            // giving 0xD83D then 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += static_cast<size_t>(length);
    }
    return out;
}

// Parses "<number> <text>"; false with a reason.
bool ParseEntry(std::string_view line, uint32_t& number, std::u16string& text, std::string& reason) {
    size_t digits = 0;
    number = 0;
    // The bound check stops the loop once the value passes 65535, so any number of digits cannot
    // overflow it; "65536" ends at 65536 and is rejected below. Leading zeros are accepted.
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9' && number <= kMaxNumber) {
        number = number * 10 + static_cast<uint32_t>(line[digits] - '0');
        ++digits;
    }
    if (digits == 0 || number > kMaxNumber) {
        reason = "expected a text number from 0 to 65535";
        return false;
    }
    // A number alone on the line is allowed and gives an empty text.
    if (digits < line.size() && line[digits] != ' ' && line[digits] != '\t') {
        reason = "expected a blank after the text number";
        return false;
    }
    // Only the single separator is skipped; any further blanks become part of the text.
    const std::optional<std::u16string> decoded = Utf8ToUtf16(line.substr(std::min(digits + 1, line.size())));
    if (!decoded) {
        reason = "text is not valid UTF-8";
        return false;
    }
    text = *decoded;
    return true;
}

// Writes the least significant byte first, so the library's 32-bit fields are little-endian.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Lays out the library; equal texts are stored once.
std::vector<uint8_t> BuildLibrary(const std::map<uint32_t, std::u16string>& texts) {
    // The offset table covers every number up to the highest: entries 3 and 7 give count 8, with
    // offsets 0, 1, 2, 4, 5 and 6 left at kNoText.
    const uint32_t count = texts.empty() ? 0 : texts.rbegin()->first + 1;
    std::vector<uint32_t> offsets(count, kNoText);
    std::map<std::u16string, uint32_t> stored;
    std::vector<uint8_t> block;
    for (const auto& [number, text] : texts) {
        // Offsets are byte positions in the text block. A text already stored keeps its first
        // position, so later numbers with the same text point there and nothing is appended.
        const auto [where, added] = stored.emplace(text, static_cast<uint32_t>(block.size()));
        offsets[number] = where->second;
        if (!added) continue;
        for (char16_t unit : text) {
            block.push_back(static_cast<uint8_t>(unit & 0xFF));
            block.push_back(static_cast<uint8_t>(unit >> 8));
        }
        // Each text ends in one zero UTF-16 unit (two zero bytes).
        block.push_back(0);
        block.push_back(0);
    }
    // Header order: the tag, count, block size, then one offset per number, then the block itself.
    std::vector<uint8_t> library = {'m', 't', 'y', 's'};
    Put32(library, count);
    Put32(library, static_cast<uint32_t>(block.size()));
    for (uint32_t offset : offsets) Put32(library, offset);
    library.insert(library.end(), block.begin(), block.end());
    return library;
}

}  // namespace

bool CompileTextLibrary(std::string_view source, std::vector<uint8_t>& library, std::string& error) {
    std::map<uint32_t, std::u16string> texts;
    int lineNumber = 0;
    while (!source.empty()) {
        const size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
        ++lineNumber;
        // Only a carriage return directly before the line feed is removed; the last line needs no
        // line feed.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        uint32_t number = 0;
        std::u16string text;
        std::string reason;
        if (!ParseEntry(line, number, text, reason)) {
            // lineNumber counts every line, skipped ones included, so it matches the line numbers
            // of the source file.
            error = "line " + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
        // A repeated number is an error; the later line never replaces the earlier one.
        if (!texts.emplace(number, std::move(text)).second) {
            error = "line " + std::to_string(lineNumber) + ": text " + std::to_string(number) + " given twice";
            return false;
        }
    }
    library = BuildLibrary(texts);
    return true;
}

}  // namespace textlib
