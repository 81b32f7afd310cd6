#pragma once
#include <cstdint>
#include <memory>

// Lexer over a whole text file held in memory (package first, then disk), followed by one zero
// byte. The cursor runs from position 0 to size (the zero). Character classes, indexed by the
// byte AND 0x7F:
//   CLASS_BLANK  codes 1..32 and "("
//   CLASS_NUMBER "+", "-", "0".."9"
//   CLASS_WORD   ":", "A".."Z", "a".."z", "_"
//   CLASS_OTHER  everything else, the zero byte included
// A word is a run of word and number characters.
//
// The lexer keeps one saved position: every Advance stores the cursor first, so RestorePosition
// after a composite step returns to the start of its last single step.
class cLomar_PARSER {
public:
    static constexpr uint8_t CLASS_OTHER = 0;
    static constexpr uint8_t CLASS_WORD = 1;
    static constexpr uint8_t CLASS_NUMBER = 2;
    static constexpr uint8_t CLASS_BLANK = 4;

    // Reads the whole file; a missing file is fatal: "PARSER: File not found: \"%s\"".
    // A file whose length cannot be had is an empty text.
    explicit cLomar_PARSER(const char* fileName);
    ~cLomar_PARSER();
    cLomar_PARSER(const cLomar_PARSER&) = delete;
    cLomar_PARSER& operator=(const cLomar_PARSER&) = delete;

    static uint8_t GetCharClass(char c);

    bool IsFileMissing() const { return fileMissing; }
    bool AtEnd() const;
    bool IsInside(const char* pointer) const;
    bool IsBlank() const;
    bool IsChar(char c) const { return *cursor == c; }
    int GetLine() const { return line; }
    const char* GetCursor() const { return cursor; }
    int GetSize() const { return size; }

    // Movement (see the class comment for the saved position).
    void SavePosition() { savedPosition = cursor; }
    void RestorePosition();
    bool Advance(int count);                   // false, cursor back at the stored position, when it would pass the end
    bool StepBack();                           // false at the start of the text
    bool SkipBlanks();                         // stops on the first non-blank character; always true
    bool NextWord();                           // at least one step, stops on a word-start character
    bool NextNonBlank();                       // at least one step, stops on a non-blank character (the end counts)
    bool SkipPast(char c);                     // onto c, then past it
    bool SkipLine();                           // past the next "\n" and one "\r" right after it
    char PeekNextChar();                       // first non-blank character after the cursor's; 0 at the end
    bool FindString(const char* text);         // cursor onto the next occurrence (case-sensitive)
    bool MatchString(const char* text) const;  // the text stands at the cursor (case-sensitive)

    // Tokens: each skips blanks first; on failure the output is untouched.
    bool ReadWord(char* buffer, int bufferSize);    // at most bufferSize - 1 characters
    bool ReadString(char* buffer, int bufferSize);  // "...", no escapes; at most bufferSize - 1
    bool ReadInt(int& value);                       // digits with "+"/"-" anywhere in the run; wraps on overflow
    bool ReadFloat(float& value);                   // digits, one fraction point, signs; no exponent
    int GetInt();                                   // 0 when no integer can be read
    float GetFloat();                               // 0 when no number can be read

private:
    bool StepForward();  // one character, counting lines; false at the end

    std::unique_ptr<char[]> ownedText;
    const char* text;  // start of the text, never null
    const char* cursor;
    int32_t size;               // bytes of text before the terminating zero
    const char* savedPosition;  // null until stored
    int32_t line;               // starts at 1
    bool fileMissing;
};
