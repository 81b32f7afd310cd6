/*
 * Loads a whole text file into one zero-terminated buffer and moves a cursor over it. Every
 * movement goes through Advance, which stores the cursor as the saved position before stepping,
 * and through StepForward, which counts lines. SkipPast, FindString and PeekNextChar are built
 * from single Advance calls, so after them the saved position is the start of their last step. The
 * class table built at compile time drives the blank, word and number tests here and in the token
 * readers. A lexer whose file has no positive length, or whose buffer cannot be allocated, points
 * at a shared one-byte zero text, so the cursor is never null.
 */
#include "foundation/base/parser.h"

#include <array>
#include <cstring>
#include <new>

#include "foundation/base/errors.h"
#include "foundation/base/file.h"

namespace {

// Index 0, the text's terminating zero, stays CLASS_OTHER, so every scan that loops on a class
// stops at the end of the text.
constexpr std::array<uint8_t, 128> BuildCharClasses() {
    std::array<uint8_t, 128> classes{};  // CLASS_OTHER unless set below
    for (int c = 1; c <= 32; ++c) {
        classes[c] = cLomar_PARSER::CLASS_BLANK;
    }
    // '(' counts as blank, so token reads skip an opening parenthesis just as they skip spaces.
    classes['('] = cLomar_PARSER::CLASS_BLANK;
    // Signs share the number class, so a word may contain them and ReadInt accepts them anywhere
    // in a run.
    classes['+'] = classes['-'] = cLomar_PARSER::CLASS_NUMBER;
    for (int c = '0'; c <= '9'; ++c) {
        classes[c] = cLomar_PARSER::CLASS_NUMBER;
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        classes[c] = classes[c + ('a' - 'A')] = cLomar_PARSER::CLASS_WORD;
    }
    classes[':'] = classes['_'] = cLomar_PARSER::CLASS_WORD;
    return classes;
}

constexpr std::array<uint8_t, 128> CHAR_CLASSES = BuildCharClasses();

const char EMPTY_TEXT[1] = {'\0'};  // the text of a lexer that could not load its file

}  // namespace

// Masking with 0x7F maps bytes 128..255 onto the table's lower half; for example, 0xC1 gets the
// class of 'A' (0x41).
uint8_t cLomar_PARSER::GetCharClass(char c) { return CHAR_CLASSES[static_cast<uint8_t>(c) & 0x7F]; }

cLomar_PARSER::cLomar_PARSER(const char* fileName)
    : text(EMPTY_TEXT), cursor(EMPTY_TEXT), size(0), savedPosition(nullptr), line(1), fileMissing(false) {
    if (!FileExists(fileName)) {
        FatalError("", 0, "PARSER: File not found: \"%s\"", fileName);
    }
    cLomar_FILE file(fileName, FILE_READ);
    const int length = file.GetLength();  // -1 (length unknown) reads as an empty text
    if (length <= 0) {
        return;
    }
    // The trailing () zero-fills length + 1 bytes, which gives the terminating zero; on a failed
    // allocation the lexer keeps the empty text instead of throwing.
    ownedText.reset(new (std::nothrow) char[static_cast<size_t>(length) + 1]());
    if (!ownedText) {
        return;
    }
    file.ReadData(ownedText.get(), length);  // a short read leaves zeros after what was read
    text = cursor = ownedText.get();
    size = length;
}

cLomar_PARSER::~cLomar_PARSER() = default;

// Position size is the terminating zero itself, so the cursor counts as at the end while it stands
// on that zero.
bool cLomar_PARSER::AtEnd() const { return cursor - text >= size; }

// The range includes text + size, so a pointer onto the terminating zero counts as inside.
bool cLomar_PARSER::IsInside(const char* pointer) const { return pointer >= text && pointer <= text + size; }

bool cLomar_PARSER::IsBlank() const { return GetCharClass(*cursor) == CLASS_BLANK; }

void cLomar_PARSER::RestorePosition() {
    if (savedPosition != nullptr) {
        cursor = savedPosition;
    }
}

bool cLomar_PARSER::StepForward() {
    if (AtEnd()) {
        return false;
    }
    if (*cursor == '\n') {
        ++line;
    }
    ++cursor;
    return true;
}

// All or nothing for the cursor: if any step would pass the end, the cursor returns to where this
// call began, but lines counted by steps already taken stay counted.
bool cLomar_PARSER::Advance(int count) {
    savedPosition = cursor;
    for (int i = 0; i < count; ++i) {
        if (!StepForward()) {
            cursor = savedPosition;
            return false;
        }
    }
    return true;
}

// Stepping back onto a '\n' uncounts the line that StepForward counted; line never drops below 0.
bool cLomar_PARSER::StepBack() {
    if (cursor == text) {
        return false;
    }
    --cursor;
    if (*cursor == '\n' && line > 0) {
        --line;
    }
    return true;
}

// Advance's result is not needed here, because the zero at the end is not blank and so ends the
// loop.
bool cLomar_PARSER::SkipBlanks() {
    while (IsBlank()) {
        Advance(1);
    }
    return true;
}

// The first step is always taken and only CLASS_WORD stops the scan, so digits are passed over; on
// "ab" with the cursor on 'a', the scan stops on 'b'.
bool cLomar_PARSER::NextWord() {
    do {
        if (!Advance(1)) {
            return false;
        }
    } while (GetCharClass(*cursor) != CLASS_WORD);
    return true;
}

bool cLomar_PARSER::NextNonBlank() {
    if (AtEnd()) {
        return false;
    }
    do {
        Advance(1);
    } while (IsBlank());
    return true;
}

bool cLomar_PARSER::SkipPast(char c) {
    while (*cursor != c || AtEnd()) {
        if (!Advance(1)) {
            return false;
        }
    }
    return Advance(1);
}

// Only a '\r' that follows the '\n' is taken as part of the break; a '\r' before it is passed by
// SkipPast.
bool cLomar_PARSER::SkipLine() {
    if (!SkipPast('\n')) {
        return false;
    }
    if (*cursor == '\r') {
        Advance(1);
    }
    return true;
}

// Example: on "a  b" with the cursor on 'a', the step lands on a blank and SkipBlanks reaches 'b',
// which is returned; SkipBlanks also uses Advance, so the restore goes to the blank just before
// 'b', not back to 'a'.
char cLomar_PARSER::PeekNextChar() {
    if (!Advance(1)) {
        return 0;
    }
    SkipBlanks();
    const char next = *cursor;
    RestorePosition();  // back to the start of the last single step: see the class comment
    return next;
}

// SkipPast leaves the cursor one past the first character, and each further match advances once,
// so stepping back length characters puts the cursor on the match's start; a partial match resumes
// the search from where the comparison stopped.
bool cLomar_PARSER::FindString(const char* pattern) {
    if (pattern == nullptr || pattern[0] == '\0') {
        return false;
    }
    const size_t length = std::strlen(pattern);
    for (;;) {
        if (!SkipPast(pattern[0])) {
            return false;
        }
        size_t matched = 1;
        while (matched < length && *cursor == pattern[matched] && !AtEnd()) {
            Advance(1);
            ++matched;
        }
        if (matched == length) {
            for (size_t i = 0; i < length; ++i) {
                StepBack();
            }
            return true;
        }
    }
}

// Reads ahead of the cursor without moving it or the saved position.
bool cLomar_PARSER::MatchString(const char* pattern) const {
    if (pattern == nullptr || pattern[0] == '\0') {
        return false;
    }
    // The terminating zero differs from every pattern character, so this stops at the end.
    for (size_t i = 0; pattern[i] != '\0'; ++i) {
        if (cursor[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}
