/*
 * Reads assembly text character by character for the assembler, with a position and a line counter
 * shared by every method. Peek, Accept, Word, Number and Line first call SkipBlanks, which
 * consumes whitespace and comments and counts each newline it passes. AcceptRaw and RawWord read
 * exactly at the position, for parts that must follow with no space in between.
 */
#include "platform/render/vs_scanner.h"

#include <cctype>

namespace render {
namespace {

// '.' counts as a word character, so r0.xyz or vs.1.1 is read as a single word.
bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

char VsScanner::Peek() {
    SkipBlanks();
    return position_ < text_.size() ? text_[position_] : '\0';
}

bool VsScanner::Accept(char c) {
    // '\0' is never accepted, so the end of the text cannot be consumed.
    if (Peek() != c || c == '\0') return false;
    ++position_;
    return true;
}

bool VsScanner::AcceptRaw(char c) {
    if (position_ >= text_.size() || text_[position_] != c) return false;
    ++position_;
    return true;
}

std::string_view VsScanner::Word() {
    SkipBlanks();
    return RawWord();
}

std::string_view VsScanner::RawWord() { return TakeWhile(IsWordCharacter); }

std::string_view VsScanner::Number() {
    SkipBlanks();
    size_t start = position_;
    if (position_ < text_.size() && (text_[position_] == '-' || text_[position_] == '+')) ++position_;
    size_t digitsStart = position_;
    while (position_ < text_.size()) {
        char c = text_[position_];
        // A sign inside the run is taken only right after e or E and past the leading sign, so in
        // 1e-5 the minus joins the number, while in 1-5 it ends it.
        bool exponentSign = (c == '-' || c == '+') && position_ > digitsStart &&
                            (text_[position_ - 1] == 'e' || text_[position_ - 1] == 'E');
        // The form of the run is not checked here: 1.2.3 comes back whole.
        if (!IsDigit(c) && c != '.' && c != 'e' && c != 'E' && !exponentSign) break;
        ++position_;
    }
    // Only the sign is given back; the blanks skipped before it stay consumed.
    if (position_ == digitsStart) {  // a lone sign is no number
        position_ = start;
        return {};
    }
    std::string_view number = text_.substr(start, position_ - start);
    // Example: -1.5e-3f returns -1.5e-3 and consumes the f as well.
    if (position_ < text_.size() && (text_[position_] == 'f' || text_[position_] == 'F')) ++position_;
    return number;
}

int VsScanner::Line(bool skip) {
    if (skip) SkipBlanks();
    return line_;
}

void VsScanner::SkipBlanks() {
    while (position_ < text_.size()) {
        char c = text_[position_];
        if (c == '\n') {
            ++line_;
            ++position_;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++position_;
        } else if (!SkipComment()) {
            return;
        }
    }
}

bool VsScanner::SkipComment() {
    std::string_view rest = text_.substr(position_);
    if (rest.starts_with(";") || rest.starts_with("//")) {
        size_t end = rest.find('\n');
        // A line comment stops at the newline without taking it, so SkipBlanks still counts that
        // line.
        position_ = end == std::string_view::npos ? text_.size() : position_ + end;
        return true;
    }
    if (!rest.starts_with("/*")) return false;
    size_t end = rest.find("*/", 2);
    // An unclosed block comment runs to the end of the text; its newlines are counted either way.
    size_t stop = end == std::string_view::npos ? rest.size() : end + 2;
    for (size_t i = 0; i < stop; ++i) {
        if (rest[i] == '\n') ++line_;
    }
    position_ += stop;
    return true;
}

std::string_view VsScanner::TakeWhile(bool (*accept)(char)) {
    size_t start = position_;
    while (position_ < text_.size() && accept(text_[position_])) ++position_;
    return text_.substr(start, position_ - start);
}

}  // namespace render
