#pragma once
#include <string_view>

// Character-level reader of vs.1.1 assembly text for the assembler: blanks and comments (";" and
// "//" to the end of the line, "/* */") are skipped between items, lines counted from 1.
namespace render {

class VsScanner {
public:
    explicit VsScanner(std::string_view text) : text_(text) {}

    // Skips blanks and comments; the next character, '\0' at the end of the text.
    char Peek();
    // Skips blanks and comments, then consumes `c` when it comes next.
    bool Accept(char c);
    // Consumes `c` when it is the very next character (no skipping).
    bool AcceptRaw(char c);
    // Skips blanks and comments, then reads a run of letters, digits, '_' and '.' (may be empty).
    std::string_view Word();
    // Reads a run of word characters at the current position without skipping anything.
    std::string_view RawWord();
    // Skips blanks and comments, then reads a decimal number: sign, digits, point, exponent and
    // an optional 'f' suffix (not part of the result). Empty when none comes next.
    std::string_view Number();
    // Line of the current position, after skipping blanks when `skip` is set.
    int Line(bool skip = true);

private:
    void SkipBlanks();
    bool SkipComment();
    std::string_view TakeWhile(bool (*accept)(char));

    std::string_view text_;
    size_t position_ = 0;
    int line_ = 1;
};

}  // namespace render
